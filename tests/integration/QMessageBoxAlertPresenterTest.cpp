/*
 * Tests that QMessageBoxAlertPresenter turns an Alert into a visible, non-modal QMessageBox and
 * that its Answer task ends with the index of the chosen button, or with nullopt. The helpers find
 * visible message boxes among the top-level widgets and find buttons by their text. answerOnceGone
 * waits for the box to delete itself before running the task. Two tests start an X11Peer whose
 * window holds the focus and use x11probe to check that a box stacks above that window without
 * becoming active. The last test shows that alerts with the same message text share one box and
 * replace its informative text, while an alert of another kind gets its own box.
 */
#include "platform/linux/QMessageBoxAlertPresenter.h"

#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "RunTask.h"
#include "X11Peer.h"
#include "X11Probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The message box an alert becomes, under the test script's Xvfb and window manager.
namespace {

using Alert = AlertPresenter::Alert;
using Answer = AlertPresenter::Answer;

// Does not wait, unlike the file panel helper, so the tests count on showWarning having shown its
// box by the time it returns the task; it gives the first visible box in top-level order, or null.
QMessageBox* shownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

QList<QMessageBox*> shownBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Sorted, so the comparison does not depend on the order in which QMessageBox lays out its
// buttons.
QStringList buttonTitles(const QMessageBox& box)
{
    QStringList titles;
    for (const QAbstractButton* button : box.buttons())
        titles.append(button->text());
    titles.sort();
    return titles;
}

// Gives the first button whose text matches exactly, or null if none does.
QAbstractButton* buttonTitled(const QMessageBox& box, const QString& title)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Waits for the box to go away and gives what the alert's task answered.
Answer answerOnceGone(QCoro::Task<Answer> answer, QPointer<QMessageBox>& box)
{
    // If the box is still alive after 2000 ms, a failure is recorded but the task is run anyway.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 2000)) << "the dismissed box was not deleted";
    return runTask(std::move(answer));
}

} // namespace

TEST(QMessageBoxAlertPresenterTest, ShowsTheMessageAndTheInformativeTextAsPlainTextUnderTheProgramsName)
{
    QMessageBoxAlertPresenter presenter;
    // Markup and an ampersand that must reach the box unchanged; a rich-text label would render
    // the tags instead of showing them.
    const QString description = QStringLiteral("API error: <b>quota</b> & more");

    QCoro::Task<Answer> answer = presenter.showWarning({.messageText = QStringLiteral("Processing Error"),
                                                        .informativeText = description,
                                                        .buttons = {QStringLiteral("OK")}});

    QPointer<QMessageBox> box = shownBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Sondrel");
    EXPECT_EQ(box->text(), "Processing Error");
    EXPECT_EQ(box->informativeText(), description);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // The informative text has a label of its own, found by the object name Qt gives it, so its
    // format is checked separately from the main text.
    const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(informative);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText) << "markup in an error would be rendered";
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    // A modal window is activated as it is shown, whatever else is asked.
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(buttonTitles(*box), QStringList({"OK"}));

    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    // With a single OK button, the answer is 0, that button's index in the alert's list.
    EXPECT_EQ(answerOnceGone(std::move(answer), box), Answer(0));
}

