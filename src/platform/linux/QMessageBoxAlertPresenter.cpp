#include "platform/linux/QMessageBoxAlertPresenter.h"

#include "platform/linux/DialogDismissal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr const char* showingProperty = "sondrelShowing";
constexpr const char* buttonIndexProperty = "sondrelButtonIndex";

QMessageBox::ButtonRole roleAt(qsizetype index, qsizetype count)
{
    if (index == 0)
        return QMessageBox::AcceptRole;
    return index == count - 1 ? QMessageBox::RejectRole : QMessageBox::ActionRole;
}

} // namespace

QMessageBox* QMessageBoxAlertPresenter::makeBox(const Alert& alert)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(windowTitle), alert.messageText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The texts often carry what a service or the user said: they are never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(alert.informativeText);
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);

    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        buttons.append(box->addButton(titles[i], roleAt(i, titles.size())));
        // The box keeps its buttons in the order of their roles, not of the alert's titles.
        buttons.last()->setProperty(buttonIndexProperty, i);
    }
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box->setEscapeButton(buttons.last());

    // The focus stays with the application in front, or the next dictation would be pasted into the
    // box. Qt activates every modal window it shows, so the box is not modal. Window managers that
    // refuse a new window the focus may open it beneath the focused one: it stays on top instead.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

QCoro::Task<AlertPresenter::Answer> QMessageBoxAlertPresenter::showWarning(Alert alert)
{
    const QString kind = alert.messageText + QChar(u'\n') + alert.buttons.join(QChar(u'\n'));
    QPointer<QMessageBox> box = m_shown.value(kind);
    if (box && box->isVisible()) {
        // Raised, not activated: the focus stays where it is.
        box->setInformativeText(alert.informativeText);
        box->raise();
    } else {
        box = makeBox(alert);
        m_shown.insert(kind, box);
        box->show();
    }
    // The latest alert of the box is the one answered.
    const int showing = box->property(showingProperty).toInt() + 1;
    box->setProperty(showingProperty, showing);

    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    DialogDismissal<Answer> dismissal(*box, [showing](QDialog& dialog) -> Answer {
        const QAbstractButton* chosen = static_cast<QMessageBox&>(dialog).clickedButton();
        if (dialog.property(showingProperty).toInt() != showing || !chosen)
            return std::nullopt;
        return Answer(chosen->property(buttonIndexProperty).value<qsizetype>());
    });
    co_return co_await dismissal;
}
