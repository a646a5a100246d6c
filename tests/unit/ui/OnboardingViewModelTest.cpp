#include "ui/onboarding/OnboardingViewModel.h"

#include "Gate.h"
#include "OnboardingStandIns.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "ui/onboarding/OnboardingProgressModel.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using Step = OnboardingStep;
using Status = MicrophoneAccess::AuthorizationStatus;

// Account names the model stores the two keys under; stored() and the tests that prefill
// secrets.items look keys up by these.
const QString deepgramAccount = QStringLiteral("deepgramAPIKey");
const QString openRouterAccount = QStringLiteral("openRouterAPIKey");

// Lets gtest print a step by its title in failure messages, including the PrintTo output for
// transition cases.
std::ostream& operator<<(std::ostream& out, Step step)
{
    return out << step.title().toStdString();
}

// Microphone access whose answers the test gives when it chooses, as a platform that asks the user.
class HeldMicrophoneAccess final : public MicrophoneAccess {
public:
    // Each call adds a new pending promise and suspends until the test calls give on it, so the
    // test decides which answer arrives first.
    QCoro::Task<AuthorizationStatus> authorizationStatus() override
    {
        const QFuture<AuthorizationStatus> answer = hold(statusAnswers);
        co_return co_await answer;
    }
    QCoro::Task<bool> requestAccess() override
    {
        const QFuture<bool> answer = hold(requestAnswers);
        co_return co_await answer;
    }

    // Adding the result and then finishing completes the future, which resumes the coroutine that
    // is waiting on that call.
    template <typename T> static void give(QPromise<T>& promise, T value)
    {
        promise.addResult(value);
        promise.finish();
    }

    // One entry per call, in call order; a test answers the n-th call by passing entry n to give.
    std::vector<std::unique_ptr<QPromise<AuthorizationStatus>>> statusAnswers;
    std::vector<std::unique_ptr<QPromise<bool>>> requestAnswers;

private:
    // start() puts the promise in the running state, so the returned future stays unfinished until
    // give finishes it.
    template <typename T> static QFuture<T> hold(std::vector<std::unique_ptr<QPromise<T>>>& answers)
    {
        answers.push_back(std::make_unique<QPromise<T>>());
        answers.back()->start();
        return answers.back()->future();
    }
};

class OnboardingViewModelTest : public ::testing::Test, protected OnboardingStandIns {
protected:
    void SetUp() override { model = makeModel(); }

    void TearDown() override
    {
        model.reset();
        settleKeyStore();
    }

    // Walks forward with empty entries, so nothing is stored on the way.
    void goTo(Step step)
    {
        // Moves forward only. A target behind the current step would loop forever, because goNext
        // on the last step changes nothing.
        while (model->currentStep() != step)
            model->goNext();
    }

    // Waits until the key store has done every store asked so far and the model has heard the answers.
    void settle() { settleKeyStore(); }

    std::optional<QByteArray> stored(const QString& account) const
    {
        // An absent account gives nullopt, so a key that was never stored is distinguished from
        // one stored as an empty value.
        if (!secrets.items.contains(account))
            return std::nullopt;
        return secrets.items.value(account);
    }

    std::unique_ptr<OnboardingViewModel> model;
};

} // namespace

