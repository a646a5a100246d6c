#pragma once

#include "core/PastePrompt.h"
#include "platform/OneShotTimers.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class Pasteboard;
class SystemLog;
class UrlOpener;

class PastePromptViewModel;

// What the paste prompt shows and when: each showing puts a fresh card up for 5 seconds, the card's
// close button and link put it away at once, and its "Copy" copies the text again. The window that
// draws the card follows cardChanged() and shownChanged(). Lives on the main thread.
class PastePromptPresenter : public QObject, public PastePrompt {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds dismissDelay{5};

    // The other edition's download page, which pastes by itself.
    static QString fullVersionDownloadUrl();

    // What the prompt uses; each must outlive the presenter.
    struct Services {
        Pasteboard& pasteboard;
        UrlOpener& urlOpener;
        SystemLog& log;
        OneShotTimers& timers;
    };

    explicit PastePromptPresenter(Services services, QObject* parent = nullptr);
    ~PastePromptPresenter() override;

    void setServices(Services services);

    // Both are queued to the presenter's thread in the order of the calls, from whatever thread.
    void show(const QString& text, std::function<void()> onDismiss) override;
    void hide() override;

    // The card of the latest showing (kept while hidden), or nothing before the first.
    PastePromptViewModel* card() const { return m_card; }
    bool isShown() const { return m_shown; }

Q_SIGNALS:
    void cardChanged();
    void shownChanged();

private:
    void present(const QString& text, std::function<void()> onDismiss);
    // Ends `showing` if no later one replaced it, then runs its `onDismiss`.
    void dismiss(quint64 showing, const std::function<void()>& onDismiss);
    void orderOut();
    void setShown(bool shown);
    void copyToClipboard(const QString& text);
    void openFullVersionDownload(quint64 showing);

    Pasteboard* m_pasteboard;
    UrlOpener* m_urlOpener;
    SystemLog* m_log;
    OneShotTimers* m_timers;

    // Counts the showings; the latest one's card is m_card.
    quint64 m_showings = 0;
    QPointer<PastePromptViewModel> m_card;
    std::unique_ptr<OneShotTimers::Timer> m_dismissTimer;
    bool m_shown = false;
};
