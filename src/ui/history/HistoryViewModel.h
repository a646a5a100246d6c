#pragma once

#include "services/storage/HistoryManager.h"
#include "ui/LatestLoad.h"
#include "ui/history/HistoryRecordListModel.h"
#include "ui/history/HistorySearch.h"
#include "ui/history/RecordDateFormat.h"
#include "ui/history/RecordDetailModel.h"

#include <QCoroTask>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;
class Pasteboard;
class StandardOutput;
class SystemLog;

// The history window: the newest 200 dictations, narrowed by a search as the user types, and the
// detail of the selected one. Each load opens a store of its own, which reads on its own thread and is
// closed when the load ends; a load that fails writes "Failed to load records: " and the error to
// standard output and keeps the records as they were. A load that ends after the model is gone
// changes nothing, and so does one that ends after a load started later has shown its records. The
// window writes nothing to the store.
class HistoryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history window's host makes its model.")
    Q_PROPERTY(HistoryRecordListModel* records READ records CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasRecords READ hasRecords NOTIFY hasRecordsChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(RecordDetailModel* detail READ detail NOTIFY detailChanged)

public:
    // Each reference must outlive the model and every store it opened (see
    // HistoryManager::waitForClosedStores).
    struct Services {
        // The moment the ages are counted from, and the user's time zone; also the store's clock.
        const Clock& clock;
        // The store's diagnostics.
        SystemLog& log;
        // Where a failed load is reported.
        StandardOutput& standardOutput;
        // Copy's destination.
        Pasteboard& pasteboard;
        QString databaseFolder = HistoryManager::defaultDatabaseFolder();
        // The language of the dates and the letter case of the search.
        QLocale locale = QLocale::system();
    };

    static constexpr qint64 recordLimit = 200;

    // Starts empty, not loading, with no search and no selection; appear() loads.
    explicit HistoryViewModel(Services services, QObject* parent = nullptr);
    ~HistoryViewModel() override;

    HistoryRecordListModel* records() { return &m_list; }
    bool isLoading() const { return m_loadsUnderWay > 0; }
    // Whether the last load found any record, whatever the search keeps: with none the list shows
    // "No history yet".
    bool hasRecords() const { return !m_search.records().isEmpty(); }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // The selected record's pane; nothing while no record is selected.
    RecordDetailModel* detail() const { return m_detail; }
    std::optional<InputRecord> selectedRecord() const { return m_selectedRecord; }

    // The view came on screen: loads the records.
    Q_INVOKABLE void appear();
    // Reads the newest records into the list; finishes when they are shown.
    [[nodiscard]] QCoro::Task<> loadRecords();

    // Selects the record of a row of the list. A search that hides it later keeps it selected.
    Q_INVOKABLE void select(int row);
    // Clears the selection; the detail pane goes, and the next selection starts at Processed.
    Q_INVOKABLE void deselect();
    // The keyboard in the list: selects the row `step` rows below the selected one (above for a
    // negative step), stopping at the first and last rows. With no selected row shown, a step down
    // counts from before the first row and a step up from after the last. Returns the row selected,
    // or -1 when the list is empty.
    Q_INVOKABLE int moveSelection(int step);

Q_SIGNALS:
    void isLoadingChanged();
    void hasRecordsChanged();
    void searchTextChanged();
    void detailChanged();

private:
    void showRecords(const QList<InputRecord>& records);
    void refilter();

    Services m_services;
    RecordDateFormat m_dates;
    HistorySearch m_search;
    HistoryRecordListModel m_list;
    QString m_searchText;
    int m_loadsUnderWay = 0;
    LatestLoad m_loads;
    std::optional<InputRecord> m_selectedRecord;
    QPointer<RecordDetailModel> m_detail;
};
