#pragma once

#include "core/Scene.h"
#include "ui/settings/OptionPicker.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The scene picker of the snippet sheets: "All Scenes" (no scene id), then each scene by its name, in
// list order, standing for its id text. It holds the id as it was given: an id that no scene carries
// selects no entry and is kept until the user picks one.
class SnippetScenePicker : public OptionPicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A snippet sheet makes its scene picker.")

public:
    SnippetScenePicker(const QList<Scene>& scenes, std::optional<QString> selectedSceneId, QObject* parent = nullptr);

    std::optional<QString> selectedSceneId() const { return m_selectedSceneId; }
    // "All Scenes" for none; else the first entry of that id, or -1 when no scene carries it.
    int selectedIndex() const override;
    Q_INVOKABLE void choose(int row) override;

private:
    std::optional<QString> m_selectedSceneId;
};
