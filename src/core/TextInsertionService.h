#pragma once

#include "platform/Accessibility.h"
#include "platform/OneShotTimers.h"
#include "platform/Pasteboard.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class KeyEventSynthesizer;

// Puts a text at the cursor of the frontmost application. The running program pastes through the
// pasteboard and the paste shortcut; typing and the two accessibility routes are the alternatives.
// Waits never block the event loop: the target application fetches the pasted text from this
// process's event loop while the paste runs; they are the timers' sleeps. The pasteboard, the
// synthesizer, the accessibility service and the timers must outlive the service.
class TextInsertionService : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds pasteDelay{50};
    static constexpr std::chrono::milliseconds keyHoldTime{10};
    static constexpr std::chrono::milliseconds restoreDelay{300};
    static constexpr std::chrono::milliseconds typingInterval{1};

    TextInsertionService(Pasteboard& pasteboard, KeyEventSynthesizer& keys, Accessibility& accessibility,
                         OneShotTimers& timers, QObject* parent = nullptr);
    // Gone before its waits are over (the program ends): a paste key still down comes up, and what
    // the pasteboard held before the pastes comes back now.
    ~TextInsertionService() override;

    // Whether a paste is under way or waits for its turn, or the pasteboard's restoration is still to
    // come.
    bool isBusy() const { return m_pastesInFlight > 0 || m_userContents.has_value(); }

    // Pastes the text. Pastes run one after another in the order asked, each from its pasteboard
    // write to its key-up; this one completes once its paste shortcut was posted, about 60 ms after
    // its turn came. What the pasteboard held before comes back 0.3 s after the last paste, unless
    // someone changed the pasteboard after that paste wrote it.
    [[nodiscard]] QCoro::Task<> insertText(const QString& text);
    // Types the text one user-perceived character at a time.
    [[nodiscard]] QCoro::Task<> insertTextViaKeyboard(const QString& text);
    // Replaces the whole text of the focused element; false when there is none or it refuses.
    bool insertViaAccessibility(const QString& text);
    // Replaces the focused element's selection (or inserts at its caret); false when there is no
    // focused element, it has no selection, or it refuses.
    bool insertAtCursor(const QString& text);

Q_SIGNALS:
    // No paste is under way and the pasteboard's restoration is done.
    void idle();

private:
    [[nodiscard]] QCoro::Task<> insertViaClipboard(const QString& text);
    [[nodiscard]] QCoro::Task<> simulatePaste();
    std::unique_ptr<Accessibility::Element> getFocusedElement();
    void restorePasteboard();
    void putBackUserContents();

    Pasteboard& m_pasteboard;
    KeyEventSynthesizer& m_keys;
    Accessibility& m_accessibility;
    OneShotTimers& m_timers;

    // From the first write of a run of overlapping pastes until the restoration: what the pasteboard
    // held before that first write (nothing when it held nothing), so that only the user's own
    // content is ever restored. Read again when someone changed the pasteboard since the last write.
    std::optional<std::optional<Pasteboard::Contents>> m_userContents;
    // The pasteboard's change count right after the last write.
    quint64 m_writtenChangeCount = 0;
    // Pastes asked for and not yet done, those waiting for their turn included.
    int m_pastesInFlight = 0;
    // Done once the latest paste asked for is done: the next one waits for it.
    QFuture<void> m_lastPaste;
    // The restoration, 0.3 s after the last paste; a new paste starts it again.
    std::unique_ptr<OneShotTimers::Timer> m_restore;
    // Whether the paste key is down, shared with the paste that brings it up.
    std::shared_ptr<bool> m_pasteKeyDown = std::make_shared<bool>(false);
};
