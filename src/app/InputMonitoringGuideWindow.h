#pragma once

#include "app/HostWindow.h"
#include "shell/InputMonitoringGuideSurface.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>

// The input-monitoring guide's window: titled "Permission Required", 500 wide and as tall as the
// guide needs (at least 400), centred, floating above the other windows, with a close button and
// nothing to resize it. Each opening builds a new window with a new guide.
class InputMonitoringGuideWindow final : public InputMonitoringGuideSurface {
public:
    // Makes the guide's view; its buttons' actions run on the event loop, in `context`, and not at
    // all once `context` is gone.
    using ContentMaker = std::function<RootView(QObject* context, const Actions& actions)>;

    static constexpr int guideWidth = 500;

    static HostWindow::Style style(QSize contentSize);

    explicit InputMonitoringGuideWindow(ContentMaker makeContent);
    ~InputMonitoringGuideWindow() override;
    InputMonitoringGuideWindow(const InputMonitoringGuideWindow&) = delete;
    InputMonitoringGuideWindow& operator=(const InputMonitoringGuideWindow&) = delete;

    void open(Actions actions) override;
    void bringForward() override;
    void close() override;

    // While the guide is open.
    HostWindow* window() const { return m_window.get(); }

private:
    struct DeleteLater {
        void operator()(HostWindow* window) const;
    };

    ContentMaker m_makeContent;
    // The open guide's actions belong to it: they go with the guide.
    std::unique_ptr<QObject> m_actionsContext;
    std::unique_ptr<HostWindow, DeleteLater> m_window;
};
