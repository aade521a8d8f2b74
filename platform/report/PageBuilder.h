#pragma once

// Lays a report out on one device a page at a time: makes its parts' bands as far as the page being
// laid out needs them (see ReportParts), places them on the page under its header and lets them go
// once the next page starts; a page is laid out again later from where it starts.

#include "Band.h"
#include "BlockBands.h"
#include "PageHeader.h"
#include "ReportParts.h"
#include "TableBands.h"
#include "TableColumns.h"
#include "TextSetter.h"

#include <deque>
#include <memory>

namespace report {
struct ReportDocument;
}

namespace report::layout {

// Where a page starts: the part of the report its first band comes from, that band's place in the
// part, and the list's running state before that part. A page is drawn again from there alone.
struct PageStart {
    int unit = 0;
    int ordinal = 0;
    ListState state;
};

// Builds the bands of a report for one device and splits them into pages, one page at a time.
//
// A report is made of parts ("units"): a list's headings, each of its rows (with the group headings
// and subtotals before it) and its closing totals; each card, document or row of labels. Parts are
// made only as far as the page being laid out needs them, and a page's bands are let go once the
// next page starts, so the memory held does not grow with the pages. A page is drawn again later
// from its PageStart: the part it starts in is made again, and the page laid out as before.
class PageBuilder {
public:
    // `sizes` and `fits`, where given, come from another builder of the same report on the same device.
    PageBuilder(const ReportDocument& doc, QPaintDevice& device, std::shared_ptr<const ListSizes> sizes = {},
                std::shared_ptr<DocumentFits> fits = {});
    PageBuilder(const PageBuilder&) = delete;
    PageBuilder& operator=(const PageBuilder&) = delete;

    // The list's texts and column sizes, for another builder of the same report on the same device.
    std::shared_ptr<const ListSizes> listSizes() const { return m_parts.listSizes(); }
    // How tightly its documents were laid out, for another builder of the same report on the same device.
    std::shared_ptr<DocumentFits> documentFits() const { return m_parts.documentFits(); }
    int shortenedTexts() const { return m_text.shortened(); }
    // Pages laid out so far.
    int pagesMade() const { return m_pageIndex; }
    // The number of pages "Pagina n di m" names; 0 while it is not known ("Pagina n di …").
    void setTotal(int pages) { m_header.setTotal(pages); }

    // Lays out the next page: its bands and their places, and where it starts. False after the last.
    bool nextPage(QList<Placed>& page, PageStart* from = nullptr);
    // Makes, ahead of the next page, what that page may need and takes more than one layout to make: a
    // document laid out again tighter (see ReportParts), one of its layouts at each call, so that the
    // layouts can be done between the user's events. False when there is nothing more to make ahead.
    // nextPage() makes whatever it was not given ahead in one go.
    bool makeAhead();
    // Whether the rows read so far are enough for the next page: every row is read, or more rows are
    // read past the parts made than a page can take.
    bool hasRowsForNextPage() const;

    // Goes back to the start of page `pageIndex` (counted from 0), so that nextPage() lays it out again.
    void rewind(const PageStart& from, int pageIndex);

    QStringList texts(const QList<Placed>& placed, int pageIndex) const;

    void paint(QPainter& painter, const QList<Placed>& placed, int pageIndex) const;

private:
    // Makes the next part's bands (the one begun ahead, to its end); false when every part is made.
    bool makeNextUnit();
    // Begins the next part: true when it is made.
    bool beginNextUnit();

    // The band at `index` (counted over the whole report), its part made when it is not yet;
    // nullptr past the last band.
    const Band* itemAt(qint64 index);

    // Lets go of the bands of the pages already laid out.
    void release();

    ListState stateBefore(int unit) const;

    const ReportDocument& m_doc;
    TextSetter m_text;
    PageHeader m_header;
    BandList m_bands;
    TableColumns m_columns;
    TableBands m_tables;
    BlockBands m_blocks;
    ListState m_state; // a list's state after the parts made
    ReportParts m_parts;
    int m_nextUnit = 0;                                 // the next part to make
    bool m_fitting = false;                             // the next part is begun, a document being fitted
    qint64 m_next = 0;                                  // the index of the next band to place
    int m_pageIndex = 0;                                // the pages laid out
    std::deque<std::pair<int, ListState>> m_unitStates; // the state before each part still held
};

} // namespace report::layout
