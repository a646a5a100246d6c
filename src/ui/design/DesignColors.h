#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colour tokens. The fixed ones are made once, on their first read; the system ones are read
// from the desktop's palette at every read and announced again when the palette changes.
class DesignColors : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor primaryLight READ primaryLight CONSTANT)
    Q_PROPERTY(QColor primaryDark READ primaryDark CONSTANT)
    Q_PROPERTY(QColor recording READ recording CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor backgroundPrimary READ backgroundPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor backgroundSecondary READ backgroundSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor backgroundDark READ backgroundDark CONSTANT)
    Q_PROPERTY(QColor backgroundGlass READ backgroundGlass NOTIFY paletteChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor textOnDark READ textOnDark CONSTANT)
    Q_PROPERTY(QColor glassBorder READ glassBorder CONSTANT)
    Q_PROPERTY(QColor glassBackground READ glassBackground NOTIFY paletteChanged)
    Q_PROPERTY(QColor glassShadow READ glassShadow CONSTANT)
    Q_PROPERTY(QColor pillBackground READ pillBackground CONSTANT)
    Q_PROPERTY(QColor pillBorder READ pillBorder CONSTANT)

public:
    explicit DesignColors(QObject* parent = nullptr);

    static QColor primary();
    static QColor primaryLight();
    static QColor primaryDark();
    static QColor recording();
    static QColor success();
    static QColor warning();
    // The window background of the desktop's palette.
    static QColor backgroundPrimary();
    // The background of text fields and lists.
    static QColor backgroundSecondary();
    static QColor backgroundDark();
    static QColor backgroundGlass();
    static QColor textPrimary();
    // The main text colour at half its opacity.
    static QColor textSecondary();
    static QColor textOnDark();
    static QColor glassBorder();
    static QColor glassBackground();
    static QColor glassShadow();
    static QColor pillBackground();
    static QColor pillBorder();

    // `color` with its opacity multiplied by `opacity`.
    static QColor withOpacity(QColor color, double opacity);

Q_SIGNALS:
    void paletteChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
