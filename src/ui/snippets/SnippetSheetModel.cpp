#include "ui/snippets/SnippetSheetModel.h"

#include <QDateTime>

namespace {

std::optional<QString> categoryOf(const QString& field)
{
    return field.isEmpty() ? std::nullopt : std::optional<QString>(field);
}

} // namespace

SnippetSheetModel::SnippetSheetModel(const QList<Scene>& scenes, AddAction onSave, CancelAction onCancel,
                                     QObject* parent)
    : QObject(parent), m_onSave(std::move(onSave)), m_onCancel(std::move(onCancel)),
      m_scenePicker(scenes, std::nullopt, this)
{
}

SnippetSheetModel::SnippetSheetModel(Snippet snippet, const QList<Scene>& scenes, EditAction onSave,
                                     CancelAction onCancel, QObject* parent)
    : QObject(parent), m_snippet(std::move(snippet)), m_onSave(std::move(onSave)), m_onCancel(std::move(onCancel)),
      m_trigger(m_snippet->trigger), m_expansion(m_snippet->expansion),
      m_category(m_snippet->category.value_or(QString())), m_scenePicker(scenes, m_snippet->sceneId, this)
{
}

void SnippetSheetModel::setText(QString& field, const QString& text, void (SnippetSheetModel::*changed)())
{
    if (text == field)
        return;
    const bool could = canSave();
    field = text;
    Q_EMIT(this->*changed)();
    if (canSave() != could)
        Q_EMIT canSaveChanged();
}

void SnippetSheetModel::setTrigger(const QString& trigger)
{
    if (trigger != m_trigger)
        setSaveError(QString());
    setText(m_trigger, trigger, &SnippetSheetModel::triggerChanged);
}

void SnippetSheetModel::setExpansion(const QString& expansion)
{
    setText(m_expansion, expansion, &SnippetSheetModel::expansionChanged);
}

void SnippetSheetModel::setCategory(const QString& category)
{
    setText(m_category, category, &SnippetSheetModel::categoryChanged);
}

void SnippetSheetModel::setSaving(bool saving)
{
    const bool could = canSave();
    m_saving = saving;
    if (canSave() != could)
        Q_EMIT canSaveChanged();
}

void SnippetSheetModel::setSaveError(const QString& error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}

void SnippetSheetModel::refuse(const QString& reason)
{
    if (m_cancelled)
        return;
    setSaving(false);
    setSaveError(reason);
}

void SnippetSheetModel::save()
{
    if (m_cancelled || !canSave())
        return;
    setSaving(true);
    if (const auto* add = std::get_if<AddAction>(&m_onSave)) {
        if (*add)
            (*add)(m_trigger, m_expansion, categoryOf(m_category), selectedSceneId());
        return;
    }
    Snippet edited = *m_snippet;
    edited.trigger = m_trigger;
    edited.expansion = m_expansion;
    edited.category = categoryOf(m_category);
    edited.sceneId = selectedSceneId();
    edited.updatedAt = QDateTime::currentDateTimeUtc();
    if (const EditAction& edit = std::get<EditAction>(m_onSave))
        edit(edited);
}

void SnippetSheetModel::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (m_onCancel)
        m_onCancel();
}