// Raw values 0 to 4 must match the steps' positions in allCases, and fromRawValue must reject the
// values just outside that range, -1 and 5.
TEST(OnboardingStepTest, RawValuesTitlesAndSubtitles)
{
    const struct {
        Step step;
        int rawValue;
        const char* title;
        const char* subtitle;
    } steps[] = {
        {Step::welcome, 0, "Welcome to Sondrel", "Transform your voice into text with AI-powered intelligence"},
        {Step::features, 1, "How It Works", "Smart voice input that adapts to your workflow"},
        {Step::apiSetup, 2, "API Configuration", "Connect your API keys to get started"},
        {Step::permissions, 3, "Permissions", "Grant access to enable voice recording"},
        {Step::complete, 4, "You're All Set!", "Start using Sondrel right away"},
    };
    // Checked first so that indexing allCases by rawValue below cannot go out of range.
    ASSERT_EQ(Step::allCases().size(), 5);
    for (const auto& expected : steps) {
        EXPECT_EQ(Step::allCases()[expected.rawValue], expected.step);
        EXPECT_EQ(expected.step.rawValue(), expected.rawValue);
        EXPECT_EQ(Step::fromRawValue(expected.rawValue), expected.step);
        EXPECT_EQ(expected.step.title(), QString::fromUtf8(expected.title));
        EXPECT_EQ(expected.step.subtitle(), QString::fromUtf8(expected.subtitle));
    }
    EXPECT_EQ(Step::fromRawValue(-1), std::nullopt);
    EXPECT_EQ(Step::fromRawValue(5), std::nullopt);
}

struct NavigationCase {
    Step step;
    bool showsBack;
    bool showsSkip;
    const char* mainButtonText;
    bool showsChevron;
};

