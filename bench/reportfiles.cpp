// Every report file's preview, one row each, named by the window that prints it and the file
// ("report preview: scadenzepro k4scacli.rpt"): from the preview step, as the window's Anteprima runs
// it, to the first page painted (the clock's time), and the longest the program does not answer from
// then until the last page is laid out (on a row of its own, "...: longest wait"). A list runs with
// no selection, as its window prints every row; a card or a document with the selection of its
// window's last record (the last document, with the most lines). The plain side reads the rows of
// the first page in the report's order. Each is timed again on rows of its own, "... cold", with the
// database file dropped from the system's page cache before each run (the first report of a day): page 1
// held to the same 300 ms and the longest wait to the same 100 ms. The rows a warm preview reads first
// are read once before each of its runs, so that it is timed on a file in the cache even though the
// report before it was timed cold (a long report is timed once).
#include "Bench.h"
#include "Screen.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportQuery.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace bench {

namespace {

// The windows that preview each report file.
const std::pair<const char*, const char*> ReportWindows[] = {
    {"K4CLIENTI.RPT", "GestioneClienti"},
    {"k4DTLv.rpt", "DeliveryNote"},
    {"k4FIEv.rpt", "Invoice"},
    {"k4FILv.rpt", "Invoice"},
    {"k4FTEv.rpt", "Invoice"},
    {"k4FTLv.rpt", "Invoice"},
    {"k4aaa.rpt", "DocumentLists"},
    {"k4aab.rpt", "DocumentLists"},
    {"k4aac.rpt", "DocumentLists"},
    {"k4aad.rpt", "DocumentLists"},
    {"k4aae.rpt", "DocumentLists"},
    {"k4ana.rpt", "anagraficaditta"},
    {"k4artfam.rpt", "GestioneProdotti"},
    {"k4bollette.rpt", "LeBollette"},
    {"k4carscar.rpt", "CaricoScarico"},
    {"k4cc.rpt", "Vedicontocorrente"},
    {"k4clienti1.rpt", "Elencoclienti"},
    {"k4dtl.rpt", "DeliveryNote"},
    {"k4eti.rpt", "Letichette"},
    {"k4eti2.rpt", "Letichette2"},
    {"k4fIE.rpt", "Invoice"},
    {"k4fIl.rpt", "Invoice"},
    {"k4fornitori.rpt", "IFornitori"},
    {"k4fornitori1.rpt", "ElencoFornitori"},
    {"k4fte.rpt", "Invoice"},
    {"k4ftl.rpt", "Invoice"},
    {"k4inve.rpt", "GestioneInventario"},
    {"k4licli1.rpt", "GestioneListini"},
    {"k4licli2.rpt", "GestioneListini"},
    {"k4licli3.rpt", "GestioneListini"},
    {"k4licli4.rpt", "GestioneListini"},
    {"k4licli5.rpt", "GestioneListini"},
    {"k4listino1.rpt", "GestioneListini"},
    {"k4listino2.rpt", "GestioneListini"},
    {"k4oe.rpt", "Order"},
    {"k4oev.rpt", "Order"},
    {"k4ol.rpt", "Order"},
    {"k4olv.rpt", "Order"},
    {"k4orde.rpt", "Order"},
    {"k4ordev.rpt", "Order"},
    {"k4ordl.rpt", "Order"},
    {"k4ordlv.rpt", "Order"},
    {"k4pagacli.rpt", "Pagaeci"},
    {"k4pagafor.rpt", "Pagaeli"},
    {"k4pree.rpt", "Quote"},
    {"k4preev.rpt", "Quote"},
    {"k4prel.rpt", "Quote"},
    {"k4prelv.rpt", "Quote"},
    {"k4primanota.rpt", "LaPrimanota"},
    {"k4prodo1.rpt", "GestioneProdotti"},
    {"k4prodo2.rpt", "GestioneProdotti"},
    {"k4prodo3.rpt", "GestioneProdotti"},
    {"k4prodo4.rpt", "GestioneProdotti"},
    {"k4properfat.rpt", "StatArticolo"},
    {"k4properric.rpt", "StatArticolo"},
    {"k4scacli.rpt", "scadenzepro"},
    {"k4scafor.rpt", "scadenzepro"},
    {"k4sottoscorta.rpt", "Sottoscorta"},
    {"k4stacli.rpt", "StatiCli"},
    {"k4tabe1.rpt", "tabealiquote"},
    {"k4tabe10.rpt", "TaContocorrente"},
    {"k4tabe11.rpt", "TabeCat"},
    {"k4tabe2.rpt", "tabellaaspetto"},
    {"k4tabe3.rpt", "tabebanche"},
    {"k4tabe4.rpt", "tatrasporto"},
    {"k4tabe5.rpt", "TabeCorrieri"},
    {"k4tabe6.rpt", "tapagamenti"},
    {"k4tabe7.rpt", "Taporto"},
    {"k4tabe8.rpt", "tatraspoamezzo"},
    {"k4tabe9.rpt", "tabeunita"},
    {"k4telaltri.rpt", "LaRubrica"},
    {"k4telcli.rpt", "LaRubrica"},
    {"k4telfor.rpt", "LaRubrica"},
};

// What page 1 of a preview may take at most, in milliseconds.
constexpr double kFirstPageMs = 300;
// The longest a preview is left to lay out its pages here, in seconds.
constexpr int kLayoutCapSeconds = 20;

// The selection of a card's or a document's window: its last record by the main table's key.
QString selectionOf(db::Database& d, const report::ReportDefinition& def) {
    if (def.layout == report::Layout::List || def.layout == report::Layout::Labels) return {};
    const QList<report::TableRef> tables = report::ReportQuery::tablesOf(def.query.from);
    if (tables.isEmpty()) return {};
    const QString table = tables.first().name;
    // A table of one record (the firm's) prints it whole.
    if (d.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLongLong() <= 1) return {};
    QString key = def.layout == report::Layout::Document ? def.lines.headerKey : QString();
    if (key.isEmpty()) {
        const db::TableInfo* info = d.tableInfo(table);
        if (!info || info->columns.isEmpty()) return {};
        key = info->columns.first().name;
    }
    if (key.contains(u'[') || key.contains(u'.')) return {};
    const QVariant last = d.scalar(QStringLiteral("SELECT max([%1]) FROM [%2]").arg(key, table));
    if (last.isNull()) return {};
    return QStringLiteral("{%1.%2}=%3").arg(table, key, last.toString());
}

struct PreviewTimes {
    double firstPage = -1;
    Wait wait;
    int pages = 0;
    bool complete = false;
};

// The preview step and the event loop until the first page is painted, then until every page is
// laid out (or the cap): the clock's time to page 1 and the longest gap between the loop's turns.
PreviewTimes timePreview(const QString& file, const QString& formula) {
    PreviewTimes times;
    QElapsedTimer clock;
    times.wait = longestWait([&] {
        clock.start();
        report::ReportControl cri;
        cri.setReportFileName(file);
        if (!report::preview(cri, {.formula = formula})) return;
        report::Form2* form = report::Form2::instance();
        if (!form) return;
        const QPointer<report::ReportPreview> preview = form->preview();
        bool painted = false;
        QObject::connect(preview->view(), &report::PageView::pagePainted, preview,
                         [&](int page) { painted = painted || page == 1; });
        // The rows are read aside: page 1 comes once they are there (a preview whose rows cannot be
        // read closes).
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        const auto pagesToCome = [&] {
            return preview && (preview->pageCount() > 0 || !preview->layoutComplete());
        };
        while (!painted && pagesToCome() && clock.elapsed() < kLayoutCapSeconds * 1000)
            dispatcher->processEvents(QEventLoop::AllEvents);
        if (!preview) return;
        times.firstPage = clock.nsecsElapsed() / 1e6;
        while (preview && !preview->layoutComplete() && clock.elapsed() < kLayoutCapSeconds * 1000)
            dispatcher->processEvents(QEventLoop::AllEvents);
        if (!preview) return;
        times.pages = preview->pageCount();
        times.complete = preview->layoutComplete();
    });
    report::Form2::closeIfOpen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    return times;
}

struct Runs {
    std::vector<double> ours, raw;
    std::vector<Wait> waits;
    PreviewTimes last;
};

// Up to three previews, each after `before` and followed by the plain side, which returns its time.
Runs timeRuns(const QString& file, const QString& formula, const std::function<void()>& before,
              const std::function<double()>& plain) {
    Runs runs;
    for (int run = 0; run < 3; ++run) {
        before();
        runs.last = timePreview(file, formula);
        if (runs.last.firstPage < 0) break;
        runs.ours.push_back(runs.last.firstPage);
        runs.waits.push_back(runs.last.wait);
        runs.raw.push_back(plain());
        // A long preview once: its holds and pages are known from the first run.
        if (runs.last.wait.whole > 5000) break;
    }
    return runs;
}

// Page 1 held to kFirstPageMs, the longest wait on a row of its own, and the pages laid out.
void record(Bench& b, const QString& name, const Runs& runs) {
    b.record(name, runs.ours, runs.raw);
    b.holdToOwnAim(
        name, kFirstPageMs,
        QStringLiteral("laying out and painting a page is work no query does; the plain side reads "
                       "the first page's rows"));
    b.recordWaits(name + QStringLiteral(": longest wait"), runs.waits);
    std::printf("%s | %d pages%s\n", qPrintable(name), runs.last.pages,
                runs.last.complete ? "" : " laid out before the cap (not every page)");
    std::fflush(stdout);
}

} // namespace

