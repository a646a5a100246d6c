#include "ui/SearchFolding.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

SearchFolding::SearchFolding(const QLocale& locale)
    : m_turkic(locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani)
{
}

QString SearchFolding::fold(const QString& text) const
{
    // Decomposed first, so that a letter with a combining mark folds like its precomposed form.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    icu::UnicodeString folded(reinterpret_cast<const UChar*>(decomposed.utf16()), int32_t(decomposed.size()));
    folded.foldCase(m_turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length())
        .normalized(QString::NormalizationForm_C);
}
