#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

class UserDefaults;

// The user's settings: models, speech language, record hotkey and behaviour switches, plus two
// legacy API-key fields that only serve as the fallback of key resolution.
struct AppSettings {
    QString openRouterAPIKey;
    QString deepgramAPIKey;
    QString defaultModel = QStringLiteral("openai/gpt-5.1");
    QString sttModel = QStringLiteral("nova-2");
    QString sttLanguage = QStringLiteral("en");
    quint64 hotkeyModifiers = 0;
    quint16 hotkeyKeyCode = 63;
    bool showPreviewBeforeInsert = false;
    bool playSounds = true;
    bool autoDetectScene = true;

    static constexpr const char* storageKey = "appSettings";

    // The stored record, or all defaults when it is missing, not data, or not a complete document.
    static AppSettings load(const UserDefaults& defaults);
    void save(UserDefaults& defaults) const;

    // Compact JSON with the ten members in declaration order.
    QByteArray encode() const;
    // Every member is required and must have its JSON type; there is no per-field fallback.
    static std::optional<AppSettings> decode(const QByteArray& json);

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

Q_DECLARE_METATYPE(AppSettings)
