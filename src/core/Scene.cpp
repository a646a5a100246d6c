/*
 * Builds the six built-in scenes and converts scenes to and from JSON. defaultScenes builds them
 * once in a function-local static. updateFormerBuiltInApps swaps a built-in scene's application
 * list for today's by matching it against formerBuiltInApps and taking the entry at the same index
 * in builtInApps. toJson and fromJson handle one scene; encodeList and decodeList handle a whole
 * array, and decodeList decodes each element on its own, so a bad element is reported as skipped
 * rather than ending the decode.
 */
#include "core/Scene.h"

#include "models/QtJson.h"

namespace {

using nlohmann::json;

// Absent and null both read as no value, so a scene written without the member and one written
// with null decode alike; any other value goes through the QString conversion.
std::optional<QString> optionalText(const json& object, const char* key)
{
    const auto member = object.find(key);
    if (member == object.end() || member->is_null())
        return std::nullopt;
    return member->get<QString>();
}

// Every built-in scene gets a fresh random id from the Fields default and no preferred model, so
// its identity lasts only as long as the list that holds it.
Scene builtIn(const char* name, std::optional<QString> prompt, const char* icon, QStringList apps)
{
    return Scene({
        .name = QString::fromUtf8(name),
        .prompt = std::move(prompt),
        .icon = QString::fromUtf8(icon),
        .isBuiltIn = true,
        .associatedApps = std::move(apps),
        .preferredModel = std::nullopt,
    });
}

// The applications of the built-in scenes, as the application detection names them here: each
// application's desktop entry id as the distributions' packages and Flathub install it (the window
// class where no entry is found). Where an application exists only on another desktop, its
// counterparts here stand in its place.
const QStringList dailyChatApps = {
    // Messages
    "org.telegram.desktop",
    "signal-desktop",
    "org.signal.Signal",
    "element-desktop",
    "im.riot.Riot",
    // Slack
    "slack",
    "com.slack.Slack",
    // Zoom
    "Zoom",
    "us.zoom.Zoom",
};
const QStringList emailApps = {
    // Mail
    "thunderbird", "org.mozilla.Thunderbird", "org.gnome.Evolution", "org.gnome.Geary", "org.kde.kmail2",
};
const QStringList commentApps = {
    // Visual Studio Code, and its build without the maker's additions
    "code",
    "code-oss",
    "com.visualstudio.code",
    "codium",
    "com.vscodium.codium",
    // IntelliJ IDEA: the entries the IDE and its Toolbox create, and Flathub's
    "jetbrains-idea",
    "jetbrains-idea-ce",
    "com.jetbrains.IntelliJ-IDEA-Ultimate",
    "com.jetbrains.IntelliJ-IDEA-Community",
    // Warp
    "dev.warp.Warp",
    // kitty
    "kitty",
    // Terminal
    "org.gnome.Terminal",
    "org.gnome.Console",
    "org.kde.konsole",
    "xfce4-terminal",
    // iTerm2's place: the other terminals
    "Alacritty",
    "org.wezfurlong.wezterm",
    "com.gexperts.Tilix",
};
const QStringList notesApps = {
    // Notes
    "org.gnome.Notes",
    "org.kde.knotes",
    "net.cozic.joplin_desktop",
    // Obsidian
    "obsidian",
    "md.obsidian.Obsidian",
};
const QStringList socialApps = {
    // Twitter's place: the Mastodon clients
    "org.kde.tokodon",
    "dev.geopjr.Tuba",
};

// The lists that earlier versions gave the built-in scenes, named for another desktop, in the order
// of the lists above.
const QList<QStringList> formerBuiltInApps = {
    {"com.apple.MobileSMS", "com.tinyspeck.slackmacgap", "us.zoom.xos"},
    {"com.apple.mail", "com.google.Gmail"},
    {"com.microsoft.VSCode", "com.apple.dt.Xcode", "com.jetbrains.intellij", "dev.warp.Warp-Stable",
     "net.kovidgoyal.kitty", "com.apple.Terminal", "com.googlecode.iterm2"},
    {"com.apple.Notes", "md.obsidian", "notion.id"},
    {"com.twitter.twitter-mac", "com.linkedin.LinkedIn"},
};
// Parallel to formerBuiltInApps, five entries each in the same order: updateFormerBuiltInApps
// takes the list at the index where it found the former one. Raw has no entry; its empty list
// matches no former list, so it is never changed.
const QList<QStringList> builtInApps = {dailyChatApps, emailApps, commentApps, notesApps, socialApps};

} // namespace

