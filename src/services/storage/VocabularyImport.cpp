/*
 * Decodes a vocabulary export in two passes. The strict record decoder runs first. Only when it
 * refuses does a second walk over the raw JSON look for the first defect and turn it into a
 * sentence for VocabularyImportError. That walk checks the document's shape, then the version,
 * then the export date, then each item in list order, numbering items from 1.
 */
#include "services/storage/VocabularyImport.h"

#include "services/JsonFields.h"

#include <optional>

namespace {

using nlohmann::json;

const QString notAnExport = QStringLiteral("This file is not a vocabulary export");

// Whether `value` reads as a T under the export's rules.
template <typename T> bool reads(const json& value)
{
    try {
        // JsonFields::read throws a json::exception when the value does not fit T, and that is
        // what turns into false here.
        T out;
        JsonFields::read(value, out);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// The member, or nothing when it is missing or null.
const json* member(const json& object, const char* key)
{
    const auto found = object.find(key);
    // A null member counts as absent, so `"term": null` is reported as "has no term" rather than
    // as "not text".
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::optional<QString> itemDefect(const json& item, int number)
{
    // The item number fills the message's %1.
    const auto said = [number](const char* words) {
        return QString::fromUtf8(words).arg(number);
    };
    if (!item.is_object())
        return said("Item %1 is not a term with its details");
    const json* term = member(item, "term");
    if (!term)
        return said("Item %1 has no term");
    if (!reads<QString>(*term))
        return said("The term of item %1 is not text");
    // The category is optional: when it is absent or null, the item passes this check.
    if (const json* category = member(item, "category"); category && !reads<QString>(*category))
        return said("The category of item %1 is not text");
    const json* boost = member(item, "boost");
    if (!boost)
        return said("Item %1 has no boost");
    if (!reads<qint64>(*boost))
        return said("The boost of item %1 is not a whole number");
    const json* synonyms = member(item, "synonyms");
    if (!synonyms)
        return said("Item %1 has no list of synonyms");
    if (!synonyms->is_array())
        return said("The synonyms of item %1 are not a list");
    for (std::size_t i = 0; i < synonyms->size(); ++i) {
        if (!reads<QString>((*synonyms)[i]))
            return QStringLiteral("Synonym %1 of item %2 is not text").arg(i + 1).arg(number);
    }
    return std::nullopt;
}

// The first defect of a document that the strict reading refused.
QString defectOf(const QByteArray& data)
{
    json document;
    try {
        // Text that does not parse as JSON at all gets the generic message.
        document = json::parse(data.constData(), data.constData() + data.size());
    } catch (const json::exception&) {
        return notAnExport;
    }
    if (!document.is_object())
        return notAnExport;
    const json* list = member(document, "vocabulary");
    // The document must be an object with a "vocabulary" list before any other field is judged;
    // without that list, it is not called an export at all.
    if (!list || !list->is_array())
        return notAnExport;
    const json* version = member(document, "version");
    if (!version)
        return QStringLiteral("This file has no version number");
    if (!reads<qint64>(*version))
        return QStringLiteral("The version number of this file is not a whole number");
    const json* exportedAt = member(document, "exportedAt");
    if (!exportedAt)
        return QStringLiteral("This file has no export date");
    if (!reads<QDateTime>(*exportedAt))
        return QStringLiteral("The export date of this file is not a date and time");
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (std::optional<QString> defect = itemDefect((*list)[i], int(i + 1)))
            return *defect;
    }
    // Every check passed, yet the strict decoder refused, so the defect lies outside what this
    // walk checks; the generic message is used.
    return notAnExport;
}

} // namespace

VocabularyExport decodeVocabularyImport(const QByteArray& data)
{
    // The defect search runs only when the strict decode fails, so a good file is parsed once.
    std::optional<VocabularyExport> document = JsonFields::tryDecodeRecord<VocabularyExport>(data);
    if (!document)
        throw VocabularyImportError(defectOf(data));
    return *std::move(document);
}
