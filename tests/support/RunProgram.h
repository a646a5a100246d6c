#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a command-line tool to its end, with its output passed through to the test's, and tells
// whether it exited normally with status 0 within a minute.
inline bool runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
