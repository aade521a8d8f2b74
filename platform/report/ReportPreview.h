#pragma once

#include "ReportDocument.h"

#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace report {

// The pages of a report on screen, with a small toolbar: zoom, fit, previous and next page, print,
// save as PDF and close. The window that hosts it (normally Form2) keeps it filling its area.
// At the keyboard: Alt+S prints, Alt+P saves as PDF, Alt+U or Esc closes, Alt+L and Alt+G fit the
// width or the page, PgUp and PgDn turn the pages, Ctrl++ and Ctrl+- zoom.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The preview inside a host window, created there (filling it) when the host has none yet.
    static ReportPreview* in(QWidget* host);

    // Shows a report in place of the one shown before.
    void setDocument(std::shared_ptr<const ReportDocument> document);
    const ReportDocument* document() const { return m_document.get(); }
    int pageCount() const;
    int currentPage() const;
    QPrintPreviewWidget* view() const { return m_view; }

    // The toolbar's commands.
    void printReport();
    void saveAsPdf();
    void closeHost();

private:
    void buildToolBar();
    void paintPages(QPrinter* printer);
    void showPage(int page);
    void updatePageLabel();

    std::shared_ptr<const ReportDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QToolBar* m_bar = nullptr;
};

} // namespace report
