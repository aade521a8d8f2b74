#pragma once

#include "ReportDocument.h"

#include <QPageLayout>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace report {

// Lays a report out on pages and paints them: the same code for the preview, the printer and PDF.
//
// Every page begins with the letterhead (the firm's name), the title, the date of printing and
// "Pagina n di m". A list shows its column headings on every page, a heading and a subtotal per
// group and the totals at the end; a card shows label and value per line; a document shows its
// header, its lines table with totals and its footer, each document from a new page; a header or
// footer may set its lines in blocks side by side.
class ReportRenderer {
public:
    explicit ReportRenderer(const ReportDocument& document);

    // A4 in the report's orientation, with the report's margins.
    static void setUpPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation);

    // Paints every page on the device (already set up); returns the number of pages.
    // Throws ReportError 20545 when the device cannot be painted on.
    int render(QPagedPaintDevice& device) const;
    // The number of pages the report takes on the device, without painting.
    int pageCount(QPagedPaintDevice& device) const;
    // What each page says, band by band, the cells of a band separated by " | "; the first entry of a
    // page is its header ("title | Pagina n di m"). Tests read reports through it.
    QList<QStringList> pageTexts(QPagedPaintDevice& device) const;
    // How many texts could not be printed whole at a readable size on the device. A text too wide
    // for its place is written smaller or runs on over more lines, never cut: a figure shrunk below
    // six points, or a label whose lines overflow it even in that size, counts here.
    int shortenedTexts(QPagedPaintDevice& device) const;

private:
    const ReportDocument& m_document;
};

// While many pages are printed, the memory a page frees is kept for the next instead of going back to
// the system after each page (on glibc a page's buffers would be unmapped and mapped again, page after
// page, which costs more than drawing); it all goes back when the object goes.
class HeapKept {
public:
    HeapKept();
    ~HeapKept();
    HeapKept(const HeapKept&) = delete;
    HeapKept& operator=(const HeapKept&) = delete;
};

// A report laid out a few pages at a time, for the preview: only where each page starts is kept,
// and a page is laid out again from there when it is drawn, so the memory held does not grow with
// the pages. The pages are the ones ReportRenderer prints on a device of the same metrics.
//
// A report whose rows are still being read (ReportDocument::start()) takes them as the layout goes:
// a list's first pages are laid out as soon as their rows are read, in the column sizes the rows read
// so far give, and no further page before every row is read; any other report once it is read whole.
// The sizes every row and the totals give are then checked against those: where they differ (a later
// row makes a column smaller) the pages are laid out again from the first, and revision() says so.
class PagedReport {
public:
    // `device` gives the metrics (the printer the pages are for); it outlives this object.
    PagedReport(std::shared_ptr<const ReportDocument> document, QPagedPaintDevice& device);
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    // Lays out further pages for about `milliseconds` (at least one page, or a batch of rows taken or a
    // few of a list's rows sized; 0: to the end, waiting for the rows), and at most `pages` of
    // them when it is above 0. Stops early, without waiting, when the rows it needs have not been
    // read yet (waitingForRows(); their document's PendingRows tells when more come). A document laid
    // out again tighter is laid out a layout at a time, each counting as a page when `milliseconds` is
    // above 0. True once every page is laid out. Throws ReportError 20599 when the rows cannot be read.
    bool layOut(int milliseconds, int pages = 0);
    // Whether the last layOut() stopped for rows not read yet.
    bool waitingForRows() const;
    // Counts the times the pages laid out were let go and laid out anew (see above): a page drawn
    // before is to be drawn again.
    int revision() const;
    bool complete() const;
    // Whether the pages fit `device`: it has the metrics of the device they were laid out for.
    bool laidOutFor(const QPaintDevice& device) const;
    // The pages laid out so far: every page once complete().
    int pageCount() const;
    int shortenedTexts() const;
    // Paints page `page` (from 0, laid out already) on a painter whose device has the metrics of the
    // one laid out for. Its header says "Pagina n di …" until every page is laid out.
    void paintPage(QPainter& painter, int page);
    // What page `page` says, as ReportRenderer::pageTexts() gives it.
    QStringList pageTexts(int page);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace report
