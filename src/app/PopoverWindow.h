#pragma once

#include "app/RootView.h"
#include "shell/PopoverSurface.h"

#include <QQuickWindow>

#include <functional>
#include <memory>

// The tray icon's popover: a frameless window next to the icon that shows a view made anew at every
// opening and sized to it. Like a menu, it never takes the keyboard focus from the application the
// user works in; clicks and the pointer reach it all the same.
class PopoverWindow final : public PopoverSurface {
public:
    using ContentMaker = std::function<RootView()>;

    explicit PopoverWindow(ContentMaker makeContent);
    ~PopoverWindow() override;
    PopoverWindow(const PopoverWindow&) = delete;
    PopoverWindow& operator=(const PopoverWindow&) = delete;

    bool isShown() const override;
    void show(const std::optional<QRect>& anchor) override;
    void close() override;

    // Made at the first opening and kept.
    QQuickWindow* window() const { return m_window.get(); }
    QQuickItem* rootView() const { return m_content.view.get(); }

private:
    void makeWindow();

    ContentMaker m_makeContent;
    std::unique_ptr<QQuickWindow> m_window;
    RootView m_content;
};
