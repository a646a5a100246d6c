#pragma once

#include <QList>
#include <QString>

#include <optional>

// The desktop's applications as the user sees them. An application is named everywhere by one id:
// its desktop-entry id where one is known for its window, else its window class.
class Workspace {
public:
    // An application that has a window open.
    struct RunningApplication {
        QString id;
        // Its name in the user's language, as its desktop entry gives it.
        std::optional<QString> name;
        // Its desktop entry's icon: a name in the icon theme, or an absolute file path.
        std::optional<QString> icon;
    };

    // An application installed on the desktop, found by its id.
    struct InstalledApplication {
        QString name;
        std::optional<QString> icon;
    };

    virtual ~Workspace() = default;

    // The identifier of the application whose window is active. Nothing when no window is active.
    virtual std::optional<QString> frontmostApplicationId() = 0;

    // The applications that have an ordinary window open (no dialogs, panels or windows kept off the
    // task bar), each once per process, in the order the windows were opened. This program's own
    // windows are left out, as it is no application the user switches to.
    virtual QList<RunningApplication> runningApplications() = 0;

    // The installed application whose id this is, exactly; nothing when none is.
    virtual std::optional<InstalledApplication> installedApplication(const QString& id) = 0;
};
