/*
 * Decides where a printed report goes and draws it there. One record for the whole process holds
 * the chosen printer and the PDF path, and each print reads it afresh, so a setter affects every
 * later print. A PDF path wins over any printer; otherwise targetPrinter() picks one.
 */
#include "Printer.h"

#include "PageOutput.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportRenderer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

struct PrinterSettings {
    QString chosen;
    QString pdfPath;
};

PrinterSettings& settings() {
    static PrinterSettings s;
    return s;
}

// GestioneErroreStampa() acts on this number alone: it shows the no-printer message and closes the
// preview.
[[noreturn]] void noPrinter() {
    throw ReportError(err::NoPrinter, QStringLiteral("Nessuna stampante definita"));
}

} // namespace

QString targetPrinter() {
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    const QString& chosen = settings().chosen;
    // A chosen printer that is no longer installed is passed over here, while defaultPrinter()
    // still returns its name.
    if (!chosen.isEmpty() && installed.contains(chosen)) return chosen;
    const QString system = QPrinterInfo::defaultPrinterName();
    if (!system.isEmpty()) return system;
    return installed.isEmpty() ? QString() : installed.first();
}

void setDefaultPrinter(const QString& printerName) {
    settings().chosen = printerName;
}

QString defaultPrinter() {
    return settings().chosen.isEmpty() ? QPrinterInfo::defaultPrinterName() : settings().chosen;
}

void setPrintToFile(const QString& pdfPath) {
    settings().pdfPath = pdfPath;
}

QString printToFile() {
    return settings().pdfPath;
}

bool printerAvailable() {
    return !printToFile().isEmpty() || !targetPrinter().isEmpty();
}

void printDocument(const ReportDocument& document) {
    if (!printToFile().isEmpty()) return savePdf(document, printToFile());
    const ReportRenderer renderer(document);
    const QString name = targetPrinter();
    if (name.isEmpty()) noPrinter();
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    if (!printer.isValid()) noPrinter();
    printer.setDocName(document.titleOf());
    ReportRenderer::setUpPage(printer, document.definition.orientation);
    renderer.render(printer);
}

void savePdf(const ReportDocument& document, const QString& path) {
    PdfFile file(path, document.titleOf());
    if (!file.device()) throw ReportError(err::PrintFailed, file.failure());
    ReportRenderer::setUpPage(*file.device(), document.definition.orientation);
    ReportRenderer(document).render(*file.device());
    // Comes last because the file is complete only after render(); an exception before it leaves
    // no file under the final name.
    if (!file.commit()) throw ReportError(err::PrintFailed, file.failure());
}

} // namespace report
