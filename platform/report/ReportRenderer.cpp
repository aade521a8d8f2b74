#include "ReportRenderer.h"

#include "ListSizing.h"
#include "PageBuilder.h"
#include "ReportError.h"

#include <QElapsedTimer>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

using layout::PageBuilder;
using layout::PageStart;
using layout::Placed;

ReportRenderer::ReportRenderer(const ReportDocument& document) : m_document(document) {
    // The pages are laid out whole, from every row.
    m_document.readAllRows();
}

HeapKept::HeapKept() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

HeapKept::~HeapKept() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024); // glibc's defaults
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
}

void ReportRenderer::setUpPage(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(15, 12, 15, 12),
                                     QPageLayout::Millimeter));
}

namespace {

// Lays out every page once, to know how many there are; the builder is left past the last page.
int countPages(PageBuilder& builder) {
    QList<Placed> page;
    while (builder.nextPage(page)) {
    }
    return builder.pagesMade();
}

} // namespace

int ReportRenderer::pageCount(QPagedPaintDevice& device) const {
    PageBuilder builder(m_document, device);
    return countPages(builder);
}

QList<QStringList> ReportRenderer::pageTexts(QPagedPaintDevice& device) const {
    PageBuilder counter(m_document, device);
    const int total = countPages(counter);
    PageBuilder builder(m_document, device, counter.listSizes(), counter.documentFits());
    builder.setTotal(total);
    QList<QStringList> texts;
    QList<Placed> page;
    for (int p = 0; builder.nextPage(page); ++p)
        texts << builder.texts(page, p);
    return texts;
}

int ReportRenderer::shortenedTexts(QPagedPaintDevice& device) const {
    PageBuilder builder(m_document, device);
    countPages(builder);
    return builder.shortenedTexts();
}

