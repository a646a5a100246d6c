#pragma once

#include "core/KeychainService.h"
#include "platform/OneShotTimers.h"
#include "ui/settings/ServiceStatus.h"
#include "ui/settings/SettingsFieldPicker.h"
#include "ui/settings/SettingsPageModel.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

// The API page: both services' status, their key fields with show and Save, links to the pages
// where the keys are made, and the speech and language model pickers.
//
// The key texts and show flags belong to the window's model, so that they outlive the page. Save
// writes a key to the key store only, on a worker thread; "Saved" shows for 2 seconds after the
// store reports that it holds the key. A write that fails leaves the button at "Save", so the user
// can try again, and shows the store's reason under the field until the next save of that key (the
// key store also logs the failure). The 2-second resets belong to the page: they end with it, as
// does the wait for a write under way.
class APISettingsContentModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString openRouterAPIKey READ openRouterAPIKey WRITE setOpenRouterAPIKey NOTIFY openRouterAPIKeyChanged)
    Q_PROPERTY(QString deepgramAPIKey READ deepgramAPIKey WRITE setDeepgramAPIKey NOTIFY deepgramAPIKeyChanged)
    Q_PROPERTY(bool showingOpenRouterKey READ showingOpenRouterKey NOTIFY showingOpenRouterKeyChanged)
    Q_PROPERTY(bool showingDeepgramKey READ showingDeepgramKey NOTIFY showingDeepgramKeyChanged)
    Q_PROPERTY(ServiceStatus deepgramStatus READ deepgramStatus NOTIFY deepgramAPIKeyChanged)
    Q_PROPERTY(ServiceStatus openRouterStatus READ openRouterStatus NOTIFY openRouterAPIKeyChanged)
    Q_PROPERTY(QString deepgramModelName READ deepgramModelName CONSTANT)
    Q_PROPERTY(QString openRouterModelName READ openRouterModelName NOTIFY settingsChanged)
    Q_PROPERTY(bool canSaveDeepgramKey READ canSaveDeepgramKey NOTIFY deepgramAPIKeyChanged)
    Q_PROPERTY(bool canSaveOpenRouterKey READ canSaveOpenRouterKey NOTIFY openRouterAPIKeyChanged)
    Q_PROPERTY(bool deepgramSaved READ deepgramSaved NOTIFY deepgramSavedChanged)
    Q_PROPERTY(bool openRouterSaved READ openRouterSaved NOTIFY openRouterSavedChanged)
    Q_PROPERTY(QString deepgramSaveTitle READ deepgramSaveTitle NOTIFY deepgramSavedChanged)
    Q_PROPERTY(QString openRouterSaveTitle READ openRouterSaveTitle NOTIFY openRouterSavedChanged)
    Q_PROPERTY(QColor deepgramSaveColor READ deepgramSaveColor NOTIFY deepgramSavedChanged)
    Q_PROPERTY(QColor openRouterSaveColor READ openRouterSaveColor NOTIFY openRouterSavedChanged)
    Q_PROPERTY(QString deepgramSaveFailure READ deepgramSaveFailure NOTIFY deepgramSaveFailureChanged)
    Q_PROPERTY(QString openRouterSaveFailure READ openRouterSaveFailure NOTIFY openRouterSaveFailureChanged)
    Q_PROPERTY(SettingsFieldPicker* sttModelPicker READ sttModelPicker CONSTANT)
    Q_PROPERTY(SettingsFieldPicker* llmModelPicker READ llmModelPicker CONSTANT)

