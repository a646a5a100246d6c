#include "platform/linux/DesktopUrlOpener.h"

#include "platform/SystemLog.h"

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

struct Command {
    QString program;
    QStringList arguments;
};

const QString settingsScheme = QStringLiteral("x-apple.systempreferences");
const QString privacyPane = QStringLiteral("com.apple.preference.security");

// The programs that may show an address, most fitting first.
QList<Command> commandsFor(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    if ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty())
        return {{QStringLiteral("xdg-open"), {text}}};
    if (url.scheme() != settingsScheme || url.path() != privacyPane)
        return {};

    const QString page = url.query();
    if (page == QLatin1String("Privacy_Microphone")) {
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
                {QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}},
                {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
                {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_pulseaudio")}}};
    }
    if (page == QLatin1String("Privacy_Accessibility")) {
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}},
                {QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}},
                {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_access")}}};
    }
    return {{QStringLiteral("gnome-control-center"), {QStringLiteral("privacy")}}};
}

} // namespace

DesktopUrlOpener::DesktopUrlOpener(SystemLog& log)
    : DesktopUrlOpener(
          log, [](const QString& name) { return QStandardPaths::findExecutable(name); },
          [](const QString& program, const QStringList& arguments) {
              return QProcess::startDetached(program, arguments);
          })
{
}

DesktopUrlOpener::DesktopUrlOpener(SystemLog& log, ProgramFinder findProgram, Launcher launch)
    : m_log(log), m_findProgram(std::move(findProgram)), m_launch(std::move(launch))
{
}

void DesktopUrlOpener::open(const QString& url)
{
    for (const Command& command : commandsFor(url)) {
        const QString program = m_findProgram(command.program);
        if (program.isEmpty())
            continue;
        if (m_launch(program, command.arguments))
            return;
        m_log.write(QStringLiteral("[Sondrel] Could not start ") + program + QStringLiteral(" to open ") + url);
    }
    m_log.write(QStringLiteral("[Sondrel] No program on this desktop opens ") + url);
}
