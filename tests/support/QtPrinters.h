#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <ostream>

// Lets GoogleTest print Qt texts as text in its failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