public:
    static constexpr std::chrono::seconds savedDuration{2};
    // Where each service's keys are made: the speech service's sign-up page, and the language-model
    // service's page that lists and creates API keys.

    explicit APISettingsContentModel(SettingsViewModel* shell = nullptr, QObject* parent = nullptr);
    ~APISettingsContentModel() override;

    QString openRouterAPIKey() const;
    void setOpenRouterAPIKey(const QString& key);
    QString deepgramAPIKey() const;
    void setDeepgramAPIKey(const QString& key);
    bool showingOpenRouterKey() const;
    bool showingDeepgramKey() const;
    // The eye buttons: plain to masked and back, keeping the text.
    Q_INVOKABLE void toggleShowingOpenRouterKey();
    Q_INVOKABLE void toggleShowingDeepgramKey();

    ServiceStatus deepgramStatus() const;
    ServiceStatus openRouterStatus() const;
    // The speech card always names the model it was made for, whatever model is picked.
    static QString deepgramModelName() { return QStringLiteral("Nova-2"); }
    // The part of the default language model after its last "/".
    QString openRouterModelName() const;

    // Save is offered for a key of one character or more; spaces count.
    bool canSaveDeepgramKey() const { return !deepgramAPIKey().isEmpty(); }
    bool canSaveOpenRouterKey() const { return !openRouterAPIKey().isEmpty(); }
    bool deepgramSaved() const { return m_deepgramSaved; }
    bool openRouterSaved() const { return m_openRouterSaved; }
    QString deepgramSaveTitle() const { return saveTitle(m_deepgramSaved); }
    QString openRouterSaveTitle() const { return saveTitle(m_openRouterSaved); }
    QColor deepgramSaveColor() const { return saveColor(m_deepgramSaved); }
    QColor openRouterSaveColor() const { return saveColor(m_openRouterSaved); }
    // Why the store refused the last save of the key, or an empty text.
    QString deepgramSaveFailure() const { return m_deepgramSaveFailure; }
    QString openRouterSaveFailure() const { return m_openRouterSaveFailure; }

    // Write the key text as typed to the key store. An empty text writes nothing: the page offers no
    // way to remove a stored key.
    Q_INVOKABLE void saveDeepgramAPIKey();
    Q_INVOKABLE void saveOpenRouterAPIKey();

    // Open the pages where the keys are made, in the user's browser.
    Q_INVOKABLE void openDeepgramKeyPage();
    Q_INVOKABLE void openOpenRouterKeyPage();

    // The speech model: "Nova-2 (Best)", "Nova-2 General", "Whisper", "Whisper Large".
    SettingsFieldPicker* sttModelPicker() { return &m_sttModelPicker; }
    // The default language model: "GPT-4.1 Nano", "GPT-4o Mini", "GPT-4o", "Claude 3.5 Sonnet",
    // "Claude 3 Haiku", "DeepSeek Chat"; then the default model and the model in use, by their ids,
    // when they are none of those.
    SettingsFieldPicker* llmModelPicker() { return &m_llmModelPicker; }

Q_SIGNALS:
    void openRouterAPIKeyChanged();
    void deepgramAPIKeyChanged();
    void showingOpenRouterKeyChanged();
    void showingDeepgramKeyChanged();
    void deepgramSavedChanged();
    void openRouterSavedChanged();
    void deepgramSaveFailureChanged();
    void openRouterSaveFailureChanged();

protected:
    void appear(SettingsViewModel& shell, QObject& context) override;

private:
    static QString saveTitle(bool saved);
    static QColor saveColor(bool saved);
    void setDeepgramSaved(bool saved);
    void setOpenRouterSaved(bool saved);
    // One key's Save: its saved flag and the failure shown under its field.
    struct SaveState {
        void (APISettingsContentModel::*setSaved)(bool);
        QString APISettingsContentModel::*failure;
        void (APISettingsContentModel::*failureChanged)();
    };
    void setSaveFailure(const SaveState& state, const QString& failure);
    // What a write that the store answered with `stored` shows: "Saved" for a while, or "Save" and
    // the store's reason.
    void showSaved(const KeychainService::Stored& stored, const SaveState& state);

    SettingsFieldPicker m_sttModelPicker;
    SettingsFieldPicker m_llmModelPicker;
    bool m_deepgramSaved = false;
    bool m_openRouterSaved = false;
    QString m_deepgramSaveFailure;
    QString m_openRouterSaveFailure;
    // Every save's own reset; none is cancelled or replaced by a later save.
    std::vector<std::unique_ptr<OneShotTimers::Timer>> m_savedResets;
};
