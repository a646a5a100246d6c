/*
 * Tests the onboarding wizard's QML view, loaded with an OnboardingViewModel from makeModel, by
 * clicking and typing through the harness as a user would and checking layout, texts, buttons, key
 * entry, permissions, animations and completion. open() builds the model, loads the view bound to
 * it and waits out the entrance animations. goTo() then advances with the main button, waiting
 * after each press because leaving the key step is asynchronous. Each test sets the microphone,
 * accessibility, secrets or settings state before open() or between clicks, and reads the results
 * from the model, the view's named items and the recorded opened URLs. TearDown runs the base
 * teardown before releasing the model the view points at.
 */
#include "DesktopPalettes.h"
#include "OnboardingStandIns.h"
#include "ViewHarness.h"
#include "platform/KeyEventMonitor.h"
#include "ui/design/DesignAnimations.h"
#include "ui/design/DesignColors.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The view under test, loaded from the application's compiled-in resources.
const QUrl onboardingView(QStringLiteral("qrc:/Sondrel/onboarding/OnboardingView.qml"));
// Indexed by a step's raw value 0 to 4. The names also label screenshots and, with "Step"
// appended, name each page item (for example "apiSetupStep").
const char* const stepNames[] = {"welcome", "features", "apiSetup", "permissions", "complete"};

// The wizard as the host opens it at a first launch, in the light appearance, over an empty key store.
class OnboardingViewTest : public ViewTest, protected OnboardingStandIns {
protected:
    // Every test starts in the light palette, so colour checks compare against the light design
    // colours.
    void SetUp() override { QGuiApplication::setPalette(lightDesktopPalette()); }

    void TearDown() override
    {
        // The view was given a raw pointer to the model, so the base teardown runs before the
        // model is released.
        ViewTest::TearDown();
        model.reset();
        // Lets pending key-store work finish before the next test starts.
        settleKeyStore();
        // Restores the default palette so a later test does not inherit the light one.
        QGuiApplication::setPalette(QPalette());
    }

    // A height of 0 keeps the view's own size, which the first test expects to be 520 by 520. A
    // positive height overrides it, as the 480-high test does.
    QQuickItem* open(int height = 0)
    {
        // A new model for every load, so no step or key state carries over.
        model = makeModel();
        QVariantMap properties{{QStringLiteral("model"), QVariant::fromValue(model.get())}};
        if (height > 0)
            properties.insert(QStringLiteral("height"), height);
        QQuickItem* root = harness.load(onboardingView, properties);
        // The first page fades in, so checks made straight after loading would see it
        // mid-animation.
        settleAnimations();
        return root;
    }

    // Presses the main button until the step is reached, as the user would.
    void goTo(OnboardingStep step)
    {
        // Only moves forward, so the target must be at or after the current step. A failed wait
        // ends this helper at once, which stops the loop from clicking forever when a press does
        // not advance.
        while (model->currentStep() != step) {
            const OnboardingStep before = model->currentStep();
            harness.click(harness.item(QStringLiteral("mainButton")));
            // Leaving the key step waits for the key store.
            ASSERT_TRUE(harness.waitFor([&] { return model->currentStep() != before; }));
        }
        // Lets the new page and the dots finish their transitions before the caller measures them.
        settleAnimations();
    }

    // The page fades in over 0.4 s; the dots' spring settles in 0.63 s.
    void settleAnimations() { harness.wait(DesignAnimations::spring().duration + 100); }

    // With a null within, the whole view is searched. Otherwise the search is limited to that
    // subtree, which tells apart same-named children such as each key field's "keyTitle".
    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        return harness.item(name, within)->property("text").toString();
    }
    // Reads the item's "color" property.
    QColor colourOf(const QQuickItem* item) const { return item->property("color").value<QColor>(); }
    // Includes the item's own scale. The current dot at 1.2 maps to about 9.6 by 9.6, spilling 0.8
    // past each edge of its 8 by 8 slot.
    QRectF sceneRect(const QQuickItem* item) const { return item->mapRectToScene(QRectF(QPointF(), item->size())); }
    // Where the item is laid out, before any scale.
    QRectF placeOf(const QQuickItem* item) const
    {
        // Maps the item's position and size from its parent, so its own scale is left out and a
        // scaled dot still reports its 8 by 8 slot.
        return item->parentItem()->mapRectToScene(QRectF(item->position(), item->size()));
    }
    bool shown(const char* name) const
    {
        // An item that does not exist counts as not shown, so buttons that are removed and buttons
        // that are hidden test alike.
        const QQuickItem* item = harness.find(QString::fromLatin1(name));
        return item && item->isVisible();
    }

    // Created by open() and released in TearDown after the view.
    std::unique_ptr<OnboardingViewModel> model;
};

} // namespace

