#include "PageBuilder.h"

#include "ReportDocument.h"

#include <QPainter>

namespace report::layout {

qint64 fillPage(const std::function<const Band*(qint64)>& itemAt, qint64 first, double y, double top,
                double bottom, const std::function<void(const Band&, double)>& place) {
    bool hasBody = false; // something besides repeated headings is on the page
    qint64 next = first;
    for (const Band* item = itemAt(next); item; item = itemAt(next)) {
        // A band kept with the next goes to a new page with the bands it is kept with, unless
        // together they would not fit on any page.
        double need = item->height;
        for (qint64 j = next; itemAt(j)->keepWithNext; ++j) {
            const Band* following = itemAt(j + 1);
            if (!following) break;
            need += following->height;
        }
        if (need > bottom - top) {
            const Band* following = item->keepWithNext ? itemAt(next + 1) : nullptr;
            need = item->height + (following ? following->height : 0);
        }
        if (hasBody && (item->breakBefore || y + need > bottom)) break;
        place(*item, y);
        y += item->height;
        hasBody = true;
        ++next;
    }
    return next;
}

PageBuilder::PageBuilder(const ReportDocument& doc, QPaintDevice& device,
                         std::shared_ptr<const ListSizes> sizes, std::shared_ptr<DocumentFits> fits)
    : m_doc(doc), m_text(device), m_header(doc, m_text), m_columns(m_text),
      m_tables(m_text, m_columns, m_bands), m_blocks(m_text, m_bands),
      m_parts(doc, m_text, m_bands, m_columns, m_tables, m_blocks, m_state, std::move(fits)) {
    m_parts.setPageBody(m_text.page().top() + m_header.height(), m_text.page().bottom());
    m_parts.start(std::move(sizes));
}

bool PageBuilder::hasRowsForNextPage() const {
    if (m_doc.rowsComplete()) return true;
    // A page holds fewer bands than rows of a list fit on it, each part makes one band at least, and
    // a band kept with the next looks past the page by the group headings and the row they go with.
    const int mayTake = m_text.rowsAPageHolds() + int(m_doc.definition.groups.size()) + 3;
    return m_parts.units() >= m_nextUnit + mayTake;
}

bool PageBuilder::makeAhead() {
    if (m_fitting) {
        m_fitting = !m_parts.fit();
        if (!m_fitting) ++m_nextUnit;
        return true;
    }
    if (m_doc.definition.layout != Layout::Document || m_nextUnit >= m_parts.units()) return false;
    // The next page needs the next document only where what is left of the one before fits on it.
    double left = 0;
    for (qint64 i = std::max(m_next, m_bands.base()); i < m_bands.base() + qint64(m_bands.size()); ++i)
        left += m_bands.at(size_t(i - m_bands.base())).height;
    if (left > m_text.page().bottom() - m_text.page().top() - m_header.height()) return false;
    m_fitting = !beginNextUnit();
    if (!m_fitting) ++m_nextUnit;
    return true;
}

bool PageBuilder::nextPage(QList<Placed>& page, PageStart* from) {
    page.clear();
    // A document begun ahead is finished before any band is let go: its bands are counted from there.
    if (m_fitting) makeNextUnit();
    release();
    const Band* first = itemAt(m_next);
    if (!first) {
        // A report without bands (an empty sheet of labels) still has its one page.
        if (m_pageIndex > 0) return false;
        if (from) *from = PageStart{m_nextUnit, 0, m_state};
        ++m_pageIndex;
        return true;
    }
    if (from) *from = PageStart{first->unit, first->ordinal, stateBefore(first->unit)};
    const double top = m_text.page().top() + m_header.height();
    const double bottom = m_text.page().bottom();
    double y = top;
    if (m_pageIndex > 0 && first->heading) {
        page << Placed{first->heading.get(), y};
        y += first->heading->height;
    }
    m_next = fillPage([this](qint64 i) { return itemAt(i); }, m_next, y, top, bottom,
                      [&page](const Band& band, double at) {
                          page << Placed{&band, at};
                      });
    ++m_pageIndex;
    return true;
}

void PageBuilder::rewind(const PageStart& from, int pageIndex) {
    m_bands.clear();
    m_unitStates.clear();
    m_fitting = false;
    m_nextUnit = from.unit;
    m_state = from.state;
    m_next = from.ordinal;
    m_pageIndex = pageIndex;
}

QStringList PageBuilder::texts(const QList<Placed>& placed, int pageIndex) const {
    QStringList page;
    page << m_header.title(placed.isEmpty() ? 0 : placed.first().band->unit) + QStringLiteral(" | ") +
                m_header.pageNumberText(pageIndex);
    for (const Placed& p : placed)
        for (const QString& text : p.band->texts)
            if (!text.isEmpty()) page << text;
    return page;
}

void PageBuilder::paint(QPainter& painter, const QList<Placed>& placed, int pageIndex) const {
    if (m_doc.definition.layout != Layout::Labels)
        m_header.paint(painter, pageIndex, placed.isEmpty() ? 0 : placed.first().band->unit);
    for (const Placed& p : placed) {
        painter.save();
        p.band->paint(painter, QRectF(m_text.page().left(), p.y, m_text.page().width(), p.band->height));
        painter.restore();
    }
}

bool PageBuilder::beginNextUnit() {
    m_unitStates.emplace_back(m_nextUnit, m_state);
    m_bands.startPart(m_nextUnit);
    return m_parts.begin(m_nextUnit);
}

bool PageBuilder::makeNextUnit() {
    if (!m_fitting) {
        if (m_nextUnit >= m_parts.units()) return false;
        m_fitting = !beginNextUnit();
    }
    while (m_fitting)
        m_fitting = !m_parts.fit();
    ++m_nextUnit;
    return true;
}

const Band* PageBuilder::itemAt(qint64 index) {
    while (index >= m_bands.base() + qint64(m_bands.size()))
        if (!makeNextUnit()) return nullptr;
    return &m_bands.at(size_t(index - m_bands.base()));
}

void PageBuilder::release() {
    while (m_bands.base() < m_next && !m_bands.empty())
        m_bands.popFront();
    const int unit = m_bands.empty() ? m_nextUnit : m_bands.front().unit;
    while (!m_unitStates.empty() && m_unitStates.front().first < unit)
        m_unitStates.pop_front();
}

ListState PageBuilder::stateBefore(int unit) const {
    for (const auto& [u, state] : m_unitStates)
        if (u == unit) return state;
    return m_state;
}

} // namespace report::layout
