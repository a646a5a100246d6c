#pragma once

#include "platform/UrlOpener.h"

#include <QStringList>

#include <functional>

class SystemLog;

// Web links (http and https) go to xdg-open, which hands them to the user's browser. The privacy
// pages of the other desktop's System Settings ("x-apple.systempreferences:com.apple.preference.
// security?Privacy_Microphone") open the nearest page of this desktop's settings program, the first
// of these that is installed:
//   Privacy_Microphone: the sound settings, where the input device is chosen (GNOME Settings,
//     PulseAudio Volume Control on its input devices, KDE System Settings);
//   Privacy_Accessibility: the accessibility settings (GNOME Settings, KDE System Settings);
//   any other privacy page: GNOME Settings' privacy page.
// Every other address, and a page that no installed program shows, is logged ("[Sondrel] ...") and
// not opened: no other scheme is handed on, so an address can never name a file to run. Programs
// start detached and are never waited for.
class DesktopUrlOpener final : public UrlOpener {
public:
    // The path of the program `name` on the PATH; empty when it is not installed.
    using ProgramFinder = std::function<QString(const QString& name)>;
    // Starts a program without waiting for it; false when it could not start.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // Finds programs on the PATH and starts them detached.
    explicit DesktopUrlOpener(SystemLog& log);
    DesktopUrlOpener(SystemLog& log, ProgramFinder findProgram, Launcher launch);

    void open(const QString& url) override;

private:
    SystemLog& m_log;
    ProgramFinder m_findProgram;
    Launcher m_launch;
};
