#pragma once

#include <QtGlobal>

// "Latest load wins" for a view that loads again while an earlier load may still be under way: loads
// are numbered as they start, and a load's result is taken only when no load started after it has had
// its result taken first. So whatever order overlapping loads end in, nothing older than what is shown
// is ever shown, and the load started last always has the final word.
class LatestLoad {
public:
    // Numbers a load that starts now.
    quint64 start() { return ++m_started; }

    // Whether load `load` may show what it read; when it may, it counts as shown from now on.
    bool take(quint64 load)
    {
        if (load <= m_taken)
            return false;
        m_taken = load;
        return true;
    }

    // Whether no load started after `load`.
    bool isLatest(quint64 load) const { return load == m_started; }

private:
    quint64 m_started = 0;
    quint64 m_taken = 0;
};
