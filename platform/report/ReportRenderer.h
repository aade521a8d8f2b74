#pragma once

#include "ReportDocument.h"

#include <QPageLayout>

class QPagedPaintDevice;

namespace report {

// Lays a report out on pages and paints them: the same code for the preview, the printer and PDF.
//
// Every page begins with the letterhead (the firm's name), the title, the date of printing and
// "Pagina n di m". A list shows its column headings on every page, a heading and a subtotal per
// group and the totals at the end; a card shows label and value per line; a document shows its
// header block, its lines table with totals and its footer, each document from a new page.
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

} // namespace report
