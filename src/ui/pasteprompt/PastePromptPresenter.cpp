/*
 * Shows the paste prompt's card. Calls from any thread are queued onto the presenter's thread,
 * where present() makes a new card, raises the shown flag and starts a dismiss timer. Each showing
 * takes a number from m_showings, and every action and timer of a card carries that number, so one
 * belonging to a replaced card cannot put away or report the newer one. The window follows the two
 * change signals.
 */
#include "ui/pasteprompt/PastePromptPresenter.h"

#include "platform/Pasteboard.h"
#include "platform/SystemLog.h"
#include "platform/UrlOpener.h"
#include "ui/pasteprompt/PastePromptViewModel.h"

#include <QMetaObject>

QString PastePromptPresenter::fullVersionDownloadUrl()
{
    return QStringLiteral("https://sondrel.app/download?source=appstore");
}

PastePromptPresenter::PastePromptPresenter(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

PastePromptPresenter::~PastePromptPresenter() = default;

void PastePromptPresenter::setServices(Services services)
{
    m_pasteboard = &services.pasteboard;
    m_urlOpener = &services.urlOpener;
    m_log = &services.log;
    m_timers = &services.timers;
}

void PastePromptPresenter::show(const QString& text, std::function<void()> onDismiss)
{
    QMetaObject::invokeMethod(
        this, [this, text, onDismiss = std::move(onDismiss)]() mutable { present(text, std::move(onDismiss)); },
        Qt::QueuedConnection);
}

void PastePromptPresenter::hide()
{
    QMetaObject::invokeMethod(
        this, [this] { orderOut(); }, Qt::QueuedConnection);
}

void PastePromptPresenter::present(const QString& text, std::function<void()> onDismiss)
{
    m_dismissTimer.reset();

    const quint64 showing = ++m_showings;
    // The actions lambda copies onDismiss before the timer lambda below moves it away; swapping
    // the two would leave the close button an empty callback.
    PastePromptViewModel::Actions actions{
        [this, text] { copyToClipboard(text); },
        [this, showing, onDismiss] { dismiss(showing, onDismiss); },
        [this, showing] { openFullVersionDownload(showing); },
    };
    // The card never outlives the presenter, so its actions may hold it.
    PastePromptViewModel* previous = m_card;
    m_card = new PastePromptViewModel(text, std::move(actions), *m_timers, this);
    Q_EMIT cardChanged();
    // The previous card's view goes with cardChanged(); the card itself goes once that view has.
    if (previous)
        previous->deleteLater();

    setShown(true);
    m_dismissTimer = m_timers->start(
        dismissDelay, *this, [this, showing, onDismiss = std::move(onDismiss)] { dismiss(showing, onDismiss); });
}

// Example: showing 1, then showing 2; pressing close on card 1 calls dismiss(1, ...) while
// m_showings is 2, so it returns at once.
void PastePromptPresenter::dismiss(quint64 showing, const std::function<void()>& onDismiss)
{
    // A card that a later showing replaced ends nothing, and its caller is not told.
    if (showing != m_showings)
        return;
    orderOut();
    if (onDismiss)
        onDismiss();
}

void PastePromptPresenter::orderOut()
{
    m_dismissTimer.reset();
    setShown(false);
}

void PastePromptPresenter::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void PastePromptPresenter::copyToClipboard(const QString& text)
{
    m_pasteboard->setString(text);
    m_log->write(QStringLiteral("[PastePrompt] Text copied to clipboard"));
}

void PastePromptPresenter::openFullVersionDownload(quint64 showing)
{
    // The page opens from any card, but only the latest card's link hides the prompt, and
    // onDismiss is not called on this path.
    m_urlOpener->open(fullVersionDownloadUrl());
    if (showing == m_showings)
        orderOut();
}
