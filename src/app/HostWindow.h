#pragma once

#include "app/RootView.h"

#include <QColor>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <optional>

// One of the program's ordinary windows (settings, history, onboarding), hosting a root view that
// fills it. Unlike the overlay and the popover, it takes the keyboard focus when brought forward.
class HostWindow : public QQuickWindow {
    Q_OBJECT

public:
    struct Style {
        QString title;
        QSize size;
        bool resizable = false;
        // Unset: the desktop's window background.
        std::optional<QColor> background;
        // Above the other windows.
        bool floating = false;
        // Closing it hides it, and it stays as it is.
        bool hideOnClose = false;
    };

    HostWindow(RootView content, const Style& style);
    ~HostWindow() override;

    QQuickItem* rootView() const { return m_content.view.get(); }
    QObject* model() const { return m_content.model.get(); }

    // On screen and not minimised.
    bool isShown() const;
    // Puts the window in the middle of the free area of the screen that has the pointer.
    void centre();
    // Shows the window above the others and gives it the keyboard focus.
    void bringForward();

protected:
    bool event(QEvent* event) override;

private:
    void fitContent();

    bool m_hideOnClose = false;

    RootView m_content;
};