// Walks all five steps in one loaded view, checking that the dots, title and navigation buttons
// follow the step.
TEST_F(OnboardingViewTest, EveryStepWithItsDotsTitleAndButtons)
{
    // Microphone allowed and accessibility not yet trusted, so the permissions page shows one
    // granted row and one to grant.
    microphone.status = MicrophoneAccess::AuthorizationStatus::authorized;
    accessibility.trusted = false;
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size(), QSizeF(520, 520));
    EXPECT_EQ(colourOf(root), DesignColors::backgroundPrimary());

    // Step raw values run 0 to 4 in wizard order.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(stepNames[step]);
        // Each raw value in 0 to 4 is a valid step, so the result is dereferenced unchecked.
        goTo(*OnboardingStep::fromRawValue(step));
        harness.screenshot(QStringLiteral("OnboardingView"), QString::fromLatin1(stepNames[step]));

        const QList<QQuickItem*> dots = harness.findAll(QStringLiteral("progressDot"));
        ASSERT_EQ(dots.size(), 5);
        for (int dot = 0; dot < 5; ++dot) {
            // Dots up to and including the current one are filled. At step 2, dots 0 to 2 are
            // primary and dots 3 and 4 are dimmed, and only dot 2 is scaled to 1.2.
            EXPECT_EQ(colourOf(dots[dot]), dot <= step ? DesignColors::primary()
                                                       : DesignColors::withOpacity(DesignColors::textSecondary(), 0.3))
                << dot;
            EXPECT_DOUBLE_EQ(dots[dot]->scale(), dot == step ? 1.2 : 1.0) << dot;
            EXPECT_EQ(dots[dot]->size(), QSizeF(8, 8));
        }
        // The dots sit 20 below the top, 8 apart, centred.
        EXPECT_EQ(placeOf(dots[0]).top(), 20);
        // Measured with placeOf, so the current dot's scale does not shrink the gap.
        EXPECT_EQ(placeOf(dots[1]).left() - placeOf(dots[0]).right(), 8);
        // Five 8-wide dots with four gaps of 8 make a 72-wide row. Centred in 520 it spans 224 to
        // 296, and 224 + 296 = 520.
        EXPECT_EQ(placeOf(dots[0]).left() + placeOf(dots[4]).right(), 520);

        EXPECT_EQ(textOf(QStringLiteral("stepTitle")), model->currentStep().title());
        EXPECT_EQ(shown("backButton"), step > 0);
        // Only the key step, raw value 2, can be skipped.
        EXPECT_EQ(shown("skipButton"), step == 2);
        // The last step's button finishes the wizard rather than advancing.
        EXPECT_EQ(textOf(QStringLiteral("mainLabel")), step == 4 ? "Get Started" : "Continue");
        EXPECT_EQ(shown("mainChevron"), step < 4);
        // The main button sits 32 from the right edge and 16 above the bottom.
        const QRectF main = sceneRect(harness.item(QStringLiteral("mainButton")));
        // 520 - 32 = 488.
        EXPECT_EQ(main.right(), 520 - 32);
        EXPECT_EQ(main.bottom(), 520 - 16);
        // The back button exists only from the second step on.
        if (step > 0) {
            EXPECT_EQ(sceneRect(harness.item(QStringLiteral("backButton"))).left(), 32);
        }
    }
}

