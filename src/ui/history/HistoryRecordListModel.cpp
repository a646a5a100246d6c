/*
 * Shows the records given to setRecords as list rows under named roles, replacing the whole list
 * with a model reset each time. The selection is held as a row id apart from the rows, so it
 * outlasts a new list, and changing it re-announces only the selection role of every row.
 */
#include "ui/history/HistoryRecordListModel.h"

#include "platform/Clock.h"
#include "ui/history/RecordDateFormat.h"

HistoryRecordListModel::HistoryRecordListModel(const Clock& clock, const RecordDateFormat& dates, QObject* parent)
    : QAbstractListModel(parent), m_clock(clock), m_dates(dates)
{
}

int HistoryRecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant HistoryRecordListModel::data(const QModelIndex& index, int role) const
{
    // A row past the end yields an empty value instead of reading outside the list.
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const InputRecord& record = m_records[index.row()];
    switch (role) {
    case RecordIdRole:
        return record.id ? QVariant(*record.id) : QVariant();
    case SceneNameRole:
        return record.sceneName;
    case RelativeDateRole:
        // The age is worked out against the clock's present moment on each read, so it changes
        // only when the view reads this role again.
        return m_dates.relative(record.timestamp, m_clock.now(), m_clock.timeZone());
    case ProcessedTextRole:
        return record.processedText;
    case IsSelectedRole:
        return isSelected(record);
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryRecordListModel::roleNames() const
{
    return {{RecordIdRole, "recordId"},
            {SceneNameRole, "sceneName"},
            {RelativeDateRole, "relativeDate"},
            {ProcessedTextRole, "processedText"},
            {IsSelectedRole, "isSelected"}};
}

void HistoryRecordListModel::setRecords(const QList<InputRecord>& records)
{
    beginResetModel();
    m_records = records;
    endResetModel();
}

std::optional<InputRecord> HistoryRecordListModel::recordAt(int row) const
{
    if (row < 0 || row >= m_records.size())
        return std::nullopt;
    return m_records[row];
}

bool HistoryRecordListModel::isSelected(const InputRecord& record) const
{
    // A record without an id matches only when the selection is set with an empty inner value, and
    // nothing matches while the outer level is empty.
    return m_selectedId && *m_selectedId == record.id;
}

void HistoryRecordListModel::setSelectedId(std::optional<std::optional<qint64>> id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    // With an empty list there is no range to announce, because index(0) to index(-1) would be
    // invalid.
    if (!m_records.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {IsSelectedRole});
}

int HistoryRecordListModel::selectedRow() const
{
    // This is a linear scan, and the first matching row wins when ids repeat.
    for (qsizetype row = 0; row < m_records.size(); ++row)
        if (isSelected(m_records.at(row)))
            return int(row);
    return -1;
}
