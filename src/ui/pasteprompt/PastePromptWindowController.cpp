#include "ui/pasteprompt/PastePromptWindowController.h"

#include "platform/Pasteboard.h"
#include "platform/QtOneShotTimers.h"
#include "platform/SystemLog.h"
#include "platform/UrlOpener.h"
#include "ui/design/WindowOutline.h"
#include "ui/pasteprompt/PastePromptViewModel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QRegion>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>

#include <cstdio>

namespace {

const QUrl windowView(QStringLiteral("qrc:/Sondrel/pasteprompt/PastePromptWindow.qml"));

// The card's corner radius, which the window's outline follows.
constexpr qreal cardCornerRadius = 14;

// Stand in until the composition root gives the shared prompt its services.
class NoPasteboard final : public Pasteboard {
public:
    std::optional<QString> string() const override { return std::nullopt; }
    std::optional<Contents> contents() const override { return std::nullopt; }
    bool setString(const QString&) override { return false; }
    void setContents(const Contents&) override {}
    quint64 changeCount() const override { return 0; }
};

class NoUrlOpener final : public UrlOpener {
public:
    void open(const QString&) override {}
};

class StandardErrorLog final : public SystemLog {
public:
    void write(const QString& line) override { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }
};

} // namespace

PastePromptWindowController::PastePromptWindowController(Services services, QObject* parent)
    : QObject(parent), m_presenter(services, this), m_log(&services.log)
{
    connect(&m_presenter, &PastePromptPresenter::cardChanged, this, &PastePromptWindowController::followPresenter);
    connect(&m_presenter, &PastePromptPresenter::shownChanged, this, &PastePromptWindowController::followPresenter);
}

PastePromptWindowController::~PastePromptWindowController() = default;

PastePromptWindowController& PastePromptWindowController::shared()
{
    static PastePromptWindowController* const instance = [] {
        static NoPasteboard pasteboard;
        static NoUrlOpener urlOpener;
        static StandardErrorLog log;
        static QtOneShotTimers timers;
        // Never destroyed: its window must not outlive the application object, as a static would.
        auto* controller = new PastePromptWindowController({pasteboard, urlOpener, log, timers});
        // The first use may come from any thread; the prompt lives on the main thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            controller->moveToThread(app->thread());
        return controller;
    }();
    return *instance;
}

void PastePromptWindowController::setSharedBackend(Services services)
{
    PastePromptWindowController& instance = shared();
    instance.m_presenter.setServices(services);
    instance.m_log = &services.log;
}

void PastePromptWindowController::show(const QString& text, std::function<void()> onDismiss)
{
    m_presenter.show(text, std::move(onDismiss));
}

void PastePromptWindowController::hide()
{
    m_presenter.hide();
}

QPoint PastePromptWindowController::initialPosition(const QRect& availableGeometry)
{
    return {availableGeometry.x() + availableGeometry.width() - windowSize.width() - rightMargin,
            availableGeometry.y() + availableGeometry.height() - bottomMargin - windowSize.height()};
}

void PastePromptWindowController::followPresenter()
{
    if (!m_window && (!m_presenter.isShown() || !makeWindow()))
        return;
    m_window->setProperty("card", QVariant::fromValue(m_presenter.card()));
    if (m_presenter.isShown()) {
        m_window->show();
        m_window->raise();
    } else {
        m_window->hide();
    }
}

bool PastePromptWindowController::makeWindow()
{
    m_engine = std::make_unique<QQmlEngine>();
    // The program's QML module lives at qrc:/Sondrel, outside the engine's default import paths.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(m_engine.get(), windowView);
    QObject* object = component.isError() ? nullptr : component.create();
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        delete object;
        for (const QQmlError& error : component.errors())
            m_log->write(QStringLiteral("[PastePrompt] The prompt window cannot be made: ") + error.toString());
        m_engine.reset();
        return false;
    }
    m_window.reset(window);

    // The user goes on in the application beneath: the prompt takes no focus when it shows, nor when
    // it is clicked, stays above other windows and has no entry in the task bar.
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window->setProperty("_q_showWithoutActivating", true);
    // The window is clear around the card.
    QSurfaceFormat format = window->format();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->resize(windowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setPosition(initialPosition(screen->availableGeometry()));
    else
        window->setPosition(0, 0);

    QQmlProperty(window, QStringLiteral("cardBounds")).connectNotifySignal(this, SLOT(clipToCard()));
    clipToCard();
    return true;
}

void PastePromptWindowController::clipToCard()
{
    // Outside the card the window neither shows (a desktop without a compositor would draw its clear
    // parts black) nor takes clicks meant for the application beneath.
    const QRectF card = m_window->property("cardBounds").toRectF();
    if (card.isEmpty()) {
        m_window->setMask(QRegion());
        return;
    }
    m_window->setMask(WindowOutline::rounded(card, cardCornerRadius));
}
