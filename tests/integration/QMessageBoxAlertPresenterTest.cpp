#include "platform/linux/QMessageBoxAlertPresenter.h"

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

// The message box a warning becomes, under the test script's Xvfb.
namespace {

QMessageBox* shownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

TEST(QMessageBoxAlertPresenterTest, ShowsAPlainTextWarningWithOneOkAndGoesAwayWhenDismissed)
{
    QMessageBoxAlertPresenter presenter;
    const QString text = QStringLiteral("API error: <b>quota</b> & more");

    presenter.showWarning(QStringLiteral("Processing Error"), text);

    QPointer<QMessageBox> box = shownBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Processing Error");
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);

    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 2000)) << "the dismissed box was not deleted";
}
