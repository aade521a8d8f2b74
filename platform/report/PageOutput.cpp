#include "PageOutput.h"

#include "Printer.h"
#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace report {

// ---- PdfFile ----

namespace {

// Less free room than this on the disk of a file whose write failed: the disk is full.
constexpr qint64 MinimumRoom = 1024 * 1024;

} // namespace

struct PdfFile::Private {
    QString path;
    QSaveFile file; // the temporary file beside `path`, renamed to it by commit()
    std::unique_ptr<QPdfWriter> writer;
    QString reason; // why the file could not be saved, empty while it can

    explicit Private(const QString& path) : path(path), file(path) {}

    void fail(const QString& why) {
        if (reason.isEmpty()) reason = why;
    }
    // The reason of a failed write, from what the system said.
    void writeFailed(bool noSpace, const QString& systemText) {
        fail(noSpace ? QStringLiteral("il disco \u00e8 pieno")
                     : QStringLiteral("errore di scrittura (%1)").arg(systemText));
    }
    bool writeError() {
        if (reason.isEmpty() && file.error() != QFileDevice::NoError)
            writeFailed(file.error() == QFileDevice::ResourceError || diskFull(), file.errorString());
        return !reason.isEmpty();
    }
    // Whether the disk of the file is left without room. Asked when a write has failed, while the
    // unfinished file still holds what was written: the system's reason does not always come through
    // the file's buffered writes.
    bool diskFull() const {
        QStorageInfo disk(QFileInfo(path).absolutePath());
        return disk.isValid() && disk.bytesAvailable() < MinimumRoom;
    }
};

PdfFile::PdfFile(const QString& path, const QString& title) : d(std::make_unique<Private>(path)) {
    if (!d->file.open(QIODevice::WriteOnly)) {
        const QFileInfo target(path);
        const QFileInfo folder(target.absolutePath());
        if (!folder.exists())
            d->fail(
                QStringLiteral("la cartella %1 non esiste").arg(QDir::toNativeSeparators(folder.filePath())));
        else if (!folder.isWritable())
            d->fail(QStringLiteral("non si ha il permesso di scrivere nella cartella %1")
                        .arg(QDir::toNativeSeparators(folder.filePath())));
        else if (target.exists() && !target.isWritable())
            d->fail(QStringLiteral("non si ha il permesso di sostituire il file esistente"));
        else
            d->writeFailed(d->file.error() == QFileDevice::ResourceError, d->file.errorString());
        return;
    }
    d->writer = std::make_unique<QPdfWriter>(&d->file);
    d->writer->setTitle(title);
    d->writer->setCreator(QStringLiteral("Ambrevo4LT"));
}

// Without commit() the temporary file is removed with the QSaveFile; the writer goes first.
PdfFile::~PdfFile() = default;

QPagedPaintDevice* PdfFile::device() const {
    return d->writer.get();
}

void PdfFile::setFailed(const QString& reason) {
    d->fail(reason);
}

bool PdfFile::failed() const {
    return d->writeError();
}

