#include "ui/vocabulary/VocabularyListModel.h"

#include "ui/vocabulary/SynonymsText.h"
#include "ui/vocabulary/VocabularyCategories.h"

#include <algorithm>

VocabularyListModel::VocabularyListModel(QObject* parent) : QAbstractListModel(parent)
{
}

int VocabularyListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant VocabularyListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case TermRole:
        return row.vocabulary.term;
    case HasCategoryRole:
        return row.vocabulary.category.has_value();
    case CategoryRole:
        return row.vocabulary.category.value_or(QString());
    case CategoryColorRole:
        return VocabularyCategories::color(row.vocabulary.category.value_or(QString()));
    case FilledDotsRole:
        return filledDots(row.vocabulary.boost);
    case SynonymsTextRole:
        return synonymsLine(row.synonyms);
    case ShowsDividerRole:
        // Ids, not positions, as the list compares them: only the entry of the last term's id has none.
        return row.vocabulary.id != m_rows.last().vocabulary.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> VocabularyListModel::roleNames() const
{
    return {{TermRole, "term"},
            {HasCategoryRole, "hasCategory"},
            {CategoryRole, "category"},
            {CategoryColorRole, "categoryColor"},
            {FilledDotsRole, "filledDots"},
            {SynonymsTextRole, "synonymsText"},
            {ShowsDividerRole, "showsDivider"}};
}

void VocabularyListModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::optional<VocabularyListModel::Row> VocabularyListModel::at(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows[row];
}

int VocabularyListModel::filledDots(qint64 boost)
{
    return int(std::clamp<qint64>(boost, 0, dotCount));
}

QString VocabularyListModel::synonymsLine(const QList<VocabularySynonym>& synonyms)
{
    return synonyms.isEmpty() ? QString() : QStringLiteral("Synonyms: ") + SynonymsText::join(synonyms);
}
