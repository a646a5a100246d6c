#pragma once

#include "models/Snippet.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rows of the snippet page's list: the snippets that the search keeps, in the store's order, each
// with its trigger, its category badge (none for a missing or empty category), "Used {n}x", the
// start of its expansion and whether a divider follows it (every row but the last).
class SnippetListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The snippet page owns its list.")

public:
    enum Role {
        SnippetIdRole = Qt::UserRole + 1,
        TriggerRole,
        ExpansionRole,
        CategoryRole,
        ShowsCategoryRole,
        UseCountTextRole,
        ShowsDividerRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSnippets(const QList<Snippet>& snippets);
    const QList<Snippet>& snippets() const { return m_snippets; }
    // The snippet of a row; nothing for a row that does not exist.
    std::optional<Snippet> snippetAt(int row) const;

    // "Used 3x": the count in plain digits.
    static QString useCountText(qint64 useCount);

private:
    QList<Snippet> m_snippets;
};
