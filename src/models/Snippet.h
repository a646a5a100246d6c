#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A spoken trigger and the text that replaces it in a dictation.
struct Snippet {
    std::optional<qint64> id;
    // Unique in the store, compared exactly; matched as a whole word, ignoring case.
    QString trigger;
    // May hold the variables {{date}}, {{time}}, {{datetime}} and {{weekday}}.
    QString expansion;
    std::optional<QString> category;
    // The one scene the snippet is limited to; absent means every scene.
    std::optional<QString> sceneId;
    qint64 useCount = 0;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();
    QDateTime updatedAt = QDateTime::currentDateTimeUtc();

    // The members under the names of their columns.
    static void fields(auto& self, auto&& visit)
    {
        visit("id", self.id);
        visit("trigger", self.trigger);
        visit("expansion", self.expansion);
        visit("category", self.category);
        visit("sceneId", self.sceneId);
        visit("useCount", self.useCount);
        visit("createdAt", self.createdAt);
        visit("updatedAt", self.updatedAt);
    }

    friend bool operator==(const Snippet&, const Snippet&) = default;
};
