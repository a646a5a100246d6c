#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// `number` as a signed 64-bit integer when it is a whole number in that range (3.0 is one; 3.5, 2^63
// and NaN are not); nothing otherwise.
inline std::optional<qint64> wholeNumber(double number)
{
    if (std::floor(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
        return static_cast<qint64>(number);
    return std::nullopt;
}
