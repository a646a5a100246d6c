/*
 * Tests that QFileDialogFilePanels shows a QFileDialog set up for one file type and ends its
 * coroutine task with the chosen path, or with nothing. Each test starts a task, finds the dialog
 * it shows among the visible top-level widgets, and checks the dialog's mode, filter and modality.
 * It then accepts, rejects, closes or deletes the dialog and runs the task to read the result.
 * SetUp shows and activates a window first, because the save test expects that window to be the
 * panel's transient parent.
 */
#include "platform/linux/QFileDialogFilePanels.h"

#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "RunTask.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// The file panels as Qt's file dialogs under the test script's Xvfb and window manager.
namespace {

// The one type both panels are given; the tests expect it as the filter "JSON (*.json)" and as the
// default suffix "json".
const FilePanels::FileType json{QStringLiteral("JSON"), QStringLiteral("json")};

// Polls with qWaitFor's default timeout until a visible QFileDialog exists; if none appears it
// records a failure and returns null, and if several are visible the last one listed wins.
QFileDialog* shownPanel()
{
    QFileDialog* shown = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<QFileDialog*>(widget); panel && panel->isVisible())
                shown = panel;
        return shown != nullptr;
    }));
    return shown;
}

class QFileDialogFilePanelsTest : public ::testing::Test {
protected:
    // A window of the program that has the focus, as the settings window has when its button asks.
    void SetUp() override
    {
        asking.resize(300, 200);
        asking.show();
        asking.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&asking, readyDeadlineMs));
    }

    QTemporaryDir dir;
    QWindow asking;
    QFileDialogFilePanels panels;
};

} // namespace

TEST_F(QFileDialogFilePanelsTest, TheSavePanelProposesTheNameOffersOnlyTheTypeAndGivesTheChosenPath)
{
    QCoro::Task<std::optional<QString>> chosen =
        panels.chooseSaveLocation(QStringLiteral("vocabulary_export.json"), json);
    // The QPointer turns null once the dialog is destroyed, which lets the test's end wait for the
    // panel to delete itself.
    QPointer<QFileDialog> panel = shownPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->nameFilters(), QStringList{"JSON (*.json)"});
    EXPECT_EQ(panel->defaultSuffix(), "json");
    ASSERT_FALSE(panel->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(panel->selectedFiles().first()).fileName(), "vocabulary_export.json");
    // Modal to the window that asked, and to no other.
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(panel->windowHandle());
    EXPECT_EQ(panel->windowHandle()->transientParent(), &asking);

    panel->setDirectory(dir.path());
    // The name has no suffix, so the accepted path must gain ".json" from the default suffix,
    // giving dir/words.json.
    panel->selectFile(QStringLiteral("words"));
    static_cast<QDialog*>(panel.data())->accept();
    EXPECT_EQ(runTask(std::move(chosen)), dir.filePath(QStringLiteral("words.json"))) << "the suffix is added";
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); })) << "the panel deletes itself";
}

TEST_F(QFileDialogFilePanelsTest, TheOpenPanelTakesOneExistingFileAndCancellingGivesNothing)
{
    QCoro::Task<std::optional<QString>> cancelled = panels.chooseFileToOpen(json);
    QPointer<QFileDialog> panel = shownPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(panel->nameFilters(), QStringList{"JSON (*.json)"});
    // Rejecting is the Cancel answer, which must end the task with nullopt rather than a path.
    panel->reject();
    EXPECT_EQ(runTask(std::move(cancelled)), std::nullopt);

    // The window's close button cancels too.
    QCoro::Task<std::optional<QString>> closed = panels.chooseFileToOpen(json);
    panel = shownPanel();
    ASSERT_TRUE(panel);
    panel->close();
    EXPECT_EQ(runTask(std::move(closed)), std::nullopt);

    // A panel that goes away unanswered gives nothing.
    QCoro::Task<std::optional<QString>> gone = panels.chooseFileToOpen(json);
    panel = shownPanel();
    ASSERT_TRUE(panel);
    // Deleting the dialog outright sends no answer at all, yet the task must still end, with
    // nullopt.
    delete panel.data();
    EXPECT_EQ(runTask(std::move(gone)), std::nullopt);
}
