#pragma once

#include "platform/Pasteboard.h"

#include <QList>

#include <chrono>

// A pasteboard in memory. `held` is what it holds now (the test may put the user's content there);
// `writes` lists every change made through the interface, with its time. While `refuseWrites` is
// set, writes change nothing and setString() reports the failure, as when another program keeps it.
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

    static Contents plainText(const QString& text);

    std::optional<Contents> held;
    QList<Write> writes;
    bool refuseWrites = false;
};
