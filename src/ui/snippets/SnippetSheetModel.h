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
// The sheet never closes itself: Save and Cancel hand over to the page, which closes it. It answers
// once: after its Save or Cancel it does nothing more.
class SnippetSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The snippet page opens its sheets.")
    Q_PROPERTY(QString trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QString expansion READ expansion WRITE setExpansion NOTIFY expansionChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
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

    bool canSave() const { return !m_trigger.isEmpty() && !m_expansion.isEmpty(); }

    // Hands the form to the page; does nothing while Save is disabled.
    Q_INVOKABLE void save();
    // The close button, "Cancel", Escape, or the window going away.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void triggerChanged();
    void expansionChanged();
    void categoryChanged();
    void canSaveChanged();

private:
    void setText(QString& field, const QString& text, void (SnippetSheetModel::*changed)());

    std::optional<Snippet> m_snippet;
    std::variant<AddAction, EditAction> m_onSave;
    CancelAction m_onCancel;
    QString m_trigger;
    QString m_expansion;
    QString m_category;
    SnippetScenePicker m_scenePicker;
    bool m_answered = false;
};
