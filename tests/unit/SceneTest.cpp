/*
 * Checks the built-in scenes and how a Scene is compared, named and coded as JSON. A parameterised
 * case for each built-in pins its name, icon, apps and prompt by its position in
 * Scene::defaultScenes(). The plain tests cover ids that stay put within a process, equality by id
 * alone and the upper-case id string. They also show that fromJson throws for a bad scene, while
 * decodeList skips a bad element and keeps the rest.
 */
#include "core/Scene.h"

#include <QSet>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// One expected built-in scene, matched to Scene::defaultScenes() by index; promptEnd is compared
// as UTF-8 against the end of the prompt.
struct BuiltInCase {
    int index;
    const char* name;
    const char* icon;
    QStringList apps;
    int promptBytes; // -1: no prompt
    const char* promptEnd;
};

class BuiltInSceneTest : public ::testing::TestWithParam<BuiltInCase> {};

} // namespace

TEST_P(BuiltInSceneTest, HasItsNameIconAppsAndPrompt)
{
    const BuiltInCase& expected = GetParam();
    const Scene& scene = Scene::defaultScenes().at(expected.index);
    EXPECT_EQ(scene.name, expected.name);
    EXPECT_EQ(scene.icon, expected.icon);
    EXPECT_EQ(scene.associatedApps, expected.apps);
    EXPECT_TRUE(scene.isBuiltIn);
    EXPECT_FALSE(scene.preferredModel.has_value());
    if (expected.promptBytes < 0) {
        EXPECT_FALSE(scene.prompt.has_value());
    } else {
        ASSERT_TRUE(scene.prompt.has_value());
        // This counts UTF-8 bytes, not QString units. For index 3 that is 537 bytes against the
        // 485 units checked in DefaultScenesAreSixAndKeepTheirIdsWithinAProcess; the gap comes
        // from characters such as the Chinese at its end, which take three bytes each but one
        // unit.
        EXPECT_EQ(scene.prompt->toUtf8().size(), expected.promptBytes);
        EXPECT_TRUE(scene.prompt->endsWith(QString::fromUtf8(expected.promptEnd)));
        // The prompt must already be trimmed, so no whitespace sits before its first word or after
        // its closing line such as Speech: or Text:.
        EXPECT_EQ(*scene.prompt, scene.prompt->trimmed());
    }
}

// Test names end in the case's index, such as /0 for Raw, so a failure points straight at a
// position in defaultScenes().
INSTANTIATE_TEST_SUITE_P(
    DefaultScenes, BuiltInSceneTest,
    ::testing::Values(BuiltInCase{0, "Raw", "waveform", {}, -1, ""},
                      BuiltInCase{1,
                                  "Daily Chat",
                                  "message.fill",
                                  {"org.telegram.desktop", "signal-desktop", "org.signal.Signal", "element-desktop",
                                   "im.riot.Riot", "slack", "com.slack.Slack", "Zoom", "us.zoom.Zoom"},
                                  258,
                                  "- Preserve the original language\n\nText:"},
                      BuiltInCase{2,
                                  "Email",
                                  "envelope.fill",
                                  {"thunderbird", "org.mozilla.Thunderbird", "org.gnome.Evolution", "org.gnome.Geary",
                                   "org.kde.kmail2"},
                                  300,
                                  "- Use the same language as input\n\nSpeech:"},
                      BuiltInCase{3,
                                  "Comment",
                                  "chevron.left.forwardslash.chevron.right",
                                  {"code", "code-oss", "com.visualstudio.code", "codium", "com.vscodium.codium",
                                   "jetbrains-idea", "jetbrains-idea-ce", "com.jetbrains.IntelliJ-IDEA-Ultimate",
                                   "com.jetbrains.IntelliJ-IDEA-Community", "dev.warp.Warp", "kitty",
                                   "org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole", "xfce4-terminal",
                                   "Alacritty", "org.wezfurlong.wezterm", "com.gexperts.Tilix"},
                                  537,
                                  "Output: 处理用户输入数据的函数\n\nNow convert this speech:"},
                      BuiltInCase{4,
                                  "Notes",
                                  "doc.text.fill",
                                  {"org.gnome.Notes", "org.kde.knotes", "net.cozic.joplin_desktop", "obsidian",
                                   "md.obsidian.Obsidian"},
                                  261,
                                  "- Output only the notes\n- Use the same language as input\n\nSpeech:"},
                      BuiltInCase{5,
                                  "Social",
                                  "person.2.fill",
                                  {"org.kde.tokodon", "dev.geopjr.Tuba"},
                                  269,
                                  "- Add 1-2 relevant emojis if natural\n- Output only the post text\n"
                                  "- Use the same language as input\n\nSpeech:"}),
    [](const auto& info) { return std::to_string(info.param.index); });

TEST(SceneTest, DefaultScenesAreSixAndKeepTheirIdsWithinAProcess)
{
    const QList<Scene>& first = Scene::defaultScenes();
    ASSERT_EQ(first.size(), 6);
    const QList<Scene> second = Scene::defaultScenes();
    QSet<QUuid> ids;
    for (int i = 0; i < first.size(); ++i) {
        // Two calls give the same id at each position, so built-in ids do not change between
        // calls; the set then shows that the six are all different.
        EXPECT_EQ(first[i].id(), second[i].id());
        ids.insert(first[i].id());
    }
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(Scene::defaultScenes().at(3).prompt->size(), 485);
}

