#pragma once

#include "core/Scene.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class AppState;

// The Hotkey page's "Scene Shortcuts": the first five scenes of the shared list, labelled Super 1
// to Super 5, with a divider below every row but the last. For display only.
class SceneShortcutListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Hotkey page makes its scene list.")

public:
    static constexpr int maximumRows = 5;

    enum Role { IconRole = Qt::UserRole + 1, NameRole, ShortcutRole, ShowsDividerRole };
    Q_ENUM(Role)

    explicit SceneShortcutListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the first five of `scenes`.
    void setScenes(const QList<Scene>& scenes);

private:
    QList<Scene> m_scenes;
};