class OnboardingNavigationTest : public OnboardingViewModelTest,
                                 public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(OnboardingNavigationTest, TheRowAndTheDotsFollowTheStep)
{
    const NavigationCase& expected = GetParam();
    goTo(expected.step);

    EXPECT_EQ(model->currentStepValue(), expected.step.rawValue());
    EXPECT_EQ(model->title(), expected.step.title());
    EXPECT_EQ(model->showsBack(), expected.showsBack);
    EXPECT_EQ(model->showsSkip(), expected.showsSkip);
    EXPECT_EQ(model->mainButtonText(), QString::fromUtf8(expected.mainButtonText));
    // Only the last step, whose button reads "Get Started", drops the chevron.
    EXPECT_EQ(model->mainButtonShowsChevron(), expected.showsChevron);

    // Every dot up to the current step is filled; only the current one is large.
    OnboardingProgressModel& dots = *model->progress();
    ASSERT_EQ(dots.rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const QModelIndex index = dots.index(row);
        EXPECT_EQ(dots.data(index, OnboardingProgressModel::StepRole).toInt(), row);
        // For example, on apiSetup (raw value 2) rows 0 to 2 are filled and only row 2 is current.
        EXPECT_EQ(dots.data(index, OnboardingProgressModel::IsFilledRole).toBool(), row <= expected.step.rawValue())
            << row;
        EXPECT_EQ(dots.data(index, OnboardingProgressModel::IsCurrentRole).toBool(), row == expected.step.rawValue())
            << row;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, OnboardingNavigationTest,
                         ::testing::Values(NavigationCase{Step::welcome, false, false, "Continue", true},
                                           NavigationCase{Step::features, true, false, "Continue", true},
                                           NavigationCase{Step::apiSetup, true, true, "Continue", true},
                                           NavigationCase{Step::permissions, true, false, "Continue", true},
                                           NavigationCase{Step::complete, true, false, "Get Started", false}));

// skip and goNext both call goNext(); skip additionally requires the Skip button to be visible,
// and goNext stands for the call no button offers.
enum class Press { mainButton, skip, back, goNext };

struct TransitionCase {
    Step from;
    Press press;
    // Nothing when the wizard ends.
    std::optional<Step> to;
    // True means both typed keys must be in the store afterwards; false means no write at all and
    // no completion flag.
    bool storesKeys;
};

void PrintTo(const TransitionCase& transition, std::ostream* out)
{
    // Indexed by the Press value, so the order here must follow the enum's order.
    static const char* const presses[] = {"main button", "Skip for now", "Back", "goNext()"};
    *out << transition.from << " + " << presses[int(transition.press)];
}

class OnboardingTransitionTest : public OnboardingViewModelTest,
                                 public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(OnboardingTransitionTest, MovesAndStoresTheEnteredKeysOnlyWhereTheWizardSays)
{
    const TransitionCase& transition = GetParam();
    goTo(transition.from);
    // The keys are typed after goTo, so walking to the starting step stores nothing and only the
    // press under test can store.
    model->setDeepgramAPIKey(QStringLiteral("dg-typed"));
    model->setOpenRouterAPIKey(QStringLiteral("or-typed"));
    // Created before the press so that an end of the wizard is counted.
    QSignalSpy completed(model.get(), &OnboardingViewModel::completed);

    switch (transition.press) {
    case Press::mainButton:
        model->pressMainButton();
        break;
    case Press::skip:
        // Skip is offered only on the key step, so every skip case has to start there.
        ASSERT_TRUE(model->showsSkip());
        model->goNext();
        break;
    case Press::back:
        model->goBack();
        break;
    case Press::goNext:
        model->goNext();
        break;
    }

    if (transition.to) {
        // Leaving the key step waits for the store.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->currentStep() == *transition.to; }, 5000));
        EXPECT_EQ(model->currentStep(), *transition.to);
    } else {
        // Only the case from complete ends the wizard; by the time completed is emitted the
        // completion flag must already be set.
        ASSERT_TRUE(completed.wait(5000));
        EXPECT_TRUE(onboarding.hasCompletedOnboarding());
    }
    // Lets any store started by the transition finish before the write count and the stored values
    // are read.
    settle();
    EXPECT_EQ(completed.size(), transition.to ? 0 : 1);
    if (transition.storesKeys) {
        EXPECT_EQ(stored(deepgramAccount), "dg-typed");
        EXPECT_EQ(stored(openRouterAccount), "or-typed");
    } else {
        // writeCount counts every write to the fake store, so zero means the transition did not
        // try to store anything.
        EXPECT_EQ(secrets.writeCount, 0);
        EXPECT_FALSE(onboarding.hasCompletedOnboarding());
    }
    // The entries stay as typed whatever happened.
    EXPECT_EQ(model->deepgramAPIKey(), "dg-typed");
}

INSTANTIATE_TEST_SUITE_P(TheStateMachine, OnboardingTransitionTest,
                         ::testing::Values(TransitionCase{Step::welcome, Press::mainButton, Step::features, false},
                                           TransitionCase{Step::features, Press::mainButton, Step::apiSetup, false},
                                           TransitionCase{Step::features, Press::back, Step::welcome, false},
                                           TransitionCase{Step::apiSetup, Press::mainButton, Step::permissions, true},
                                           TransitionCase{Step::apiSetup, Press::skip, Step::permissions, true},
                                           TransitionCase{Step::apiSetup, Press::back, Step::features, false},
                                           TransitionCase{Step::permissions, Press::mainButton, Step::complete, false},
                                           TransitionCase{Step::permissions, Press::back, Step::apiSetup, false},
                                           TransitionCase{Step::complete, Press::back, Step::permissions, false},
                                           TransitionCase{Step::complete, Press::mainButton, std::nullopt, true},
                                           // No button offers these; they change nothing.
                                           TransitionCase{Step::welcome, Press::back, Step::welcome, false},
                                           TransitionCase{Step::complete, Press::goNext, Step::complete, false}));

// Store contents before the window appears, what the user types over the prefilled entries, and
// the store contents and write count expected after the key step is left forward.
struct SavingCase {
    const char* name;
    std::optional<QByteArray> storedDeepgram;
    std::optional<QByteArray> storedOpenRouter;
    // Nothing: the user leaves the entry as the wizard filled it.
    std::optional<QString> typedDeepgram;
    std::optional<QString> typedOpenRouter;
    Press leaveBy;
    std::optional<QByteArray> expectedDeepgram;
    std::optional<QByteArray> expectedOpenRouter;
    // Unchanged keys are written again and counted: the first case leaves both prefilled keys as
    // they are and expects 2 writes.
    int expectedWrites;
};

void PrintTo(const SavingCase& saving, std::ostream* out)
{
    *out << saving.name;
}

class OnboardingSavingTest : public OnboardingViewModelTest, public ::testing::WithParamInterface<SavingCase> {};

TEST_P(OnboardingSavingTest, LeavingTheKeyStepForwardStoresEachNonEmptyEntryAsTyped)
{
    const SavingCase& saving = GetParam();
    if (saving.storedDeepgram)
        secrets.items.insert(deepgramAccount, *saving.storedDeepgram);
    if (saving.storedOpenRouter)
        secrets.items.insert(openRouterAccount, *saving.storedOpenRouter);
    // Starts reading the stored keys into the entries; the reads answer asynchronously.
    model->appear();
    // The entries show the stored keys once the store has answered.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // A missing key shows as an empty entry, so both conditions hold together only once the
        // reads have answered.
        return model->deepgramAPIKey() == QString::fromUtf8(saving.storedDeepgram.value_or(QByteArray())) &&
               model->openRouterAPIKey() == QString::fromUtf8(saving.storedOpenRouter.value_or(QByteArray()));
    }));
    // Lets the reads finish completely before the test walks to the key step.
    settle();
    goTo(Step::apiSetup);
    if (saving.typedDeepgram)
        model->setDeepgramAPIKey(*saving.typedDeepgram);
    if (saving.typedOpenRouter)
        model->setOpenRouterAPIKey(*saving.typedOpenRouter);

    // Both Continue and "Skip for now" leave the key step through goNext, so every case leaves it
    // the same way here.
    model->goNext();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->currentStep() == Step::permissions; }, 5000));
    settle();

    EXPECT_EQ(stored(deepgramAccount), saving.expectedDeepgram);
    EXPECT_EQ(stored(openRouterAccount), saving.expectedOpenRouter);
    EXPECT_EQ(secrets.writeCount, saving.expectedWrites);
}