int ReportRenderer::render(QPagedPaintDevice& device) const {
    // The pages are counted first ("Pagina n di m"), then laid out again and painted one by one:
    // only one page's bands are held at a time, whatever the report's length.
    const HeapKept heap;
    PageBuilder counter(m_document, device);
    const int total = countPages(counter);
    PageBuilder pages(m_document, device, counter.listSizes(), counter.documentFits());
    pages.setTotal(total);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(err::PrintFailed, QStringLiteral("Impossibile avviare la stampa"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QList<Placed> page;
    for (int p = 0; pages.nextPage(page); ++p) {
        if (p > 0) device.newPage();
        pages.paint(painter, page, p);
    }
    painter.end();
    return total;
}

namespace {

constexpr int SizedAtATime = 32;    // rows of a list sized at a time, between looks at the clock
constexpr int PagesBeforeRows = 10; // pages laid out from the first rows before every row is read

} // namespace

struct PagedReport::Private {
    Private(std::shared_ptr<const ReportDocument> doc, QPaintDevice& device)
        : document(std::move(doc)), device(device) {}

    std::shared_ptr<const ReportDocument> document;
    QPaintDevice& device;
    std::unique_ptr<PageBuilder> layout; // goes through the report once, page after page
    std::unique_ptr<PageBuilder> drawer; // lays a page out again from its start to draw it
    QList<PageStart> starts;             // where each page laid out starts
    bool complete = false;
    bool starved = false; // the last layout stopped for rows not read yet
    int drawnTotal = 0;   // the number of pages the drawer's last page was drawn with
    // While rows are still to be read: the column sizes of the rows read so far, and those the first
    // pages were laid out in.
    std::unique_ptr<layout::ListSizer> sizer;
    std::shared_ptr<const layout::ListSizes> early;
    int revision = 0;

    // Takes the next rows read; when none has come yet, waits for them or else tells the layout to
    // stop until they come.
    void takeRows(bool wait) {
        PendingRows& pending = *document->pending;
        if (wait)
            pending.waitAndTake();
        else if (!pending.take())
            starved = true;
    }

    // Whether the next page can be laid out from the rows read so far; when it cannot, rows are taken
    // (a batch, or a list's columns), or a few of the rows taken are sized. Once every row is read and
    // sized the sizes are settled.
    bool readyForNextPage(bool wait) {
        if (!layout && !sizer) {
            // Nothing is laid out before a list's columns, or every row of any other report, are read.
            if (!document->rowsComplete() && !document->pending->begun()) {
                takeRows(wait);
                return false;
            }
            if (document->rowsComplete())
                layout = std::make_unique<PageBuilder>(*document, device);
            else
                sizer = std::make_unique<layout::ListSizer>(*document, device);
        }
        // A batch of rows takes longer to size than a slice of the layout may last: its rows are
        // sized a few at a time.
        if (sizer && !sizer->sizedAll()) {
            sizer->addRows(SizedAtATime);
            return false;
        }
        if (sizer && document->rowsComplete()) settleSizes();
        if (!sizer) return true;
        const bool waits = layout ? starts.size() >= PagesBeforeRows || !layout->hasRowsForNextPage()
                                  : sizer->rows() < PagesBeforeRows * sizer->rowsAPageHolds();
        if (waits) {
            takeRows(wait);
            return false;
        }
        if (!layout) {
            early = sizer->sizesSoFar();
            layout = std::make_unique<PageBuilder>(*document, device, early);
        }
        return true;
    }

    // Every row read: the sizes they give, and the pages laid out again when the first ones were laid
    // out in others.
    void settleSizes() {
        const std::shared_ptr<const layout::ListSizes> sizes = sizer->finish();
        sizer.reset();
        if (layout && sizes->columnPoints == early->columnPoints &&
            sizes->columnWidths == early->columnWidths && sizes->shortened == early->shortened)
            return;
        if (layout) ++revision;
        layout = std::make_unique<PageBuilder>(*document, device, sizes);
        drawer.reset();
        starts.clear();
        early.reset();
    }

    PageBuilder& drawerAt(int page) {
        if (!drawer) {
            drawer =
                std::make_unique<PageBuilder>(*document, device, layout->listSizes(), layout->documentFits());
            drawer->rewind(starts.at(page), page);
        }
        const int total = complete ? int(starts.size()) : 0;
        // Pages drawn in order (printing) go on from where the last one ended; any other page is
        // laid out again from its start.
        if (drawer->pagesMade() != page || total != drawnTotal) drawer->rewind(starts.at(page), page);
        drawer->setTotal(total);
        drawnTotal = total;
        return *drawer;
    }
};

PagedReport::PagedReport(std::shared_ptr<const ReportDocument> document, QPagedPaintDevice& device)
    : d(std::make_unique<Private>(std::move(document), device)) {}

PagedReport::~PagedReport() = default;

bool PagedReport::layOut(int milliseconds, int pages) {
    QElapsedTimer clock;
    clock.start();
    QList<Placed> page;
    PageStart start;
    d->starved = false;
    for (int made = 0; !d->complete;) {
        if (!d->readyForNextPage(milliseconds == 0)) {
            if (d->starved) break;
            // The clock ends a slice between rows taken or sized as between pages: the first page too.
            if (milliseconds > 0 && clock.elapsed() >= milliseconds) break;
            continue;
        }
        // A document laid out again tighter is made ahead of its page, a layout at a time; in a slice
        // each of its layouts counts as a page.
        if (d->layout->makeAhead()) {
            if (milliseconds > 0 && (clock.elapsed() >= milliseconds || (pages > 0 && ++made >= pages)))
                break;
            continue;
        }
        if (!d->layout->nextPage(page, &start)) {
            d->complete = true;
            break;
        }
        d->starts << start;
        if (milliseconds > 0 && clock.elapsed() >= milliseconds) break;
        if (pages > 0 && ++made >= pages) break;
    }
    return d->complete;
}

bool PagedReport::waitingForRows() const {
    return d->starved;
}

int PagedReport::revision() const {
    return d->revision;
}

bool PagedReport::complete() const {
    return d->complete;
}

bool PagedReport::laidOutFor(const QPaintDevice& device) const {
    const QPaintDevice& mine = d->device;
    return device.width() == mine.width() && device.height() == mine.height() &&
           device.logicalDpiX() == mine.logicalDpiX() && device.logicalDpiY() == mine.logicalDpiY();
}

int PagedReport::pageCount() const {
    return int(d->starts.size());
}

int PagedReport::shortenedTexts() const {
    return d->layout ? d->layout->shortenedTexts() : 0;
}

void PagedReport::paintPage(QPainter& painter, int page) {
    if (page < 0 || page >= pageCount()) return;
    PageBuilder& drawer = d->drawerAt(page);
    QList<Placed> placed;
    drawer.nextPage(placed);
    drawer.paint(painter, placed, page);
}

QStringList PagedReport::pageTexts(int page) {
    if (page < 0 || page >= pageCount()) return {};
    PageBuilder& drawer = d->drawerAt(page);
    QList<Placed> placed;
    drawer.nextPage(placed);
    return drawer.texts(placed, page);
}

} // namespace report
