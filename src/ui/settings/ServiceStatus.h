#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a service's status card shows: "Connected" once its key field holds any text, else
// "Not configured". Nothing is checked with the service.
struct ServiceStatus {
    Q_GADGET
    QML_VALUE_TYPE(serviceStatus)
    Q_PROPERTY(bool connected MEMBER connected CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QColor cardIconColor MEMBER cardIconColor CONSTANT)

public:
    bool connected = false;
    QString text;
    // The dot, the status text and the symbol.
    QColor color;
    QString symbol;
    // The card's own symbol in its title row.
    QColor cardIconColor;

    // `connectedIconColor` is the card symbol's colour while connected.
    static ServiceStatus forKey(const QString& key, const QColor& connectedIconColor);

    friend bool operator==(const ServiceStatus&, const ServiceStatus&) = default;
};