// In the second case the emptied Deepgram entry writes nothing and keeps "dg-old", while the
// untouched OpenRouter entry is written again, giving 1 write.
INSTANTIATE_TEST_SUITE_P(
    KeyRules, OnboardingSavingTest,
    ::testing::Values(SavingCase{"stored keys fill the entries and are stored again", "dg-old", "or-old", std::nullopt,
                                 std::nullopt, Press::mainButton, "dg-old", "or-old", 2},
                      SavingCase{"an emptied entry keeps the stored key", "dg-old", "or-old", QString(), std::nullopt,
                                 Press::mainButton, "dg-old", "or-old", 1},
                      SavingCase{"a typed key replaces the stored one", "dg-old", std::nullopt, "dg-new", std::nullopt,
                                 Press::mainButton, "dg-new", std::nullopt, 1},
                      SavingCase{"surrounding spaces are kept", std::nullopt, std::nullopt, "  dg key  ", std::nullopt,
                                 Press::mainButton, "  dg key  ", std::nullopt, 1},
                      SavingCase{"Skip for now stores like Continue", std::nullopt, std::nullopt, std::nullopt,
                                 "or-new", Press::skip, std::nullopt, "or-new", 1},
                      SavingCase{"empty entries store nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 Press::skip, std::nullopt, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<SavingCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(OnboardingViewModelTest, AKeyTypedBeforeGoingBackIsStoredWhenTheUserPassesTheKeyStepLater)
{
    goTo(Step::apiSetup);
    model->setDeepgramAPIKey(QStringLiteral("dg-typed"));
    // Going back from the key step stores nothing, and the typed text stays in the entry.
    model->goBack();
    settle();
    EXPECT_EQ(secrets.writeCount, 0);
    EXPECT_EQ(model->deepgramAPIKey(), "dg-typed");

    // The first goNext returns to the key step and the second leaves it forward, which is what
    // triggers the store.
    model->goNext();
    model->goNext();
    settle();
    EXPECT_EQ(stored(deepgramAccount), "dg-typed");
}

TEST_F(OnboardingViewModelTest, GetStartedStoresTheKeysBeforeItMarksTheOnboardingCompleteAndEndsOnce)
{
    goTo(Step::complete);
    model->setDeepgramAPIKey(QStringLiteral("dg-typed"));
    std::optional<QByteArray> storedWhenCompleted;
    bool flagWhenCompleted = false;
    // Connected before the spy and run when completed is emitted; it records the store and the
    // flag at that moment to prove the key was stored before the flag was set.
    QObject::connect(model.get(), &OnboardingViewModel::completed, [&] {
        storedWhenCompleted = stored(deepgramAccount);
        flagWhenCompleted = onboarding.hasCompletedOnboarding();
    });
    QSignalSpy completed(model.get(), &OnboardingViewModel::completed);

    model->pressMainButton();
    // This second press arrives while the first store is still under way, and it must be ignored.
    model->pressMainButton();
    // The store answers asynchronously, so straight after the presses nothing has been stored or
    // marked yet.
    EXPECT_FALSE(onboarding.hasCompletedOnboarding()) << "nothing is marked before the store has answered";
    EXPECT_EQ(completed.size(), 0);
    ASSERT_TRUE(completed.wait(5000));
    settle();

    EXPECT_EQ(completed.size(), 1) << "a second press while the first runs does nothing";
    EXPECT_EQ(storedWhenCompleted, "dg-typed");
    EXPECT_TRUE(flagWhenCompleted);
    EXPECT_EQ(secrets.writeCount, 1);
}

TEST_F(OnboardingViewModelTest, GetStartedWithBothPermissionsRefusedAndNoKeysStillCompletes)
{
    // Both permissions are refused and no key is typed, yet completing must still succeed.
    microphone.status = Status::denied;
    microphone.answer = false;
    accessibility.trusted = false;
    model->appear();
    model->requestMicrophonePermission();
    goTo(Step::complete);
    QSignalSpy completed(model.get(), &OnboardingViewModel::completed);

    // Calls complete() directly rather than through the main button.
    model->complete();
    EXPECT_EQ(completed.size(), 0) << "announced from the event loop, not inside the press";
    ASSERT_TRUE(completed.wait(5000));
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
    EXPECT_FALSE(model->hasMicrophonePermission());
    EXPECT_FALSE(model->hasAccessibilityPermission());
    EXPECT_EQ(secrets.writeCount, 0);
}

TEST_F(OnboardingViewModelTest, AKeyTheStoreRefusesKeepsTheWizardOnTheKeyStepWithTheStoresReason)
{
    secrets.failWrites = true;
    goTo(Step::apiSetup);
    model->setDeepgramAPIKey(QStringLiteral("dg-typed"));
    model->setOpenRouterAPIKey(QStringLiteral("or-typed"));
    QSignalSpy failures(model.get(), &OnboardingViewModel::keyFailuresChanged);

    // Continue and "Skip for now" alike stay, and say why under each field. The keyring takes its time,
    // so that the second press comes while the keys are being stored.
    for (int press = 0; press < 2; ++press) {
        // Each round gets a new Gate; passage() installed as the write hook holds every write
        // until open() is called.
        Gate keyring;
        secrets.onWrite = keyring.passage();
        model->goNext();
        // Proves the first goNext has reached the store, so the second goNext is certain to land
        // while the store is busy.
        ASSERT_TRUE(keyring.awaitArrivals()) << "the keys never reached the keyring";
        model->goNext();
        keyring.open();
        settle();
        // Clears the hook before this round's Gate goes out of scope at the end of the iteration.
        secrets.onWrite = nullptr;
        // The reason appears only after the refused write has been reported back, so the test
        // waits for the text rather than the step.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->deepgramKeyFailure().isEmpty(); }, 5000));
        EXPECT_EQ(model->currentStep(), Step::apiSetup);
        EXPECT_EQ(model->deepgramKeyFailure(), FakeSecretStore::refusalReason());
        EXPECT_EQ(model->openRouterKeyFailure(), FakeSecretStore::refusalReason());
    }
    // Two rounds of two keys each gives 4 writes; the second press in each round adds none.
    EXPECT_EQ(secrets.writeCount, 4) << "a press while the keys are being stored does nothing";
    EXPECT_TRUE(log.lines().contains(QStringLiteral("[Keychain] Failed to set Deepgram API key: ") +
                                     FakeSecretStore::failureText()))
        << log.lines().join(u'\n').toStdString();

    // Once the store takes the keys the wizard moves on and the reasons go.
    secrets.failWrites = false;
    // With writes accepted again, leaving the step stores both keys and clears both reasons.
    model->goNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->currentStep() == Step::permissions; }, 5000));
    EXPECT_EQ(model->deepgramKeyFailure(), "");
    EXPECT_EQ(model->openRouterKeyFailure(), "");

    // "Get Started" with a key the store refuses goes back to the key step instead of ending.
    goTo(Step::complete);
    secrets.failWrites = true;
    model->setDeepgramAPIKey(QStringLiteral("dg-other"));
    QSignalSpy completed(model.get(), &OnboardingViewModel::completed);
    model->complete();
    // A refused store sends the wizard back to apiSetup instead of leaving it on complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->currentStep() == Step::apiSetup; }, 5000));
    // A short wait gives a stray completed emission the chance to show up before the count is
    // checked.
    QTest::qWait(50);
    EXPECT_EQ(completed.size(), 0);
    EXPECT_FALSE(onboarding.hasCompletedOnboarding());
    EXPECT_EQ(model->deepgramKeyFailure(), FakeSecretStore::refusalReason());

    // Emptied entries leave nothing to store: the user can finish without the keys.
    model->setDeepgramAPIKey(QString());
    model->setOpenRouterAPIKey(QString());
    // With both entries emptied, leaving the key step stores nothing, so this walk reaches
    // complete at once and clears the earlier reason.
    goTo(Step::complete);
    EXPECT_EQ(model->deepgramKeyFailure(), "");
    model->complete();
    ASSERT_TRUE(completed.wait(5000));
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
}

