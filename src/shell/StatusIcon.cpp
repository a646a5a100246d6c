#include "shell/StatusIcon.h"

TrayIcon::Look StatusIcon::permissionLook(bool microphoneAuthorized)
{
    if (microphoneAuthorized)
        return {QStringLiteral("waveform"), TrayIcon::Tint::green, QStringLiteral("Sondrel")};
    return {QStringLiteral("exclamationmark.triangle.fill"), TrayIcon::Tint::red,
            QStringLiteral("Sondrel - No Permission")};
}

TrayIcon::Look StatusIcon::dictationLook(bool recording)
{
    if (recording)
        return {QStringLiteral("mic.fill"), TrayIcon::Tint::red, QStringLiteral("Sondrel")};
    return {QStringLiteral("waveform"), TrayIcon::Tint::none, QStringLiteral("Sondrel")};
}