// Checks each page's fixed wording and layout, then that the hotkey text follows the settings
// live.
TEST_F(OnboardingViewTest, ThePagesShowTheirFixedTexts)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(textOf(QStringLiteral("stepSubtitle")), "Transform your voice into text with AI-powered intelligence");

    // The features page lists four rows, each scoped by its row item so the same child names can
    // be reused.
    goTo(OnboardingStep::features);
    const QList<QQuickItem*> features = harness.findAll(QStringLiteral("featureRow"));
    ASSERT_EQ(features.size(), 4);
    const char* const titles[] = {"Voice Recording", "AI Processing", "Auto Insert", "Smart Scenes"};
    const char* const descriptions[] = {
        // The Fn hotkey is heard as Right Control on this desktop, and named so.
        "Hold Right Ctrl key to record, release to process", "Intelligent text formatting with LLM",
        "Text is automatically pasted at cursor", "Different prompts for different apps"};
    const char* const icons[] = {"mic.fill", "brain.head.profile", "doc.on.clipboard", "sparkles"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(textOf(QStringLiteral("featureTitle"), features[i]), titles[i]);
        EXPECT_EQ(textOf(QStringLiteral("featureDescription"), features[i]), descriptions[i]);
        EXPECT_EQ(harness.item(QStringLiteral("tileSymbol"), features[i])->property("name").toString(), icons[i]);
        // 44 + 12 + 12 = 68.
        EXPECT_EQ(features[i]->height(), 68) << "a 44 tile with 12 above and below";
        // The rows keep a 32 margin on both sides.
        EXPECT_EQ(sceneRect(features[i]).left(), 32);
        EXPECT_EQ(sceneRect(features[i]).right(), 520 - 32);
    }

    goTo(OnboardingStep::apiSetup);
    EXPECT_EQ(textOf(QStringLiteral("apiIntro")),
              "Sondrel requires API keys to function. Your keys are stored securely in the system keyring.");
    EXPECT_EQ(textOf(QStringLiteral("securityText")),
              "Your API keys are encrypted and stored locally. They never leave your device.");
    const QQuickItem* deepgram = harness.item(QStringLiteral("deepgramKeyField"));
    const QQuickItem* openRouter = harness.item(QStringLiteral("openRouterKeyField"));
    EXPECT_EQ(textOf(QStringLiteral("keyTitle"), deepgram), "Deepgram API Key");
    EXPECT_EQ(textOf(QStringLiteral("keySubtitle"), deepgram), "For speech-to-text");
    EXPECT_EQ(textOf(QStringLiteral("keyPlaceholder"), deepgram), "Enter your Deepgram API key");
    EXPECT_EQ(textOf(QStringLiteral("keyLink"), deepgram), "Get free API key");
    EXPECT_EQ(textOf(QStringLiteral("keyTitle"), openRouter), "OpenRouter API Key");
    EXPECT_EQ(textOf(QStringLiteral("keySubtitle"), openRouter), "For AI text processing");
    EXPECT_EQ(textOf(QStringLiteral("keyPlaceholder"), openRouter), "Enter your OpenRouter API key");
    // The key fields use a 24 inset, narrower than the 32 of the feature rows.
    EXPECT_EQ(sceneRect(deepgram).left(), 24);
    EXPECT_EQ(sceneRect(deepgram).right(), 520 - 24);

    goTo(OnboardingStep::permissions);
    EXPECT_EQ(textOf(QStringLiteral("permissionsIntro")), "Sondrel needs these permissions to work properly");
    const QQuickItem* microphoneRow = harness.item(QStringLiteral("microphoneRow"));
    EXPECT_EQ(textOf(QStringLiteral("permissionTitle"), microphoneRow), "Microphone Access");
    EXPECT_EQ(textOf(QStringLiteral("permissionDescription"), microphoneRow), "Required for voice recording");
    const QQuickItem* accessibilityRow = harness.item(QStringLiteral("accessibilityRow"));
    EXPECT_EQ(textOf(QStringLiteral("permissionTitle"), accessibilityRow), "Accessibility");
    EXPECT_EQ(textOf(QStringLiteral("permissionDescription"), accessibilityRow),
              "Required for auto-paste functionality");

    goTo(OnboardingStep::complete);
    EXPECT_EQ(textOf(QStringLiteral("stepSubtitle")), "Start using Sondrel right away");
    EXPECT_EQ(textOf(QStringLiteral("quickStartTitle")), "Quick Start Guide");
    const QList<QQuickItem*> guide = harness.findAll(QStringLiteral("quickStartText"));
    ASSERT_EQ(guide.size(), 3);
    // The key shows in bold, without markup characters.
    EXPECT_EQ(guide[0]->property("text").toString(), "Hold <b>Right Ctrl</b> key to start recording");
    // StyledText lets the tag render as bold instead of showing it literally.
    EXPECT_EQ(guide[0]->property("textFormat").toInt(), 4 /* Text.StyledText */);
    EXPECT_EQ(guide[1]->property("text").toString(), "Speak your message");
    EXPECT_EQ(guide[2]->property("text").toString(), "Release to process and auto-insert");

    // Both pages name the hotkey the settings hold.
    appState.modifySettings([](AppSettings& settings) {
        settings.hotkeyKeyCode = KeyEvent::spaceKeyCode;
        settings.hotkeyModifiers = KeyEvent::optionFlag;
    });
    EXPECT_EQ(harness.findAll(QStringLiteral("quickStartText"))[0]->property("text").toString(),
              "Hold <b>Alt Space</b> key to start recording");
    // Steps back through the model rather than the back button. From complete (4) to features (1)
    // this takes three calls.
    while (model->currentStep() != OnboardingStep::features)
        model->goBack();
    // Waits for the features page to fade in before reading its text.
    settleAnimations();
    EXPECT_EQ(textOf(QStringLiteral("featureDescription"), harness.findAll(QStringLiteral("featureRow"))[0]),
              "Hold Alt Space key to record, release to process");
}