// The permission alerts ask: their task tells which button the user chose.
TEST(QMessageBoxAlertPresenterTest, TellsWhichButtonTheUserChoseAndEscapeChoosesTheLast)
{
    QMessageBoxAlertPresenter presenter;
    const Alert permission{.messageText = QStringLiteral("Microphone Permission Required"),
                           .informativeText =
                               QStringLiteral("Sondrel needs access to your microphone to record audio."),
                           .buttons = {QStringLiteral("Open Settings"), QStringLiteral("Cancel")}};

    QCoro::Task<Answer> opened = presenter.showWarning(permission);
    QPointer<QMessageBox> box = shownBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(buttonTitles(*box), QStringList({"Cancel", "Open Settings"}));
    // The first listed button is the default, so Return would choose "Open Settings".
    EXPECT_EQ(box->defaultButton(), buttonTitled(*box, "Open Settings"));
    QTest::mouseClick(buttonTitled(*box, "Open Settings"), Qt::LeftButton);
    // The answer is the index in Alert::buttons, not in the box's layout: "Open Settings" is 0 and
    // "Cancel" is 1.
    EXPECT_EQ(answerOnceGone(std::move(opened), box), Answer(0));

    QCoro::Task<Answer> cancelled = presenter.showWarning(permission);
    box = shownBox();
    ASSERT_TRUE(box);
    QTest::mouseClick(buttonTitled(*box, "Cancel"), Qt::LeftButton);
    EXPECT_EQ(answerOnceGone(std::move(cancelled), box), Answer(1));

    QCoro::Task<Answer> escaped = presenter.showWarning(permission);
    box = shownBox();
    ASSERT_TRUE(box);
    // Escape chooses the last listed button, here "Cancel", so the answer is again 1.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(answerOnceGone(std::move(escaped), box), Answer(1));
}

TEST(QMessageBoxAlertPresenterTest, ABoxDestroyedUnansweredEndsTheTaskWithNoAnswer)
{
    QMessageBoxAlertPresenter presenter;
    // No buttons are listed here; the replacement test below clicks the "OK" such an alert still
    // offers.
    QCoro::Task<Answer> answer = presenter.showWarning(
        {.messageText = QStringLiteral("Recording Error"), .informativeText = QStringLiteral("Invalid audio format")});
    QPointer<QMessageBox> box = shownBox();
    ASSERT_TRUE(box);
    delete box.data();
    // A box deleted before any click never reports a choice, so the task ends with nullopt instead
    // of an index.
    EXPECT_EQ(runTask(std::move(answer)), std::nullopt);
}

// The user dictates into another program's field; an alert must not take the keyboard focus from
// it, or the next dictation would be pasted into the alert. It shows above that window all the same.
TEST(QMessageBoxAlertPresenterTest, ShowsAboveTheFocusedProgramWithoutTakingItsFocus)
{
    X11Peer field({"field"});
    const std::optional<QByteArray> ready = field.waitForLine("ready");
    ASSERT_TRUE(ready) << "the field never got the focus";
    // The ready line carries the field's X window id as a decimal number.
    const unsigned long fieldWindow = ready->toULong();
    ASSERT_TRUE(x11probe::waitUntilActive(fieldWindow));

    QMessageBoxAlertPresenter presenter;
    QCoro::Task<Answer> answer = presenter.showWarning(
        {.messageText = QStringLiteral("Processing Error"), .informativeText = QStringLiteral("HTTP error: 502")});
    QPointer<QMessageBox> box = shownBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box, readyDeadlineMs));
    // The X window id that the probe's stacking order lists.
    const unsigned long boxWindow = box->winId();
    // The window manager has mapped the box; give it the time it would take to focus it anyway.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11probe::stackingOrder().contains(boxWindow); }, readyDeadlineMs));
    // Extra time for a window manager that would focus the box late, so a delayed focus change is
    // caught too.
    QTest::qWait(300);

    EXPECT_EQ(x11probe::activeWindow(), fieldWindow) << "the alert took the focus";
    EXPECT_FALSE(box->isActiveWindow());
    const QList<unsigned long> stack = x11probe::stackingOrder();
    // A higher index in the stacking order is the higher window, as the failure message reads.
    EXPECT_GT(stack.indexOf(boxWindow), stack.indexOf(fieldWindow)) << "the alert opened beneath the field";

    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    EXPECT_EQ(answerOnceGone(std::move(answer), box), Answer(0));
}