TEST(SceneTest, EqualityIsByIdOnly)
{
    const Scene a({.name = "Same", .prompt = "P", .icon = "i", .preferredModel = std::nullopt});
    const Scene b({.name = "Same", .prompt = "P", .icon = "i", .preferredModel = std::nullopt});
    // Two scenes built from identical fields still differ, so they carry different ids and no
    // other field takes part in ==.
    EXPECT_FALSE(a == b);

    Scene edited = a;
    edited.prompt = "changed";
    edited.name = "Renamed";
    // The copy keeps its id, so it stays equal to the original however its name and prompt change;
    // a scene built this way is not built in and has no apps.
    EXPECT_TRUE(edited == a);
    EXPECT_FALSE(edited.isBuiltIn);
    EXPECT_TRUE(edited.associatedApps.isEmpty());
}

TEST(SceneTest, IdStringIsUpperCaseAndThirtySixCharacters)
{
    const QUuid id = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    const Scene scene({.id = id, .name = "n", .prompt = std::nullopt, .icon = "i", .preferredModel = std::nullopt});
    // The braces go and the hex is upper-cased: 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(scene.idString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    for (const Scene& builtIn : Scene::defaultScenes()) {
        EXPECT_EQ(builtIn.idString().size(), 36);
        EXPECT_EQ(builtIn.idString(), builtIn.idString().toUpper());
    }
}

TEST(SceneTest, CodedFormLeavesAbsentOptionalsOutAndRoundTrips)
{
    const Scene raw = Scene::defaultScenes().first();
    const json coded = raw.toJson();
    // Raw has neither a prompt nor a preferred model, and both keys are left out of its JSON
    // rather than written as null.
    EXPECT_FALSE(coded.contains("prompt"));
    EXPECT_FALSE(coded.contains("preferredModel"));
    EXPECT_EQ(coded.at("id"), raw.idString().toStdString());

    Scene custom({.name = "Mine",
                  .prompt = "",
                  .icon = "star",
                  .associatedApps = {"org.kde.kate"},
                  .preferredModel = "openai/gpt-4o"});
    const Scene decoded = Scene::fromJson(custom.toJson());
    EXPECT_EQ(decoded.id(), custom.id());
    // An empty prompt comes back present and empty, kept apart from an absent one.
    EXPECT_EQ(decoded.prompt, std::optional<QString>(""));
    EXPECT_EQ(decoded.preferredModel, std::optional<QString>("openai/gpt-4o"));
    EXPECT_EQ(decoded.associatedApps, QStringList{"org.kde.kate"});
}

TEST(SceneTest, DecodingAcceptsMissingOrNullOptionalsAndRequiresTheRest)
{
    json coded = Scene::defaultScenes().at(1).toJson();
    // An absent optional may arrive as null or as a missing key; either decodes to no value.
    coded["preferredModel"] = nullptr;
    coded.erase("prompt");
    const Scene decoded = Scene::fromJson(coded);
    EXPECT_FALSE(decoded.prompt.has_value());
    EXPECT_FALSE(decoded.preferredModel.has_value());

    // Any one of these keys missing is enough to make fromJson throw, as is an id that does not
    // parse as a UUID.
    for (const char* required : {"id", "name", "icon", "isBuiltIn", "associatedApps"}) {
        json missing = Scene::defaultScenes().at(1).toJson();
        missing.erase(required);
        EXPECT_ANY_THROW(Scene::fromJson(missing)) << required;
    }
    json badId = Scene::defaultScenes().at(1).toJson();
    badId["id"] = "not-a-uuid";
    EXPECT_ANY_THROW(Scene::fromJson(badId));
}

TEST(SceneTest, ListDecodingReadsEachSceneOnItsOwn)
{
    const QList<Scene> scenes = Scene::defaultScenes();
    const Scene::DecodedList decoded = Scene::decodeList(Scene::encodeList(scenes));
    ASSERT_EQ(decoded.scenes.size(), 6);
    EXPECT_TRUE(decoded.skipped.isEmpty());
    EXPECT_EQ(decoded.scenes.at(3).prompt, scenes.at(3).prompt);
    EXPECT_EQ(decoded.scenes.at(3).id(), scenes.at(3).id());

    // The list must be a JSON array: an empty one gives no scenes, while an object or text that is
    // not JSON throws instead of being skipped.
    EXPECT_TRUE(Scene::decodeList("[]").scenes.isEmpty());
    EXPECT_ANY_THROW(Scene::decodeList("{}"));
    EXPECT_ANY_THROW(Scene::decodeList("not json"));

    // Element 2 loses its required icon and element 4 is not an object. decodeList keeps the other
    // four in order and records each failure with its index, a reason and the element's own JSON,
    // which for element 4 is the quoted string.
    json partlyBroken = json::parse(Scene::encodeList(scenes).toStdString());
    partlyBroken[2].erase("icon");
    partlyBroken[4] = "not a scene";
    const Scene::DecodedList partly = Scene::decodeList(QByteArray::fromStdString(partlyBroken.dump()));
    EXPECT_EQ(partly.scenes, QList<Scene>({scenes[0], scenes[1], scenes[3], scenes[5]}));
    ASSERT_EQ(partly.skipped.size(), 2);
    EXPECT_EQ(partly.skipped[0].index, 2);
    EXPECT_TRUE(partly.skipped[0].reason.contains("icon")) << partly.skipped[0].reason.toStdString();
    EXPECT_EQ(json::parse(partly.skipped[0].json.toStdString()), partlyBroken[2]);
    EXPECT_EQ(partly.skipped[1].index, 4);
    EXPECT_EQ(partly.skipped[1].json, "\"not a scene\"");
}
