#pragma once

#include <QString>

// One entry of the keyword list handed to speech recognition: a term or synonym with its term's boost.
struct VocabularyKeyword {
    QString term;
    qint64 boost = 2;

    friend bool operator==(const VocabularyKeyword&, const VocabularyKeyword&) = default;
};
