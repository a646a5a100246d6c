#pragma once

#include "models/Snippet.h"

#include <QList>
#include <QString>

// What snippet expansion made of a text: the new text and the snippets applied, in order of application,
// each as it was before this use was counted.
struct SnippetExpansion {
    QString result;
    QList<Snippet> matched;
};
