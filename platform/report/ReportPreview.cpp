#include "ReportPreview.h"

#include "Form2.h"
#include "PageOutput.h"
#include "PrintSteps.h"
#include "Printer.h"
#include "ReportError.h"
#include "ReportRenderer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

namespace {

constexpr int PageGap = 10;      // pixels around each page
constexpr int FirstSliceMs = 25; // layout before the preview first shows: a short report whole,
constexpr int FirstPages = 10;   // a long one only its first pages, so that page 1 shows sooner
constexpr int SliceMs = 20;      // each later slice of layout, between the user's events
constexpr int KeptPictures = 6;  // pages kept drawn at the current zoom
constexpr int HighResolutionDpi = 1200; // a printer's high resolution for a PDF file
int pagesPerSlice = 0;                  // see ReportPreview::setPagesPerSlice()

} // namespace

// ---- PageView ----

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    QPalette look = viewport()->palette();
    look.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(look);
    viewport()->setAutoFillBackground(true);
}

void PageView::setPages(PagedReport* pages, const QPageLayout& layout, int dpi) {
    m_pages = pages;
    m_revision = pages ? pages->revision() : 0;
    m_layout = layout;
    m_dpi = dpi;
    m_drawn.clear();
    m_shownPages = pageCount();
    m_current = pageCount() > 0 ? 1 : 0;
    updateZoom();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PageView::pagesChanged(bool redraw) {
    // Pages laid out anew are drawn anew.
    if (m_pages && m_pages->revision() != m_revision) {
        redraw = true;
        m_revision = m_pages->revision();
    }
    if (redraw) m_drawn.clear();
    const int before = m_shownPages;
    m_shownPages = pageCount();
    if (m_current == 0 && pageCount() > 0) m_current = 1;
    if (m_current > pageCount()) m_current = pageCount();
    updateScrollBars();
    // Only what changed is painted again: every page drawn anew, else the pages added where they show
    // (most slices add pages below the view, and the view is left as it is).
    if (redraw || m_shownPages < before) {
        viewport()->update();
    } else if (m_shownPages > before) {
        const int top = pageTop(before) - PageGap - verticalScrollBar()->value();
        viewport()->update(QRect(0, top, viewport()->width(), pageTop(m_shownPages) - PageGap - top));
    }
}

int PageView::pageCount() const {
    return m_pages ? m_pages->pageCount() : 0;
}

QSize PageView::pageSize() const {
    const QSizeF mm = m_layout.fullRect(QPageLayout::Millimeter).size();
    const double pixelsPerMm = logicalDpiX() / 25.4 * m_zoom;
    return QSize(std::max(1, qRound(mm.width() * pixelsPerMm)),
                 std::max(1, qRound(mm.height() * pixelsPerMm)));
}

int PageView::pageTop(int index) const {
    return PageGap + index * (pageSize().height() + PageGap);
}

void PageView::setZoom(qreal zoom, Fit fit) {
    m_fit = fit;
    zoom = std::clamp(zoom, 0.05, 10.0);
    if (qFuzzyCompare(zoom, m_zoom)) return;
    const int page = m_current;
    m_zoom = zoom;
    m_drawn.clear();
    updateScrollBars();
    if (page > 0) setCurrentPage(page);
    viewport()->update();
}

void PageView::updateZoom() {
    if (!m_layout.isValid()) return;
    const QSizeF mm = m_layout.fullRect(QPageLayout::Millimeter).size();
    const double pixelsPerMm = logicalDpiX() / 25.4;
    const double width = std::max(1, viewport()->width() - 2 * PageGap) / (mm.width() * pixelsPerMm);
    const double height = std::max(1, viewport()->height() - 2 * PageGap) / (mm.height() * pixelsPerMm);
    switch (m_fit) {
    case Fit::Width:
        setZoom(width, Fit::Width);
        break;
    case Fit::Page:
        setZoom(std::min(width, height), Fit::Page);
        break;
    case Fit::None:
        break;
    }
    updateScrollBars();
}

void PageView::zoomIn() {
    setZoom(m_zoom * 1.25, Fit::None);
}

void PageView::zoomOut() {
    setZoom(m_zoom / 1.25, Fit::None);
}

void PageView::fitToWidth() {
    m_fit = Fit::Width;
    updateZoom();
}

void PageView::fitInView() {
    m_fit = Fit::Page;
    updateZoom();
}

void PageView::updateScrollBars() {
    const QSize page = pageSize();
    const int height = pageCount() * (page.height() + PageGap) + PageGap;
    const int width = page.width() + 2 * PageGap;
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

void PageView::setCurrentPage(int page) {
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    m_scrolling = true;
    verticalScrollBar()->setValue(pageTop(page - 1) - PageGap);
    m_scrolling = false;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged();
    }
}

void PageView::scrollContentsBy(int, int) {
    viewport()->update();
    if (!m_scrolling) followScroll();
}

// The page shown is the one across the middle of the view.
void PageView::followScroll() {
    if (pageCount() == 0) return;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    const int page = std::clamp(middle / (pageSize().height() + PageGap) + 1, 1, pageCount());
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged();
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateZoom();
}

QImage PageView::pageImage(int index) {
    const auto found = m_drawn.constFind(index);
    if (found != m_drawn.constEnd()) return *found;
    // Drawn at the screen's own pixels, however many a logical pixel holds.
    const qreal ratio = devicePixelRatioF();
    const QSize size = pageSize() * ratio;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The page is laid out for the printer: the picture takes the printer's resolution, so that every
    // font has the size it has on paper, and the painter scales the page down to the screen.
    image.setDotsPerMeterX(qRound(m_dpi / 0.0254));
    image.setDotsPerMeterY(qRound(m_dpi / 0.0254));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRect full = m_layout.fullRectPixels(m_dpi);
        const QRect paint = m_layout.paintRectPixels(m_dpi);
        painter.scale(double(size.width()) / full.width(), double(size.height()) / full.height());
        painter.translate(paint.topLeft() - full.topLeft());
        m_pages->paintPage(painter, index);
    }
    image.setDevicePixelRatio(ratio);
    // The pages drawn farthest from the one shown go first.
    while (m_drawn.size() >= KeptPictures) {
        auto farthest = m_drawn.begin();
        for (auto it = m_drawn.begin(); it != m_drawn.end(); ++it)
            if (std::abs(it.key() - (m_current - 1)) > std::abs(farthest.key() - (m_current - 1)))
                farthest = it;
        m_drawn.erase(farthest);
    }
    m_drawn.insert(index, image);
    return image;
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!m_pages) return;
    const QSize size = pageSize();
    const int step = size.height() + PageGap;
    const int top = verticalScrollBar()->value();
    const int x =
        std::max(PageGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const QRect area = event->rect();
    const int first = std::max(0, (top + area.top() - PageGap) / step);
    for (int index = first; index < pageCount(); ++index) {
        const int y = pageTop(index) - top;
        if (y > area.bottom()) break;
        const QRect place(QPoint(x, y), size);
        if (!place.intersects(area)) continue;
        painter.drawImage(place.topLeft(), pageImage(index));
        painter.setPen(Qt::black);
        painter.drawRect(place.adjusted(-1, -1, 0, 0));
        emit pagePainted(index + 1);
    }
}

