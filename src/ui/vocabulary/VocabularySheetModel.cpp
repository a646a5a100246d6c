/*
 * Implements the form behind the vocabulary page's add and edit sheets. The setters keep a working
 * copy of the term and the synonyms line, and they emit change signals only when a value really
 * changes. canSave is read before and after each change to the term or the saving state, so
 * canSaveChanged fires only when its answer flips. save marks the sheet as saving and hands the
 * copy to the page's callback. refuse clears the saving state and shows the reason, and any later
 * edit to the term clears that reason again.
 */
#include "ui/vocabulary/VocabularySheetModel.h"

#include "ui/vocabulary/SynonymsText.h"
#include "ui/vocabulary/VocabularyCategories.h"

#include <cmath>
#include <limits>

VocabularySheetModel::VocabularySheetModel(SaveAction onSave, CancelAction onCancel, QObject* parent)
    : QObject(parent),
      m_isEdit(false), m_vocabulary{.id = std::nullopt, .term = {}, .category = std::nullopt, .boost = 2},
      m_categories(categoryChips()), m_onSave(std::move(onSave)), m_onCancel(std::move(onCancel))
{
}

VocabularySheetModel::VocabularySheetModel(const CustomVocabulary& vocabulary, const QList<VocabularySynonym>& synonyms,
                                           SaveAction onSave, CancelAction onCancel, QObject* parent)
    : QObject(parent), m_isEdit(true), m_vocabulary(vocabulary), m_synonymsText(SynonymsText::join(synonyms)),
      m_openedSynonymsText(m_synonymsText), m_categories(categoryChips()), m_onSave(std::move(onSave)),
      m_onCancel(std::move(onCancel))
{
    // The chip list is built with nothing selected, so this marks the stored category and the edit
    // sheet opens with it chosen.
    m_categories.setSelectedKey(m_vocabulary.category);
}

QList<CategoryChipListModel::Chip> VocabularySheetModel::categoryChips()
{
    QList<CategoryChipListModel::Chip> chips;
    for (const VocabularyCategories::Category& category : VocabularyCategories::all())
        chips.append({category.label, category.key, 0});
    return chips;
}

QString VocabularySheetModel::title() const
{
    return m_isEdit ? QStringLiteral("Edit Vocabulary") : QStringLiteral("New Vocabulary");
}

QString VocabularySheetModel::synonymsLabel() const
{
    return m_isEdit ? QStringLiteral("Synonyms") : QStringLiteral("Synonyms (optional)");
}

QString VocabularySheetModel::saveButtonText() const
{
    return m_isEdit ? QStringLiteral("Save Changes") : QStringLiteral("Add Vocabulary");
}

void VocabularySheetModel::setTerm(const QString& term)
{
    // Returning early on an equal term keeps a write that changes nothing from clearing the last
    // refusal reason.
    if (term == m_vocabulary.term)
        return;
    const bool could = canSave();
    m_vocabulary.term = term;
    setSaveError(QString());
    Q_EMIT termChanged();
    if (canSave() != could)
        Q_EMIT canSaveChanged();
}

void VocabularySheetModel::setSaving(bool saving)
{
    const bool could = canSave();
    m_saving = saving;
    if (canSave() != could)
        Q_EMIT canSaveChanged();
}

void VocabularySheetModel::setSaveError(const QString& error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    Q_EMIT saveErrorChanged();
}

void VocabularySheetModel::refuse(const QString& reason)
{
    setSaving(false);
    setSaveError(reason);
}

void VocabularySheetModel::chooseCategory(int row)
{
    // A row outside the chip list yields no chip, and the chosen category then stays as it was.
    const std::optional<CategoryChipListModel::Chip> chip = m_categories.at(row);
    if (!chip)
        return;
    m_vocabulary.category = chip->key;
    m_categories.setSelectedKey(chip->key);
}

void VocabularySheetModel::moveSlider(double value)
{
    // The slider writes only 1 to 5; a value that is not finite or does not fit a boost is ignored.
    if (!std::isfinite(value) || std::abs(value) >= double(std::numeric_limits<qint64>::max()))
        return;
    // Truncation goes toward zero: 3.7 becomes 3 and -1.2 becomes -1.
    const auto boost = qint64(std::trunc(value));
    if (boost == m_vocabulary.boost)
        return;
    m_vocabulary.boost = boost;
    Q_EMIT boostChanged();
}

void VocabularySheetModel::setSynonymsText(const QString& text)
{
    if (text == m_synonymsText)
        return;
    m_synonymsText = text;
    Q_EMIT synonymsTextChanged();
}

void VocabularySheetModel::save()
{
    // canSave is false while a save is under way, so a second press before the page answers does
    // nothing.
    if (!canSave() || !m_onSave)
        return;
    setSaving(true);
    // The add sheet always sends a parsed list, even an empty one. An edit sheet sends none
    // whenever the text equals what it opened with: a field opened as "a, b", cleared and retyped
    // as "a, b" still counts as untouched.
    const bool untouched = m_isEdit && m_synonymsText == m_openedSynonymsText;
    m_onSave(m_vocabulary, untouched ? std::nullopt : std::optional(SynonymsText::parse(m_synonymsText)));
}

void VocabularySheetModel::cancel()
{
    if (m_onCancel)
        m_onCancel();
}
