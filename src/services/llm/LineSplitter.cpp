#include "services/llm/LineSplitter.h"

void LineSplitter::append(const QByteArray& bytes)
{
    // Drop the lines already handed out before the buffer grows, so that it holds about one read.
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_scanFrom -= m_start;
        m_start = 0;
    }
    m_buffer.append(bytes);
}

std::optional<QByteArray> LineSplitter::nextLine(bool atEnd)
{
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    for (qsizetype i = m_scanFrom; i < size; ++i) {
        if (data[i] != '\n' && data[i] != '\r')
            continue;
        qsizetype next = i + 1;
        if (data[i] == '\r') {
            // A CR at the end of what has arrived may be the first half of CR LF.
            if (next == size && !atEnd) {
                m_scanFrom = i;
                return std::nullopt;
            }
            if (next < size && data[next] == '\n')
                ++next;
        }
        QByteArray line = m_buffer.sliced(m_start, i - m_start);
        m_start = m_scanFrom = next;
        return line;
    }
    m_scanFrom = size;
    if (atEnd && m_start < size) {
        QByteArray line = m_buffer.sliced(m_start);
        m_start = size;
        return line;
    }
    return std::nullopt;
}
