#pragma once

// The bands a report's pages are made of: each is as wide as the page, knows its height and paints
// itself; BandList holds those made and not yet let go, each numbered over the whole report.

#include <QRectF>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QPainter;

namespace report::layout {

// One horizontal band of a page: its height and how it paints itself in the band it is given.
struct Band {
    double height = 0;
    QStringList texts; // what the band says, cells separated by " | "; a band of blocks, line by line
    std::function<void(QPainter&, const QRectF&)> paint;
    std::shared_ptr<const Band> heading; // the column headings repeated above it on a new page
    bool keepWithNext = false;           // never the last band of a page
    bool breakBefore = false;            // starts a new page
    int unit = 0;                        // the part of the report that made it (see PageBuilder)
    int ordinal = 0;                     // its place among the bands of that part
};

using Heading = std::shared_ptr<const Band>;

struct Placed {
    const Band* band;
    double y;
};

// The bands made and not yet let go, in their order; the first of them is the report's band `base()`.
class BandList {
public:
    // The bands added next belong to part `unit`, numbered from 0 in it.
    void startPart(int unit) {
        m_unit = unit;
        m_ordinal = 0;
    }
    void add(Band band) {
        band.unit = m_unit;
        band.ordinal = m_ordinal++;
        m_bands.push_back(std::move(band));
    }
    // The number held, and the one at `i` among them.
    size_t size() const { return m_bands.size(); }
    bool empty() const { return m_bands.empty(); }
    Band& at(size_t i) { return m_bands[i]; }
    const Band& front() const { return m_bands.front(); }
    // Takes the bands held from `count` on out of the list: the next one added takes the place of the
    // first; putBack() puts them back as they were.
    std::deque<Band> takeFrom(size_t count) {
        std::deque<Band> taken(std::make_move_iterator(m_bands.begin() + qsizetype(count)),
                               std::make_move_iterator(m_bands.end()));
        m_bands.erase(m_bands.begin() + qsizetype(count), m_bands.end());
        m_ordinal = !m_bands.empty() && m_bands.back().unit == m_unit ? m_bands.back().ordinal + 1 : 0;
        return taken;
    }
    void putBack(std::deque<Band> bands) {
        for (Band& band : bands)
            m_bands.push_back(std::move(band));
        m_ordinal = !m_bands.empty() && m_bands.back().unit == m_unit ? m_bands.back().ordinal + 1 : 0;
    }
    // The held band `first` (where it is held) starts a new page.
    void breakBefore(size_t first) {
        if (first < m_bands.size()) m_bands[first].breakBefore = true;
    }
    // The index over the whole report of the first band held.
    qint64 base() const { return m_base; }
    // Lets go of the first band held.
    void popFront() {
        m_bands.pop_front();
        ++m_base;
    }
    // Lets go of every band; the next one added is the report's band `base`.
    void clear(qint64 base = 0) {
        m_bands.clear();
        m_base = base;
    }

private:
    std::deque<Band> m_bands;
    qint64 m_base = 0; // the index of the first of them in the report
    int m_unit = 0;
    int m_ordinal = 0; // the next band's place in the part being made
};

// Places bands on one page from band `first` (`itemAt(i)` gives band i, nullptr past the last), the
// first of them at `y`, the page's body from `top` to `bottom`, as every page is filled: a band kept
// with the next goes to a new page with the bands it is kept with, unless together they would not fit
// on any page; a band that starts a new page ends the one before. `place` is told of each band placed
// and where; returns the index of the first band left for the next page.
qint64 fillPage(const std::function<const Band*(qint64)>& itemAt, qint64 first, double y, double top,
                double bottom, const std::function<void(const Band&, double)>& place);

} // namespace report::layout
