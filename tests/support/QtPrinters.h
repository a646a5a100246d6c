#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Lets GoogleTest show Qt texts as text in its failure messages; long ones are cut short.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    constexpr qsizetype shown = 2000;
    *out << '"' << bytes.first(std::min(bytes.size(), shown)).toStdString() << '"';
    if (bytes.size() > shown)
        *out << "... (" << bytes.size() << " bytes)";
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    PrintTo(text.toUtf8(), out);
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i > 0 ? ", " : "");
        PrintTo(list[i], out);
    }
    *out << ']';
}
