#pragma once

#include "core/PastePrompt.h"
#include "ui/pasteprompt/PastePromptPresenter.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickWindow;

// The floating paste prompt of the clipboard-only edition: a borderless 340 by 220 window at the
// lower right of the screen that shows the presenter's card. The window is made on the first
// showing and kept; it keeps the place the user dragged it to. It never takes the focus, so the
// user pastes into the application beneath it. Needs a QGuiApplication and the Sondrel QML module.
class PastePromptWindowController : public QObject, public PastePrompt {
    Q_OBJECT

public:
    using Services = PastePromptPresenter::Services;

    static constexpr QSize windowSize{340, 220};
    // The window's first place: this far from the right edge and above the bottom edge of the screen's
    // free area (panels excluded).
    static constexpr int rightMargin = 20;
    static constexpr int bottomMargin = 80;

    explicit PastePromptWindowController(Services services, QObject* parent = nullptr);
    ~PastePromptWindowController() override;

    // The process-wide prompt, on the main thread, never destroyed. The composition root gives it its
    // services once, before the first showing; until then it has no pasteboard and no browser.
    static PastePromptWindowController& shared();
    static void setSharedBackend(Services services);

    void show(const QString& text, std::function<void()> onDismiss) override;
    void hide() override;

    PastePromptPresenter& presenter() { return m_presenter; }
    // The prompt window; nothing before the first showing.
    QQuickWindow* window() const { return m_window.get(); }

    static QPoint initialPosition(const QRect& availableGeometry);

private:
    void followPresenter();
    bool makeWindow();
    Q_SLOT void clipToCard();

    // A child, so that it moves to the main thread with the controller.
    PastePromptPresenter m_presenter;
    SystemLog* m_log;
    // The window's views come from the engine, so the window goes first.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};
