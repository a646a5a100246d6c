#pragma once

#include "platform/Workspace.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One running application as the app picker offers it. Each record has an identity of its own, so
// two records of one application (two processes, or two refreshes) are two rows; applications are
// compared by `bundleId`.
struct RunningApp {
    RunningApp(QString bundleId, QString name, std::optional<QString> icon);

    QUuid id;
    // The application's id as the workspace names it.
    QString bundleId;
    // Its name, or its id when it has none.
    QString name;
    // A theme icon name or a file path.
    std::optional<QString> icon;

    // The workspace's running applications that have an id, named by their id where they have no
    // name, sorted by name: case-sensitive, by the code points of the composed text, whatever the
    // locale (every capital Latin initial before every small one); equal names keep their order.
    static QList<RunningApp> of(const QList<Workspace::RunningApplication>& applications);
};
