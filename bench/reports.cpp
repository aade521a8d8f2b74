// The inventory's print preview (Gestione Inventario, Anteprima) of every article in stock, inside the
// main window's area: timed as the user meets it, from Alt+A pressed in Gestione Inventario on
// "archivio completo" to its first page painted (the clock's time), from the
// command to every page laid out and painted into a PDF file, and "Salva PDF" from a
// preview that has laid out every page, to the file written. The plain side of each reads every row
// of the report in its order (the first page too depends on every
// row: its columns' sizes hold the widest figure, and the total). Before them, one preview opened, read to
// its last page and closed prints the process's resident memory before, at its peak and after.
#include "Bench.h"
#include "Screen.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/registerWindows.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace bench {

namespace {

const QString InventoryReport = QStringLiteral("k4inve.rpt");
// What page 1 of the inventory may take, at most and as a share of every page.
constexpr double kFirstPageMs = 300;
constexpr double kFirstPageShare = 5;

// Runs the command and the event loop until the preview has drawn its page `page` (from 1), or the
// last page once every page is laid out when `page` is 0.
void openPreview(report::ReportControl& cri, int page) {
    report::preview(cri);
    report::ReportPreview* preview = report::Form2::instance()->preview();
    bool drawn = false;
    QObject::connect(preview->view(), &report::PageView::pagePainted, preview,
                     [&](int painted) { drawn = drawn || painted == page || page == 0; });
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (page == 0) {
        while (!preview->layoutComplete())
            dispatcher->processEvents(QEventLoop::AllEvents);
        preview->view()->setCurrentPage(preview->pageCount());
        drawn = false;
    }
    while (!drawn)
        dispatcher->processEvents(QEventLoop::AllEvents);
}

// Catches the first painting of page 1 by a preview made from now on. QTest::keyClick runs the
// events the key posts before it returns, and the preview may paint its page 1 among them: the
// preview's signal is taken at the first paint event of its page view, before the page is painted.
class FirstPagePainted : public QObject {
public:
    FirstPagePainted() {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~FirstPagePainted() override { qApp->removeEventFilter(this); }
    bool drawn() const { return m_ms >= 0; }
    double ms() const { return m_ms; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_view) return false;
        m_view = qobject_cast<report::PageView*>(watched->parent());
        if (m_view)
            connect(m_view, &report::PageView::pagePainted, this, [this](int painted) {
                if (painted == 1 && m_ms < 0) m_ms = m_clock.nsecsElapsed() / 1e6;
            });
        return false;
    }

private:
    QElapsedTimer m_clock;
    report::PageView* m_view = nullptr;
    double m_ms = -1;
};

// Presses Alt+A (Anteprima) on keyWindow(), as the platform delivers a key, and
// runs the event loop until the preview has painted its page 1: the clock's milliseconds from the key
// to that painting, wherever it happened (in the events the key click runs, or after).
double previewByKey() {
    const FirstPagePainted first;
    QTest::keyClick(keyWindow(), Qt::Key_A, Qt::AltModifier);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (!first.drawn())
        dispatcher->processEvents(QEventLoop::AllEvents);
    return first.ms();
}

void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

} // namespace

