#include "ui/snippets/SnippetScenePicker.h"

namespace {

QList<PickerOptionListModel::Option> sceneOptions(const QList<Scene>& scenes)
{
    QList<PickerOptionListModel::Option> options{{QStringLiteral("All Scenes"), QString()}};
    for (const Scene& scene : scenes)
        options.append({scene.name, scene.idString()});
    return options;
}

} // namespace

SnippetScenePicker::SnippetScenePicker(const QList<Scene>& scenes, std::optional<QString> selectedSceneId,
                                       QObject* parent)
    : OptionPicker(sceneOptions(scenes), parent), m_selectedSceneId(std::move(selectedSceneId))
{
}

int SnippetScenePicker::selectedIndex() const
{
    if (!m_selectedSceneId)
        return 0;
    // Row 0 stands for no scene, whatever its value text: an empty id is a scene id like any other.
    const QList<PickerOptionListModel::Option>& options = optionList().options();
    for (qsizetype row = 1; row < options.size(); ++row)
        if (options.at(row).value == *m_selectedSceneId)
            return int(row);
    return -1;
}

void SnippetScenePicker::choose(int row)
{
    const std::optional<PickerOptionListModel::Option> option = optionList().at(row);
    if (!option)
        return;
    m_selectedSceneId = row == 0 ? std::nullopt : std::optional<QString>(option->value);
    Q_EMIT selectionChanged();
}
