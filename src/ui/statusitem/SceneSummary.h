#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Scene;

// What the popovers show of a scene: its identity as text, its name and its symbol.
struct SceneSummary {
    Q_GADGET
    QML_VALUE_TYPE(sceneSummary)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    QString id;
    QString name;
    QString icon;

    static SceneSummary of(const Scene& scene);

    friend bool operator==(const SceneSummary&, const SceneSummary&) = default;
};
