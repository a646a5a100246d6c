#include "ui/snippets/SnippetListModel.h"

int SnippetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_snippets.size());
}

QVariant SnippetListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Snippet& snippet = m_snippets.at(index.row());
    switch (role) {
    case SnippetIdRole:
        return snippet.id ? QVariant(*snippet.id) : QVariant();
    case TriggerRole:
        return snippet.trigger;
    case ExpansionRole:
        return snippet.expansion;
    case CategoryRole:
        return snippet.category.value_or(QString());
    case ShowsCategoryRole:
        return snippet.category && !snippet.category->isEmpty();
    case UseCountTextRole:
        return useCountText(snippet.useCount);
    case ShowsDividerRole:
        return index.row() + 1 < m_snippets.size();
    default:
        return {};
    }
}

QHash<int, QByteArray> SnippetListModel::roleNames() const
{
    return {{SnippetIdRole, "snippetId"},         {TriggerRole, "trigger"},
            {ExpansionRole, "expansion"},         {CategoryRole, "category"},
            {ShowsCategoryRole, "showsCategory"}, {UseCountTextRole, "useCountText"},
            {ShowsDividerRole, "showsDivider"}};
}

void SnippetListModel::setSnippets(const QList<Snippet>& snippets)
{
    beginResetModel();
    m_snippets = snippets;
    endResetModel();
}

std::optional<Snippet> SnippetListModel::snippetAt(int row) const
{
    if (row < 0 || row >= m_snippets.size())
        return std::nullopt;
    return m_snippets.at(row);
}

QString SnippetListModel::useCountText(qint64 useCount)
{
    return QStringLiteral("Used %1x").arg(useCount);
}