// ---- ReportPreview ----

ReportPreview::ReportPreview(QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPdfWriter>(&m_nowhere)) {
    setObjectName(QStringLiteral("ReportPreview"));
    m_printer->setResolution(HighResolutionDpi);
    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("pagine"));
    connect(m_view, &PageView::currentPageChanged, this, &ReportPreview::updatePageLabel);
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &ReportPreview::layOutMore);
    m_outputTimer = new QTimer(this);
    m_outputTimer->setInterval(0);
    connect(m_outputTimer, &QTimer::timeout, this, &ReportPreview::writeMore);
    // The keys go to the pages (arrows scroll them) when the preview takes the focus.
    setFocusProxy(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(m_view, 1);
    // How far a print or a save is, under the pages while it runs.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("avanzamento"));
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->hide();
    layout->addWidget(m_progress);
}

ReportPreview::~ReportPreview() {
    stopLayout();
    m_document.reset();
#if defined(__GLIBC__)
    // The pages' memory goes back to the system, not only to the allocator's free lists.
    malloc_trim(0);
#endif
}

ReportPreview* ReportPreview::in(QWidget* host) {
    if (auto* existing = host->findChild<ReportPreview*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* preview = new ReportPreview(host);
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(preview);
    preview->show();
    // A sub-window of the main window's area may take the focus itself when the main window is
    // activated again (after a file dialog, or coming back from another program): the preview's keys,
    // Esc first, would then reach nothing. The focus goes on to the pages.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(host->parentWidget())) frame->installEventFilter(preview);
    return preview;
}

// Watches only the sub-window frame the preview sits in (see in()).
bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && isVisible())
        m_view->setFocus(Qt::OtherFocusReason);
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::buildToolBar() {
    auto* bar = m_bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("comandi"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));

    // A command's button shows its access key ("&Stampa": Alt+S); a key without a letter is named in
    // its tooltip and works wherever the focus is in the preview.
    auto add = [this, bar](const QString& name, const QString& text, const QString& tip, auto slot,
                           const QList<QKeySequence>& keys = {}) {
        QAction* action = bar->addAction(ui::icon(name), QString(text).remove(QLatin1Char('&')));
        action->setObjectName(name);
        action->setIconText(text);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, slot);
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
        }
        return action;
    };
    add(QStringLiteral("zoomIn"), QStringLiteral("+"), QStringLiteral("Ingrandisci (Ctrl++)"),
        [this] { m_view->zoomIn(); }, {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    add(QStringLiteral("zoomOut"), QStringLiteral("\u2212"), QStringLiteral("Riduci (Ctrl+-)"),
        [this] { m_view->zoomOut(); }, {QKeySequence::ZoomOut});
    add(QStringLiteral("fitWidth"), QStringLiteral("\u2194 &Larghezza"),
        QStringLiteral("Adatta alla larghezza (Alt-L)"), [this] { m_view->fitToWidth(); });
    add(QStringLiteral("fitPage"), QStringLiteral("\u25AD Pa&gina intera"),
        QStringLiteral("Adatta alla pagina (Alt-G)"), [this] { m_view->fitInView(); });
    bar->addSeparator();
    add(QStringLiteral("previous"), QString(), QStringLiteral("Pagina precedente (PagSu)"),
        [this] { showPage(m_view->currentPage() - 1); }, {QKeySequence(Qt::Key_PageUp)});
    // Home and End (Ctrl+Home, Ctrl+End) go to the first and the last page. While pages are still
    // being laid out, End keeps to the last one as more come, until every page is there.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home),
                                    QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End)}) {
        auto* shortcut = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        const bool last = (key[0].key() == Qt::Key_End);
        connect(shortcut, &QShortcut::activated, this, [this, last] {
            showPage(last ? pageCount() : 1);
            m_toLastPage = last && !layoutComplete();
        });
    }
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("numeroPagina"));
    m_pageLabel->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("next"), QString(), QStringLiteral("Pagina successiva (PagGi\u00f9)"),
        [this] { showPage(m_view->currentPage() + 1); }, {QKeySequence(Qt::Key_PageDown)});
    bar->addSeparator();
    add(QStringLiteral("print"), QStringLiteral("&Stampa"),
        QStringLiteral("Stampa sulla stampante predefinita (Alt-S)"), &ReportPreview::printReport);
    add(QStringLiteral("savePdf"), QStringLiteral("Salva &PDF..."),
        QStringLiteral("Salva come documento PDF (Alt-P)"), &ReportPreview::saveAsPdf);
    bar->addSeparator();
    add(QStringLiteral("exit"), QStringLiteral("Chi&udi"), QStringLiteral("Chiudi l'anteprima (Alt-U, Esc)"),
        &ReportPreview::closeHost);
    // Esc stops a print or a save being written, else closes.
    auto* escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { m_output ? stopOutput() : closeHost(); });

    layout()->addWidget(bar);
}