void reportFileOperations(Bench& b) {
    QList<std::pair<QString, QString>> wanted;
    for (const auto& [file, window] : ReportWindows) {
        const QString name =
            QStringLiteral("report preview: %1 %2").arg(QLatin1String(window), QLatin1String(file));
        if (b.wanted(name) || b.wanted(name + QStringLiteral(" cold")))
            wanted << std::pair{QString::fromLatin1(file), name};
    }
    if (wanted.isEmpty()) return;
    const db::DatabasePtr d = b.database();
    ScreenMain main;

    for (const auto& [file, name] : wanted) {
        if (!installReportFile(file)) {
            std::printf("%s | not found\n", qPrintable(name));
            continue;
        }
        report::ReportDefinition def;
        QString formula;
        try {
            def = report::ReportDefinition::load(file);
            formula = selectionOf(*d, def);
        } catch (...) {
            std::printf("%s | definition not read\n", qPrintable(name));
            continue;
        }
        // The plain side: the first page's rows in the report's order. A warm run first reads as
        // many rows as a preview reads ahead of its first pages.
        QString plainSql, warmingSql;
        try {
            const report::ReportQuery query(*d, def.query);
            const QString sql = db::Database::translate(query.sql({}));
            plainSql = sql + QStringLiteral(" LIMIT 60");
            warmingSql = sql + QStringLiteral(" LIMIT 20000");
        } catch (...) {
        }
        const QString coldName = name + QStringLiteral(" cold");
        if (b.wanted(name)) {
            const Runs warm = timeRuns(
                file, formula,
                [&] {
                    if (!warmingSql.isEmpty()) rawRows(*d, warmingSql);
                },
                [&] { return plainSql.isEmpty() ? 0 : sampleMs([&] { rawRows(*d, plainSql); }); });
            if (warm.ours.empty()) {
                std::printf(
                    "%s | did not open (%s)\n", qPrintable(name),
                    qPrintable(ui::Messages::shown().isEmpty() ? QString() : ui::Messages::last().text));
                continue;
            }
            record(b, name, warm);
        }
        if (!b.wanted(coldName)) continue;
        // The first report of the day: the file read from the disk, page 1 and the holds alike. The
        // plain side reads the first page's rows from the file dropped from the cache as well.
        const auto drop = [&] { dropFromPageCache(*d); };
        const Runs cold = timeRuns(file, formula, drop, [&] {
            if (plainSql.isEmpty()) return 0.0;
            drop();
            QElapsedTimer clock;
            clock.start();
            rawRows(*d, plainSql);
            return clock.nsecsElapsed() / 1e6;
        });
        if (!cold.ours.empty()) record(b, coldName, cold);
    }
    ui::Messages::stopScript();
}

} // namespace bench
