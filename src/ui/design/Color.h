#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

// Colours from hexadecimal texts such as "#FF453A", "F80" or "80FF0000" (alpha first). Every text
// gives a colour: one it cannot read is opaque black, or the colour of the leading digits it read.
class Color : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static QColor fromHex(QStringView text);
    // How far apart two opaque colours are to the eye, from 1 (the same) to 21 (black and white), as the
    // web's accessibility guidelines measure it; 3 is the least for a symbol that must be seen.
    static double contrastRatio(const QColor& first, const QColor& second);

    // The same conversion for the views: Color.hex("6366f1").
    Q_INVOKABLE QColor hex(const QString& text) const { return fromHex(text); }
    // The colour with its opacity multiplied by `opacity`: Color.opacity(DesignSystem.Colors.textPrimary, 0.8).
    Q_INVOKABLE QColor opacity(const QColor& color, double opacity) const;
};
