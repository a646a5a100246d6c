#pragma once

#include <QByteArray>

#include <optional>

// Cuts a byte stream into text lines as its bytes arrive, whatever the pieces it arrives in. A line
// ends at LF, CR or CR LF; the terminator is not part of the line.
class LineSplitter {
public:
    void append(const QByteArray& bytes);

    // The next complete line. With `atEnd` (no more bytes will come) a last line without a
    // terminator counts as complete too.
    std::optional<QByteArray> nextLine(bool atEnd);

private:
    QByteArray m_buffer;
    qsizetype m_start = 0;    // where the next line begins
    qsizetype m_scanFrom = 0; // where the search for its end goes on
};