TEST_F(OnboardingViewModelTest, StoredKeysFillOnlyTheEntriesTheUserHasNotTouched)
{
    secrets.items.insert(deepgramAccount, "dg-stored");
    secrets.items.insert(openRouterAccount, "or-stored");
    Gate keyring;
    // Reads are held until the gate opens, so the typing below happens before the stored keys
    // arrive.
    secrets.onRead = keyring.passage();

    model->appear();
    model->setDeepgramAPIKey(QStringLiteral("dg-typed"));
    keyring.open();

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->openRouterAPIKey() == "or-stored"; }));
    // The typed entry keeps its text while the untouched entry takes the stored key.
    EXPECT_EQ(model->deepgramAPIKey(), "dg-typed");
    EXPECT_TRUE(model->isAnimating());
}

struct PermissionCase {
    Status status;
    bool trusted;
};

class OnboardingPermissionTest : public OnboardingViewModelTest,
                                 public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(OnboardingPermissionTest, AppearingReadsBothPermissionsWithoutAsking)
{
    microphone.status = GetParam().status;
    accessibility.trusted = GetParam().trusted;
    const bool authorized = GetParam().status == Status::authorized;

    model->appear();
    // Accessibility is read at once during appear; the microphone status arrives asynchronously,
    // so it has to be waited for.
    EXPECT_EQ(model->hasAccessibilityPermission(), GetParam().trusted);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->hasMicrophonePermission() == authorized; }));
    // Processing events after the wait lets any further queued answer arrive, and the check that
    // follows confirms it changed nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->hasMicrophonePermission(), authorized);
    // appear only reads the current state; it never asks for the microphone or prompts for
    // accessibility.
    EXPECT_EQ(microphone.requests, 0);
    EXPECT_EQ(accessibility.prompts, 0);
}

