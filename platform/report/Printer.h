#pragma once

#include <QString>

namespace report {

struct ReportDocument;

// The printer reports go to. The printer a user chose in the print-setup dialog becomes the default
// of every later print for the rest of the run; without one, the system's default printer is used.
void setDefaultPrinter(const QString& printerName);
QString defaultPrinter();

// Makes printing write this PDF file instead of using a printer (tests); a printer then counts as
// present. The empty text goes back to real printers.
void setPrintToFile(const QString& pdfPath);
QString printToFile();

// The printer a print goes to: the one chosen in the print-setup dialog while it is installed,
// else the system's default, else the first installed one; "" when there is none.
QString targetPrinter();

// True when a report can be printed: a printer is installed or defined, or printing goes to a file.
bool printerAvailable();

// Sends a report to the default printer. Throws ReportError 20526 without a printer, 20545 when
// the printer refuses the job.
void printDocument(const ReportDocument& document);

// Writes a report as a PDF file, whole or not at all (PdfFile); throws ReportError 20545 with the
// reason when the file cannot be written.
void savePdf(const ReportDocument& document, const QString& path);

} // namespace report
