#pragma once

#include "models/CustomVocabulary.h"
#include "models/VocabularySynonym.h"
#include "ui/vocabulary/CategoryChipListModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The form of the add and the edit sheet of the vocabulary page: the term, one of the five categories,
// a boost from 1 to 5 and the synonyms as one comma-separated line. The sheet keeps its values to
// itself until saved; it never closes itself: save and cancel go to the page, which closes it once the
// store has taken the term. A save the store refuses comes back through refuse(): the sheet stays, with
// everything typed and the reason under the term. While a save is under way Save does nothing more.
class VocabularySheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The vocabulary page opens its sheets.")
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString synonymsLabel READ synonymsLabel CONSTANT)
    Q_PROPERTY(QString saveButtonText READ saveButtonText CONSTANT)
    Q_PROPERTY(QString term READ term WRITE setTerm NOTIFY termChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(CategoryChipListModel* categories READ categories CONSTANT)
    Q_PROPERTY(QString boostText READ boostText NOTIFY boostChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY boostChanged)
    Q_PROPERTY(QString synonymsText READ synonymsText WRITE setSynonymsText NOTIFY synonymsTextChanged)

public:
    // What a save hands to the page: the term (the edited copy of the term, with its id and addedAt;
    // no id for a new one) and the synonyms as read from the field; nothing in their place when the edit
    // sheet's field was left as it opened, so that synonyms the user never touched stay as stored.
    using SaveAction =
        std::function<void(const CustomVocabulary& vocabulary, const std::optional<QStringList>& synonyms)>;
    using CancelAction = std::function<void()>;

    // The add sheet: an empty term, no category, boost 2, no synonyms.
    VocabularySheetModel(SaveAction onSave, CancelAction onCancel, QObject* parent = nullptr);
    // The edit sheet, from the term and its stored synonyms.
    VocabularySheetModel(const CustomVocabulary& vocabulary, const QList<VocabularySynonym>& synonyms,
                         SaveAction onSave, CancelAction onCancel, QObject* parent = nullptr);

    bool isEdit() const { return m_isEdit; }
    QString title() const;
    QString synonymsLabel() const;
    QString saveButtonText() const;

    QString term() const { return m_vocabulary.term; }
    void setTerm(const QString& term);
    // A term of any character, spaces included, can be saved; only an empty one cannot, and none while
    // a save is under way.
    bool canSave() const { return !m_saving && !m_vocabulary.term.isEmpty(); }
    // Why the store refused the last save; empty until then, and again once the term is changed.
    QString saveError() const { return m_saveError; }

    CategoryChipListModel* categories() { return &m_categories; }
    std::optional<QString> selectedCategory() const { return m_vocabulary.category; }
    // Tapping a category chip selects its key; nothing deselects.
    Q_INVOKABLE void chooseCategory(int row);

    qint64 boost() const { return m_vocabulary.boost; }
    QString boostText() const { return QString::number(m_vocabulary.boost); }
    // The slider's position: the boost as it is, even outside the slider's range.
    double sliderValue() const { return double(m_vocabulary.boost); }
    // The user moved the slider: the boost becomes its value, truncated toward zero. Only a move changes
    // the boost, so a stored boost outside 1 to 5 stays until the user moves the slider.
    Q_INVOKABLE void moveSlider(double value);

    QString synonymsText() const { return m_synonymsText; }
    void setSynonymsText(const QString& text);

    // The save button: hands the term and the synonyms read from the field to the page, once per
    // press; does nothing while the term is empty.
    Q_INVOKABLE void save();
    // The close button, "Cancel", Escape or the window's close button: the page closes the sheet and
    // nothing typed is kept.
    Q_INVOKABLE void cancel();
    // The page could not store the save: the sheet stays as it is, saying why.
    void refuse(const QString& reason);

Q_SIGNALS:
    void termChanged();
    void canSaveChanged();
    void saveErrorChanged();
    void boostChanged();
    void synonymsTextChanged();

private:
    static QList<CategoryChipListModel::Chip> categoryChips();
    void setSaving(bool saving);
    void setSaveError(const QString& error);

    const bool m_isEdit;
    // The form's values, kept in a copy of the term: saving hands it back with its id and addedAt.
    CustomVocabulary m_vocabulary;
    QString m_synonymsText;
    // The field as it opened: an edit leaves the stored synonyms alone while the field still reads so.
    QString m_openedSynonymsText;
    QString m_saveError;
    bool m_saving = false;
    CategoryChipListModel m_categories;
    SaveAction m_onSave;
    CancelAction m_onCancel;
};