void reportOperations(Bench& b) {
    if (!b.wanted(QStringLiteral("inventory preview: first page")) &&
        !b.wanted(QStringLiteral("inventory preview: every page")) &&
        !b.wanted(QStringLiteral("inventory preview: save PDF")) &&
        !b.wanted(QStringLiteral("inventory preview: memory")))
        return;
    if (!installReportFile(InventoryReport)) {
        std::printf("inventory preview: %s not found\n", qPrintable(InventoryReport));
        return;
    }
    const db::DatabasePtr d = b.database();
    const QString plainSql =
        QStringLiteral("SELECT codice, descrizione, categoria, fornitore, costoeuro, esistenza, "
                       "round(ifnull(costoeuro, 0) * esistenza, 2) AS valore FROM articoli WHERE esistenza > "
                       "0 ORDER BY codice");
    const auto plain = [&] { rawRows(*d, plainSql); };

    ScreenMain main;

    report::ReportControl cri;
    cri.setReportFileName(InventoryReport);
    // One preview opened, read to its last page and closed, as a user does: the resident memory
    // before it, at its peak and after it closes.
    if (b.wanted(QStringLiteral("inventory preview: memory"))) {
        const double before = residentMemory().first;
        resetPeakMemory();
        openPreview(cri, 0);
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        const auto [after, peak] = residentMemory();
        std::printf("inventory preview: memory | %.0f MB before | %.0f MB peak | %.0f MB after closing\n",
                    before, peak, after);
    }
    const auto close = [] {
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    };
    if (b.wanted(QStringLiteral("inventory preview: first page"))) {
        // Gestione Inventario opens on "archivio completo"; the main window takes the keys.
        if (!ui::Windows::isRegistered(QStringLiteral("GestioneInventario"))) products::registerWindows();
        ui::Windows::openByName(QStringLiteral("GestioneInventario"));
        settle();
        takeFocus(main.widget());
        std::vector<double> ours, raw;
        for (int run = 0; run < 3; ++run) {
            ours.push_back(previewByKey());
            close();
            QElapsedTimer clock;
            clock.start();
            plain();
            raw.push_back(clock.nsecsElapsed() / 1e6);
        }
        b.record(QStringLiteral("inventory preview: first page"), ours, raw);
        ui::Windows::closeByName(QStringLiteral("GestioneInventario"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }

    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("inventario.pdf"));
    b.compare(
        "inventory preview: every page", 3,
        [&] {
            const report::ReportDocument document =
                report::ReportDocument::build(*d, report::ReportDefinition::load(InventoryReport), {});
            report::savePdf(document, pdf);
        },
        plain);
    // "Salva PDF" from a preview that has laid out every page (not timed): from the command to the
    // file written whole, every page painted from where the preview found it to start.
    if (b.wanted(QStringLiteral("inventory preview: save PDF"))) {
        ui::CommonDialogs::startScript();
        std::vector<double> ours, raw;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        for (int run = 0; run < 3; ++run) {
            openPreview(cri, 0);
            report::ReportPreview* preview = report::Form2::instance()->preview();
            ui::CommonDialogs::queueResult(pdf);
            QElapsedTimer clock;
            clock.start();
            preview->findChild<QAction*>(QStringLiteral("savePdf"))->trigger();
            while (preview->writing())
                dispatcher->processEvents(QEventLoop::AllEvents);
            ours.push_back(clock.nsecsElapsed() / 1e6);
            close();
            clock.restart();
            plain();
            raw.push_back(clock.nsecsElapsed() / 1e6);
        }
        ui::CommonDialogs::stopScript();
        b.record(QStringLiteral("inventory preview: save PDF"), ours, raw);
    }
    // Laying out and painting pages is work no query does: the two are held to their own aims, the first
    // page quick and a small part of the whole, not to the ratio with the rows' read.
    const QString pages =
        QStringLiteral("laying out and painting pages is work no query does; the plain side reads the rows");
    b.holdToOwnAim(QStringLiteral("inventory preview: first page"), kFirstPageMs, pages);
    b.holdToOwnAim(QStringLiteral("inventory preview: every page"), 0, pages);
    b.holdToOwnAim(QStringLiteral("inventory preview: save PDF"), 0, pages);
    double first = 0, every = 0;
    for (const Result& r : b.results()) {
        if (r.name == QLatin1String("inventory preview: first page")) first = r.ms;
        if (r.name == QLatin1String("inventory preview: every page")) every = r.ms;
    }
    if (first > 0 && every > 0)
        std::printf("inventory preview: the first page takes %.1f %% of every page (aim %.0f %%)\n",
                    100 * first / every, kFirstPageShare);

}

} // namespace bench