// Typing into a key field updates the model, the eye button toggles masking, and the links record
// the services' pages in click order.
TEST_F(OnboardingViewTest, KeyFieldsEditTheEntriesMaskUntilShownAndOpenTheServicesPages)
{
    ASSERT_NE(open(), nullptr);
    goTo(OnboardingStep::apiSetup);
    QQuickItem* deepgram = harness.item(QStringLiteral("deepgramKeyField"));
    QQuickItem* input = harness.item(QStringLiteral("keyInput"), deepgram);
    const QQuickItem* eye = harness.item(QStringLiteral("eyeSymbol"), deepgram);
    EXPECT_EQ(eye->property("name").toString(), "eye.slash");
    // Keys start masked.
    EXPECT_EQ(input->property("echoMode").toInt(), 2 /* TextInput.Password */);

    // The click gives the input focus, so the typed text goes into it.
    harness.click(input);
    harness.typeText(QStringLiteral("dg-secret"));
    // The field writes to the model on each edit, with no confirm step.
    EXPECT_EQ(model->deepgramAPIKey(), "dg-secret");
    EXPECT_FALSE(harness.item(QStringLiteral("keyPlaceholder"), deepgram)->isVisible());
    // Nine mask characters, one for each character of "dg-secret".
    EXPECT_EQ(input->property("displayText").toString(), QString(9, QChar(0x2022)));
    harness.screenshot(QStringLiteral("OnboardingView"), QStringLiteral("apiSetup-masked"));

    // The eye toggles both the symbol and the echo mode.
    harness.click(harness.item(QStringLiteral("eyeButton"), deepgram));
    EXPECT_EQ(eye->property("name").toString(), "eye");
    EXPECT_EQ(input->property("displayText").toString(), "dg-secret");
    // Focus stays in the input across the toggle, so typing appends to the existing key.
    harness.typeText(QStringLiteral("!"));
    EXPECT_EQ(model->deepgramAPIKey(), "dg-secret!");
    harness.screenshot(QStringLiteral("OnboardingView"), QStringLiteral("apiSetup-shown"));
    harness.click(harness.item(QStringLiteral("eyeButton"), deepgram));
    // A second press masks the key again.
    EXPECT_EQ(input->property("echoMode").toInt(), 2);

    // Each field's link is clicked within its own field, and the opened list must keep that order.
    harness.click(harness.item(QStringLiteral("keyLinkArea"), deepgram));
    harness.click(harness.item(QStringLiteral("keyLinkArea"), harness.item(QStringLiteral("openRouterKeyField"))));
    EXPECT_EQ(urlOpener.opened,
              (QStringList{"https://console.deepgram.com/signup", "https://openrouter.ai/settings/keys"}));
}

// A refused store write keeps the wizard on the key page with the reason under the failing field,
// and the next successful press moves on.
TEST_F(OnboardingViewTest, AKeyTheStoreRefusesKeepsTheKeyPageWithTheReasonUnderItsField)
{
    // Set before loading so the first attempt to store a key is refused.
    secrets.failWrites = true;
    ASSERT_NE(open(), nullptr);
    goTo(OnboardingStep::apiSetup);
    QQuickItem* deepgram = harness.item(QStringLiteral("deepgramKeyField"));
    const QQuickItem* failure = harness.item(QStringLiteral("keyFailure"), deepgram);
    EXPECT_FALSE(failure->isVisible());
    harness.click(harness.item(QStringLiteral("keyInput"), deepgram));
    harness.typeText(QStringLiteral("dg-secret"));

    // Pressing Continue stores the keys. The refusal arrives asynchronously, so the test waits for
    // the failure label to appear.
    harness.click(harness.item(QStringLiteral("mainButton")));
    ASSERT_TRUE(harness.waitFor([&] { return failure->isVisible(); }));
    settleAnimations();
    EXPECT_EQ(model->currentStep(), OnboardingStep::apiSetup);
    EXPECT_EQ(failure->property("text").toString(), FakeSecretStore::refusalReason());
    // The reason sits below the key's entry box, not over it.
    EXPECT_GT(sceneRect(failure).top(), sceneRect(harness.item(QStringLiteral("keyEntry"), deepgram)).bottom());
    // Only the field whose write failed shows a failure.
    EXPECT_FALSE(
        harness.item(QStringLiteral("keyFailure"), harness.item(QStringLiteral("openRouterKeyField")))->isVisible());
    EXPECT_EQ(model->deepgramAPIKey(), "dg-secret") << "the typed key stays";
    harness.screenshot(QStringLiteral("OnboardingView"), QStringLiteral("apiSetup-key-refused"));

    // Stored at the next press: the wizard moves on.
    secrets.failWrites = false;
    // The same press, with the store now accepting writes, stores the key and advances.
    harness.click(harness.item(QStringLiteral("mainButton")));
    ASSERT_TRUE(harness.waitFor([&] { return model->currentStep() == OnboardingStep::permissions; }));
}