// Each failed dictation or refused key press shows its alert, and nothing dismisses a box that
// never had the focus: one box per kind of alert stays on screen, showing the latest text.
TEST(QMessageBoxAlertPresenterTest, ANewAlertOfAKindOnScreenReplacesItsTextWithoutTakingTheFocus)
{
    X11Peer field({"field"});
    const std::optional<QByteArray> ready = field.waitForLine("ready");
    ASSERT_TRUE(ready) << "the field never got the focus";
    const unsigned long fieldWindow = ready->toULong();
    ASSERT_TRUE(x11probe::waitUntilActive(fieldWindow));

    QMessageBoxAlertPresenter presenter;
    const auto processingError = [](const char* description) {
        return Alert{.messageText = QStringLiteral("Processing Error"),
                     .informativeText = QString::fromUtf8(description)};
    };
    QCoro::Task<Answer> first = presenter.showWarning(processingError("HTTP error: 502"));
    QPointer<QMessageBox> box = shownBox();
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box, readyDeadlineMs));
    // Sent while the first box is on screen with the same message text, so it must reuse that box.
    QCoro::Task<Answer> second = presenter.showWarning(processingError("The request timed out."));
    QCoro::Task<Answer> microphone = presenter.showWarning(
        {.messageText = QStringLiteral("Microphone Permission Required"),
         .informativeText = QStringLiteral("Sondrel needs access to your microphone to record audio."),
         .buttons = {QStringLiteral("Open Settings"), QStringLiteral("Cancel")}});
    const char* longer = "The speech service did not answer: HTTP error 503 (Service Unavailable). The recording "
                         "is kept in the recordings folder; try again in a moment.";
    // The third text is longer than the earlier ones; the box keeps only this latest text, and the
    // screenshot below records how it shows.
    QCoro::Task<Answer> third = presenter.showWarning(processingError(longer));

    QTest::qWait(300);
    const QList<QMessageBox*> boxes = shownBoxes();
    // Three "Processing Error" alerts and one permission alert give two boxes.
    ASSERT_EQ(boxes.size(), 2) << "one box per kind of alert";
    EXPECT_TRUE(boxes.contains(box.data())) << "the box on screen is kept";
    EXPECT_EQ(box->text(), "Processing Error");
    EXPECT_EQ(box->informativeText(), QString::fromUtf8(longer));
    QDir().mkpath(QStringLiteral(SONDREL_SCREENSHOT_DIR));
    // The screenshot is saved for a person to look at; whether the save succeeds is not checked.
    box->grab().save(QDir(QStringLiteral(SONDREL_SCREENSHOT_DIR)).filePath(QStringLiteral("Alert-replaced.png")));
    EXPECT_EQ(x11probe::activeWindow(), fieldWindow) << "an alert took the focus";

    // Its answer goes to the latest alert; the ones it replaced end unanswered.
    QTest::mouseClick(buttonTitled(*box, "OK"), Qt::LeftButton);
    // Only the latest alert gets the click's answer, index 0; the two it replaced end with
    // nullopt.
    EXPECT_EQ(answerOnceGone(std::move(third), box), Answer(0));
    EXPECT_EQ(runTask(std::move(first)), std::nullopt);
    EXPECT_EQ(runTask(std::move(second)), std::nullopt);

    // Once answered, the next alert of the kind gets a box of its own again.
    QCoro::Task<Answer> later = presenter.showWarning(processingError("HTTP error: 500"));
    QPointer<QMessageBox> next = nullptr;
    for (QMessageBox* shown : shownBoxes()) {
        if (shown->text() == "Processing Error")
            next = shown;
    }
    ASSERT_TRUE(next);
    EXPECT_EQ(next->informativeText(), "HTTP error: 500");
    // Escape on a box whose only button is OK chooses that last button, so the answer is 0.
    QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(answerOnceGone(std::move(later), next), Answer(0));

    // Once the processing box is gone, the permission box is the only one visible, so shownBox
    // finds it.
    QPointer<QMessageBox> permission = shownBox();
    ASSERT_TRUE(permission);
    QTest::mouseClick(buttonTitled(*permission, "Cancel"), Qt::LeftButton);
    EXPECT_EQ(answerOnceGone(std::move(microphone), permission), Answer(1));
}
