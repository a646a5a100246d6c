#pragma once

#include <QByteArrayView>
#include <QString>

// What of a long text goes into a log line: a service may answer with megabytes (an error page, a
// runaway transcript), and one log line must stay something a person and the journal can handle.
namespace LogExcerpt {

// How many bytes of UTF-8 a line takes of the text.
inline constexpr qsizetype maxBytes = 4096;

// The text when its UTF-8 form fits maxBytes; otherwise its first maxBytes at most, cut between two
// characters, followed by how many bytes were left out.
QString of(QByteArrayView utf8);
QString of(const QString& text);

} // namespace LogExcerpt
