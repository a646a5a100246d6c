#pragma once

#include "NoLog.h"
#include "platform/linux/SystemClock.h"
#include "services/storage/HistoryDatabase.h"
#include "services/storage/HistoryManager.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <random>

// The store at the size of a long-used installation, shared by the benchmarks of one run: 100,000
// dictations with their phrases counted, 1,000 vocabulary terms with 3 synonyms each, and 500 snippets
// (among them "sig", "brb" and "my address"), in a file on disk.

// Dictation-like text, the same for the same seed.
class Corpus {
public:
    explicit Corpus(unsigned seed) : m_random(seed) {}

    // Common words far more often than rare ones, as in speech.
    QString words(int count);
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

class Installation {
public:
    // Built on first use, which takes a few seconds.
    static Installation& shared();

    HistoryDatabase& store() { return *m_store; }
    HistoryManager& manager() { return *m_manager; }
    Corpus& corpus() { return m_corpus; }
    // The folder of the database file, for more store objects on the same file.
    QString folder() const { return m_dir.filePath("Sondrel"); }
    const Clock& clock() const { return m_clock; }
    SystemLog& log() { return m_log; }

private:
    Installation();
    void fill();

    QTemporaryDir m_dir;
    SystemClock m_clock;
    NoLog m_log;
    Corpus m_corpus{20260314};
    std::unique_ptr<HistoryDatabase> m_store;
    std::unique_ptr<HistoryManager> m_manager;
};
