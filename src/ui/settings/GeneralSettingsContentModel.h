#pragma once

#include "ui/settings/SettingsFieldPicker.h"
#include "ui/settings/SettingsPageModel.h"

#include <QString>

// The General page: today's count with its bar, the current scene, the three behaviour switches and
// the speech language. It keeps nothing of its own: it shows the shared state as it changes, and
// each switch or pick writes that one settings field and saves the record.
class GeneralSettingsContentModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString countText READ countText NOTIFY todayInputCountChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY todayInputCountChanged)
    Q_PROPERTY(QString currentSceneIcon READ currentSceneIcon NOTIFY currentSceneChanged)
    Q_PROPERTY(QString currentSceneName READ currentSceneName NOTIFY currentSceneChanged)
    Q_PROPERTY(bool playSounds READ playSounds WRITE setPlaySounds NOTIFY settingsChanged)
    Q_PROPERTY(bool showPreviewBeforeInsert READ showPreviewBeforeInsert WRITE setShowPreviewBeforeInsert NOTIFY
                   settingsChanged)
    Q_PROPERTY(bool autoDetectScene READ autoDetectScene WRITE setAutoDetectScene NOTIFY settingsChanged)
    Q_PROPERTY(SettingsFieldPicker* languagePicker READ languagePicker CONSTANT)

public:
    explicit GeneralSettingsContentModel(SettingsViewModel* shell = nullptr, QObject* parent = nullptr);

    // Today's count in plain digits.
    QString countText() const;
    // How much of the bar is filled: a hundredth per dictation, full from 100 on.
    qreal progress() const;
    QString currentSceneIcon() const;
    QString currentSceneName() const;

    bool playSounds() const;
    void setPlaySounds(bool on);
    bool showPreviewBeforeInsert() const;
    void setShowPreviewBeforeInsert(bool on);
    bool autoDetectScene() const;
    void setAutoDetectScene(bool on);

    // The speech language: "Chinese", "English", "Multi (Mixed)", "Japanese", "Korean".
    SettingsFieldPicker* languagePicker() { return &m_languagePicker; }

Q_SIGNALS:
    void todayInputCountChanged();
    void currentSceneChanged();

protected:
    void appear(SettingsViewModel& shell, QObject& context) override;

private:
    SettingsFieldPicker m_languagePicker;
};
