#pragma once

#include "core/HotkeyPreset.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The Hotkey page's preset buttons, in order, and which one the page's label names.
class HotkeyPresetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Hotkey page makes its preset list.")

public:
    enum Role { LabelRole = Qt::UserRole + 1, IsActiveRole };
    Q_ENUM(Role)

    explicit HotkeyPresetListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<HotkeyPreset>& presets() const { return m_presets; }
    // The preset whose label equals `label` is active; none when no label matches.
    void setActiveLabel(const QString& label);

private:
    QList<HotkeyPreset> m_presets;
    QString m_activeLabel;
};
