#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"

#include <memory>

// The applications of an X11 desktop as its window manager announces them (EWMH), read on a
// connection of its own.
class X11Workspace final : public Workspace {
public:
    // `desktopEntryFolders` as for DesktopEntryIndex.
    explicit X11Workspace(QStringList desktopEntryFolders = {});
    ~X11Workspace() override;
    X11Workspace(const X11Workspace&) = delete;
    X11Workspace& operator=(const X11Workspace&) = delete;

    // The owner of _NET_ACTIVE_WINDOW: the desktop-entry id the window announces (GTK and KDE
    // applications do), else the entry that matches its WM_CLASS, else the WM_CLASS class.
    std::optional<QString> frontmostApplicationId() override;

    // The windows of _NET_CLIENT_LIST of the normal type that the task bar lists, named as the
    // frontmost one is, one entry per process (_NET_WM_PID) and id, with their entry's name and icon.
    QList<RunningApplication> runningApplications() override;

    // From the desktop entry of that id.
    std::optional<InstalledApplication> installedApplication(const QString& id) override;

    struct Connection;
    struct WindowNames;

private:
    // The id a window's names give: the announced desktop entry, else the entry of its class.
    std::optional<QString> applicationId(const WindowNames& names);

    std::unique_ptr<Connection> m_connection;
    DesktopEntryIndex m_desktopEntries;
};
