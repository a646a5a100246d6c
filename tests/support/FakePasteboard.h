#pragma once

#include "platform/Pasteboard.h"

#include <QList>

#include <chrono>
#include <functional>
#include <ostream>

// A pasteboard in memory. `held` is what it holds now (the test may put the user's content there
// before anything writes); `writes` lists every change made through the interface, with its time
// on `clock` (the steady clock unless the test sets another).
// copyElsewhere() is another application copying. While `refuseWrites` is set, writes change
// nothing and setString() reports the failure, as when another program keeps the pasteboard.
class FakePasteboard final : public Pasteboard {
public:
    struct Write {
        Contents contents;
        std::chrono::steady_clock::time_point at;
    };

    std::optional<QString> string() const override;
    std::optional<Contents> contents() const override { return held; }
    bool setString(const QString& text) override;
    void setContents(const Contents& contents) override;
    quint64 changeCount() const override { return m_changeCount; }

    void copyElsewhere(const std::optional<Contents>& contents);

    static Contents plainText(const QString& text);

    std::optional<Contents> held;
    QList<Write> writes;
    std::function<std::chrono::steady_clock::time_point()> clock = [] {
        return std::chrono::steady_clock::now();
    };
    bool refuseWrites = false;

private:
    quint64 m_changeCount = 0;
};

// Shows a representation in failure messages as its type and its bytes.
inline void PrintTo(const Pasteboard::Format& format, std::ostream* out)
{
    *out << format.mimeType.toStdString() << ": \"" << format.data.toStdString() << '"';
}
