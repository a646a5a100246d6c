#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>
#include <optional>

// A named prompt preset for the rewrite step of a dictation. Two scenes are the same scene when
// their ids are equal, whatever else was edited.
class Scene {
public:
    struct Fields {
        QUuid id = QUuid::createUuid();
        QString name;
        std::optional<QString> prompt;
        QString icon;
        bool isBuiltIn = false;
        QStringList associatedApps;
        std::optional<QString> preferredModel;
    };

    Scene();
    explicit Scene(Fields fields);

    const QUuid& id() const { return m_id; }
    // The id as other parts of the program carry it: 36 characters, upper-case hexadecimal.
    QString idString() const { return idString(m_id); }
    static QString idString(const QUuid& id);

    QString name;
    std::optional<QString> prompt;
    QString icon;
    bool isBuiltIn = false;
    QStringList associatedApps;
    std::optional<QString> preferredModel;

    // The six built-in scenes, made once per process with fresh ids.
    static const QList<Scene>& defaultScenes();

    // Gives a built-in scene that still holds exactly the applications an earlier version gave it
    // (identifiers no application on this desktop reports) today's list; a list the user changed is
    // left as it is.
    static void updateFormerBuiltInApps(QList<Scene>& scenes);

    // Keyed form: absent prompt and preferredModel are left out; decoding accepts them missing or
    // null and requires the other five members. Decoding throws on a malformed scene.
    nlohmann::json toJson() const;
    static Scene fromJson(const nlohmann::json& json);

    // A list of scenes as a JSON array.
    static QByteArray encodeList(const QList<Scene>& scenes);

    // The scenes of a JSON array, each decoded on its own so that a malformed one costs only
    // itself: it is left out of `scenes` and named in `skipped`.
    struct DecodedList {
        struct Skipped {
            qsizetype index; // its place in the array, from 0
            QString reason;
            QByteArray json; // the element as it was stored
        };
        QList<Scene> scenes;
        QList<Skipped> skipped;
    };
    // Throws nlohmann::json::exception when the bytes are not a JSON array.
    static DecodedList decodeList(const QByteArray& bytes);

    friend bool operator==(const Scene& a, const Scene& b) { return a.m_id == b.m_id; }

private:
    QUuid m_id;
};

Q_DECLARE_METATYPE(Scene)
