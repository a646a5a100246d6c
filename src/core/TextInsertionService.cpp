#include "core/TextInsertionService.h"

#include "platform/KeyEventSynthesizer.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QPromise>
#include <QTextBoundaryFinder>

TextInsertionService::TextInsertionService(Pasteboard& pasteboard, KeyEventSynthesizer& keys,
                                           Accessibility& accessibility, OneShotTimers& timers, QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_keys(keys), m_accessibility(accessibility), m_timers(timers)
{
}

TextInsertionService::~TextInsertionService()
{
    // Left down, the key would stay held on the desktop after the program has ended.
    if (*m_pasteKeyDown) {
        *m_pasteKeyDown = false;
        m_keys.postPasteKey(false);
    }
    if (m_userContents)
        putBackUserContents();
}

QCoro::Task<> TextInsertionService::insertText(const QString& text)
{
    co_await insertViaClipboard(text);
}

QCoro::Task<> TextInsertionService::insertViaClipboard(const QString& text)
{
    const QPointer<TextInsertionService> self(this);
    // A paste that wrote the pasteboard before an earlier one's key came up would have the earlier
    // one paste its text: each waits for the one asked before it. An unfinished promise ends when
    // its paste stops early, so no later paste waits for ever.
    QPromise<void> done;
    done.start();
    const QFuture<void> previous = std::exchange(m_lastPaste, done.future());
    ++m_pastesInFlight;
    co_await previous;
    if (!self)
        co_return;

    // While an earlier paste waits for its restoration, the pasteboard holds that paste's text, not
    // the user's content, unless the user copied something since.
    if (!m_userContents || m_pasteboard.changeCount() != m_writtenChangeCount)
        m_userContents = m_pasteboard.contents();
    m_pasteboard.setString(text);
    m_writtenChangeCount = m_pasteboard.changeCount();

    co_await m_timers.sleep(pasteDelay);
    if (!self)
        co_return;
    co_await simulatePaste();
    if (!self)
        co_return;
    --m_pastesInFlight;
    m_restore = m_timers.start(restoreDelay, *this, [this] { restorePasteboard(); });
    done.finish();
}

QCoro::Task<> TextInsertionService::simulatePaste()
{
    // The key must come up again even if the service goes away meanwhile: here, or as the service goes.
    KeyEventSynthesizer& keys = m_keys;
    OneShotTimers& timers = m_timers;
    const std::shared_ptr<bool> keyDown = m_pasteKeyDown;
    *keyDown = true;
    keys.postPasteKey(true);
    co_await timers.sleep(keyHoldTime);
    if (*keyDown) {
        *keyDown = false;
        keys.postPasteKey(false);
    }
}

void TextInsertionService::restorePasteboard()
{
    // A paste still under way restarts the timer when it is done.
    if (m_pastesInFlight > 0 || !m_userContents)
        return;
    putBackUserContents();
    Q_EMIT idle();
}

void TextInsertionService::putBackUserContents()
{
    const std::optional<Pasteboard::Contents> userContents = *std::exchange(m_userContents, std::nullopt);
    // With nothing to restore, the dictated text stays on the pasteboard; so does whatever the user
    // copied after the paste.
    if (userContents && m_pasteboard.changeCount() == m_writtenChangeCount)
        m_pasteboard.setContents(*userContents);
}

QCoro::Task<> TextInsertionService::insertTextViaKeyboard(const QString& text)
{
    const QPointer<TextInsertionService> self(this);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1; end = characters.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        m_keys.postCharacterKey(character, true);
        m_keys.postCharacterKey(character, false);
        co_await m_timers.sleep(typingInterval);
        if (!self)
            co_return;
    }
}

std::unique_ptr<Accessibility::Element> TextInsertionService::getFocusedElement()
{
    return m_accessibility.focusedElement();
}

bool TextInsertionService::insertViaAccessibility(const QString& text)
{
    const std::unique_ptr<Accessibility::Element> element = getFocusedElement();
    return element && element->setValue(text);
}

bool TextInsertionService::insertAtCursor(const QString& text)
{
    const std::unique_ptr<Accessibility::Element> element = getFocusedElement();
    return element && element->hasSelectedTextRange() && element->setSelectedText(text);
}
