#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <utility>

// Suspends the awaiting coroutine until the dialog is finished, then gives what `read` makes of the
// finished dialog; gives Answer{} when the dialog is destroyed first. The dialog runs without an event
// loop of its own.
template <typename Answer> class DialogDismissal {
public:
    DialogDismissal(QDialog& dialog, std::function<Answer(QDialog&)> read) : m_dialog(&dialog), m_read(std::move(read))
    {
    }

    bool await_ready() const noexcept { return m_dialog.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        const auto resume = [this, waiting](Answer answer) {
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            m_answer = std::move(answer);
            waiting.resume();
        };
        m_finished =
            QObject::connect(m_dialog, &QDialog::finished, m_dialog, [this, resume] { resume(m_read(*m_dialog)); });
        m_destroyed = QObject::connect(m_dialog, &QObject::destroyed, [resume] { resume(Answer{}); });
    }

    Answer await_resume() noexcept { return std::move(m_answer); }

private:
    QPointer<QDialog> m_dialog;
    std::function<Answer(QDialog&)> m_read;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
    Answer m_answer{};
};
