#pragma once

#include "models/VocabularyExport.h"
#include "services/DescribedError.h"

#include <QByteArray>

// A vocabulary file that cannot be imported, described in the user's words: what is wrong with the
// file and, for a term, which item of its list (counted from 1).
class VocabularyImportError final : public DescribedError {
public:
    explicit VocabularyImportError(const QString& description) : DescribedError(description) {}
};

// Reads a vocabulary file as strictly as the export writes it, or throws VocabularyImportError naming
// the first defect found: "This file is not a vocabulary export", "Item 3 has no term", and the like.
// An item whose term is empty is read like any other; what becomes of it is the importer's concern.
VocabularyExport decodeVocabularyImport(const QByteArray& data);
