#pragma once

#include "models/CustomVocabulary.h"
#include "models/VocabularySynonym.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rows of the Terms card: each term the filters keep, in the store's order (newest first), with
// its category badge, its boost as five dots and its synonyms, and whether a divider follows it.
class VocabularyListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The vocabulary page makes its rows.")

public:
    struct Row {
        CustomVocabulary vocabulary;
        QList<VocabularySynonym> synonyms;
    };

    enum Role {
        TermRole = Qt::UserRole + 1,
        HasCategoryRole,
        CategoryRole,
        CategoryColorRole,
        FilledDotsRole,
        SynonymsTextRole,
        ShowsDividerRole,
    };
    Q_ENUM(Role)

    static constexpr int dotCount = 5;

    explicit VocabularyListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<Row> rows);
    const QList<Row>& rows() const { return m_rows; }
    std::optional<Row> at(int row) const;

    // How many of the five dots are filled: the boost, held to 0 to 5 (a file may store any number).
    static int filledDots(qint64 boost);
    // "Synonyms: " and their texts joined with ", "; empty when there are none.
    static QString synonymsLine(const QList<VocabularySynonym>& synonyms);

private:
    QList<Row> m_rows;
};