bool PdfFile::commit() {
    if (!d->writer || d->writeError()) return false;
    // Every byte on the disk before the file takes its name: a crash or a power cut later leaves the
    // old file or the whole new one.
    if (!d->file.flush() || d->writeError()) return false;
    if (::fsync(d->file.handle()) != 0) {
        const int error = errno;
        d->writeFailed(error == ENOSPC || error == EDQUOT, QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    if (!d->file.commit()) {
        if (!d->writeError()) d->fail(QStringLiteral("errore di scrittura (%1)").arg(d->file.errorString()));
        return false;
    }
    return true;
}

QString PdfFile::failure() const {
    d->writeError();
    if (d->reason.isEmpty()) return {};
    return QStringLiteral("Impossibile salvare il file %1: %2.")
        .arg(QDir::toNativeSeparators(d->path), d->reason);
}

// ---- PageOutput ----

struct PageOutput::Private {
    std::shared_ptr<const ReportDocument> document;
    std::unique_ptr<PdfFile> pdf;          // a PDF file, or
    std::unique_ptr<QPrinter> printer;     // a printer
    std::unique_ptr<PagedReport> ownPages; // the pages laid out again for the printer's page
    PagedReport* pages = nullptr;
    std::optional<HeapKept> heap; // while pages are painted
    QPainter painter;
    int written = 0;
    bool finished = false;
    QString failure;

    QPagedPaintDevice* device() const {
        return pdf ? pdf->device() : static_cast<QPagedPaintDevice*>(printer.get());
    }

    void setUp(PagedReport& laidOut) {
        QPagedPaintDevice* target = device();
        ReportRenderer::setUpPage(*target, document->definition.orientation);
        if (laidOut.laidOutFor(*target)) {
            pages = &laidOut;
        } else {
            ownPages = std::make_unique<PagedReport>(document, *target);
            pages = ownPages.get();
        }
    }

    void fail(const QString& why) {
        failure = why;
        finished = true;
        if (painter.isActive()) painter.end();
    }

    bool writeError() {
        if (pdf && pdf->failed()) fail(pdf->failure());
        return finished;
    }

    // The device refused a page or the end: a file says why when it knows.
    void deviceFailed() {
        if (writeError()) return;
        if (pdf) {
            pdf->setFailed(QStringLiteral("errore di scrittura"));
            return fail(pdf->failure());
        }
        fail(QStringLiteral("Impossibile stampare: la stampante non accetta il lavoro."));
    }

    void finish() {
        if (painter.isActive() && !painter.end()) return deviceFailed();
        if (pdf && !pdf->commit()) return fail(pdf->failure());
        finished = true;
    }
};

PageOutput::PageOutput(std::unique_ptr<Private> d) : d(std::move(d)) {}

PageOutput::~PageOutput() {
    // Stopped before its end: a printer drops the job where it can; a PDF file goes with its PdfFile.
    if (!d->finished && d->printer && d->painter.isActive()) d->printer->abort();
    if (d->painter.isActive()) d->painter.end();
}

std::unique_ptr<PageOutput> PageOutput::toPdf(std::shared_ptr<const ReportDocument> document,
                                              PagedReport& laidOut, const QString& path) {
    auto d = std::make_unique<Private>();
    d->document = std::move(document);
    d->pdf = std::make_unique<PdfFile>(path, d->document->titleOf());
    if (!d->pdf->device())
        d->fail(d->pdf->failure());
    else
        d->setUp(laidOut);
    return std::unique_ptr<PageOutput>(new PageOutput(std::move(d)));
}

std::unique_ptr<PageOutput> PageOutput::toPrinter(std::shared_ptr<const ReportDocument> document,
                                                  PagedReport& laidOut) {
    if (!printToFile().isEmpty()) return toPdf(std::move(document), laidOut, printToFile());
    const QString name = targetPrinter();
    auto d = std::make_unique<Private>();
    d->document = std::move(document);
    if (!name.isEmpty())
        d->printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    if (!d->printer || !d->printer->isValid())
        throw ReportError(err::NoPrinter, QStringLiteral("Nessuna stampante definita"));
    d->printer->setDocName(d->document->titleOf());
    d->setUp(laidOut);
    return std::unique_ptr<PageOutput>(new PageOutput(std::move(d)));
}

bool PageOutput::writeMore(int milliseconds, int pages) {
    if (d->finished) return true;
    QElapsedTimer clock;
    clock.start();
    if (!d->pages->complete()) {
        // The number of pages is printed on each of them: every page is laid out before the first is
        // written.
        if (!d->pages->layOut(milliseconds, pages)) return false;
        if (milliseconds > 0 && clock.elapsed() >= milliseconds) return false;
    }
    if (!d->painter.isActive()) {
        if (!d->painter.begin(d->device())) {
            d->deviceFailed();
            return true;
        }
        d->painter.setRenderHint(QPainter::Antialiasing);
        d->painter.setRenderHint(QPainter::TextAntialiasing);
        d->heap.emplace();
    }
    for (int made = 0; d->written < d->pages->pageCount(); ++made) {
        if (pages > 0 && made >= pages) return false;
        if (d->written > 0 && !d->device()->newPage()) {
            d->deviceFailed();
            return true;
        }
        d->pages->paintPage(d->painter, d->written++);
        // A full disk ends the output at once, not after every page has been painted for nothing.
        if (d->writeError()) return true;
        if (milliseconds > 0 && clock.elapsed() >= milliseconds) return false;
    }
    d->finish();
    return true;
}

bool PageOutput::waitingForRows() const {
    return !d->finished && d->pages && !d->pages->complete() && d->pages->waitingForRows();
}

QString PageOutput::failure() const {
    return d->failure;
}

int PageOutput::pagesWritten() const {
    return d->written;
}

int PageOutput::pageCount() const {
    return d->pages && d->pages->complete() ? d->pages->pageCount() : 0;
}

int PageOutput::pagesLaidOut() const {
    return d->pages ? d->pages->pageCount() : 0;
}

} // namespace report
