#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The desktop entries (.desktop files) of the installed applications, found in the XDG data folders'
// "applications" folders and their sub-folders, for telling which entry a window belongs to and how the
// application is called. Read again when one of those folders changed (an entry added, removed or
// renamed there); only the folders' times are looked at, so an entry edited in place is seen once a
// folder changes.
class DesktopEntryIndex {
public:
    struct Application {
        // The entry's Name in the language of the default locale where the entry has one; empty when
        // the entry gives no name.
        QString name;
        // The Icon key as written: a theme icon name or an absolute path.
        std::optional<QString> icon;
    };

    // The entries' folders, most important first; the XDG ones unless given.
    explicit DesktopEntryIndex(QStringList folders = {});

    // The application of the entry with exactly this id.
    std::optional<Application> application(const QString& id);

    // The id (file name without ".desktop", sub-folders joined by "-") of the entry that names this window class as its
    // StartupWMClass, else of the entry whose id is the class or the instance name, ignoring case.
    std::optional<QString> idForWindow(const QString& instanceName, const QString& className);

private:
    void refresh();
    bool isCurrent() const;

    QStringList m_folders;
    // Every folder read at the last reading, the given ones and all below them, with its modification
    // time then (invalid for a folder that did not exist).
    QHash<QString, QDateTime> m_scanned;
    // Before the first reading, or a folder changed so shortly before the last one that a later change
    // may not have moved its time.
    bool m_mayHaveMissedChange = true;
    QHash<QString, QString> m_byStartupClass;
    QHash<QString, QString> m_byLowerCaseId;
    QHash<QString, Application> m_applications;
};
