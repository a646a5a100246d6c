#pragma once

#include "platform/FilePanels.h"

#include <QList>

#include <coroutine>
#include <optional>
#include <utility>

// Panels that record what they were asked and answer with `answer`: a path, or nothing for Cancel. With
// `staysOpen` a panel waits until the test answers it with choose().
class FakeFilePanels final : public FilePanels {
public:
    enum class Kind { save, open };

    struct Request {
        Kind kind;
        QString proposedName;
        FileType type;
    };

    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString proposedName, FileType type) override
    {
        requests.append({Kind::save, std::move(proposedName), std::move(type)});
        co_return co_await Panel{*this};
    }

    QCoro::Task<std::optional<QString>> chooseFileToOpen(FileType type) override
    {
        requests.append({Kind::open, QString(), std::move(type)});
        co_return co_await Panel{*this};
    }

    bool isOpen() const { return bool(m_waiting); }

    // Answers the panel that stays open.
    void choose(std::optional<QString> chosen)
    {
        answer = std::move(chosen);
        if (std::coroutine_handle<> waiting = std::exchange(m_waiting, {}))
            waiting.resume();
    }

    QList<Request> requests;
    std::optional<QString> answer;
    bool staysOpen = false;

private:
    struct Panel {
        FakeFilePanels& panels;

        bool await_ready() const noexcept { return !panels.staysOpen; }
        void await_suspend(std::coroutine_handle<> waiting) { panels.m_waiting = waiting; }
        std::optional<QString> await_resume() const { return panels.answer; }
    };

    std::coroutine_handle<> m_waiting;
};
