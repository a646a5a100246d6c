#include "ui/scenes/RunningApp.h"

#include <algorithm>

RunningApp::RunningApp(QString bundleId, QString name, std::optional<QString> icon)
    : id(QUuid::createUuid()), bundleId(std::move(bundleId)), name(std::move(name)), icon(std::move(icon))
{
}

QList<RunningApp> RunningApp::of(const QList<Workspace::RunningApplication>& applications)
{
    struct Sortable {
        RunningApp app;
        QList<uint> codePoints;
    };
    std::vector<Sortable> sortable;
    sortable.reserve(std::size_t(applications.size()));
    for (const Workspace::RunningApplication& application : applications) {
        if (application.id.isEmpty())
            continue;
        RunningApp app(application.id, application.name.value_or(application.id), application.icon);
        // By code points rather than UTF-16 units, so that a character beyond the first plane sorts after
        // every character of it.
        QList<uint> codePoints = app.name.normalized(QString::NormalizationForm_C).toUcs4();
        sortable.push_back({std::move(app), std::move(codePoints)});
    }
    std::stable_sort(sortable.begin(), sortable.end(),
                     [](const Sortable& a, const Sortable& b) { return a.codePoints < b.codePoints; });
    QList<RunningApp> apps;
    apps.reserve(qsizetype(sortable.size()));
    for (Sortable& entry : sortable)
        apps.append(std::move(entry.app));
    return apps;
}
