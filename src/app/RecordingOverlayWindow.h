#pragma once

#include "app/RootView.h"
#include "shell/RecordingOverlay.h"

#include <QPoint>
#include <QQuickWindow>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

// The recording overlay in a borderless window that floats above the others near the bottom of the
// screen. It is made at its first showing, placed once, and then only shown and hidden. It never
// takes the keyboard focus, which stays with the application that will receive the text, and clicks
// go through it to the windows below.
class RecordingOverlayWindow final : public RecordingOverlay {
public:
    using ContentMaker = std::function<RootView()>;

    static constexpr QSize windowSize{200, 50};
    // Above the bottom of the screen's free area.
    static constexpr int bottomMargin = 80;

    explicit RecordingOverlayWindow(ContentMaker makeContent);
    ~RecordingOverlayWindow() override;
    RecordingOverlayWindow(const RecordingOverlayWindow&) = delete;
    RecordingOverlayWindow& operator=(const RecordingOverlayWindow&) = delete;

    void show() override;
    void hide() override;

    // Nothing before the first showing.
    QQuickWindow* window() const { return m_window.get(); }

    // Centred horizontally, 80 above the bottom of the free area `available`.
    static QPoint position(const QRect& available);

private:
    void makeWindow();

    ContentMaker m_makeContent;
    std::unique_ptr<QQuickWindow> m_window;
    RootView m_content;
};