void ReportPreview::setDocument(std::shared_ptr<const ReportDocument> document) {
    stopLayout();
    m_toLastPage = false;
    m_document = std::move(document);
    if (m_document) {
        ReportRenderer::setUpPage(*m_printer, m_document->definition.orientation);
        m_printer->setTitle(m_document->titleOf());
        m_pages = std::make_unique<PagedReport>(m_document, *m_printer);
        // Rows read aside come while the preview shows: the layout goes on as they do.
        if (const PendingRows* pending = m_document->pending.get())
            connect(pending->arrival(), &RowsArrival::arrived, this, &ReportPreview::rowsArrived);
        // The first pages from the rows read so far; a short report whole. The rest follows between
        // the user's events.
        try {
            if (!m_pages->layOut(FirstSliceMs, FirstPages) && !m_pages->waitingForRows())
                m_layoutTimer->start();
        } catch (const ReportError&) {
            stopLayout(); // the caller's error trap says it
            throw;
        }
    }
    m_view->setPages(m_pages.get(), m_printer->pageLayout(), m_printer->resolution());
    m_view->setCurrentPage(1);
    updatePageLabel();
}

void ReportPreview::setPagesPerSlice(int pages) {
    pagesPerSlice = pages;
}

void ReportPreview::layOutMore() {
    if (!m_pages) return stopLayout();
    bool complete = false;
    try {
        complete = m_pages->layOut(SliceMs, pagesPerSlice);
    } catch (const ReportError& e) {
        return rowsFailed(e);
    }
    // The layout waits for rows not read yet: it goes on when they come (rowsArrived()).
    if (complete || m_pages->waitingForRows()) m_layoutTimer->stop();
    // Once their number is known, the pages drawn with "di …" are drawn again.
    m_view->pagesChanged(complete);
    if (m_toLastPage) m_view->setCurrentPage(pageCount());
    if (complete) m_toLastPage = false;
    updatePageLabel();
}

