/*
 * Links the search, the list model and the detail pane. A load replaces the search's records,
 * refilter pushes the records it keeps into the list, and a selection copies a record from the
 * list into the detail pane. A count of loads under way drives isLoading, and LatestLoad decides
 * whether a finished load may still show its records.
 */
#include "ui/history/HistoryViewModel.h"

#include "platform/DetachedTask.h"
#include "platform/StandardOutput.h"
#include "services/DescribedError.h"

#include <algorithm>

// m_dates and m_search read m_services.locale, and m_list keeps a reference to m_dates, so their
// declaration order after m_services matters.
HistoryViewModel::HistoryViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_dates(m_services.locale), m_search(m_services.locale),
      m_list(m_services.clock, m_dates, this)
{
}

HistoryViewModel::~HistoryViewModel() = default;

void HistoryViewModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    refilter();
}

void HistoryViewModel::refilter()
{
    m_list.setRecords(m_search.filtered(m_searchText));
}

void HistoryViewModel::appear()
{
    startDetached(loadRecords(), m_services.log, QStringLiteral("[History] Loading the records"));
}

QCoro::Task<> HistoryViewModel::loadRecords()
{
    // The model may be destroyed while the coroutine waits, and this guarded pointer is checked
    // before any member is touched again.
    const QPointer<HistoryViewModel> self(this);
    const quint64 load = m_loads.start();
    // When loads overlap, isLoading is signalled once when the first starts and once when the
    // count returns to zero.
    if (++m_loadsUnderWay == 1)
        Q_EMIT isLoadingChanged();

    std::optional<QList<InputRecord>> loaded;
    QString failure;
    try {
        // Opened for this load alone, on its own thread; closed when the load ends.
        HistoryManager store(m_services.clock, m_services.log, m_services.databaseFolder);
        loaded = co_await store.getRecords(recordLimit);
    } catch (...) {
        failure = describe(std::current_exception()).textualForm;
    }
    if (!self)
        co_return;

    if (!loaded)
        m_services.standardOutput.writeLine(QStringLiteral("Failed to load records: ") + failure);
    else if (m_loads.take(load))
        showRecords(*loaded);
    if (--m_loadsUnderWay == 0)
        Q_EMIT isLoadingChanged();
}

void HistoryViewModel::showRecords(const QList<InputRecord>& records)
{
    // hasRecords reads the unfiltered records, so it is compared before and after setRecords
    // whatever the search keeps.
    const bool had = hasRecords();
    m_search.setRecords(records);
    refilter();
    if (hasRecords() != had)
        Q_EMIT hasRecordsChanged();
}

void HistoryViewModel::select(int row)
{
    const std::optional<InputRecord> record = m_list.recordAt(row);
    if (!record)
        return;
    m_selectedRecord = record;
    // The highlight goes by row id, so it follows the record to whatever row a later search puts
    // it in.
    m_list.setSelectedId(record->id);
    // An existing pane is reused so that its Processed or Raw choice stays, and only the first
    // selection creates and announces a pane.
    if (m_detail) {
        m_detail->setRecord(*record);
        return;
    }
    m_detail = new RecordDetailModel(*record, {m_services.pasteboard, m_services.clock, m_dates}, this);
    Q_EMIT detailChanged();
}

int HistoryViewModel::moveSelection(int step)
{
    const int count = m_list.rowCount();
    if (count == 0)
        return -1;
    int from = m_list.selectedRow();
    if (from < 0)
        from = step >= 0 ? -1 : count;
    // The sum is taken in 64 bits so a huge step cannot overflow before the clamp. For example,
    // with 5 rows, row 3 and a step of +4, the sum 7 clamps to row 4.
    const int row = int(std::clamp<qint64>(qint64(from) + step, 0, count - 1));
    select(row);
    return row;
}

void HistoryViewModel::deselect()
{
    if (!m_selectedRecord)
        return;
    m_selectedRecord.reset();
    m_list.setSelectedId(std::nullopt);
    RecordDetailModel* const gone = m_detail;
    m_detail = nullptr;
    Q_EMIT detailChanged();
    // The pane's view lets go of it first.
    if (gone)
        gone->deleteLater();
}
