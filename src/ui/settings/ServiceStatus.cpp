#include "ui/settings/ServiceStatus.h"

#include "ui/design/DesignColors.h"

ServiceStatus ServiceStatus::forKey(const QString& key, const QColor& connectedIconColor)
{
    if (key.isEmpty())
        return {false, QStringLiteral("Not configured"), DesignColors::recording(), QStringLiteral("xmark.circle.fill"),
                DesignColors::recording()};
    return {true, QStringLiteral("Connected"), DesignColors::success(), QStringLiteral("checkmark.circle.fill"),
            connectedIconColor};
}
