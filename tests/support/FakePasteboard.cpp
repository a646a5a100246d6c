#include "FakePasteboard.h"

std::optional<QString> FakePasteboard::string() const
{
    if (!held)
        return std::nullopt;
    for (const Format& format : *held) {
        if (format.mimeType == QLatin1String("text/plain"))
            return QString::fromUtf8(format.data);
    }
    return std::nullopt;
}

bool FakePasteboard::setString(const QString& text)
{
    setContents(plainText(text));
    return !refuseWrites;
}

void FakePasteboard::setContents(const Contents& contents)
{
    if (refuseWrites)
        return;
    held = contents.isEmpty() ? std::nullopt : std::optional(contents);
    writes.append({contents, clock()});
    ++m_changeCount;
}

void FakePasteboard::copyElsewhere(const std::optional<Contents>& contents)
{
    held = contents;
    ++m_changeCount;
}

Pasteboard::Contents FakePasteboard::plainText(const QString& text)
{
    return {{QStringLiteral("text/plain"), text.toUtf8()}};
}
