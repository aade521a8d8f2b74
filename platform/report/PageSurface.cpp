/*
 * Gives text output in centimetres two forms: one draws through a QPrinter, on paper or into a
 * PDF, the other only records each text with its place and font. The printing one starts its
 * painter at the first drawing call and remembers failures in m_failed until finish() reports
 * them.
 */
#include "platform/report/PageSurface.h"

#include "platform/report/Printer.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

constexpr double CmPerInch = 2.54;

[[noreturn]] void noPrinter() {
    throw ReportError(err::NoPrinter, QStringLiteral("Nessuna stampante definita"));
}

} // namespace

PrinterSurface::PrinterSurface(const QString& documentName) : m_pdfPath(printToFile()) {
    if (!m_pdfPath.isEmpty()) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_partPath = m_pdfPath + QStringLiteral(".part");
        m_printer->setOutputFileName(m_partPath);
    } else {
        const QString name = targetPrinter();
        if (name.isEmpty()) noPrinter();
        m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
        if (!m_printer->isValid()) noPrinter();
    }
    m_printer->setDocName(documentName);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    // The layout is measured from the printable area's top-left corner: margins as narrow as the
    // printer allows, so the printing library adds no margin of its own (a PDF file or a queue that
    // prints the whole page has its origin on the sheet's corner).
    QPageLayout page = m_printer->pageLayout();
    page.setMargins(page.minimumMargins());
    m_printer->setPageLayout(page);
    m_printer->setFullPage(false);
}

// A painter still active means finish() never ended it, so it is ended here while the printer
// exists. After a successful finish() m_partPath is empty and nothing is removed.
PrinterSurface::~PrinterSurface() {
    if (m_painter && m_painter->isActive()) {
        m_painter->end();
        m_failed = true;
    }
    if (!m_partPath.isEmpty()) QFile::remove(m_partPath);
}

// At 1200 dots per inch this gives about 472 pixels per centimetre.
double PrinterSurface::pixelsPerCm() const {
    return m_printer->resolution() / CmPerInch;
}

// The painter is kept even when it fails to start, so later calls return false without a retry;
// the same holds once finish() has ended it.
bool PrinterSurface::begin() {
    if (m_painter) return m_painter->isActive();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        m_failed = true;
        return false;
    }
    return true;
}

void PrinterSurface::setFont(const QString& family, double points) {
    m_font = QFont(family);
    if (points > 0) m_font.setPointSizeF(points);
}

double PrinterSurface::textWidth(const QString& text) {
    return QFontMetricsF(m_font, m_printer.get()).horizontalAdvance(text) / pixelsPerCm();
}

// `y` is the top of the text, while QPainter draws from the baseline, hence the added ascent.
void PrinterSurface::drawText(double x, double y, const QString& text) {
    if (!begin()) return;
    m_painter->setFont(m_font);
    const QFontMetricsF metrics(m_font, m_printer.get());
    m_painter->drawText(QPointF(x * pixelsPerCm(), y * pixelsPerCm() + metrics.ascent()), text);
}

void PrinterSurface::newPage() {
    if (!begin()) return;
    if (!m_printer->newPage()) m_failed = true;
}

bool PrinterSurface::finish() {
    // Starting the painter here lets a document with nothing drawn still come out, as an empty
    // page.
    if (!begin()) return false;
    if (!m_painter->end()) m_failed = true;
    if (m_failed) return false;
    if (m_pdfPath.isEmpty()) return true;
    // QFile::rename() does not overwrite, so an existing target has to go first.
    QFile::remove(m_pdfPath);
    if (!QFile::rename(m_partPath, m_pdfPath)) return false;
    m_partPath.clear();
    return true;
}

void RecordingSurface::setFont(const QString& family, double points) {
    m_family = family;
    m_points = points;
}

// m_charWidth is the width of one character at 10 points: 20 characters of 0.2 at 12 points
// measure 4.8.
double RecordingSurface::textWidth(const QString& text) {
    return text.size() * m_charWidth * m_points / 10.0;
}

void RecordingSurface::drawText(double x, double y, const QString& text) {
    m_texts << Text{.page = m_page,
                    .x = x,
                    .y = y,
                    .family = m_family,
                    .points = m_points,
                    .text = text,
                    .right = x + textWidth(text)};
}

} // namespace report
