/*
 * Checks X11Workspace against real windows under the test script's X server and window manager.
 * The fixtures write desktop entries into a temporary folder and hand it to the workspace as its
 * only place to look. Windows come from x11probe with chosen WM_CLASS values, types, transient
 * owners, states or properties, and each test waits until the window manager has taken them in
 * before asking. The tests then compare the frontmost application id, the running applications
 * listed and the installed applications found by id with what the entries and windows should give.
 */
#include "platform/linux/X11Workspace.h"

#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "X11Probe.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// Opens windows of its own under the test script's Xvfb and window manager and asks which
// application is in front.
namespace {

// One parameter set: name becomes the test's name, property and propertyValue are passed to the
// window (null for none), and expected is the id the front window should give.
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
        // Its StartupWMClass maps the class ProbeWithEntry to the id org.example.Probe.
        writeEntry("org.example.Probe.desktop", "StartupWMClass=ProbeWithEntry\n");
        // No extra keys, so only the file name can match, for the class Sondrel-Editor or the
        // instance sondrel-editor.
        writeEntry("sondrel-editor.desktop", "");
        // In a subfolder; the case EntryInASubfolder expects the id vendor-tool for this file.
        writeEntry("vendor/tool.desktop", "StartupWMClass=VendorTool\n");
        // Hidden=true; the case HiddenEntryIsIgnored expects the bare class hidden-probe, as if
        // there were no entry.
        writeEntry("hidden-probe.desktop", "Hidden=true\n");
    }

    void writeEntry(const QString& name, const QByteArray& keys)
    {
        // Makes the subfolder a name like vendor/tool.desktop needs; for a plain file name the
        // path is "." and mkpath has nothing to do.
        QDir(entries.path()).mkpath(QFileInfo(name).path());
        QFile file(entries.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every entry ends with an action group whose StartupWMClass is NotThisOne, so
        // ActionGroupIsNotTheEntry checks that keys outside the main group match nothing.
        file.write("[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\n" + keys +
                   "\n[Desktop Action New]\nStartupWMClass=NotThisOne\n");
    }

    // Each test gets a fresh folder, removed with the fixture.
    QTemporaryDir entries;
};

} // namespace

TEST_P(X11WorkspaceTest, NamesTheActiveWindowsApplication)
{
    const WindowCase& probe = GetParam();
    X11Workspace workspace({entries.path()});
    x11probe::Window window(probe.instanceName, probe.className, probe.property, probe.propertyValue);
    // activate waits until the window is managed and reported active, so the question below
    // concerns this window.
    ASSERT_TRUE(window.activate());
    EXPECT_EQ(workspace.frontmostApplicationId(), probe.expected);
}

// The last argument names each instance after its WindowCase name.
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
    // The wait's result is dropped; the check below reports whether the front application went
    // away before the deadline.
    static_cast<void>(QTest::qWaitFor([&] { return !workspace.frontmostApplicationId(); }, readyDeadlineMs));
    EXPECT_FALSE(workspace.frontmostApplicationId().has_value());
}

namespace {

// The entries the running-application tests name windows by.
class X11WorkspaceApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Name[de] gives the German name the locale test expects.
        write("org.example.Probe.desktop",
              "Name=Probe\nName[de]=Sonde\nIcon=probe-icon\nStartupWMClass=ProbeWithEntry\n");
        // No Name key; FindsInstalledApplicationsByTheirExactId expects the id itself as the name.
        write("org.example.Nameless.desktop", "Icon=/opt/nameless/icon.png\n");
        // In the file this is a backslash followed by s, which the entry should read as a space:
        // "Two Words".
        write("org.example.Escaped.desktop", "Name=Two\\sWords\n");
    }
    // Resets the locale the first test set to German, so later tests do not see it.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void write(const QString& name, const QByteArray& keys)
    {
        QFile file(entries.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=probe\n" + keys);
    }

    // The listed applications of the test's own windows, as "id|name|icon".
    static QStringList listed(X11Workspace& workspace)
    {
        QStringList listed;
        for (const Workspace::RunningApplication& application : workspace.runningApplications()) {
            // Only the ids of the test's own windows and entries count, since other windows may
            // share the server.
            if (application.id.startsWith(QLatin1String("Sondrel")) ||
                application.id.startsWith(QLatin1String("org.example")))
                listed.append(application.id + u'|' + application.name.value_or("-") + u'|' +
                              application.icon.value_or("-"));
        }
        return listed;
    }

    QTemporaryDir entries;
};

} // namespace