// The grant buttons ask for each permission, and the rows switch to granted as the model reports
// it.
TEST_F(OnboardingViewTest, GrantAsksAndTheRowsFollowTheirPermissions)
{
    // An undecided microphone that answers yes when asked.
    microphone.status = MicrophoneAccess::AuthorizationStatus::notDetermined;
    microphone.answer = true;
    accessibility.trusted = false;
    ASSERT_NE(open(), nullptr);
    goTo(OnboardingStep::permissions);
    const QQuickItem* microphoneRow = harness.item(QStringLiteral("microphoneRow"));
    const QQuickItem* accessibilityRow = harness.item(QStringLiteral("accessibilityRow"));
    // An ungranted row's tile is drawn in the warning colour.
    EXPECT_EQ(harness.item(QStringLiteral("tileSymbol"), microphoneRow)->property("color").value<QColor>(),
              DesignColors::warning());

    harness.click(harness.item(QStringLiteral("grantButton"), microphoneRow));
    // The request completes asynchronously, so the test waits on the model.
    ASSERT_TRUE(harness.waitFor([&] { return model->hasMicrophonePermission(); }));
    // Exactly one request per press.
    EXPECT_EQ(microphone.requests, 1);
    EXPECT_FALSE(harness.item(QStringLiteral("grantButton"), microphoneRow)->isVisible());
    EXPECT_TRUE(harness.item(QStringLiteral("grantedMark"), microphoneRow)->isVisible());
    EXPECT_EQ(harness.item(QStringLiteral("tileSymbol"), microphoneRow)->property("color").value<QColor>(),
              DesignColors::success());
    harness.wait(50);
    harness.screenshot(QStringLiteral("OnboardingView"), QStringLiteral("permissions-microphone-granted"));

    // Granting accessibility prompts once and opens the system settings page.
    harness.click(harness.item(QStringLiteral("grantButton"), accessibilityRow));
    EXPECT_EQ(accessibility.prompts, 1);
    EXPECT_EQ(urlOpener.opened,
              QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});
    // Trust changes outside the view.
    accessibility.trusted = true;
    // The row does not poll: it stays ungranted until refreshed.
    EXPECT_TRUE(harness.item(QStringLiteral("grantButton"), accessibilityRow)->isVisible());
    // Refresh rereads the permissions and the row turns granted.
    harness.click(harness.item(QStringLiteral("refreshButton")));
    EXPECT_TRUE(harness.item(QStringLiteral("grantedMark"), accessibilityRow)->isVisible());
}

// Samples the welcome circle's scale for 4.5 s (30 samples 150 ms apart) to check that a pulse
// runs between 1.0 and 1.1.
TEST_F(OnboardingViewTest, TheWelcomeCirclePulsesOnceTheWizardIsOnScreen)
{
    ASSERT_NE(open(), nullptr);
    const QQuickItem* circle = harness.item(QStringLiteral("welcomeCircle"));
    EXPECT_EQ(circle->size(), QSizeF(120, 120));
    // Start outside the expected range, so the first sample replaces both bounds.
    qreal smallest = 2;
    qreal largest = 0;
    for (int i = 0; i < 30; ++i) {
        harness.wait(150);
        smallest = std::min(smallest, circle->scale());
        largest = std::max(largest, circle->scale());
    }
    // The pulse must cross 1.05 in both directions and stay within 1.0 to 1.1.
    EXPECT_LT(smallest, 1.05);
    EXPECT_GT(largest, 1.05);
    EXPECT_LE(largest, 1.1);
    EXPECT_GE(smallest, 1.0);
}

