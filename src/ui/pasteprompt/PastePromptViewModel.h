#pragma once

#include "platform/OneShotTimers.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// One card of the paste prompt: the text it shows and its three actions. "Copy" turns into
// "Copied!" for 2 seconds after each press. The timers that turn it back belong to the card and go
// with it.
class PastePromptViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The paste prompt makes a card for each showing.")
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY copiedChanged)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged)
    Q_PROPERTY(QString pasteModifier READ pasteModifier CONSTANT)

public:
    static constexpr std::chrono::seconds copiedDuration{2};

    struct Actions {
        std::function<void()> onCopy;
        std::function<void()> onDismiss;
        std::function<void()> onGetFullVersion;
    };

    // `timers` must outlive the card.
    PastePromptViewModel(QString text, Actions actions, OneShotTimers& timers, QObject* parent = nullptr);

    QString text() const { return m_text; }
    bool copied() const { return m_copied; }
    QString copyTitle() const;
    QString copySymbol() const;
    // The modifier of the paste hint, as this desktop names it.
    static QString pasteModifier();

    // The "Copy" button: copies the text again and says "Copied!" for 2 seconds. Each press turns it
    // back 2 seconds after itself, so a second press does not lengthen the first one's time.
    Q_INVOKABLE void copy();
    // The close button.
    Q_INVOKABLE void dismiss();
    // The link to the edition that pastes by itself.
    Q_INVOKABLE void getFullVersion();

Q_SIGNALS:
    void copiedChanged();

private:
    void setCopied(bool copied);

    QString m_text;
    Actions m_actions;
    OneShotTimers& m_timers;
    bool m_copied = false;
    std::vector<std::unique_ptr<OneShotTimers::Timer>> m_copiedResets;
};
