#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The settings window's look. Its sidebar and cards are white whatever the desktop, so the window
// keeps the light appearance on a dark desktop too: the system colours of the design tokens
// (backgroundPrimary, backgroundSecondary, textPrimary, textSecondary) are taken here from a fixed
// light palette instead of the desktop's, by the same rules. The text sizes are the desktop text
// styles the pages name.
class SettingsAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor backgroundPrimary READ backgroundPrimary CONSTANT)
    Q_PROPERTY(QColor backgroundSecondary READ backgroundSecondary CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor gray READ gray CONSTANT)
    Q_PROPERTY(QColor separator READ separator CONSTANT)
    Q_PROPERTY(QColor fieldBorder READ fieldBorder CONSTANT)
    Q_PROPERTY(qreal titleSize READ titleSize CONSTANT)
    Q_PROPERTY(qreal title2Size READ title2Size CONSTANT)
    Q_PROPERTY(qreal headlineSize READ headlineSize CONSTANT)
    Q_PROPERTY(qreal bodySize READ bodySize CONSTANT)
    Q_PROPERTY(qreal subheadlineSize READ subheadlineSize CONSTANT)
    Q_PROPERTY(qreal captionSize READ captionSize CONSTANT)

public:
    using QObject::QObject;

    static QColor backgroundPrimary();
    static QColor backgroundSecondary();
    static QColor textPrimary();
    // The main text colour at half its opacity, as the design tokens define it.
    static QColor textSecondary();
    // The sidebar's and the cards' fixed white.
    static QColor white() { return QColor(Qt::white); }
    // The desktop's standard gray of the light appearance, for tracks, hovers and rules.
    static QColor gray() { return QColor(0x8e, 0x8e, 0x93); }
    // A divider between rows.
    static QColor separator();
    // The outline of a text field or a picker.
    static QColor fieldBorder();

    static constexpr qreal titleSize() { return 22; }
    static constexpr qreal title2Size() { return 17; }
    // Headlines are semibold.
    static constexpr qreal headlineSize() { return 13; }
    static constexpr qreal bodySize() { return 13; }
    static constexpr qreal subheadlineSize() { return 11; }
    static constexpr qreal captionSize() { return 10; }
};