// The welcome symbol is a filled disc with the waveform cut out of it, not the bare waveform.
TEST_F(OnboardingViewTest, TheWelcomeSymbolIsAFilledDiscWithTheWaveformCutOut)
{
    // Reads rendered pixels to check the symbol's shape, not its properties.
    ASSERT_NE(open(), nullptr);
    const QQuickItem* symbol = harness.item(QStringLiteral("welcomeSymbol"));
    const QRectF place = sceneRect(symbol);
    EXPECT_EQ(place.size(), QSizeF(64, 64));
    const QImage picture = harness.grab();
    // Converts logical points to pixels. At a ratio of 2, the point (10, 10) reads pixel (20, 20).
    const qreal ratio = picture.devicePixelRatio();
    const QColor primary = DesignColors::primary();
    // A tolerance under 24 per channel lets antialiased edges still count as primary.
    const auto isPrimary = [&](QPointF point) {
        const QColor pixel = picture.pixelColor((point * ratio).toPoint());
        return std::abs(pixel.red() - primary.red()) < 24 && std::abs(pixel.green() - primary.green()) < 24 &&
               std::abs(pixel.blue() - primary.blue()) < 24;
    };
    // The disc's rim, all round, is the primary colour; so is most of the disc.
    const QPointF centre = place.center();
    // 28 from the centre of a 64-wide disc lies 4 inside its rim, in all four directions.
    for (const QPointF offset : {QPointF(0, -28), QPointF(0, 28), QPointF(-28, 0), QPointF(28, 0)})
        EXPECT_TRUE(isPrimary(centre + offset)) << offset.x() << "," << offset.y();
    int filled = 0;
    int inside = 0;
    // Scans the 63 by 63 square around the centre and keeps only points within radius 30, so the
    // count covers the disc alone.
    for (int dy = -31; dy <= 31; ++dy) {
        for (int dx = -31; dx <= 31; ++dx) {
            if (dx * dx + dy * dy > 30 * 30)
                continue;
            ++inside;
            filled += isPrimary(centre + QPointF(dx, dy)) ? 1 : 0;
        }
    }
    // More than half the disc must be filled, even with the waveform cut out.
    EXPECT_GT(filled, inside / 2);
    // The waveform is cut out: its middle bar is not the disc's colour.
    EXPECT_FALSE(isPrimary(centre));
    harness.screenshot(QStringLiteral("OnboardingView"), QStringLiteral("welcome-symbol"));
}

// The final button finishes the wizard and marks onboarding as done.
TEST_F(OnboardingViewTest, GetStartedEndsTheWizard)
{
    ASSERT_NE(open(), nullptr);
    goTo(OnboardingStep::complete);
    // The spy is attached only after reaching the final step, so exactly one emission is expected.
    QSignalSpy completed(model.get(), &OnboardingViewModel::completed);
    harness.click(harness.item(QStringLiteral("mainButton")));
    ASSERT_TRUE(harness.waitFor([&] { return completed.size() == 1; }));
    // Completion is also recorded in the onboarding store, not just signalled.
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
}

// In a window shorter than the 520 default, the button row stays whole at the bottom and pages
// scroll when their content is taller.
TEST_F(OnboardingViewTest, InAWindow480HighTheRowStaysWholeAndTallPagesScroll)
{
    QQuickItem* root = open(480);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->height(), 480);
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(stepNames[step]);
        goTo(*OnboardingStep::fromRawValue(step));
        harness.screenshot(QStringLiteral("OnboardingView"), QString::fromLatin1(stepNames[step]) + "-480");
        // 480 - 16 = 464, the same margin as at full height.
        EXPECT_EQ(sceneRect(harness.item(QStringLiteral("mainButton"))).bottom(), 480 - 16);
        const QQuickItem* page = harness.item(QString::fromLatin1(stepNames[step]) + "Step");
        // Each page ends exactly where the button row begins, so no content overlaps the buttons.
        EXPECT_EQ(sceneRect(page).bottom(), sceneRect(harness.item(QStringLiteral("navigationButtons"))).top());
        // Not every page has a scroll bar. Where one exists, it shows exactly when the content is
        // taller than the page.
        if (const QQuickItem* scrollBar = harness.find(QStringLiteral("pageScrollBar"), page)) {
            EXPECT_EQ(scrollBar->isVisible(), page->property("contentHeight").toReal() > page->height());
        }
    }
}