TEST_F(X11WorkspaceApplicationsTest, ListsOrdinaryWindowsOncePerApplicationAndLeavesTheRestOut)
{
    x11probe::Window withEntry("probe", "ProbeWithEntry");
    x11probe::Window secondWindow("probe", "ProbeWithEntry");
    x11probe::Window plain("plain", "SondrelPlain");
    x11probe::Window dialog("dialog", "SondrelDialog");
    dialog.setType("_NET_WM_WINDOW_TYPE_DIALOG");
    x11probe::Window typedNormal("normal", "SondrelTypedNormal");
    typedNormal.setType("_NET_WM_WINDOW_TYPE_NORMAL");
    x11probe::Window transient("transient", "SondrelTransient");
    transient.setTransientFor(plain.id());
    x11probe::Window offTaskbar("skip", "SondrelOffTaskbar");
    // Every window must be in the window manager's lists before the workspace reads them and
    // before addState's request.
    for (x11probe::Window* window : {&withEntry, &secondWindow, &plain, &dialog, &typedNormal, &transient, &offTaskbar})
        ASSERT_TRUE(window->waitUntilManaged());
    ASSERT_TRUE(offTaskbar.addState("_NET_WM_STATE_SKIP_TASKBAR"));
    // This program's own window is no application to choose, once the window manager lists it too.
    QWindow own;
    own.resize(100, 50);
    own.show();
    // The program's own window is compared by id with the stacking list before the workspace is
    // asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11probe::stackingOrder().contains(own.winId()); }, readyDeadlineMs));

    X11Workspace workspace({entries.path()});
    // Two windows of ProbeWithEntry give one entry; the dialog, the transient and the one off the
    // taskbar are left out.
    EXPECT_EQ(listed(workspace),
              (QStringList{"org.example.Probe|Probe|probe-icon", "SondrelPlain|-|-", "SondrelTypedNormal|-|-"}));

    // The name follows the user's language where the entry has one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    X11Workspace german({entries.path()});
    // value(0) gives an empty string on an empty list, so the check fails instead of reading past
    // the end.
    EXPECT_EQ(listed(german).value(0), "org.example.Probe|Sonde|probe-icon");
}

// A window lists its types in order of preference, vendor types a desktop may not know among them: the
// first type the list names that is a known one decides, and a list of unknown types counts as none.
TEST_F(X11WorkspaceApplicationsTest, TheFirstKnownTypeAWindowListsDecides)
{
    constexpr const char* vendorType = "_SONDREL_TEST_WM_WINDOW_TYPE_VENDOR";
    x11probe::Window vendorThenNormal("vendor-normal", "SondrelVendorThenNormal");
    vendorThenNormal.setTypes({vendorType, "_NET_WM_WINDOW_TYPE_NORMAL"});
    x11probe::Window vendorThenDialog("vendor-dialog", "SondrelVendorThenDialog");
    vendorThenDialog.setTypes({vendorType, "_NET_WM_WINDOW_TYPE_DIALOG"});
    x11probe::Window dialogThenNormal("dialog-normal", "SondrelDialogThenNormal");
    dialogThenNormal.setTypes({"_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_NORMAL"});
    x11probe::Window vendorOnly("vendor", "SondrelVendorOnly");
    vendorOnly.setTypes({vendorType});
    x11probe::Window owner("owner", "SondrelOwner");
    x11probe::Window vendorTransient("vendor-transient", "SondrelVendorTransient");
    vendorTransient.setTypes({vendorType});
    vendorTransient.setTransientFor(owner.id());
    for (x11probe::Window* window :
         {&vendorThenNormal, &vendorThenDialog, &dialogThenNormal, &vendorOnly, &owner, &vendorTransient})
        ASSERT_TRUE(window->waitUntilManaged());

    X11Workspace workspace({entries.path()});
    // VendorThenNormal counts as normal; VendorThenDialog and DialogThenNormal count as dialogs;
    // VendorOnly counts as untyped like a plain window; VendorTransient is left out as a
    // transient.
    EXPECT_EQ(listed(workspace),
              (QStringList{"SondrelVendorThenNormal|-|-", "SondrelVendorOnly|-|-", "SondrelOwner|-|-"}));
}

TEST_F(X11WorkspaceApplicationsTest, FindsInstalledApplicationsByTheirExactId)
{
    X11Workspace workspace({entries.path()});
    const std::optional<Workspace::InstalledApplication> probe = workspace.installedApplication("org.example.Probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->name, "Probe");
    EXPECT_EQ(probe->icon, "probe-icon");
    const std::optional<Workspace::InstalledApplication> nameless =
        workspace.installedApplication("org.example.Nameless");
    ASSERT_TRUE(nameless);
    EXPECT_EQ(nameless->name, "org.example.Nameless");
    EXPECT_EQ(nameless->icon, "/opt/nameless/icon.png");
    EXPECT_EQ(workspace.installedApplication("org.example.Escaped")->name, "Two Words");
    // The id must match exactly: a case that differs finds nothing.
    EXPECT_FALSE(workspace.installedApplication("org.example.probe"));
    // A window class named by StartupWMClass is no id, so it finds nothing.
    EXPECT_FALSE(workspace.installedApplication("ProbeWithEntry"));
}
