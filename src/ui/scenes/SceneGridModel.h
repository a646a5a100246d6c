#pragma once

#include "core/Scene.h"

#include <QAbstractListModel>
#include <QList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The tiles of the "Available Scenes" grid, one per scene in list order, each marked when its scene is
// the page's selection (compared by id).
class SceneGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene page makes its grid.")

public:
    enum Role { SceneIdRole = Qt::UserRole + 1, NameRole, SymbolRole, IsBuiltInRole, IsSelectedRole };
    Q_ENUM(Role)

    explicit SceneGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setScenes(const QList<Scene>& scenes);
    void setSelectedId(const QUuid& id);

private:
    QList<Scene> m_scenes;
    QUuid m_selectedId;
};
