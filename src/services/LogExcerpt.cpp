#include "services/LogExcerpt.h"

namespace LogExcerpt {

QString of(QByteArrayView utf8)
{
    if (utf8.size() <= maxBytes)
        return QString::fromUtf8(utf8);
    qsizetype cut = maxBytes;
    // Back to the first byte of the character the cut would split (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.first(cut)) + QStringLiteral("… (%1 more bytes not logged)").arg(utf8.size() - cut);
}

QString of(const QString& text)
{
    // Each UTF-16 unit takes at most three bytes of UTF-8.
    if (text.size() * 3 <= maxBytes)
        return text;
    return of(QByteArrayView(text.toUtf8()));
}

} // namespace LogExcerpt
