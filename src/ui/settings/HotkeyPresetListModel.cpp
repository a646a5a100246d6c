#include "ui/settings/HotkeyPresetListModel.h"

HotkeyPresetListModel::HotkeyPresetListModel(QObject* parent)
    : QAbstractListModel(parent), m_presets(HotkeyPreset::presets())
{
}

int HotkeyPresetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_presets.size());
}

QVariant HotkeyPresetListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HotkeyPreset& preset = m_presets.at(index.row());
    switch (role) {
    case LabelRole:
        return preset.name;
    case IsActiveRole:
        return preset.name == m_activeLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> HotkeyPresetListModel::roleNames() const
{
    return {{LabelRole, "label"}, {IsActiveRole, "isActive"}};
}

void HotkeyPresetListModel::setActiveLabel(const QString& label)
{
    if (label == m_activeLabel)
        return;
    m_activeLabel = label;
    if (!m_presets.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_presets.size()) - 1), {IsActiveRole});
}
