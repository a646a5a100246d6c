#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class Pasteboard;
class PastePrompt;
class SystemLog;
class UserNotifications;

// The text inserter of the clipboard-only edition, which sends no keystrokes: it leaves the text on
// the pasteboard and shows the paste prompt, which asks the user to paste it. A desktop notification
// can stand in for the prompt. Nothing of the pasteboard is saved or restored. The pasteboard, the
// prompt, the notifications and the log must outlive the service.
class TextInsertionServiceAppStore : public QObject {
    Q_OBJECT

public:
    // How many characters of a text the log lines and the notification show.
    static constexpr qsizetype excerptLength = 50;
    // What the prompt says after a dictation that heard nothing.
    static QString noSpeechText();
    static QString notificationTitle();

    TextInsertionServiceAppStore(Pasteboard& pasteboard, PastePrompt& prompt, UserNotifications& notifications,
                                 SystemLog& log, QObject* parent = nullptr);

    // Puts the text on the pasteboard and shows it in the paste prompt; an empty text leaves the
    // pasteboard alone and the prompt says that no speech was heard. Returns before the prompt shows.
    void insertText(const QString& text);
    void hidePromptWindow();
    // Asks the desktop whether notifications may alert and play a sound; the answer is only logged.
    [[nodiscard]] QCoro::Task<> requestNotificationPermission();
    // Shows a "Ready to Paste" notification with the start of the text; a failure is only logged.
    [[nodiscard]] QCoro::Task<> showNotificationFallback(const QString& text);

private:
    void copyToClipboard(const QString& text);
    void showPastePromptWindow(const QString& text);
    void log(const QString& line);

    Pasteboard& m_pasteboard;
    PastePrompt& m_prompt;
    UserNotifications& m_notifications;
    SystemLog& m_log;
};
