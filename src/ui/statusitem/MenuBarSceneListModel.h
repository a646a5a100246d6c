#pragma once

#include "core/Scene.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;

// The popover's scene rows, in the order of AppState.scenes: each scene, whether it is the current
// one, and whether the pointer is over its row. A scene's hover key is its id as text.
class MenuBarSceneListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The popover's model makes its scene list.")

public:
    enum Role { SceneRole = Qt::UserRole + 1, HoverKeyRole, IsSelectedRole, IsHoveredRole };
    Q_ENUM(Role)

    explicit MenuBarSceneListModel(AppState& appState, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The scene of a row as the list shows it, or nothing for a row it does not have.
    std::optional<Scene> sceneAt(int row) const;
    static QString hoverKeyOf(const Scene& scene) { return scene.idString(); }

    // The row whose hover key this is is drawn hovered; an empty key hovers none.
    void setHoveredKey(const QString& key);

private:
    void reload();
    void announceRole(Role role);

    AppState& m_appState;
    QList<Scene> m_scenes;
    QUuid m_currentId;
    QString m_hoveredKey;
};
