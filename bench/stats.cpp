// The customer, turnover and article statistics, the document list and the purge of a year.
#include "Bench.h"
#include "Generator.h"
#include "PlainQueries.h"
#include "Screen.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "reports/Eliminazioni.h"
#include "reports/Purge.h"
#include "reports/StatArticolo.h"
#include "reports/StatiCli.h"
#include "reports/Turnover.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <cstdio>

namespace bench {

namespace {

// The per-article totals of a year, first screen, as plain SQLite reads the totals the program keeps:
// the row count and the first rows of the year's range of the index in code order.
QString rawArticleYear(const QString& totals) {
    return QStringLiteral(
               "SELECT Rifarticolo, PrimoDicodice, PrimoDiarticolo, SommaDiqtà, SommaDiimporto, InLire, "
               "Anno_fattura FROM %1 WHERE Anno_fattura = ? ORDER BY PrimoDicodice, Rifarticolo, InLire")
        .arg(totals);
}

// The purge started from its window, every box ticked, on a fresh copy of the file in a folder of its
// own (the window purges the program's file by its name): the longest the window leaves the user
// waiting from the start to its last message, beside the whole purge's time.
void purgeFromItsWindow(Bench& b, const QString& name, const QString& source) {
    const QString home = QDir::currentPath();
    const QString folder = home + QStringLiteral("/purge-window");
    std::vector<Wait> runs;
    ui::Messages::startScript();
    for (int i = 0; i < 3; ++i) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (!QFile::copy(source, folder + u'/' + schema::kAmbrevoFile)) break;
        QDir::setCurrent(folder);
        {
            reports::Eliminazioni dialog;
            dialog.findChild<QLineEdit*>(QStringLiteral("Text1_0"))
                ->setText(QDate(purgeYear(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
            dialog.findChild<QLineEdit*>(QStringLiteral("Text1_1"))
                ->setText(QDate(purgeYear(), 12, 31).toString(QStringLiteral("dd/MM/yyyy")));
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                if (box->isEnabled()) box->setChecked(true);
            dialog.show();
            QCoreApplication::processEvents();
            ui::Messages::queueAnswer(ui::Answer::Yes);
            runs.push_back(longestWait([&] { dialog.start(); }));
            if (ui::Messages::last().text != QLatin1String("Procedura effettuata !"))
                std::printf("%s: %s\n", qPrintable(name), qPrintable(ui::Messages::last().text));
        }
        db::Database::closeAll();
        QDir::setCurrent(home);
    }
    ui::Messages::stopScript();
    QDir(folder).removeRecursively();
    b.recordWaits(name, runs);
}

} // namespace

void statisticsOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const int year = QDate::currentDate().year();
    const QVariantList yearText = {QString::number(year)};

    const auto customerYear =
        [&] {
            db::Recordset list(d,
                               QStringLiteral("Select * from CustomerYearSales where [anno] like ? order by "
                                              "[sommadiimporto] desc, [id_paziente], [nominativo], [inlire]"),
                               yearText);
            readRows(list, 0, 40);
            (void)reports::customerYearTotals(*d, yearText.first().toString());
        };
    const auto customerYearPlain =
        [&] {
            // The year's customers kept by the program, picked by the year's text: one range of the
            // index in the order shown.
            rawScreenful(
                *d,
                QStringLiteral("SELECT * FROM CustomerYearSales WHERE anno COLLATE ITALIAN = ? ORDER BY "
                               "SommaDiImporto DESC, Id_paziente, Nominativo, InLire"),
                yearText);
            // Both totals in one pass over the year's range of the customers' index by currency.
            rawRows(*d,
                    QStringLiteral(
                        "SELECT count(CASE WHEN InLire <> 0 THEN 1 END), SUM(CASE WHEN InLire <> 0 THEN "
                        "SommaDiImporto END), count(CASE WHEN InLire = 0 THEN 1 END), SUM(CASE WHEN InLire = 0 "
                        "THEN SommaDiImporto END) FROM CustomerYearSales WHERE anno = ?"),
                    yearText);
        };
    b.compare(QStringLiteral("StatiCli: a year by amount, first screen and totals"), 9, customerYear,
              customerYearPlain);
    compareCold(b, QStringLiteral("StatiCli: a year by amount, first screen and totals cold"), 5,
                customerYear, customerYearPlain);

    // The turnover window's year in each currency: the Euro of the current year, the Lire of the
    // register's year in Lire.
    for (const bool lire : {false, true})
        b.compare(
            QStringLiteral("Statfatt: a year in %1")
                .arg(lire ? QStringLiteral("Lire") : QStringLiteral("Euro")),
            9, [&] { (void)reports::computeTurnover(*d, lire ? kLireYear : year, lire); },
            [&] { (void)plain::turnover(*d, lire ? kLireYear : year, lire); });

    const QVariantList invoiceYear = {currentYear()};
    const QString invoiceTotals = QStringLiteral("totali_articolo_fattura");
    const QString receiptTotals = QStringLiteral("totali_articolo_ricevuta");
    const auto articleYears = [&] {
        db::Recordset invoices(d, reports::articleYearSource(invoiceTotals), invoiceYear);
        readRows(invoices, 0, 40);
        db::Recordset receipts(d, reports::articleYearSource(receiptTotals), invoiceYear);
        readRows(receipts, 0, 40);
    };
    const auto articleYearsPlain = [&] {
        rawScreenful(*d, rawArticleYear(invoiceTotals), invoiceYear);
        rawScreenful(*d, rawArticleYear(receiptTotals), invoiceYear);
    };
    b.compare(QStringLiteral("StatArticolo: a year of invoices and receipts, first screens"), 5, articleYears,
              articleYearsPlain);
    compareCold(b, QStringLiteral("StatArticolo: a year of invoices and receipts, first screens cold"), 5,
                articleYears, articleYearsPlain);

    {
        db::Recordset invoices(d, reports::articleYearSource(invoiceTotals), invoiceYear);
        // A code near the end of the list, typed as its first characters.
        const QString code = invoices.recordCount() > 0
                                 ? invoices
                                       .valueAt(invoices.recordCount() * 9 / 10,
                                                invoices.fieldIndex(QStringLiteral("PrimoDicodice")))
                                       .toString()
                                       .left(5)
                                 : QStringLiteral("ZZZ");
        const QVariantList prefix = {currentYear(), db::likeLiteral(code) + u'*'};
        b.compare(
            QStringLiteral("StatArticolo: find by code in the open year"), 9,
            [&] { (void)invoices.findFirst(reports::articleCodeCriterion(invoiceTotals), prefix); },
            [&] {
                // The first row of the year in code order whose code begins with the typed one: the
                // set finds its place in the list only when asked for it.
                db::Statement first(
                    *d,
                    QStringLiteral("SELECT rowid FROM totali_articolo_fattura "
                                   "INDEXED BY totali_articolo_fattura_anno_ricerca "
                                   "WHERE Anno_fattura = ? AND PrimoDicodice COLLATE ITALIAN >= ? AND "
                                   "PrimoDicodice COLLATE ITALIAN < ? ORDER BY PrimoDicodice, Rifarticolo, "
                                   "InLire LIMIT 1"));
                first.bindAll({currentYear(), code, code + QString::fromUcs4(U"\U0010FFFF")});
                (void)first.next();
            });
    }

    // The document list's years as the window reads them, warm and on the file dropped from the page
    // cache (" cold").
    const QVariantList documentYear = {currentYear()};
    const auto documentList = [&](const QString& name, const QString& sql, const QString& plainSql) {
        const auto ours = [&] {
            db::Recordset rs(d, sql, documentYear);
            readRows(rs, 0, 40);
        };
        const auto plain = [&] { rawScreenful(*d, plainSql, documentYear); };
        b.compare(name, 9, ours, plain);
        compareCold(b, name + QStringLiteral(" cold"), 5, ours, plain);
    };
    documentList(QStringLiteral("eledocumenti: opening on a year of delivery notes by number, first screen"),
                 QStringLiteral("Select * from ddt where [anno_fattura] =? order by [fattura_n]"),
                 QStringLiteral("SELECT * FROM ddt WHERE anno_fattura = ? ORDER BY fattura_n"));
    documentList(QStringLiteral("eledocumenti: a year of invoices by entry, first screen"),
                 QStringLiteral("Select * from fattura where [anno_fattura]=? order by [id fattura]"),
                 QStringLiteral("SELECT * FROM fattura WHERE anno_fattura = ? ORDER BY [id fattura]"));

    // The purge as the user meets it: committed, on the file as it is before any purge. Each run,
    // of either side, gets a fresh copy of the file, copied and opened untimed; the two sides of a
    // pair alternate which goes first. The earlier row, the purge rolled back on a warm copy, is kept
    // beside it for comparison with earlier runs.
    const QString rolledBackName = QStringLiteral("Eliminazioni: the purge of a year of every kind (rolled back)");
    const QString purgeName = QStringLiteral("Eliminazioni: the purge of a year of every kind, committed");
    const QString windowName = QStringLiteral(
        "Eliminazioni: longest wait for its window while a year of every kind is purged, committed");
    if (!b.wanted(purgeName) && !b.wanted(rolledBackName) && !b.wanted(windowName)) return;
    (void)d->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString source = db::Database::resolve(schema::kAmbrevoFile);
    const QString copyName = QStringLiteral("purge-copy.mdb");
    const auto removeCopy = [&] {
        db::Database::closeAll();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(copyName + suffix);
    };
    const QSet<int> everything = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    if (b.wanted(rolledBackName)) {
        removeCopy();
        if (QFile::copy(source, copyName)) {
            db::DatabasePtr copy = db::Database::open(copyName);
            b.compare(
                rolledBackName, 5,
                [&] {
                    db::Transaction outer(*copy);
                    reports::purge(*copy, everything, QDate(purgeYear(), 1, 1), QDate(purgeYear(), 12, 31));
                },
                [&] {
                    db::Transaction outer(*copy);
                    plain::purgeYear(*copy, purgeYear());
                });
        }
        removeCopy();
    }
    if (b.wanted(windowName)) purgeFromItsWindow(b, windowName, source);
    if (!b.wanted(purgeName)) return;
    const auto timedOnCopy = [&](const std::function<void(db::Database&)>& purge) {
        removeCopy();
        if (!QFile::copy(source, copyName)) return 0.0;
        db::DatabasePtr copy = db::Database::open(copyName);
        QElapsedTimer t;
        t.start();
        purge(*copy);
        const double ms = t.nsecsElapsed() / 1e6;
        copy.reset();
        removeCopy();
        return ms;
    };
    const auto ours = [&](db::Database& copy) {
        reports::purge(copy, everything, QDate(purgeYear(), 1, 1), QDate(purgeYear(), 12, 31));
    };
    const auto raw = [&](db::Database& copy) { plain::purgeYear(copy, purgeYear()); };
    std::vector<double> oursMs, plainMs;
    for (int i = 0; i < 3; ++i) {
        if (i % 2 == 0) {
            oursMs.push_back(timedOnCopy(ours));
            plainMs.push_back(timedOnCopy(raw));
        } else {
            plainMs.push_back(timedOnCopy(raw));
            oursMs.push_back(timedOnCopy(ours));
        }
    }
    b.record(purgeName, oursMs, plainMs);
}

} // namespace bench