void ReportPreview::rowsArrived() {
    if (m_pages && !m_pages->complete()) m_layoutTimer->start();
    if (m_output) m_outputTimer->start();
}

void ReportPreview::stopLayout() {
    stopOutput();
    m_layoutTimer->stop();
    // The rows still being read are not read on for pages no one will lay out.
    if (m_document && m_document->pending) m_document->pending->stop();
    m_view->setPages(nullptr, m_printer->pageLayout(), m_printer->resolution());
    m_pages.reset();
}

int ReportPreview::pageCount() const {
    return m_pages ? m_pages->pageCount() : 0;
}

bool ReportPreview::layoutComplete() const {
    return m_pages && m_pages->complete();
}

int ReportPreview::currentPage() const {
    return m_view->currentPage();
}

void ReportPreview::showPage(int page) {
    m_toLastPage = false;
    // The view tells a page change only when the user scrolls to it, not when it is set.
    m_view->setCurrentPage(page);
    updatePageLabel();
}

void ReportPreview::updatePageLabel() {
    const int pages = pageCount();
    // Before the first page is laid out (its rows still being read), the label says so.
    if (pages == 0)
        m_pageLabel->setText(m_pages && !layoutComplete() ? QStringLiteral("Pagina \u2026") : QString());
    else
        m_pageLabel->setText(QStringLiteral("Pagina %1 di %2")
                                 .arg(m_view->currentPage())
                                 .arg(layoutComplete() ? QString::number(pages) : QStringLiteral("\u2026")));
    // The bar gives the label the room of its new text at once, before anything is drawn: laid out
    // later, the label would first be drawn in the room of its former text, cut.
    m_bar->layout()->activate();
    // Every command stays on the bar, never in its overflow menu, where its key would not reach it.
    setMinimumWidth(m_bar->sizeHint().width());
}

