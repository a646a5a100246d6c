#include "ui/scenes/ApplicationName.h"

#include <QStringList>

#include <algorithm>

namespace {

// Words that ids end with after the application's own name ("org.telegram.desktop",
// "com.example.Notes.app"): they say what kind of thing the id names, not which one.
const QStringList genericWords = {QStringLiteral("desktop"), QStringLiteral("app"), QStringLiteral("application"),
                                  QStringLiteral("client")};

bool isGeneric(const QString& part)
{
    return genericWords.contains(part, Qt::CaseInsensitive);
}

// The first character in title case, a character beyond the first plane included.
QString withFirstLetterRaised(const QString& text)
{
    if (text.isEmpty())
        return text;
    const bool pair = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    const char32_t first = pair ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : char32_t(text.at(0).unicode());
    const char32_t raised = QChar::toTitleCase(first);
    return QString::fromUcs4(&raised, 1) + text.mid(pair ? 2 : 1);
}

} // namespace

QString ApplicationName::fromId(const QString& id)
{
    // Empty parts ("org.example." or "a..b") name nothing.
    const QStringList parts = id.split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const auto meaningful =
        std::find_if(parts.crbegin(), parts.crend(), [](const QString& part) { return !isGeneric(part); });
    return withFirstLetterRaised(meaningful != parts.crend() ? *meaningful : parts.constLast());
}
