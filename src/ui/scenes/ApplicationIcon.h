#pragma once

#include <QIcon>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// An application's icon as its desktop entry names it, drawn to fill the item: an absolute path is
// read as an image file; any other text is looked up in the desktop's icon theme (its fallback, the
// "hicolor" theme, included), then among the loose pixmaps of the data folders. Draws nothing when
// the icon cannot be found.
class ApplicationIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit ApplicationIcon(QQuickItem* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);

    // The icon of a theme name or a path; a null icon when none is found.
    static QIcon resolve(const QString& source);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QString m_source;
    QIcon m_icon;
};
