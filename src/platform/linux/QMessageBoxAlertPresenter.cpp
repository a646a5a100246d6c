#include "platform/linux/QMessageBoxAlertPresenter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <coroutine>

namespace {

// Suspends the awaiting coroutine until the box is dismissed, then gives the index of the chosen
// button; gives nothing when the box is destroyed first.
class Dismissal {
public:
    Dismissal(QMessageBox& box, QList<QAbstractButton*> buttons) : m_box(&box), m_buttons(std::move(buttons)) {}

    bool await_ready() const noexcept { return m_box.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        const auto resume = [this, waiting](AlertPresenter::Answer answer) {
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            m_answer = answer;
            waiting.resume();
        };
        m_finished = QObject::connect(m_box, &QDialog::finished, m_box, [this, resume] {
            const qsizetype chosen = m_buttons.indexOf(m_box->clickedButton());
            resume(chosen >= 0 ? AlertPresenter::Answer(chosen) : std::nullopt);
        });
        m_destroyed = QObject::connect(m_box, &QObject::destroyed, [resume] { resume(std::nullopt); });
    }

    AlertPresenter::Answer await_resume() const noexcept { return m_answer; }

private:
    QPointer<QMessageBox> m_box;
    QList<QAbstractButton*> m_buttons;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
    AlertPresenter::Answer m_answer;
};

QMessageBox::ButtonRole roleAt(qsizetype index, qsizetype count)
{
    if (index == 0)
        return QMessageBox::AcceptRole;
    return index == count - 1 ? QMessageBox::RejectRole : QMessageBox::ActionRole;
}

} // namespace

QCoro::Task<AlertPresenter::Answer> QMessageBoxAlertPresenter::showWarning(Alert alert)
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
    for (qsizetype i = 0; i < titles.size(); ++i)
        buttons.append(box->addButton(titles[i], roleAt(i, titles.size())));
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box->setEscapeButton(buttons.last());

    // The focus stays with the application in front, or the next dictation would be pasted into the
    // box. Qt activates every modal window it shows, so the box is not modal. Window managers that
    // refuse a new window the focus may open it beneath the focused one: it stays on top instead.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();

    co_return co_await Dismissal(*box, std::move(buttons));
}
