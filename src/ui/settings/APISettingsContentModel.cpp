#include "ui/settings/APISettingsContentModel.h"

#include "platform/UrlOpener.h"
#include "services/APIConfig.h"
#include "ui/design/DesignColors.h"
#include "ui/settings/SettingsViewModel.h"

#include <qcoro/qcorotask.h>

APISettingsContentModel::APISettingsContentModel(SettingsViewModel* shell, QObject* parent)
    : SettingsPageModel(parent), m_sttModelPicker(*this, &AppSettings::sttModel,
                                                  {{QStringLiteral("Nova-2 (Best)"), QStringLiteral("nova-2")},
                                                   {QStringLiteral("Nova-2 General"), QStringLiteral("nova-2-general")},
                                                   {QStringLiteral("Whisper"), QStringLiteral("whisper")},
                                                   {QStringLiteral("Whisper Large"), QStringLiteral("whisper-large")}}),
      m_llmModelPicker(*this, &AppSettings::defaultModel,
                       {{QStringLiteral("GPT-4.1 Nano"), QStringLiteral("openai/gpt-4.1-nano")},
                        {QStringLiteral("GPT-4o Mini"), QStringLiteral("openai/gpt-4o-mini")},
                        {QStringLiteral("GPT-4o"), QStringLiteral("openai/gpt-4o")},
                        {QStringLiteral("Claude 3.5 Sonnet"), QStringLiteral("anthropic/claude-3.5-sonnet")},
                        {QStringLiteral("Claude 3 Haiku"), QStringLiteral("anthropic/claude-3-haiku")},
                        {QStringLiteral("DeepSeek Chat"), QStringLiteral("deepseek/deepseek-chat")}},
                       SettingsFieldPicker::OwnValues::Offered)
{
    setShell(shell);
}

APISettingsContentModel::~APISettingsContentModel() = default;

void APISettingsContentModel::appear(SettingsViewModel& shell, QObject& context)
{
    connect(&shell, &SettingsViewModel::apiKeyChanged, &context, [this] { Q_EMIT openRouterAPIKeyChanged(); });
    connect(&shell, &SettingsViewModel::deepgramAPIKeyChanged, &context, [this] { Q_EMIT deepgramAPIKeyChanged(); });
    connect(&shell, &SettingsViewModel::showingAPIKeyChanged, &context,
            [this] { Q_EMIT showingOpenRouterKeyChanged(); });
    connect(&shell, &SettingsViewModel::showingDeepgramAPIKeyChanged, &context,
            [this] { Q_EMIT showingDeepgramKeyChanged(); });
    Q_EMIT openRouterAPIKeyChanged();
    Q_EMIT deepgramAPIKeyChanged();
    Q_EMIT showingOpenRouterKeyChanged();
    Q_EMIT showingDeepgramKeyChanged();
}

QString APISettingsContentModel::openRouterAPIKey() const
{
    return shell() ? shell()->apiKey() : QString();
}

void APISettingsContentModel::setOpenRouterAPIKey(const QString& key)
{
    if (shell())
        shell()->setApiKey(key);
}

QString APISettingsContentModel::deepgramAPIKey() const
{
    return shell() ? shell()->deepgramAPIKey() : QString();
}

void APISettingsContentModel::setDeepgramAPIKey(const QString& key)
{
    if (shell())
        shell()->setDeepgramAPIKey(key);
}

bool APISettingsContentModel::showingOpenRouterKey() const
{
    return shell() && shell()->showingAPIKey();
}

bool APISettingsContentModel::showingDeepgramKey() const
{
    return shell() && shell()->showingDeepgramAPIKey();
}

void APISettingsContentModel::toggleShowingOpenRouterKey()
{
    if (shell())
        shell()->setShowingAPIKey(!shell()->showingAPIKey());
}

void APISettingsContentModel::toggleShowingDeepgramKey()
{
    if (shell())
        shell()->setShowingDeepgramAPIKey(!shell()->showingDeepgramAPIKey());
}

ServiceStatus APISettingsContentModel::deepgramStatus() const
{
    return ServiceStatus::forKey(deepgramAPIKey(), DesignColors::success());
}

ServiceStatus APISettingsContentModel::openRouterStatus() const
{
    return ServiceStatus::forKey(openRouterAPIKey(), DesignColors::primary());
}

QString APISettingsContentModel::openRouterModelName() const
{
    const QString model = settings().defaultModel;
    const QStringList parts = model.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? model : parts.last();
}

QString APISettingsContentModel::saveTitle(bool saved)
{
    return saved ? QStringLiteral("Saved") : QStringLiteral("Save");
}

QColor APISettingsContentModel::saveColor(bool saved)
{
    return saved ? DesignColors::success() : DesignColors::primary();
}

void APISettingsContentModel::setDeepgramSaved(bool saved)
{
    if (saved == m_deepgramSaved)
        return;
    m_deepgramSaved = saved;
    Q_EMIT deepgramSavedChanged();
}

void APISettingsContentModel::setOpenRouterSaved(bool saved)
{
    if (saved == m_openRouterSaved)
        return;
    m_openRouterSaved = saved;
    Q_EMIT openRouterSavedChanged();
}

void APISettingsContentModel::saveDeepgramAPIKey()
{
    const QString key = deepgramAPIKey();
    if (!shell() || key.isEmpty())
        return;
    static constexpr SaveState state{&APISettingsContentModel::setDeepgramSaved,
                                     &APISettingsContentModel::m_deepgramSaveFailure,
                                     &APISettingsContentModel::deepgramSaveFailureChanged};
    setSaveFailure(state, QString());
    // The answer is taken only while this page exists.
    QCoro::connect(shell()->keychain().storeDeepgramAPIKey(key), this,
                   [this](const KeychainService::Stored& stored) { showSaved(stored, state); });
}

void APISettingsContentModel::saveOpenRouterAPIKey()
{
    const QString key = openRouterAPIKey();
    if (!shell() || key.isEmpty())
        return;
    static constexpr SaveState state{&APISettingsContentModel::setOpenRouterSaved,
                                     &APISettingsContentModel::m_openRouterSaveFailure,
                                     &APISettingsContentModel::openRouterSaveFailureChanged};
    setSaveFailure(state, QString());
    QCoro::connect(shell()->keychain().storeOpenRouterAPIKey(key), this,
                   [this](const KeychainService::Stored& stored) { showSaved(stored, state); });
}

void APISettingsContentModel::setSaveFailure(const SaveState& state, const QString& failure)
{
    if (this->*state.failure == failure)
        return;
    this->*state.failure = failure;
    Q_EMIT(this->*state.failureChanged)();
}

void APISettingsContentModel::showSaved(const KeychainService::Stored& stored, const SaveState& state)
{
    (this->*state.setSaved)(stored.ok);
    setSaveFailure(state, stored.reason);
    if (!stored || !shell())
        return;
    m_savedResets.push_back(
        shell()->timers().start(savedDuration, *this, [this, setSaved = state.setSaved] { (this->*setSaved)(false); }));
}

void APISettingsContentModel::openDeepgramKeyPage()
{
    if (shell())
        shell()->urlOpener().open(APIConfig::deepgramKeyPageURL());
}

void APISettingsContentModel::openOpenRouterKeyPage()
{
    if (shell())
        shell()->urlOpener().open(APIConfig::openRouterKeyPageURL());
}
