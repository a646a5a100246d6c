#pragma once

#include "models/InputRecord.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Clock;
class Pasteboard;
class RecordDateFormat;

// The history window's detail pane for the selected record: its scene and full date, the processed
// text or the raw transcription as the user chooses, the application, the model, the processing time,
// and Copy of the text shown. Read-only: it changes neither the record nor the store.
class RecordDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history model makes the detail of its selection.")
    Q_PROPERTY(QString sceneName READ sceneName NOTIFY recordChanged)
    Q_PROPERTY(QString fullDate READ fullDate NOTIFY recordChanged)
    Q_PROPERTY(bool showingRaw READ showingRaw WRITE setShowingRaw NOTIFY showingRawChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    Q_PROPERTY(QString appBundleId READ appBundleId NOTIFY recordChanged)
    Q_PROPERTY(QString modelUsed READ modelUsed NOTIFY recordChanged)
    Q_PROPERTY(QString processingTime READ processingTime NOTIFY recordChanged)

public:
    // Each must outlive the model.
    struct Services {
        Pasteboard& pasteboard;
        // The user's time zone, for the full date.
        const Clock& clock;
        const RecordDateFormat& dates;
    };

    // Shows the processed text first.
    RecordDetailModel(const InputRecord& record, Services services, QObject* parent = nullptr);

    const InputRecord& record() const { return m_record; }
    // Another record selected while this pane stays: the Processed or Raw choice stays as it is.
    void setRecord(const InputRecord& record);

    QString sceneName() const { return m_record.sceneName; }
    QString fullDate() const;
    bool showingRaw() const { return m_showingRaw; }
    void setShowingRaw(bool raw);
    // The raw transcription while showingRaw, else the processed text.
    QString shownText() const;
    QString appBundleId() const { return m_record.appBundleId; }
    QString modelUsed() const { return m_record.modelUsed; }
    // The milliseconds in plain digits followed by "ms".
    QString processingTime() const;

    // Replaces whatever the clipboard holds with the text shown now, as plain text.
    Q_INVOKABLE void copyToClipboard();

Q_SIGNALS:
    void recordChanged();
    void showingRawChanged();
    void shownTextChanged();

private:
    Services m_services;
    InputRecord m_record;
    bool m_showingRaw = false;
};