void ReportPreview::printReport() {
    if (!m_document || !m_pages || m_output) return;
    try {
        startOutput(PageOutput::toPrinter(m_document, *m_pages), Output::Print);
    } catch (const ReportError& e) {
        if (e.number == err::NoPrinter)
            ui::Messages::show(noPrinterMessage(), ui::Buttons::Ok, ui::Icon::Information,
                               QStringLiteral("Attenzione"));
        else
            ui::Messages::refuse(QStringLiteral("Impossibile stampare: %1").arg(e.text));
    }
}

void ReportPreview::saveAsPdf() {
    if (!m_document || !m_pages || m_output) return;
    QString suggested = m_document->titleOf().trimmed();
    if (suggested.isEmpty()) suggested = QStringLiteral("stampa");
    suggested.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    QString path = ui::CommonDialogs::saveFile(this, QStringLiteral("Salva PDF"),
                                               QDir::home().filePath(suggested + QStringLiteral(".pdf")),
                                               QStringLiteral("Documenti PDF (*.pdf)"));
    if (path.isEmpty() || !m_pages) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    startOutput(PageOutput::toPdf(m_document, *m_pages, path), Output::Save);
}

// The pages are written from the event loop, a slice at a time: the file dialog's place is drawn
// again at once, and the pages turn, Esc stops and the other windows answer meanwhile.
void ReportPreview::startOutput(std::unique_ptr<PageOutput> output, Output kind) {
    m_output = std::move(output);
    m_outputKind = kind;
    setOutputCommandsEnabled(false);
    updateProgress();
    m_progress->show();
    m_outputTimer->start();
}

void ReportPreview::writeMore() {
    if (!m_output) return m_outputTimer->stop();
    try {
        if (m_output->writeMore(SliceMs, pagesPerSlice)) return endOutput();
    } catch (const ReportError& e) {
        return rowsFailed(e); // the rest of a list's rows, read to lay its last pages out
    }
    // The pages to write wait for rows not read yet: the writing goes on when they come.
    if (m_output->waitingForRows()) m_outputTimer->stop();
    updateProgress();
}

// The rows of a list could not be read to their end: the preview closes and the error is said as
// when the report runs.
void ReportPreview::rowsFailed(const ReportError& error) {
    stopLayout();
    // The error trap closes the preview window, Form2; another host is closed here.
    if (!qobject_cast<Form2*>(parentWidget())) closeHost();
    reportRunFailed(error);
}

void ReportPreview::updateProgress() {
    const QString doing =
        m_outputKind == Output::Save ? QStringLiteral("Salvataggio") : QStringLiteral("Stampa");
    const int pages = m_output->pageCount();
    if (pages == 0) {
        // The pages are still being laid out: their number is not known yet.
        m_progress->setRange(0, 0);
        m_progress->setFormat(QStringLiteral("%1: preparazione pagina %2 (Esc per interrompere)")
                                  .arg(doing)
                                  .arg(m_output->pagesLaidOut()));
    } else {
        m_progress->setRange(0, pages);
        m_progress->setValue(m_output->pagesWritten());
        m_progress->setFormat(QStringLiteral("%1 pagina %2 di %3 (Esc per interrompere)")
                                  .arg(doing)
                                  .arg(std::min(pages, m_output->pagesWritten() + 1))
                                  .arg(pages));
    }
}

void ReportPreview::endOutput() {
    const QString failure = m_output->failure();
    stopOutput();
    if (!failure.isEmpty()) ui::Messages::refuse(failure);
}

// Stops a print or a save where it is: the file not finished is removed.
void ReportPreview::stopOutput() {
    if (!m_output) return;
    m_outputTimer->stop();
    m_output.reset();
    m_progress->hide();
    setOutputCommandsEnabled(true);
}

// "Stampa" and "Salva PDF", off while one of them is being written.
void ReportPreview::setOutputCommandsEnabled(bool enabled) {
    for (const char* name : {"print", "savePdf"})
        if (auto* action = findChild<QAction*>(QLatin1String(name))) action->setEnabled(enabled);
}

void ReportPreview::closeHost() {
    // The layout stops at once, whenever the window itself goes.
    stopLayout();
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(host->parentWidget()))
        frame->close();
    else
        host->close();
}

} // namespace report
