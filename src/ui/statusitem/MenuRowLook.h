#pragma once

#include "ui/design/DesignColors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// How one popover row draws itself for its flags: white symbol and title on the accent colour while
// hovered; a checkmark for a selected row without a shortcut hint, the hint otherwise. The palette
// colours follow a change of the desktop's palette.
class MenuRowLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The symbol's colour while the row is not hovered; the secondary text colour unless set.
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor RESET resetIconColor NOTIFY lookChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY lookChanged)
    Q_PROPERTY(bool isHovered READ isHovered WRITE setIsHovered NOTIFY lookChanged)
    Q_PROPERTY(bool hasShortcut READ hasShortcut WRITE setHasShortcut NOTIFY lookChanged)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY lookChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY lookChanged)
    Q_PROPERTY(bool showsCheckmark READ showsCheckmark NOTIFY lookChanged)
    Q_PROPERTY(QColor checkmarkColor READ checkmarkColor NOTIFY lookChanged)
    Q_PROPERTY(QColor shortcutColor READ shortcutColor NOTIFY lookChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor NOTIFY lookChanged)
    Q_PROPERTY(QColor selectionTint READ selectionTint CONSTANT)

public:
    explicit MenuRowLook(QObject* parent = nullptr);

    QColor iconColor() const;
    void setIconColor(const QColor& color);
    void resetIconColor();
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    bool isHovered() const { return m_isHovered; }
    void setIsHovered(bool hovered);
    bool hasShortcut() const { return m_hasShortcut; }
    void setHasShortcut(bool hasShortcut);

    QColor symbolColor() const;
    QColor titleColor() const;
    bool showsCheckmark() const;
    QColor checkmarkColor() const;
    QColor shortcutColor() const;
    QColor highlightColor() const;

    // The indigo of the current scene's symbol and checkmark.
    static QColor selectionTint();
    // The desktop's accent colour, behind a hovered row.
    static QColor accent();

Q_SIGNALS:
    void lookChanged();

private:
    // Announces a change of the desktop's palette.
    DesignColors m_palette{this};
    std::optional<QColor> m_iconColor;
    bool m_isSelected = false;
    bool m_isHovered = false;
    bool m_hasShortcut = false;
};
