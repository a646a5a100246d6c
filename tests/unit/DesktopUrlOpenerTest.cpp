#include "platform/linux/DesktopUrlOpener.h"

#include "FakeSystemLog.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString microphonePage = "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone";
const QString privacyPage = "x-apple.systempreferences:com.apple.preference.security?Privacy";
const QString accessibilityPage = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
const QString inputMonitoringPage = "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent";

struct Launch {
    QString program;
    QStringList arguments;

    friend bool operator==(const Launch&, const Launch&) = default;
    friend void PrintTo(const Launch& launch, std::ostream* out)
    {
        PrintTo(launch.program, out);
        *out << " ";
        PrintTo(launch.arguments, out);
    }
};

void PrintTo(const QList<Launch>& launches, std::ostream* out)
{
    for (const Launch& launch : launches) {
        PrintTo(launch, out);
        *out << "; ";
    }
}

struct OpenCase {
    const char* label;
    QString url;
    // The programs installed on the desktop.
    QStringList installed;
    // An installed program that fails to start.
    QString broken;
    // Every start tried, in order.
    QList<Launch> launches;
    QStringList logged;
};

class DesktopUrlOpenerTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(DesktopUrlOpenerTest, OpensTheAddressWithTheFirstInstalledProgramThatShowsIt)
{
    const OpenCase& test = GetParam();
    FakeSystemLog log;
    QList<Launch> launches;
    DesktopUrlOpener opener(
        log, [&](const QString& name) { return test.installed.contains(name) ? "/usr/bin/" + name : QString(); },
        [&](const QString& program, const QStringList& arguments) {
            launches.append({program, arguments});
            return program != "/usr/bin/" + test.broken;
        });

    opener.open(test.url);

    EXPECT_EQ(launches, test.launches);
    EXPECT_EQ(log.lines(), test.logged);
}

const QStringList everything{"xdg-open", "gnome-control-center", "pavucontrol", "systemsettings", "systemsettings5"};
const QString noProgram = "[Sondrel] No program on this desktop opens ";

INSTANTIATE_TEST_SUITE_P(
    Addresses, DesktopUrlOpenerTest,
    ::testing::Values(
        OpenCase{
            "MicrophoneOnGnome", microphonePage, everything, {}, {{"/usr/bin/gnome-control-center", {"sound"}}}, {}},
        OpenCase{"MicrophoneWithVolumeControl",
                 microphonePage,
                 {"pavucontrol", "systemsettings"},
                 {},
                 {{"/usr/bin/pavucontrol", {"--tab=4"}}},
                 {}},
        OpenCase{"MicrophoneOnPlasma5",
                 microphonePage,
                 {"systemsettings5"},
                 {},
                 {{"/usr/bin/systemsettings5", {"kcm_pulseaudio"}}},
                 {}},
        OpenCase{
            "MicrophoneWithoutSettingsProgram", microphonePage, {"xdg-open"}, {}, {}, {noProgram + microphonePage}},
        OpenCase{"BrokenProgramFallsBackToTheNext",
                 microphonePage,
                 {"gnome-control-center", "pavucontrol"},
                 "gnome-control-center",
                 {{"/usr/bin/gnome-control-center", {"sound"}}, {"/usr/bin/pavucontrol", {"--tab=4"}}},
                 {"[Sondrel] Could not start /usr/bin/gnome-control-center to open " + microphonePage}},
        OpenCase{
            "OnlyProgramBroken",
            microphonePage,
            {"pavucontrol"},
            "pavucontrol",
            {{"/usr/bin/pavucontrol", {"--tab=4"}}},
            {"[Sondrel] Could not start /usr/bin/pavucontrol to open " + microphonePage, noProgram + microphonePage}},
        OpenCase{"PrivacyOnGnome", privacyPage, everything, {}, {{"/usr/bin/gnome-control-center", {"privacy"}}}, {}},
        OpenCase{"PrivacyWithVolumeControlOnly",
                 privacyPage,
                 {"pavucontrol", "xdg-open"},
                 {},
                 {},
                 {noProgram + privacyPage}},
        OpenCase{"AccessibilityOnGnome",
                 accessibilityPage,
                 everything,
                 {},
                 {{"/usr/bin/gnome-control-center", {"universal-access"}}},
                 {}},
        OpenCase{"AccessibilityOnPlasma",
                 accessibilityPage,
                 {"systemsettings"},
                 {},
                 {{"/usr/bin/systemsettings", {"kcm_access"}}},
                 {}},
        OpenCase{"InputMonitoringOnGnome",
                 inputMonitoringPage,
                 everything,
                 {},
                 {{"/usr/bin/gnome-control-center", {"privacy"}}},
                 {}},
        OpenCase{"OtherSettingsPane",
                 "x-apple.systempreferences:com.apple.preference.sound",
                 everything,
                 {},
                 {},
                 {noProgram + "x-apple.systempreferences:com.apple.preference.sound"}},
        OpenCase{"WebPage",
                 "https://openrouter.ai/keys",
                 everything,
                 {},
                 {{"/usr/bin/xdg-open", {"https://openrouter.ai/keys"}}},
                 {}},
        OpenCase{"PlainHttpWithQuery",
                 "http://example.com/a?b=c&d",
                 everything,
                 {},
                 {{"/usr/bin/xdg-open", {"http://example.com/a?b=c&d"}}},
                 {}},
        OpenCase{"UpperCaseScheme",
                 "HTTPS://OpenRouter.ai/keys",
                 everything,
                 {},
                 {{"/usr/bin/xdg-open", {"HTTPS://OpenRouter.ai/keys"}}},
                 {}},
        OpenCase{"WebPageWithoutXdgOpen",
                 "https://openrouter.ai/keys",
                 {"gnome-control-center"},
                 {},
                 {},
                 {noProgram + "https://openrouter.ai/keys"}},
        OpenCase{"LocalFile", "file:///usr/bin/xterm", everything, {}, {}, {noProgram + "file:///usr/bin/xterm"}},
        OpenCase{"OptionLookingText", "--help", everything, {}, {}, {noProgram + "--help"}},
        OpenCase{"WebAddressWithoutHost", "https:///keys", everything, {}, {}, {noProgram + "https:///keys"}},
        OpenCase{"Empty", "", everything, {}, {}, {noProgram}}),
    [](const auto& info) { return std::string(info.param.label); });

// The real finder and launcher: a stand-in xdg-open on the PATH that notes its arguments and then
// takes its time, as a browser starting up would.
TEST(DesktopUrlOpenerLaunchTest, StartsTheProgramFromThePathWithoutWaitingForIt)
{
    QTemporaryDir folder;
    const QString marker = folder.filePath("arguments");
    QFile script(folder.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // It lets go of the test's output at once, so that nothing waits for its end.
    script.write(
        QStringLiteral("#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n"
                       "sleep 5\n")
            .arg(marker)
            .toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + path);

    FakeSystemLog log;
    DesktopUrlOpener opener(log);
    QElapsedTimer opening;
    opening.start();
    opener.open("https://openrouter.ai/keys");
    const qint64 elapsed = opening.elapsed();
    qputenv("PATH", path);

    EXPECT_LT(elapsed, 1000) << "open() waited for the program";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, readyDeadlineMs)) << "xdg-open was not started";
    QFile arguments(marker);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), "https://openrouter.ai/keys\n");
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

} // namespace
