#include "ui/design/Color.h"

#include "platform/Graphemes.h"
#include "ui/design/DesignColors.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool isAlphanumeric(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The code point that starts at `i`, and how many UTF-16 units it takes; a lone surrogate counts as
// itself and is not alphanumeric.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

std::pair<char32_t, qsizetype> codePointBefore(QStringView text, qsizetype end)
{
    const QChar c = text[end - 1];
    if (c.isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[end - 2], c), 2};
    return {c.unicode(), 1};
}

QStringView trimmedToAlphanumerics(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const auto [codePoint, units] = codePointAt(text, begin);
        if (isAlphanumeric(codePoint))
            break;
        begin += units;
    }
    while (end > begin) {
        const auto [codePoint, units] = codePointBefore(text, end);
        if (isAlphanumeric(codePoint))
            break;
        end -= units;
    }
    return text.sliced(begin, end - begin);
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads an optional 0x or 0X prefix and then ASCII hexadecimal digits up to the first other
// character; no digit gives 0, and a value too large for 64 bits stays at the largest one.
std::uint64_t scanHex(QStringView text)
{
    qsizetype i = 0;
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        i = 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
            value = std::numeric_limits<std::uint64_t>::max();
        else
            value = (value << 4) | std::uint64_t(digit);
    }
    return value;
}

// The light a colour gives off, from 0 (black) to 1 (white): its sRGB channels made linear and
// weighted by how bright each looks.
double relativeLuminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

QColor Color::fromHex(QStringView text)
{
    const QStringView digits = trimmedToAlphanumerics(text);
    const std::uint64_t v = scanHex(digits);
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    switch (graphemeCount(digits)) {
    case 3:
        red = int((v >> 8) & 0xF) * 17;
        green = int((v >> 4) & 0xF) * 17;
        blue = int(v & 0xF) * 17;
        break;
    case 6:
        red = int((v >> 16) & 0xFF);
        green = int((v >> 8) & 0xFF);
        blue = int(v & 0xFF);
        break;
    case 8:
        alpha = int((v >> 24) & 0xFF);
        red = int((v >> 16) & 0xFF);
        green = int((v >> 8) & 0xFF);
        blue = int(v & 0xFF);
        break;
    default:
        break;
    }
    return QColor::fromRgb(red, green, blue, alpha);
}

double Color::contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor Color::opacity(const QColor& color, double opacity) const
{
    return DesignColors::withOpacity(color, opacity);
}