// Only authorized counts as microphone permission: notDetermined, denied and restricted all leave
// it false, and the accessibility value varies independently.
INSTANTIATE_TEST_SUITE_P(States, OnboardingPermissionTest,
                         ::testing::Values(PermissionCase{Status::authorized, true},
                                           PermissionCase{Status::notDetermined, false},
                                           PermissionCase{Status::denied, true},
                                           PermissionCase{Status::restricted, false}));

TEST_F(OnboardingViewModelTest, TheMicrophoneRowFollowsTheAnswerToEachRequest)
{
    microphone.status = Status::notDetermined;
    microphone.answer = false;
    model->appear();
    model->requestMicrophonePermission();
    model->requestMicrophonePermission();
    // A fixed wait, because the expected state (no permission) is the same as the starting one, so
    // there is nothing to wait for.
    QTest::qWait(20);
    EXPECT_EQ(microphone.requests, 2);
    EXPECT_FALSE(model->hasMicrophonePermission());

    microphone.answer = true;
    model->requestMicrophonePermission();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->hasMicrophonePermission(); }));
}

TEST_F(OnboardingViewModelTest, GrantingAccessibilityPromptsAndOpensItsSettingsButTheRowWaitsForRefresh)
{
    accessibility.trusted = false;
    model->appear();

    model->requestAccessibilityPermission();
    EXPECT_EQ(accessibility.prompts, 1);
    EXPECT_EQ(urlOpener.opened,
              QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});

    // The row does not poll for changes; it changes only once checkPermissions reads trust again.
    accessibility.trusted = true;
    EXPECT_FALSE(model->hasAccessibilityPermission());
    model->checkPermissions();
    EXPECT_TRUE(model->hasAccessibilityPermission());
}

