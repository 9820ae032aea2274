#pragma once
// Joins intervals that line up down consecutive rows into rectangles, as the texture cells'
// patches and the visible pieces of quad commands both grow downwards.

#include <algorithm>
#include <vector>

namespace eng {

/// Takes rows of disjoint intervals in order: an interval equal to one of the row before
/// continues it, and the row ends every other open one. `Interval` needs `==`.
template <class Interval>
class LinedUpRows {
public:
    /// Adds the intervals of `row`; `close(interval, firstRow, lastRow)` gets each interval
    /// this row ends.
    template <class Close>
    void addRow(int row, const std::vector<Interval>& intervals, Close close) {
        m_continued.clear();
        for (const Interval& interval : intervals) {
            const auto same = std::find_if(m_open.begin(), m_open.end(),
                                           [&](const Open& o) { return o.interval == interval; });
            m_continued.push_back({interval, same == m_open.end() ? row : same->firstRow});
            if (same != m_open.end())
                m_open.erase(same);
        }
        for (const Open& ended : m_open)
            close(ended.interval, ended.firstRow, row - 1);
        std::swap(m_open, m_continued);
    }
    /// Ends every interval still open after `lastRow`.
    template <class Close>
    void finish(int lastRow, Close close) {
        addRow(lastRow + 1, {}, close);
    }

private:
    struct Open {
        Interval interval;
        int firstRow;
    };
    std::vector<Open> m_open, m_continued;
};

}  // namespace eng
