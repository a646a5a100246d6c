/*
 * Hands a dictated text to the user without inserting it: copies it to the pasteboard, then shows
 * it in the paste prompt, logging the write and whether reading the pasteboard back returns the
 * same text. An empty text shows the no-speech message instead and leaves the pasteboard as it
 * was. Asking for notification permission and posting a notification with an excerpt are separate
 * coroutines; they log failures rather than throwing, and after each await they check through a
 * QPointer that the service still exists before logging.
 */
#include "core/TextInsertionServiceAppStore.h"

#include "core/PastePrompt.h"
#include "platform/Graphemes.h"
#include "platform/Pasteboard.h"
#include "platform/SystemLog.h"
#include "platform/UserNotifications.h"

#include <QPointer>

namespace {

const QString tag = QStringLiteral("[TextInsertion-AppStore] ");
const QString notificationTag = QStringLiteral("[TextInsertion] ");
const QString ellipsis = QStringLiteral("...");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString TextInsertionServiceAppStore::noSpeechText()
{
    return QStringLiteral("No speech detected. Try speaking louder or longer.");
}

QString TextInsertionServiceAppStore::notificationTitle()
{
    return QStringLiteral("Ready to Paste");
}

TextInsertionServiceAppStore::TextInsertionServiceAppStore(Pasteboard& pasteboard, PastePrompt& prompt,
                                                           UserNotifications& notifications, SystemLog& log,
                                                           QObject* parent)
    : QObject(parent), m_pasteboard(pasteboard), m_prompt(prompt), m_notifications(notifications), m_log(log)
{
}

void TextInsertionServiceAppStore::log(const QString& line)
{
    m_log.write(line);
}

void TextInsertionServiceAppStore::insertText(const QString& text)
{
    log(tag + QStringLiteral("insertText called with text length: ") + QString::number(graphemeCount(text)));
    log(tag + QStringLiteral("Text content: ") + text);
    // Empty text: the prompt shows noSpeechText and the pasteboard keeps what it held.
    if (text.isEmpty()) {
        log(tag + QStringLiteral("WARNING: Empty text!"));
        showPastePromptWindow(noSpeechText());
        return;
    }
    // The prompt is shown whether or not the write succeeded; a failed write only appears in the
    // log.
    copyToClipboard(text);
    showPastePromptWindow(text);
}

void TextInsertionServiceAppStore::copyToClipboard(const QString& text)
{
    const bool written = m_pasteboard.setString(text);
    log(tag + QStringLiteral("Clipboard operation success: ") + boolText(written));
    // The logged excerpt always ends in the ellipsis, even when the whole text fits within
    // excerptLength.
    log(tag + QStringLiteral("Text copied to clipboard (length: ") + QString::number(graphemeCount(text)) +
        QStringLiteral("): ") + firstGraphemes(text, excerptLength) + ellipsis);
    // What another program put there since, or what a refused write left there, is not our text.
    const std::optional<QString> readBack = m_pasteboard.string();
    // Only an exact match of the whole text counts; a pasteboard holding no text is logged as a
    // failure.
    if (readBack && *readBack == text)
        log(tag + QStringLiteral("Verified clipboard content: ") + firstGraphemes(*readBack, excerptLength) + ellipsis);
    else
        log(tag + QStringLiteral("ERROR: Failed to verify clipboard content!"));
}

void TextInsertionServiceAppStore::showPastePromptWindow(const QString& text)
{
    m_prompt.show(text, {});
}

void TextInsertionServiceAppStore::hidePromptWindow()
{
    m_prompt.hide();
}

QCoro::Task<> TextInsertionServiceAppStore::requestNotificationPermission()
{
    const QPointer<TextInsertionServiceAppStore> self(this);
    // Named, not temporaries of the await expressions: GCC 12 may destroy those twice when the
    // awaited task throws.
    QCoro::Task<bool> asking = m_notifications.requestAuthorization();
    try {
        // A refusal is not logged; only a grant or a UserNotificationError is, and any other
        // exception leaves the task.
        const bool granted = co_await asking;
        // The service may have been destroyed during the await, so it logs only while self still
        // points to it.
        if (self && granted)
            log(notificationTag + QStringLiteral("Notification permission granted"));
    } catch (const UserNotificationError& error) {
        if (self)
            log(notificationTag + QStringLiteral("Notification permission error: ") + error.description());
    }
}

QCoro::Task<> TextInsertionServiceAppStore::showNotificationFallback(const QString& text)
{
    const QPointer<TextInsertionServiceAppStore> self(this);
    // Short texts go whole; a text even one character over excerptLength is cut to its first
    // excerptLength characters with the ellipsis added.
    const QString body = graphemeCount(text) <= excerptLength ? text : firstGraphemes(text, excerptLength) + ellipsis;
    QCoro::Task<> adding = m_notifications.add({notificationTitle(), body, true});
    try {
        co_await adding;
    } catch (const UserNotificationError& error) {
        // Logging needs the service, which may have gone while the notification was being added.
        if (self)
            log(notificationTag + QStringLiteral("Notification error: ") + error.description());
    }
}
