#pragma once

#include "app/RootView.h"
#include "shell/RecordingOverlay.h"

#include <QList>
#include <QPoint>
#include <QQuickWindow>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class DesktopDisplay;

// The recording overlay in a borderless window that floats above the others near the bottom of the
// screen that holds the window being dictated into. It is made at its first showing, placed at every
// showing, and otherwise only shown and hidden. It never takes the keyboard focus, which stays with
// the application that will receive the text, and clicks go through it to the windows below. Where
// no compositing manager draws its clear corners, the window is cut to the capsules its view shows.
class RecordingOverlayWindow final : public RecordingOverlay {
public:
    using ContentMaker = std::function<RootView()>;

    static constexpr QSize windowSize{200, 50};
    // Above the bottom of the screen's free area.
    static constexpr int bottomMargin = 80;

    // The view's direct children are the capsules it draws, each shown while visible.
    RecordingOverlayWindow(ContentMaker makeContent, DesktopDisplay& display);
    ~RecordingOverlayWindow() override;
    RecordingOverlayWindow(const RecordingOverlayWindow&) = delete;
    RecordingOverlayWindow& operator=(const RecordingOverlayWindow&) = delete;

    void show() override;
    void hide() override;

    // Nothing before the first showing.
    QQuickWindow* window() const { return m_window.get(); }

    // A screen as Qt reports it: its whole area in Qt's coordinates, and how many of the X server's
    // pixels make one of Qt's.
    struct Screen {
        QRect geometry;
        qreal devicePixelRatio = 1;
    };

    // Centred horizontally, 80 above the bottom of the free area `available`.
    static QPoint position(const QRect& available);
    // Which of `screens` holds the window being dictated into, whose geometry `activeWindow` is in the
    // X server's pixels: the one with the middle of the active window, else the one it overlaps most,
    // else the one with the pointer (in Qt's coordinates); nothing when none does.
    static std::optional<qsizetype> screenOf(const std::optional<QRect>& activeWindow, const QPoint& pointer,
                                             const QList<Screen>& screens);

private:
    void makeWindow();
    void place();
    void followCapsules();
    void cutToCapsules();

    ContentMaker m_makeContent;
    DesktopDisplay& m_display;
    std::unique_ptr<QQuickWindow> m_window;
    RootView m_content;
};
