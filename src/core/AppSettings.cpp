#include "core/AppSettings.h"

#include "models/QtJson.h"
#include "platform/UserDefaults.h"

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

// A non-negative whole number that fits `limit`. Integral floating-point forms such as 5.0 are
// accepted; negative, fractional and out-of-range numbers are not.
quint64 wholeNumber(const json& value, quint64 limit)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= limit)
            return number;
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number >= 0 && std::floor(number) == number && number <= static_cast<double>(limit) &&
            number < 18446744073709551616.0)
            return static_cast<quint64>(number);
    }
    throw std::invalid_argument("not a whole number in range");
}

} // namespace

AppSettings AppSettings::load(const UserDefaults& defaults)
{
    const std::optional<QByteArray> stored = defaults.data(QString::fromLatin1(storageKey));
    if (!stored)
        return AppSettings();
    return decode(*stored).value_or(AppSettings());
}

void AppSettings::save(UserDefaults& defaults) const
{
    defaults.setData(QString::fromLatin1(storageKey), encode());
}

QByteArray AppSettings::encode() const
{
    nlohmann::ordered_json document;
    document["openRouterAPIKey"] = openRouterAPIKey;
    document["deepgramAPIKey"] = deepgramAPIKey;
    document["defaultModel"] = defaultModel;
    document["sttModel"] = sttModel;
    document["sttLanguage"] = sttLanguage;
    document["hotkeyModifiers"] = hotkeyModifiers;
    document["hotkeyKeyCode"] = hotkeyKeyCode;
    document["showPreviewBeforeInsert"] = showPreviewBeforeInsert;
    document["playSounds"] = playSounds;
    document["autoDetectScene"] = autoDetectScene;
    return QByteArray::fromStdString(document.dump());
}

std::optional<AppSettings> AppSettings::decode(const QByteArray& bytes)
{
    try {
        const json document = json::parse(bytes.constData(), bytes.constData() + bytes.size());
        if (!document.is_object())
            return std::nullopt;
        const auto flag = [&](const char* name) {
            const json& value = document.at(name);
            if (!value.is_boolean())
                throw std::invalid_argument("not a boolean");
            return value.get<bool>();
        };
        AppSettings settings;
        settings.openRouterAPIKey = document.at("openRouterAPIKey").get<QString>();
        settings.deepgramAPIKey = document.at("deepgramAPIKey").get<QString>();
        settings.defaultModel = document.at("defaultModel").get<QString>();
        settings.sttModel = document.at("sttModel").get<QString>();
        settings.sttLanguage = document.at("sttLanguage").get<QString>();
        settings.hotkeyModifiers = wholeNumber(document.at("hotkeyModifiers"), std::numeric_limits<quint64>::max());
        settings.hotkeyKeyCode =
            static_cast<quint16>(wholeNumber(document.at("hotkeyKeyCode"), std::numeric_limits<quint16>::max()));
        settings.showPreviewBeforeInsert = flag("showPreviewBeforeInsert");
        settings.playSounds = flag("playSounds");
        settings.autoDetectScene = flag("autoDetectScene");
        return settings;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
