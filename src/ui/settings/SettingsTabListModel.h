#pragma once

#include "ui/settings/SettingsTab.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The sidebar's rows: every settings tab in order, and which one is selected.
class SettingsTabListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window's model makes its sidebar rows.")

public:
    enum Role { RawValueRole = Qt::UserRole + 1, TitleRole, IconRole, IsSelectedRole };
    Q_ENUM(Role)

    explicit SettingsTabListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSelectedTab(SettingsTab tab);

private:
    QList<SettingsTab> m_tabs;
    SettingsTab m_selected;
};
