#pragma once

#include "models/InputRecord.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;
class RecordDateFormat;

// The rows of the history list: the records that the search keeps, newest first, each with its scene,
// its age and its processed text. A row's age is worked out whenever the row is drawn; nothing
// refreshes it on its own.
class HistoryRecordListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history model owns its list.")

public:
    enum Role { RecordIdRole = Qt::UserRole + 1, SceneNameRole, RelativeDateRole, ProcessedTextRole, IsSelectedRole };

    HistoryRecordListModel(const Clock& clock, const RecordDateFormat& dates, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRecords(const QList<InputRecord>& records);
    const QList<InputRecord>& records() const { return m_records; }
    // The record of a row; nothing for a row that does not exist.
    std::optional<InputRecord> recordAt(int row) const;

    // The selected record's row id; the row that holds it, if shown, is highlighted.
    void setSelectedId(std::optional<std::optional<qint64>> id);
    // The row that holds the selected record, or -1 when none is selected or the search hides it.
    int selectedRow() const;

private:
    bool isSelected(const InputRecord& record) const;

    const Clock& m_clock;
    const RecordDateFormat& m_dates;
    QList<InputRecord> m_records;
    // Records are told apart by their row id alone; the outer level says whether any is selected.
    std::optional<std::optional<qint64>> m_selectedId;
};
