#pragma once

#include "ReportDocument.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QPdfWriter;
class QProgressBar;
class QTimer;
class QToolBar;

namespace report {

class PagedReport;
class PageOutput;
struct ReportError;

// The pages of a report one under the other, drawn only where they show: a page is laid out again
// and painted when it scrolls into view, and the few pages drawn last are kept as pictures.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows the pages of `pages` (not owned; nullptr: none), on paper of `layout` at `dpi`.
    void setPages(PagedReport* pages, const QPageLayout& layout, int dpi);
    // Takes the pages laid out since (more of them, or the last one known: "di m" on every page).
    void pagesChanged(bool redraw);
    int pageCount() const;
    // The page shown, from 1; 0 without pages.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    qreal zoomFactor() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitInView();

signals:
    void currentPageChanged();
    // A page (from 1) has been painted on the screen.
    void pagePainted(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Fit { Width, Page, None };
    QSize pageSize() const;
    int pageTop(int index) const;
    void setZoom(qreal zoom, Fit fit);
    void updateZoom();
    void updateScrollBars();
    void followScroll();
    QImage pageImage(int index);

    PagedReport* m_pages = nullptr;
    QPageLayout m_layout;
    int m_dpi = 1200;
    Fit m_fit = Fit::Width;
    qreal m_zoom = 1;
    int m_current = 0;
    bool m_scrolling = false;   // the view is being moved to a page
    QHash<int, QImage> m_drawn; // the pages drawn last at the current zoom
    int m_revision = 0;         // of the pages drawn (see PagedReport::revision())
    int m_shownPages = 0;       // the pages the view had taken at its last change
};

// The pages of a report on screen, with a small toolbar: zoom, fit, previous and next page, print,
// save as PDF and close. The window that hosts it (normally Form2) keeps it filling its area.
// It shows at once, while the report's rows are read aside ("Pagina …"); the first page shows as soon
// as its rows are read and it is laid out; the others are laid out a slice at a time while the program
// goes on answering, and the page label says "Pagina n di …" until their number is known.
// Closing the preview stops the work and gives its memory back.
// "Stampa" and "Salva PDF" write the pages laid out, a slice at a time while the program answers, with
// a bar saying which page is being written; Esc stops them (a PDF not finished is not left).
// At the keyboard: Alt+S prints, Alt+P saves as PDF, Alt+U or Esc closes (Esc first stops a print or
// a save), Alt+L and Alt+G fit the width or the page, PgUp and PgDn turn the pages, Home and End
// (Ctrl+Home, Ctrl+End) go to the first and the last page, Ctrl++ and Ctrl+- zoom.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The preview inside a host window, created there (filling it) when the host has none yet.
    static ReportPreview* in(QWidget* host);
    // At most `pages` pages laid out or written in each slice after the first pages, in every preview
    // (0, as it starts: as many as the slice's time allows). With one, the pages of a long report are
    // sure to come in many slices, however quick the machine, and so are the layouts of a document laid
    // out again tighter.
    static void setPagesPerSlice(int pages);

    // Shows a report in place of the one shown before.
    void setDocument(std::shared_ptr<const ReportDocument> document);
    const ReportDocument* document() const { return m_document.get(); }
    // The pages laid out so far; all of them once layoutComplete().
    int pageCount() const;
    bool layoutComplete() const;
    int currentPage() const;
    PageView* view() const { return m_view; }
    // True while a print or a save is being written.
    bool writing() const { return m_output != nullptr; }

    // The toolbar's commands.
    void printReport();
    void saveAsPdf();
    void closeHost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Output { Print, Save };
    void buildToolBar();
    void startOutput(std::unique_ptr<PageOutput> output, Output kind);
    void writeMore();
    void endOutput();
    void stopOutput();
    void setOutputCommandsEnabled(bool enabled);
    void updateProgress();
    void layOutMore();
    void rowsArrived();
    void stopLayout();
    void rowsFailed(const ReportError& error);
    void showPage(int page);
    void updatePageLabel();

    std::shared_ptr<const ReportDocument> m_document;
    // The page the pages are laid out for: a PDF page at a printer's high resolution, the metrics of a
    // PDF file saved from the preview, made without asking the system for its printers. Nothing is
    // written to it.
    QBuffer m_nowhere;
    std::unique_ptr<QPdfWriter> m_printer;
    std::unique_ptr<PagedReport> m_pages;
    QTimer* m_layoutTimer = nullptr;
    std::unique_ptr<PageOutput> m_output; // the print or save being written
    Output m_outputKind = Output::Print;
    QTimer* m_outputTimer = nullptr;
    PageView* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QToolBar* m_bar = nullptr;
    bool m_toLastPage = false; // End was pressed while pages were still being laid out
};

} // namespace report
