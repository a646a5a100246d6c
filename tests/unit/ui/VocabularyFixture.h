#pragma once

#include "FakeFilePanels.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "SettingsFixture.h"
#include "services/storage/HistoryDatabase.h"
#include "services/storage/HistoryManager.h"
#include "ui/vocabulary/VocabularySettingsContentModel.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

// The vocabulary page's model in the settings window's shell, over a real store in a folder of its own
// (each action opens its own store object there, as the program's do) and panels that answer as the
// test says. `database()` is a plain connection of the test's own to the same file; `m_dir` holds the
// files the panels choose.
class VocabularyFixture : public SettingsFixture {
protected:
    void TearDown() override { model.reset(); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    HistoryDatabase& database()
    {
        if (!m_database)
            m_database = std::make_unique<HistoryDatabase>(storeFolder(), clock, log, QStringLiteral("en_US"));
        return *m_database;
    }

    // The page as it appears, once its first load has ended.
    VocabularySettingsContentModel& open()
    {
        model = std::make_unique<VocabularySettingsContentModel>();
        model->setShell(&shell);
        EXPECT_TRUE(settled());
        return *model;
    }

    // Waits until no load is under way.
    bool settled()
    {
        return settle([this] { return !model->isLoading(); });
    }
    // Waits until the list shows `term`, or no longer shows it.
    bool shows(const QString& term, bool shown = true)
    {
        return settle([&] { return !model->isLoading() && shownTerms().contains(term) == shown; });
    }

    QStringList shownTerms() const
    {
        QStringList terms;
        for (const VocabularyListModel::Row& row : model->terms()->rows())
            terms.append(row.vocabulary.term);
        return terms;
    }

    QVariant role(int row, VocabularyListModel::Role role) const
    {
        return model->terms()->data(model->terms()->index(row), role);
    }

    int rowOf(const QString& term) const { return int(shownTerms().indexOf(term)); }

    QList<qint64> chipCounts() const
    {
        QList<qint64> counts;
        CategoryChipListModel& chips = *model->categoryChips();
        for (int row = 0; row < chips.rowCount(); ++row)
            counts.append(chips.data(chips.index(row), CategoryChipListModel::CountRole).toLongLong());
        return counts;
    }

    // The stored term with this text, and its synonyms' texts.
    std::optional<CustomVocabulary> storedTerm(const QString& term)
    {
        for (const CustomVocabulary& stored : database().getVocabulary())
            if (stored.term == term)
                return stored;
        return std::nullopt;
    }
    QStringList storedSynonyms(const QString& term)
    {
        QStringList texts;
        if (const std::optional<CustomVocabulary> stored = storedTerm(term))
            for (const VocabularySynonym& synonym : database().getSynonyms(stored->id.value()))
                texts.append(synonym.synonym);
        return texts;
    }

    QTemporaryDir m_dir;
    FakeFilePanels& panels = filePanels;
    std::unique_ptr<HistoryDatabase> m_database;
    std::unique_ptr<VocabularySettingsContentModel> model;
};
