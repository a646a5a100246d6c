/*
 * Tests how AppSettings is stored as one JSON document under the "appSettings" key of a
 * user-defaults store. Cases are built by editing completeDocument one member at a time, so each
 * differs from a known-good document only in the way its name says. Documents that load must equal
 * completeSettings() with the same edit. Every malformed, mistyped, out-of-range or incomplete
 * value must instead give plain defaults. The save tests fix the exact bytes written and read them
 * back through a real QSettings-backed file.
 */
#include "core/AppSettings.h"

#include "FakeUserDefaults.h"
#include "platform/linux/QSettingsUserDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Every member differs from its AppSettings default, so a member that load() skipped or left at
// its default would show up as a mismatch.
const json completeDocument = {
    {"openRouterAPIKey", "or-key"},
    {"deepgramAPIKey", "dg-key"},
    {"defaultModel", "openai/gpt-4o"},
    {"sttModel", "whisper"},
    {"sttLanguage", "ja"},
    {"hotkeyModifiers", 524288},
    {"hotkeyKeyCode", 49},
    {"showPreviewBeforeInsert", true},
    {"playSounds", false},
    {"autoDetectScene", false},
};

// Must stay field-for-field equal to completeDocument, since each loadable case compares against
// it.
AppSettings completeSettings()
{
    return AppSettings{
        .openRouterAPIKey = "or-key",
        .deepgramAPIKey = "dg-key",
        .defaultModel = "openai/gpt-4o",
        .sttModel = "whisper",
        .sttLanguage = "ja",
        .hotkeyModifiers = 524288,
        .hotkeyKeyCode = 49,
        .showPreviewBeforeInsert = true,
        .playSounds = false,
        .autoDetectScene = false,
    };
}

// A fresh fake store holding only this value lets each test choose the stored QVariant's type:
// bytes, text or integer.
AppSettings loadStored(const QVariant& stored)
{
    FakeUserDefaults defaults;
    defaults.values.insert("appSettings", stored);
    return AppSettings::load(defaults);
}

QByteArray bytes(const json& document)
{
    return QByteArray::fromStdString(document.dump());
}

// Works on a copy, so completeDocument itself is never changed between cases.
json with(const char* member, json value)
{
    json document = completeDocument;
    document[member] = std::move(value);
    return document;
}

json without(const char* member)
{
    json document = completeDocument;
    document.erase(member);
    return document;
}

} // namespace

TEST(AppSettingsTest, DefaultsMatchTheDocumentedValues)
{
    const AppSettings settings;
    EXPECT_EQ(settings.openRouterAPIKey, "");
    EXPECT_EQ(settings.deepgramAPIKey, "");
    EXPECT_EQ(settings.defaultModel, "openai/gpt-5.1");
    EXPECT_EQ(settings.sttModel, "nova-2");
    EXPECT_EQ(settings.sttLanguage, "en");
    EXPECT_EQ(settings.hotkeyModifiers, 0u);
    EXPECT_EQ(settings.hotkeyKeyCode, 63);
    EXPECT_FALSE(settings.showPreviewBeforeInsert);
    EXPECT_TRUE(settings.playSounds);
    EXPECT_TRUE(settings.autoDetectScene);
}

TEST(AppSettingsTest, LoadWithNothingStoredGivesDefaultsAndWritesNothing)
{
    FakeUserDefaults defaults;
    EXPECT_EQ(AppSettings::load(defaults), AppSettings());
    // Loading from an empty store must neither write nor create the "appSettings" key.
    EXPECT_EQ(defaults.writes, 0);
    EXPECT_TRUE(defaults.values.isEmpty());
}

// A document that must load, paired with the AppSettings it must produce.
struct LoadableCase {
    const char* name;
    json document;
    AppSettings expected;
};

class AppSettingsLoadsTest : public ::testing::TestWithParam<LoadableCase> {};

