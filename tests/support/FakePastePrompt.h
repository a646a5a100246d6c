#pragma once

#include "core/PastePrompt.h"

#include <QList>

// Records what the prompt was asked to show and how often to hide.
class FakePastePrompt final : public PastePrompt {
public:
    struct Showing {
        QString text;
        std::function<void()> onDismiss;
    };

    void show(const QString& text, std::function<void()> onDismiss) override
    {
        shown.append({text, std::move(onDismiss)});
    }
    void hide() override { ++hides; }

    QList<Showing> shown;
    int hides = 0;
};
