#pragma once

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace report {

class PagedReport;
struct ReportDocument;

// A PDF file written for the user: beside its final name (a temporary file in the same folder), and
// put under that name only once it is whole and flushed to the disk. Until commit() succeeds nothing
// is under the name, and the temporary file goes when the object does without commit(): a save
// stopped or failed leaves no file that looks complete.
class PdfFile {
public:
    PdfFile(const QString& path, const QString& title);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // What to paint on (A4, the report's orientation set by the caller); null when the file could not
    // be made, with failure() saying why.
    QPagedPaintDevice* device() const;
    // Marks the file as failed for that reason (the painting on it failed).
    void setFailed(const QString& reason);
    // True once a write has failed (a full disk): what follows cannot make the file whole.
    bool failed() const;
    // Flushes the file to the disk and puts it under its name; false when that failed.
    bool commit();
    // Why the file could not be saved, in Italian, naming it: "Impossibile salvare il file ...: ...".
    QString failure() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Writes the pages of a report on the report printer or into a PDF file a few at a time, so that the
// program answers between them: each writeMore() paints pages for a slice of time. The pages are the
// ones laid out already (the preview's), laid out first where they are not all laid out yet; a printer
// whose page differs from the one they were laid out for gets them laid out again for its own page.
// An output dropped before it is finished stops: a PDF file is not left under its name.
class PageOutput {
public:
    // Into the PDF file `path`.
    static std::unique_ptr<PageOutput> toPdf(std::shared_ptr<const ReportDocument> document,
                                             PagedReport& laidOut, const QString& path);
    // On the report printer, or into the file of setPrintToFile(). Throws ReportError 20526 without a
    // printer.
    static std::unique_ptr<PageOutput> toPrinter(std::shared_ptr<const ReportDocument> document,
                                                 PagedReport& laidOut);
    ~PageOutput();
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    // Writes further pages for about `milliseconds` (at least one page; 0: to the end), and at most
    // `pages` of them when it is above 0 (laid out first, where they are not yet). True once the
    // output is finished, written whole or failed.
    bool writeMore(int milliseconds, int pages = 0);
    // Whether the last writeMore() stopped for rows not read yet (see PagedReport::waitingForRows()).
    bool waitingForRows() const;
    // Why it failed (Italian), empty when it did not.
    QString failure() const;
    // The pages written so far, and how many there are (0 while they are being laid out).
    int pagesWritten() const;
    int pageCount() const;
    // The pages laid out so far, while the number of pages is not known.
    int pagesLaidOut() const;

private:
    struct Private;
    explicit PageOutput(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace report
