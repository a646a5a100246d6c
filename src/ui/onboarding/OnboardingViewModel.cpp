/*
 * Drives the first-run wizard for QML: step navigation, the two API key entries, the permission
 * checks and the final completion. Key reads, key stores and microphone queries run as detached
 * QCoro tasks. Each task that touches the model after an await holds a QPointer and stops if the
 * model is gone. Every step change goes through setCurrentStep, which also moves the progress
 * model. The flags m_isLeavingAPISetup and m_isCompleting make a second press a no-op while a
 * store is pending.
 */
#include "ui/onboarding/OnboardingViewModel.h"

#include "core/AppState.h"
#include "core/KeyLabels.h"
#include "core/KeychainService.h"
#include "core/OnboardingManager.h"
#include "platform/AccessibilityTrust.h"
#include "platform/DetachedTask.h"
#include "platform/MicrophoneAccess.h"
#include "platform/UrlOpener.h"
#include "services/APIConfig.h"

#include <QPointer>

#include <optional>

namespace {

// Only the authorized status counts as granted; every other status yields false.
QCoro::Task<bool> isAuthorized(QCoro::Task<MicrophoneAccess::AuthorizationStatus> status)
{
    co_return co_await std::move(status) == MicrophoneAccess::AuthorizationStatus::authorized;
}

} // namespace

