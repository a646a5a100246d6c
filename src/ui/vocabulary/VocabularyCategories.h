#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The five categories a term can be given on the vocabulary page: the key a term stores and the label
// the page shows, in the order offered. A term read from a file may carry any other text.
class VocabularyCategories {
public:
    struct Category {
        QString key;
        QString label;
    };

    static const QList<Category>& all();

    // The badge colour of a stored category key, compared exactly: blue for "person", purple for
    // "company", orange for "technical", green for "product", gray for anything else.
    static QColor color(const QString& key);
};
