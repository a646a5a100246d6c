#pragma once

#include "ui/onboarding/OnboardingProgressModel.h"
#include "ui/onboarding/OnboardingStep.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AccessibilityTrust;
class AppState;
class KeychainService;
class MicrophoneAccess;
class OnboardingManager;
class SystemLog;
class UrlOpener;

// The first-run wizard: the step on screen with its navigation, the two API keys as entered, and the
// microphone and accessibility permissions. Nothing is mandatory: no button is ever disabled, and the
// user may finish with neither key nor permission.
//
// The entered keys reach the key store when the user leaves the API step forward and again at
// "Get Started". A key counts as saved only when the store accepted it. Leaving the API step waits
// for the store and moves on only when every key entered was stored; "Get Started" waits too, and
// marks the onboarding complete and ends with completed() only then. A key the store refused keeps
// (or brings back) the wizard on the API step with the store's reason under that key's field, so
// that it is not lost unnoticed; emptying the field lets the user go on without it. Answers that
// come after the model is gone (keys read or stored, the microphone's state) are dropped.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding window's host makes its model.")
    Q_PROPERTY(int currentStep READ currentStepValue NOTIFY currentStepChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentStepChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY currentStepChanged)
    Q_PROPERTY(OnboardingProgressModel* progress READ progress CONSTANT)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY currentStepChanged)
    Q_PROPERTY(bool showsSkip READ showsSkip NOTIFY currentStepChanged)
    Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY currentStepChanged)
    Q_PROPERTY(bool mainButtonShowsChevron READ mainButtonShowsChevron NOTIFY currentStepChanged)
    Q_PROPERTY(QString deepgramAPIKey READ deepgramAPIKey WRITE setDeepgramAPIKey NOTIFY deepgramAPIKeyChanged)
    Q_PROPERTY(QString openRouterAPIKey READ openRouterAPIKey WRITE setOpenRouterAPIKey NOTIFY openRouterAPIKeyChanged)
    Q_PROPERTY(bool hasMicrophonePermission READ hasMicrophonePermission NOTIFY hasMicrophonePermissionChanged)
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission NOTIFY hasAccessibilityPermissionChanged)
    Q_PROPERTY(bool isAnimating READ isAnimating NOTIFY isAnimatingChanged)
    Q_PROPERTY(QString deepgramKeyPage READ deepgramKeyPageURL CONSTANT)
    Q_PROPERTY(QString openRouterKeyPage READ openRouterKeyPageURL CONSTANT)
    Q_PROPERTY(QString deepgramKeyFailure READ deepgramKeyFailure NOTIFY keyFailuresChanged)
    Q_PROPERTY(QString openRouterKeyFailure READ openRouterKeyFailure NOTIFY keyFailuresChanged)
    Q_PROPERTY(QString hotkeyText READ hotkeyText NOTIFY hotkeyTextChanged)