TEST_P(AppSettingsLoadsTest, LoadsEveryStoredValue)
{
    EXPECT_EQ(loadStored(bytes(GetParam().document)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, AppSettingsLoadsTest,
    ::testing::Values(LoadableCase{"complete", completeDocument, completeSettings()},
                      LoadableCase{"extraMember", with("somethingNewer", {{"nested", 1}}), completeSettings()},
                      LoadableCase{"largestKeyCode", with("hotkeyKeyCode", 65535),
                                   [] {
                                       auto s = completeSettings();
                                       s.hotkeyKeyCode = 65535;
                                       return s;
                                   }()},
                      LoadableCase{"largestModifierMask",
                                   with("hotkeyModifiers", std::numeric_limits<std::uint64_t>::max()),
                                   [] {
                                       auto s = completeSettings();
                                       // The largest 64-bit mask must come back intact;
                                       // nlohmann::json holds it as an unsigned integer.
                                       s.hotkeyModifiers = ~0ull;
                                       return s;
                                   }()},
                      LoadableCase{"integralFloat", with("hotkeyKeyCode", 49.0), completeSettings()},
                      LoadableCase{"emptyLanguage", with("sttLanguage", ""),
                                   [] {
                                       auto s = completeSettings();
                                       s.sttLanguage = "";
                                       return s;
                                   }()},
                      LoadableCase{"unicodeText", with("defaultModel", "модель/🙂"),
                                   [] {
                                       auto s = completeSettings();
                                       s.defaultModel = QString::fromUtf8("модель/🙂");
                                       return s;
                                   }()}),
    [](const auto& info) { return std::string(info.param.name); });

struct FallbackCase {
    std::string name;
    QVariant stored;
};

class AppSettingsFallsBackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(AppSettingsFallsBackTest, GivesAllDefaults)
{
    EXPECT_EQ(loadStored(GetParam().stored), AppSettings());
}

// Each case here must make load() return all defaults, never a partly filled AppSettings.
std::vector<FallbackCase> fallbackCases()
{
    std::vector<FallbackCase> cases = {
        {"keyCodeAboveSixteenBits", bytes(with("hotkeyKeyCode", 70000))},
        {"negativeModifiers", bytes(with("hotkeyModifiers", -1))},
        {"fractionalKeyCode", bytes(with("hotkeyKeyCode", 49.5))},
        {"modifiersBeyondSixtyFourBits", QByteArray(R"({"hotkeyModifiers": 18446744073709551616})")},
        {"numberForBoolean", bytes(with("playSounds", 1))},
        {"nullText", bytes(with("sttModel", nullptr))},
        {"numberForText", bytes(with("sttLanguage", 5))},
        {"textForNumber", bytes(with("hotkeyKeyCode", "49"))},
        {"notJson", QByteArray("{\"sttModel\": ")},
        {"jsonArray", QByteArray("[1, 2, 3]")},
        {"emptyData", QByteArray()},
        {"invalidUtf8", QByteArray("{\"sttModel\": \"\xff\"}")},
        {"textValueInsteadOfData", QVariant(QString::fromStdString(completeDocument.dump()))},
        {"integerValue", QVariant(qint64(7))},
    };
    // One case per member of completeDocument, named after it, so a member added to the document
    // is checked as required too.
    for (const auto& [member, value] : completeDocument.items())
        cases.push_back({"missing_" + member, bytes(without(member.c_str()))});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Documents, AppSettingsFallsBackTest, ::testing::ValuesIn(fallbackCases()),
                         [](const auto& info) { return info.param.name; });

TEST(AppSettingsTest, MissingMemberDiscardsTheOtherStoredValuesToo)
{
    // A single missing member discards the whole document: sttModel and hotkeyKeyCode, present and
    // valid, still come back as defaults.
    const AppSettings loaded = loadStored(bytes(without("autoDetectScene")));
    EXPECT_EQ(loaded.sttModel, "nova-2");
    EXPECT_EQ(loaded.hotkeyKeyCode, 63);
}

TEST(AppSettingsTest, SaveWritesOneCompactObjectInDeclarationOrder)
{
    FakeUserDefaults defaults;
    completeSettings().save(defaults);
    const QVariant stored = defaults.values.value("appSettings");
    ASSERT_EQ(stored.typeId(), QMetaType::QByteArray);
    // The three raw strings join into one expected value: compact JSON with no spaces, members in
    // AppSettings declaration order.
    EXPECT_EQ(stored.toByteArray(),
              R"({"openRouterAPIKey":"or-key","deepgramAPIKey":"dg-key","defaultModel":"openai/gpt-4o",)"
              R"("sttModel":"whisper","sttLanguage":"ja","hotkeyModifiers":524288,"hotkeyKeyCode":49,)"
              R"("showPreviewBeforeInsert":true,"playSounds":false,"autoDetectScene":false})");
}

// Saves through one QSettingsUserDefaults and loads through a second on the same file, so the
// values must travel through the file. The inner braces destroy the first object before the second
// opens the file. The edge values are the largest key code, an empty language, and quotes with
// non-ASCII text.
TEST(AppSettingsTest, SecondLoadReadsBackWhatSaveWroteThroughTheSettingsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Sondrel.json");
    AppSettings saved = completeSettings();
    saved.hotkeyKeyCode = 65535;
    saved.sttLanguage = "";
    saved.defaultModel = QString::fromUtf8("vendor/model \"quoted\" / ünïcode");
    {
        QSettingsUserDefaults defaults(file);
        saved.save(defaults);
    }
    QSettingsUserDefaults reopened(file);
    EXPECT_EQ(AppSettings::load(reopened), saved);
}
