#include "platform/linux/QMessageBoxAlertPresenter.h"

#include <QMessageBox>

void QMessageBoxAlertPresenter::showWarning(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
    // The text often carries what a service or the user said: it is never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    box->raise();
    box->activateWindow();
}