public:
    // What the wizard works with besides the shared state; each must outlive the model.
    struct Services {
        MicrophoneAccess& microphone;
        AccessibilityTrust& accessibility;
        // Web pages and the settings pages.
        UrlOpener& urlOpener;
        KeychainService& keychain;
        OnboardingManager& onboarding;
        // Where a failure that nothing else reports goes.
        SystemLog& log;
    };

    // The settings pages, as the desktop's URL opener knows them.
    static QString accessibilitySettingsURL();
    static QString inputMonitoringSettingsURL();
    // Where the services give out API keys.
    static QString deepgramKeyPageURL();
    static QString openRouterKeyPageURL();

    // Starts at the welcome step with empty entries and both permissions unknown (false). Of the shared
    // state it reads only the hotkey, to name it.
    OnboardingViewModel(AppState& appState, Services services, QObject* parent = nullptr);
    ~OnboardingViewModel() override;

    OnboardingStep currentStep() const { return m_currentStep; }
    int currentStepValue() const { return m_currentStep.rawValue(); }
    QString title() const { return m_currentStep.title(); }
    QString subtitle() const { return m_currentStep.subtitle(); }
    OnboardingProgressModel* progress() { return &m_progress; }

    // The navigation row: Back except on the first step, "Skip for now" on the API step, and the main
    // button, "Get Started" without a chevron on the last step and "Continue" with one before it.
    bool showsBack() const;
    bool showsSkip() const;
    QString mainButtonText() const;
    bool mainButtonShowsChevron() const;

    QString deepgramAPIKey() const { return m_deepgramAPIKey; }
    // The user's edit of the entry; a stored key read later no longer replaces it.
    void setDeepgramAPIKey(const QString& key);
    QString openRouterAPIKey() const { return m_openRouterAPIKey; }
    void setOpenRouterAPIKey(const QString& key);

    // Why the store refused the key at the last store of the entries, or an empty text.
    QString deepgramKeyFailure() const { return m_keyFailures.deepgram; }
    QString openRouterKeyFailure() const { return m_keyFailures.openRouter; }

    bool hasMicrophonePermission() const { return m_hasMicrophonePermission; }
    bool hasAccessibilityPermission() const { return m_hasAccessibilityPermission; }
    // Becomes true once, when the view comes on screen; it starts the welcome page's pulse.
    bool isAnimating() const { return m_isAnimating; }
    // The record hotkey the settings hold, as this desktop names it ("Right Ctrl" at first).
    QString hotkeyText() const;

    // The view came on screen: fills the entries with the stored keys, reads both permissions and
    // starts the welcome page's pulse.
    Q_INVOKABLE void appear();
    // Entries the user has not edited yet take the stored keys (empty when there are none).
    Q_INVOKABLE void loadExistingKeys();
    // Reads both permissions again, asking nobody.
    Q_INVOKABLE void checkPermissions();
    // Asks for the microphone; its answer sets the microphone permission when it comes.
    Q_INVOKABLE void requestMicrophonePermission();
    // Shows the desktop's prompt for the trust where it has one and opens the accessibility settings.
    // The permission follows only the next checkPermissions().
    Q_INVOKABLE void requestAccessibilityPermission();
    Q_INVOKABLE void requestInputMonitoringPermission();
    // Opens a web page (a service's key page) in the browser.
    Q_INVOKABLE void openLink(const QString& url);

    // Continue and "Skip for now": leaving the API step stores the entered keys and moves on once the
    // store has accepted them all (a press while they are being stored does nothing); nothing after
    // the last step.
    Q_INVOKABLE void goNext();
    // Back: stores nothing; nothing before the first step.
    Q_INVOKABLE void goBack();
    // "Get Started": stores the entered keys; when all were stored, marks the onboarding complete and
    // announces completed(), else goes back to the API step. A press while one is under way does
    // nothing.
    Q_INVOKABLE void complete();
    // The main button: complete() on the last step, else goNext().
    Q_INVOKABLE void pressMainButton();

Q_SIGNALS:
    // The wizard has ended; the host closes its window. Delivered from the event loop, after the press
    // that ended it has returned.
    void completed();

    void currentStepChanged();
    void deepgramAPIKeyChanged();
    void openRouterAPIKeyChanged();
    void hasMicrophonePermissionChanged();
    void hasAccessibilityPermissionChanged();
    void isAnimatingChanged();
    void keyFailuresChanged();
    void hotkeyTextChanged();

private:
    void setCurrentStep(OnboardingStep step);
    void fillDeepgramAPIKey(const QString& key);
    void fillOpenRouterAPIKey(const QString& key);
    void setHasAccessibilityPermission(bool granted);
    // Applies an answer about the microphone unless a later question has been answered already.
    void answerMicrophone(quint64 question, bool granted);

    [[nodiscard]] QCoro::Task<> readStoredKeys();
    // Sets the microphone permission from an answer when it comes, if the model is still there.
    [[nodiscard]] QCoro::Task<> hearMicrophone(QCoro::Task<bool> granted);
    // Why the store refused each key; empty for a key stored or not entered.
    struct KeyFailures {
        QString deepgram;
        QString openRouter;

        bool any() const { return !deepgram.isEmpty() || !openRouter.isEmpty(); }
        bool operator==(const KeyFailures&) const = default;
    };
    void setKeyFailures(const KeyFailures& failures);
    void advance();

    // Stores each non-empty entry as typed.
    [[nodiscard]] QCoro::Task<KeyFailures> saveAPIKeys();
    [[nodiscard]] QCoro::Task<> leaveAPISetup();
    [[nodiscard]] QCoro::Task<> finish();

    AppState& m_appState;
    Services m_services;
    OnboardingProgressModel m_progress;
    OnboardingStep m_currentStep = OnboardingStep::welcome;
    QString m_deepgramAPIKey;
    QString m_openRouterAPIKey;
    bool m_deepgramAPIKeyEdited = false;
    bool m_openRouterAPIKeyEdited = false;
    bool m_hasMicrophonePermission = false;
    bool m_hasAccessibilityPermission = false;
    bool m_isAnimating = false;
    bool m_isCompleting = false;
    bool m_isLeavingAPISetup = false;
    KeyFailures m_keyFailures;
    quint64 m_microphoneQuestions = 0;
    quint64 m_microphoneAnswered = 0;
};