QString OnboardingViewModel::accessibilitySettingsURL()
{
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

QString OnboardingViewModel::inputMonitoringSettingsURL()
{
    return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent");
}

QString OnboardingViewModel::deepgramKeyPageURL()
{
    return APIConfig::deepgramKeyPageURL();
}

QString OnboardingViewModel::openRouterKeyPageURL()
{
    return APIConfig::openRouterKeyPageURL();
}

OnboardingViewModel::OnboardingViewModel(AppState& appState, Services services, QObject* parent)
    : QObject(parent), m_appState(appState), m_services(services), m_progress(this)
{
    // Any settings change re-announces hotkeyText, even when the hotkey itself did not change.
    connect(&appState, &AppState::settingsChanged, this, &OnboardingViewModel::hotkeyTextChanged);
}

QString OnboardingViewModel::hotkeyText() const
{
    const AppSettings settings = m_appState.settings();
    return KeyLabels::hotkey(settings.hotkeyKeyCode, settings.hotkeyModifiers);
}

OnboardingViewModel::~OnboardingViewModel() = default;

bool OnboardingViewModel::showsBack() const
{
    return m_currentStep != OnboardingStep::welcome;
}

bool OnboardingViewModel::showsSkip() const
{
    return m_currentStep == OnboardingStep::apiSetup;
}

QString OnboardingViewModel::mainButtonText() const
{
    return m_currentStep == OnboardingStep::complete ? QStringLiteral("Get Started") : QStringLiteral("Continue");
}

bool OnboardingViewModel::mainButtonShowsChevron() const
{
    return m_currentStep != OnboardingStep::complete;
}

void OnboardingViewModel::setDeepgramAPIKey(const QString& key)
{
    // The flag is set even when the text is unchanged, so any edit blocks a stored key that is
    // read later.
    m_deepgramAPIKeyEdited = true;
    fillDeepgramAPIKey(key);
}

void OnboardingViewModel::setOpenRouterAPIKey(const QString& key)
{
    m_openRouterAPIKeyEdited = true;
    fillOpenRouterAPIKey(key);
}

void OnboardingViewModel::fillDeepgramAPIKey(const QString& key)
{
    // Skips the change signal when the text is the same, for example when a stored read returns
    // what is already shown.
    if (key == m_deepgramAPIKey)
        return;
    m_deepgramAPIKey = key;
    Q_EMIT deepgramAPIKeyChanged();
}

void OnboardingViewModel::fillOpenRouterAPIKey(const QString& key)
{
    if (key == m_openRouterAPIKey)
        return;
    m_openRouterAPIKey = key;
    Q_EMIT openRouterAPIKeyChanged();
}

void OnboardingViewModel::appear()
{
    loadExistingKeys();
    checkPermissions();
    // appear() may run more than once; the pulse flag only goes from false to true, and signals
    // once.
    if (!m_isAnimating) {
        m_isAnimating = true;
        Q_EMIT isAnimatingChanged();
    }
}

void OnboardingViewModel::loadExistingKeys()
{
    startDetached(readStoredKeys(), m_services.log, QStringLiteral("[Onboarding] Reading the stored keys"));
}

QCoro::Task<> OnboardingViewModel::readStoredKeys()
{
    // The QPointer turns null if the model is destroyed while suspended; it is checked after each
    // await.
    const QPointer<OnboardingViewModel> self(this);
    KeychainService& keychain = m_services.keychain;
    // Both reads are asked at once; the store answers them in this order.
    QCoro::Task<std::optional<QString>> deepgramRead = keychain.fetchDeepgramAPIKey();
    QCoro::Task<std::optional<QString>> openRouterRead = keychain.fetchOpenRouterAPIKey();
    const std::optional<QString> deepgram = co_await std::move(deepgramRead);
    if (!self)
        co_return;
    // If the user typed before the read finished, their entry wins. A missing stored key clears an
    // unedited entry to empty.
    if (!m_deepgramAPIKeyEdited)
        fillDeepgramAPIKey(deepgram.value_or(QString()));
    const std::optional<QString> openRouter = co_await std::move(openRouterRead);
    // The model can vanish during the second await as well, so it is checked again.
    if (!self)
        co_return;
    if (!m_openRouterAPIKeyEdited)
        fillOpenRouterAPIKey(openRouter.value_or(QString()));
}

void OnboardingViewModel::checkPermissions()
{
    startDetached(hearMicrophone(isAuthorized(m_services.microphone.authorizationStatus())), m_services.log,
                  QStringLiteral("[Onboarding] Checking microphone access"));
    // Accessibility trust is read synchronously, unlike the microphone.
    setHasAccessibilityPermission(m_services.accessibility.isTrusted());
}

void OnboardingViewModel::setHasAccessibilityPermission(bool granted)
{
    if (granted == m_hasAccessibilityPermission)
        return;
    m_hasAccessibilityPermission = granted;
    Q_EMIT hasAccessibilityPermissionChanged();
}

void OnboardingViewModel::answerMicrophone(quint64 question, bool granted)
{
    // Example: a check is question 1 and a request is question 2. If 2 answers true first, a late
    // false answer to 1 is dropped.
    if (question < m_microphoneAnswered)
        return;
    m_microphoneAnswered = question;
    if (granted == m_hasMicrophonePermission)
        return;
    m_hasMicrophonePermission = granted;
    Q_EMIT hasMicrophonePermissionChanged();
}

QCoro::Task<> OnboardingViewModel::hearMicrophone(QCoro::Task<bool> granted)
{
    const QPointer<OnboardingViewModel> self(this);
    // Numbers questions in the order their tasks reach this line, for answerMicrophone to compare.
    const quint64 question = ++m_microphoneQuestions;
    bool answer = false;
    // A thrown error becomes a refusal instead of leaving the permission unchanged.
    try {
        answer = co_await std::move(granted);
    } catch (...) {
        // A platform that cannot tell, or a request left unanswered, grants nothing.
    }
    if (self)
        answerMicrophone(question, answer);
}

void OnboardingViewModel::requestMicrophonePermission()
{
    startDetached(hearMicrophone(m_services.microphone.requestAccess()), m_services.log,
                  QStringLiteral("[Onboarding] Asking for microphone access"));
}

void OnboardingViewModel::requestAccessibilityPermission()
{
    // The result is discarded; the permission is only re-read by the next checkPermissions().
    static_cast<void>(m_services.accessibility.requestTrust());
    m_services.urlOpener.open(accessibilitySettingsURL());
}

void OnboardingViewModel::requestInputMonitoringPermission()
{
    m_services.urlOpener.open(inputMonitoringSettingsURL());
}

void OnboardingViewModel::openLink(const QString& url)
{
    m_services.urlOpener.open(url);
}

void OnboardingViewModel::setCurrentStep(OnboardingStep step)
{
    if (step == m_currentStep)
        return;
    m_currentStep = step;
    // The dots move before currentStepChanged goes out, so its handlers see both in step.
    m_progress.setCurrentStep(step);
    Q_EMIT currentStepChanged();
}

void OnboardingViewModel::goNext()
{
    // Continue and Skip both arrive here; on the API step the keys must be stored before moving
    // on.
    if (m_currentStep == OnboardingStep::apiSetup) {
        if (!m_isLeavingAPISetup)
            startDetached(leaveAPISetup(), m_services.log, QStringLiteral("[Onboarding] Leaving the key page"));
        return;
    }
    advance();
}

void OnboardingViewModel::advance()
{
    // On complete (4), raw value 5 gives nullopt, so nothing happens.
    if (const std::optional<OnboardingStep> next = OnboardingStep::fromRawValue(m_currentStep.rawValue() + 1))
        setCurrentStep(*next);
}

QCoro::Task<> OnboardingViewModel::leaveAPISetup()
{
    const QPointer<OnboardingViewModel> self(this);
    // Set before the first await, so a press made during the store sees it.
    m_isLeavingAPISetup = true;
    const KeyFailures failures = co_await saveAPIKeys();
    if (!self)
        co_return;
    // Cleared on failure too, so another press can retry the store.
    m_isLeavingAPISetup = false;
    setKeyFailures(failures);
    // The user may have gone back while the store was busy.
    if (!failures.any() && m_currentStep == OnboardingStep::apiSetup)
        advance();
}

void OnboardingViewModel::setKeyFailures(const KeyFailures& failures)
{
    if (failures == m_keyFailures)
        return;
    m_keyFailures = failures;
    Q_EMIT keyFailuresChanged();
}

void OnboardingViewModel::goBack()
{
    // On welcome, raw value -1 gives nullopt, so nothing happens.
    if (const std::optional<OnboardingStep> previous = OnboardingStep::fromRawValue(m_currentStep.rawValue() - 1))
        setCurrentStep(*previous);
}

void OnboardingViewModel::pressMainButton()
{
    if (m_currentStep == OnboardingStep::complete)
        complete();
    else
        goNext();
}

void OnboardingViewModel::complete()
{
    // Stays true until finish() fails or completed() is emitted, so a double press starts one
    // finish.
    if (m_isCompleting)
        return;
    m_isCompleting = true;
    startDetached(finish(), m_services.log, QStringLiteral("[Onboarding] Finishing"));
}

QCoro::Task<OnboardingViewModel::KeyFailures> OnboardingViewModel::saveAPIKeys()
{
    KeychainService& keychain = m_services.keychain;
    // Both stores are asked before either is awaited: the key store takes them in this order, after
    // every store asked before.
    std::optional<QCoro::Task<KeychainService::Stored>> deepgramStored;
    std::optional<QCoro::Task<KeychainService::Stored>> openRouterStored;
    // An empty entry asks the store for nothing and so cannot fail; this is how emptying a field
    // lets the user go on.
    if (!m_deepgramAPIKey.isEmpty())
        deepgramStored.emplace(keychain.storeDeepgramAPIKey(m_deepgramAPIKey));
    if (!m_openRouterAPIKey.isEmpty())
        openRouterStored.emplace(keychain.storeOpenRouterAPIKey(m_openRouterAPIKey));
    KeyFailures failures;
    // An empty reason means the store accepted the key. Example: Deepgram refused with a reason
    // and OpenRouter accepted makes any() true.
    if (deepgramStored)
        failures.deepgram = (co_await std::move(*deepgramStored)).reason;
    if (openRouterStored)
        failures.openRouter = (co_await std::move(*openRouterStored)).reason;
    co_return failures;
}

QCoro::Task<> OnboardingViewModel::finish()
{
    const QPointer<OnboardingViewModel> self(this);
    // Stores again, even if the keys were already stored when the user left the API step.
    const KeyFailures failures = co_await saveAPIKeys();
    if (!self)
        co_return;
    setKeyFailures(failures);
    // Resets the guard so the user can retry, and returns to the API step where the reasons show.
    if (failures.any()) {
        m_isCompleting = false;
        setCurrentStep(OnboardingStep::apiSetup);
        co_return;
    }
    // Reached only once every entered key was accepted.
    m_services.onboarding.markOnboardingComplete();
    // Always from the event loop, never inside the press itself, so that the host may close the
    // window and delete the view and this model as it hears it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared only here, so presses after marking complete but before this call still do
            // nothing.
            m_isCompleting = false;
            Q_EMIT completed();
        },
        Qt::QueuedConnection);
}
