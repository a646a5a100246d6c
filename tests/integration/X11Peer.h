#pragma once

#include "ReadyDeadline.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <optional>

// Runs the peer X client (sondrel_x11_peer), or another helper program of the tests, and collects
// the lines it reports.
class X11Peer {
public:
    // `environment` adds variables ("NAME=value") to the peer's environment.
    explicit X11Peer(const QStringList& arguments, const QStringList& environment = {});
    X11Peer(const QString& program, const QStringList& arguments, const QStringList& environment);
    ~X11Peer();
    X11Peer(const X11Peer&) = delete;
    X11Peer& operator=(const X11Peer&) = delete;

    // Writes to the peer's standard input.
    void send(const QByteArray& bytes);
    // Runs the event loop until the peer reported a line starting with `prefix` and a space (or the
    // bare prefix), and returns the rest of the line; nothing after `timeoutMs`.
    std::optional<QByteArray> waitForLine(const QByteArray& prefix, int timeoutMs = readyDeadlineMs);
    // The rest of the latest line with `prefix`.
    std::optional<QByteArray> lastLine(const QByteArray& prefix) const;
    QList<QByteArray> lines() const { return m_lines; }
    // Runs the event loop until the peer reports the field's text, percent-decoded.
    std::optional<QString> waitForText(const QString& expected, int timeoutMs = readyDeadlineMs);

private:
    void read();

    QProcess m_process;
    QByteArray m_pending;
    QList<QByteArray> m_lines;
};
