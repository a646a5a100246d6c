#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// The program itself (the sondrel executable), run as a user starts it.
namespace sondrelprogram {

// The test's environment for a user whose settings and data are in `home`.
inline QProcessEnvironment userEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return environment;
}

// Starts the program; its output is passed through to the test's, or kept to be read with `channels`
// set to MergedChannels.
inline void start(QProcess& program, const QProcessEnvironment& environment,
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(channels);
    program.start(QStringLiteral(SONDREL_PROGRAM), {});
}

} // namespace sondrelprogram