// Fields{} draws a new random id, so two scenes made this way compare unequal even though every
// other member is empty.
Scene::Scene() : Scene(Fields{})
{
}

// The id is taken as given, so a scene decoded from JSON keeps its stored identity and stays equal
// to its earlier self.
Scene::Scene(Fields fields)
    : name(std::move(fields.name)), prompt(std::move(fields.prompt)), icon(std::move(fields.icon)),
      isBuiltIn(fields.isBuiltIn), associatedApps(std::move(fields.associatedApps)),
      preferredModel(std::move(fields.preferredModel)), m_id(fields.id)
{
}

// WithoutBraces gives the hyphenated 36-character form, and toUpper raises its hex letters, so
// 0f1e… becomes 0F1E….
QString Scene::idString(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The static is built on the first call, which the language makes thread-safe, and the same ids
// then last for the rest of the process. Raw is the only scene built without a prompt.
const QList<Scene>& Scene::defaultScenes()
{
    static const QList<Scene> scenes = {
        builtIn("Raw", std::nullopt, "waveform", {}),
        builtIn("Daily Chat",
                QString::fromUtf8("Clean up the following speech text:\n"
                                  "- Fix obvious typos and add punctuation\n"
                                  "- Keep ALL original content and meaning unchanged\n"
                                  "- Do NOT rephrase, summarize, or add anything\n"
                                  "- Output the cleaned text only, no explanation\n"
                                  "- Preserve the original language\n"
                                  "\n"
                                  "Text:"),
                "message.fill", dailyChatApps),
        builtIn("Email",
                QString::fromUtf8("Format this speech as an email while preserving the original message:\n"
                                  "- Add a brief greeting and closing\n"
                                  "- Organize into paragraphs if needed\n"
                                  "- Keep the original content and tone intact\n"
                                  "- Do NOT add information that wasn't spoken\n"
                                  "- Output only the email text\n"
                                  "- Use the same language as input\n"
                                  "\n"
                                  "Speech:"),
                "envelope.fill", emailApps),
        builtIn("Comment",
                QString::fromUtf8("Convert the user's speech into a concise code comment.\n"
                                  "\n"
                                  "STRICT RULES:\n"
                                  "1. Output ONLY the converted comment text\n"
                                  "2. Do NOT add any explanation, prefix, or your own commentary\n"
                                  "3. Do NOT mention training data, knowledge cutoff, or anything about yourself\n"
                                  "4. Preserve the original language of the input\n"
                                  "5. If the speech is already suitable as a comment, just clean it up\n"
                                  "6. Do NOT include // or /* */ markers\n"
                                  "\n"
                                  "Example:\n"
                                  "Input: \"这个函数用来处理用户输入的数据\"\n"
                                  "Output: 处理用户输入数据的函数\n"
                                  "\n"
                                  "Now convert this speech:"),
                "chevron.left.forwardslash.chevron.right", commentApps),
        builtIn("Notes",
                QString::fromUtf8("Format as notes while preserving all original content:\n"
                                  "- Use bullet points for clarity\n"
                                  "- Keep every point mentioned by the speaker\n"
                                  "- Do NOT summarize or remove details\n"
                                  "- Do NOT add interpretation\n"
                                  "- Output only the notes\n"
                                  "- Use the same language as input\n"
                                  "\n"
                                  "Speech:"),
                "doc.text.fill", notesApps),
        builtIn("Social",
                QString::fromUtf8("Format for social media while keeping the original message:\n"
                                  "- Keep it concise but preserve the core meaning\n"
                                  "- Light tone adjustment is okay, content change is not\n"
                                  "- Add 1-2 relevant emojis if natural\n"
                                  "- Output only the post text\n"
                                  "- Use the same language as input\n"
                                  "\n"
                                  "Speech:"),
                "person.2.fill", socialApps),
    };
    return scenes;
}

void Scene::updateFormerBuiltInApps(QList<Scene>& scenes)
{
    // Only built-in scenes are touched; a user's own scene holding the same identifiers keeps
    // them.
    for (Scene& scene : scenes) {
        if (!scene.isBuiltIn)
            continue;
        // indexOf compares whole lists, order included: a list that gained, lost or reordered an
        // entry finds no match and is left alone. Example: a built-in scene holding exactly the
        // three identifiers of the first former list finds index 0 and gets dailyChatApps.
        const qsizetype former = formerBuiltInApps.indexOf(scene.associatedApps);
        if (former >= 0)
            scene.associatedApps = builtInApps.at(former);
    }
}

nlohmann::json Scene::toJson() const
{
    // The five required members are always written; the id in idString's upper-case form, which
    // QUuid::fromString reads back.
    json object = {
        {"id", idString()},
        {"name", name},
        {"icon", icon},
        {"isBuiltIn", isBuiltIn},
        {"associatedApps", associatedApps},
    };
    // Left out when unset, so optionalText reads them back as no value.
    if (prompt)
        object["prompt"] = *prompt;
    if (preferredModel)
        object["preferredModel"] = *preferredModel;
    return object;
}

Scene Scene::fromJson(const nlohmann::json& object)
{
    // Errors thrown here are json exceptions, and at() throws json::out_of_range for a missing
    // member, so decodeList can catch them per element.
    if (!object.is_object())
        throw json::type_error::create(302, "a scene must be a JSON object", &object);
    const QUuid id = QUuid::fromString(object.at("id").get<QString>());
    // A text that is not a UUID parses to the null QUuid and is rejected here rather than becoming
    // an id.
    if (id.isNull())
        throw json::other_error::create(501, "a scene id must be a UUID", &object);
    const json& builtInFlag = object.at("isBuiltIn");
    // Only a JSON boolean passes, and the message names the member.
    if (!builtInFlag.is_boolean())
        throw json::type_error::create(302, "isBuiltIn must be a boolean", &object);
    return Scene({
        .id = id,
        .name = object.at("name").get<QString>(),
        .prompt = optionalText(object, "prompt"),
        .icon = object.at("icon").get<QString>(),
        .isBuiltIn = builtInFlag.get<bool>(),
        .associatedApps = object.at("associatedApps").get<QStringList>(),
        .preferredModel = optionalText(object, "preferredModel"),
    });
}

QByteArray Scene::encodeList(const QList<Scene>& scenes)
{
    json array = json::array();
    for (const Scene& scene : scenes)
        array.push_back(scene.toJson());
    // dump() with no indent writes compact JSON, and the default json type stores object keys
    // sorted, so members come out alphabetically.
    return QByteArray::fromStdString(array.dump());
}

Scene::DecodedList Scene::decodeList(const QByteArray& bytes)
{
    // Empty or malformed bytes make parse throw out of this function; the text [] gives no scenes
    // and nothing skipped.
    const json array = json::parse(bytes.constData(), bytes.constData() + bytes.size());
    // Example: a stored object instead of an array throws with the message ending "but is object".
    if (!array.is_array())
        throw json::type_error::create(
            302, "the scene list must be a JSON array, but is " + std::string(array.type_name()), &array);
    DecodedList decoded;
    // Sized for the case where every element decodes.
    decoded.scenes.reserve(static_cast<qsizetype>(array.size()));
    // Example: the array [scene, 5, scene] yields two scenes and one skipped entry at index 1,
    // whose reason is fromJson's "a scene must be a JSON object".
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            decoded.scenes.append(fromJson(array[i]));
        } catch (const json::exception& error) {
            decoded.skipped.append({.index = static_cast<qsizetype>(i),
                                    .reason = QString::fromUtf8(error.what()),
                                    .json = QByteArray::fromStdString(array[i].dump())});
        }
    }
    return decoded;
}
