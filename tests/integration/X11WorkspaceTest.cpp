#include "QtPrinters.h"
#include "X11Probe.h"
#include "platform/linux/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Opens windows of its own under the test script's Xvfb and window manager and asks which
// application is in front.
namespace {

struct WindowCase {
    const char* name;
    const char* instanceName;
    const char* className;
    const char* property;
    const char* propertyValue;
    QString expected;
};

class X11WorkspaceTest : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override
    {
        writeEntry("org.example.Probe.desktop", "StartupWMClass=ProbeWithEntry\n");
        writeEntry("sondrel-editor.desktop", "");
        writeEntry("vendor/tool.desktop", "StartupWMClass=VendorTool\n");
        writeEntry("hidden-probe.desktop", "Hidden=true\n");
    }

    void writeEntry(const QString& name, const QByteArray& keys)
    {
        QDir(entries.path()).mkpath(QFileInfo(name).path());
        QFile file(entries.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\n" + keys +
                   "\n[Desktop Action New]\nStartupWMClass=NotThisOne\n");
    }

    QTemporaryDir entries;
};

} // namespace

TEST_P(X11WorkspaceTest, NamesTheActiveWindowsApplication)
{
    const WindowCase& probe = GetParam();
    X11Workspace workspace({entries.path()});
    x11probe::Window window(probe.instanceName, probe.className, probe.property, probe.propertyValue);
    ASSERT_TRUE(window.activate());
    EXPECT_EQ(workspace.frontmostApplicationId(), probe.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, X11WorkspaceTest,
    ::testing::Values(
        WindowCase{"WindowClassWithoutEntry", "probe", "SondrelProbe", nullptr, nullptr, "SondrelProbe"},
        WindowCase{"EntryNamingTheClass", "probe", "ProbeWithEntry", nullptr, nullptr, "org.example.Probe"},
        WindowCase{"EntryInASubfolder", "tool", "VendorTool", nullptr, nullptr, "vendor-tool"},
        WindowCase{"EntryNamedAfterTheClass", "editor", "Sondrel-Editor", nullptr, nullptr, "sondrel-editor"},
        WindowCase{"EntryNamedAfterTheInstance", "sondrel-editor", "Editor", nullptr, nullptr, "sondrel-editor"},
        WindowCase{"HiddenEntryIsIgnored", "probe", "hidden-probe", nullptr, nullptr, "hidden-probe"},
        WindowCase{"ActionGroupIsNotTheEntry", "probe", "NotThisOne", nullptr, nullptr, "NotThisOne"},
        WindowCase{"GtkApplicationId", "gtk", "Gtk", "_GTK_APPLICATION_ID", "org.example.Gtk", "org.example.Gtk"},
        WindowCase{"KdeDesktopFile", "kde", "Kde", "_KDE_NET_WM_DESKTOP_FILE", "org.kde.probe.desktop",
                   "org.kde.probe"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(X11WorkspaceWithoutWindowTest, NothingIsInFrontOnceTheWindowIsGone)
{
    X11Workspace workspace;
    {
        x11probe::Window window("probe", "SondrelProbe");
        ASSERT_TRUE(window.activate());
        ASSERT_EQ(workspace.frontmostApplicationId(), "SondrelProbe");
    }
    static_cast<void>(QTest::qWaitFor([&] { return !workspace.frontmostApplicationId(); }, 5000));
    EXPECT_FALSE(workspace.frontmostApplicationId().has_value());
}
