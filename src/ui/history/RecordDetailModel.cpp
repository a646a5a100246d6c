/*
 * Holds a copy of the selected record and the Raw or Processed choice. shownText derives from
 * both, so each setter compares it before and after the change and signals shownTextChanged only
 * when the visible text differs.
 */
#include "ui/history/RecordDetailModel.h"

#include "platform/Clock.h"
#include "platform/Pasteboard.h"
#include "ui/history/RecordDateFormat.h"

RecordDetailModel::RecordDetailModel(const InputRecord& record, Services services, QObject* parent)
    : QObject(parent), m_services(services), m_record(record)
{
}

void RecordDetailModel::setRecord(const InputRecord& record)
{
    const QString shown = shownText();
    m_record = record;
    Q_EMIT recordChanged();
    // For example, moving to a record with the same processed text fires recordChanged but not
    // shownTextChanged.
    if (shownText() != shown)
        Q_EMIT shownTextChanged();
}

QString RecordDetailModel::fullDate() const
{
    return m_services.dates.full(m_record.timestamp, m_services.clock.timeZone());
}

void RecordDetailModel::setShowingRaw(bool raw)
{
    if (raw == m_showingRaw)
        return;
    const QString shown = shownText();
    m_showingRaw = raw;
    Q_EMIT showingRawChanged();
    if (shownText() != shown)
        Q_EMIT shownTextChanged();
}

QString RecordDetailModel::shownText() const
{
    return m_showingRaw ? m_record.rawTranscription : m_record.processedText;
}

QString RecordDetailModel::processingTime() const
{
    return QString::number(m_record.processingTimeMs) + QStringLiteral("ms");
}

void RecordDetailModel::copyToClipboard()
{
    // Whatever setString returns is discarded.
    static_cast<void>(m_services.pasteboard.setString(shownText()));
}
