#pragma once

#include "core/Scene.h"
#include "models/Snippet.h"
#include "ui/snippets/SnippetScenePicker.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <variant>

// The form of the add and the edit snippet sheet: trigger, expansion, category and scene, starting
// empty (add) or from the snippet edited (edit), and the two ways out. Nothing typed leaves the form
// before Save. Texts go on exactly as typed, nothing trimmed; an empty category goes on as none.
// Save works while the trigger and the expansion each hold at least one character.
//
// The sheet never closes itself: Save and Cancel hand over to the page, which closes it once the store
// has taken the snippet. A save the store refuses comes back through refuse(): the sheet stays, with
// everything typed and the reason under the trigger. While a save is under way Save does nothing more;
// after Cancel the sheet does nothing at all.
class SnippetSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The snippet page opens its sheets.")
    Q_PROPERTY(QString trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QString expansion READ expansion WRITE setExpansion NOTIFY expansionChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(SnippetScenePicker* scenePicker READ scenePicker CONSTANT)

public:
    // The add sheet's Save: trigger, expansion, category (none when empty), scene id (none for every
    // scene).
    using AddAction =
        std::function<void(const QString& trigger, const QString& expansion, const std::optional<QString>& category,
                           const std::optional<QString>& sceneId)>;
    // The edit sheet's Save: the snippet with the form's fields and a new updatedAt; its id, use count
    // and creation time are those of the snippet edited.
    using EditAction = std::function<void(const Snippet& snippet)>;
    using CancelAction = std::function<void()>;

    // The add sheet: empty fields, "All Scenes".
    SnippetSheetModel(const QList<Scene>& scenes, AddAction onSave, CancelAction onCancel, QObject* parent = nullptr);
    // The edit sheet: the snippet's fields; no category reads as an empty one, and the scene id is
    // taken as it is, also when no scene carries it.
    SnippetSheetModel(Snippet snippet, const QList<Scene>& scenes, EditAction onSave, CancelAction onCancel,
                      QObject* parent = nullptr);

    // The snippet edited; nothing for the add sheet.
    const std::optional<Snippet>& snippet() const { return m_snippet; }

    QString trigger() const { return m_trigger; }
    void setTrigger(const QString& trigger);
    QString expansion() const { return m_expansion; }
    void setExpansion(const QString& expansion);
    QString category() const { return m_category; }
    void setCategory(const QString& category);
    SnippetScenePicker* scenePicker() { return &m_scenePicker; }
    std::optional<QString> selectedSceneId() const { return m_scenePicker.selectedSceneId(); }

    // Save works while the trigger and the expansion each hold a character and no save is under way.
    bool canSave() const { return !m_saving && !m_trigger.isEmpty() && !m_expansion.isEmpty(); }
    bool isSaving() const { return m_saving; }
    // Why the store refused the last save; empty until then, and again once the trigger is changed.
    QString saveError() const { return m_saveError; }

    // Hands the form to the page; does nothing while Save is disabled.
    Q_INVOKABLE void save();
    // The close button, "Cancel", Escape, or the window going away.
    Q_INVOKABLE void cancel();
    // The page could not store the save: the sheet stays as it is, saying why.
    void refuse(const QString& reason);

Q_SIGNALS:
    void triggerChanged();
    void expansionChanged();
    void categoryChanged();
    void canSaveChanged();
    void saveErrorChanged();

private:
    void setText(QString& field, const QString& text, void (SnippetSheetModel::*changed)());
    void setSaving(bool saving);
    void setSaveError(const QString& error);

    std::optional<Snippet> m_snippet;
    std::variant<AddAction, EditAction> m_onSave;
    CancelAction m_onCancel;
    QString m_trigger;
    QString m_expansion;
    QString m_category;
    SnippetScenePicker m_scenePicker;
    QString m_saveError;
    bool m_saving = false;
    bool m_cancelled = false;
};