TEST_F(OnboardingViewModelTest, LinksOpenTheirExactAddresses)
{
    // The model's link addresses pass through openLink unchanged, and the input-monitoring request
    // opens its settings pane.
    model->openLink(model->deepgramKeyPageURL());
    model->openLink(model->openRouterKeyPageURL());
    model->requestInputMonitoringPermission();
    EXPECT_EQ(urlOpener.opened,
              (QStringList{"https://console.deepgram.com/signup", "https://openrouter.ai/settings/keys",
                           "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"}));
}

TEST_F(OnboardingViewModelTest, AnAnswerAboutTheMicrophoneThatWasAskedEarlierDoesNotOverrideALaterOne)
{
    HeldMicrophoneAccess held;
    // Replaces the fixture's model with one built over the held microphone; the old model is
    // destroyed by the assignment.
    model = makeModel(held);
    model->appear();
    model->requestMicrophonePermission();
    // appear started one status read and the request started one access request, and both are
    // still pending.
    ASSERT_EQ(held.statusAnswers.size(), 1u);
    ASSERT_EQ(held.requestAnswers.size(), 1u);

    HeldMicrophoneAccess::give(*held.requestAnswers[0], true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasMicrophonePermission(); }));
    // The earlier status read is answered after the grant; had the model applied this
    // notDetermined, it would clear the permission it just gained.
    HeldMicrophoneAccess::give(*held.statusAnswers[0], Status::notDetermined);
    // A fixed wait, because the expected state does not change.
    QTest::qWait(20);
    EXPECT_TRUE(model->hasMicrophonePermission());
}

TEST_F(OnboardingViewModelTest, AnswersThatArriveAfterTheWindowClosedAreDropped)
{
    HeldMicrophoneAccess held;
    secrets.items.insert(openRouterAccount, "or-stored");
    Gate keyring;
    secrets.onRead = keyring.passage();
    // The same gate holds both the key reads and the key write.
    secrets.onWrite = keyring.passage();
    model = makeModel(held);
    model->appear();
    model->requestMicrophonePermission();
    goTo(Step::complete);
    model->setDeepgramAPIKey(QStringLiteral("dg-typed"));
    model->complete();

    // The window closes with the key reads, the key store, and both microphone answers under way.
    model.reset();
    HeldMicrophoneAccess::give(*held.statusAnswers[0], Status::authorized);
    HeldMicrophoneAccess::give(*held.requestAnswers[0], true);
    // Releases the held reads and the write; all of them now complete with no model to receive
    // them.
    keyring.open();
    settle();
    QTest::qWait(20);

    // The write was already handed to the store before the model went away, so it lands; the
    // completion flag is never set.
    EXPECT_EQ(stored(deepgramAccount), "dg-typed") << "the store asked for still happens";
    EXPECT_FALSE(onboarding.hasCompletedOnboarding()) << "the wizard did not finish";
}
