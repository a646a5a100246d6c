#pragma once

#include "platform/TrayIcon.h"

// The looks of the tray icon: microphone access (green waveform, or a red warning triangle) until
// the first dictation, then the dictation's state (red microphone while recording, plain waveform).
class StatusIcon {
public:
    explicit StatusIcon(TrayIcon& tray) : m_tray(tray) {}

    static TrayIcon::Look permissionLook(bool microphoneAuthorized);
    static TrayIcon::Look dictationLook(bool recording);

    void showPermission(bool microphoneAuthorized) { m_tray.setLook(permissionLook(microphoneAuthorized)); }
    void showDictation(bool recording) { m_tray.setLook(dictationLook(recording)); }
    TrayIcon::Look look() const { return m_tray.look(); }

private:
    TrayIcon& m_tray;
};
