// The customer, turnover and article statistics, the document list and the purge of a year.
#include "Bench.h"
#include "Generator.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/Transaction.h"
#include "reports/Purge.h"
#include "reports/StatiCli.h"
#include "reports/StatArticolo.h"
#include "reports/Turnover.h"
#include "schema/Schema.h"

#include <QDate>
#include <QFile>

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

} // namespace

void statisticsOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const int year = QDate::currentDate().year();
    const QVariantList yearText = {QString::number(year)};

    b.compare(
        QStringLiteral("StatiCli: a year by amount, first screen and totals"), 9,
        [&] {
            db::Recordset list(d,
                               QStringLiteral("Select * from CustomerYearSales where [anno] like ? order by "
                                              "[sommadiimporto] desc, [id_paziente], [nominativo], [inlire]"),
                               yearText);
            readRows(list, 0, 40);
            (void)reports::customerYearTotals(*d, yearText.first().toString());
        },
        [&] {
            // The year's customers kept by the program, picked by the year's text: one range of the
            // index in the order shown.
            rawScreenful(
                *d,
                QStringLiteral("SELECT * FROM CustomerYearSales WHERE anno COLLATE ITALIAN = ? ORDER BY "
                               "SommaDiImporto DESC, Id_paziente, Nominativo, InLire"),
                yearText);
            // Both totals in one pass over the year's range of the index on the year's text.
            rawRows(*d,
                    QStringLiteral(
                        "SELECT count(CASE WHEN inlire <> 0 THEN 1 END), SUM(CASE WHEN inlire <> 0 THEN "
                        "Importo END), count(CASE WHEN inlire = 0 THEN 1 END), SUM(CASE WHEN inlire = 0 "
                        "THEN Importo END) FROM PagamentiClienti WHERE CAST(anno AS TEXT) COLLATE ITALIAN "
                        "= ? AND tipo_documento <> 'NC'"),
                    yearText);
        });

    // The turnover window's year in each currency. Plainly, one pass over the year's range of the
    // index on the year and the currency gives the months, and the year's total is their sum.
    for (const bool lire : {false, true})
        b.compare(
            QStringLiteral("Statfatt: a year in %1").arg(lire ? QStringLiteral("Lire") : QStringLiteral("Euro")), 9,
            [&] { (void)reports::computeTurnover(*d, year, lire); },
            [&] {
                rawRows(*d,
                        QStringLiteral("SELECT substr(data_documento, 6, 2), total(Importo) FROM PagamentiClienti "
                                       "WHERE anno = ? AND inlire = ? AND tipo_documento <> 'NC' GROUP BY 1"),
                        {year, lire});
            });

    const QVariantList invoiceYear = {kInvoiceYear};
    const QString invoiceTotals = QStringLiteral("totali_articolo_fattura");
    const QString receiptTotals = QStringLiteral("totali_articolo_ricevuta");
    b.compare(
        QStringLiteral("StatArticolo: a year of invoices and receipts, first screens"), 5,
        [&] {
            db::Recordset invoices(d, reports::articleYearSource(invoiceTotals), invoiceYear);
            readRows(invoices, 0, 40);
            db::Recordset receipts(d, reports::articleYearSource(receiptTotals), invoiceYear);
            readRows(receipts, 0, 40);
        },
        [&] {
            rawScreenful(*d, rawArticleYear(invoiceTotals), invoiceYear);
            rawScreenful(*d, rawArticleYear(receiptTotals), invoiceYear);
        });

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
        const QVariantList prefix = {kInvoiceYear, db::likeLiteral(code) + u'*'};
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
                first.bindAll({kInvoiceYear, code, code + QString::fromUcs4(U"\U0010FFFF")});
                (void)first.next();
            });
    }

    const QVariantList documentYear = {kDocumentYear};
    b.compare(
        QStringLiteral("eledocumenti: opening on a year of delivery notes by number, first screen"), 9,
        [&] {
            db::Recordset rs(d,
                             QStringLiteral("Select * from ddt where [anno_fattura] =? order by [fattura_n]"),
                             documentYear);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(*d, QStringLiteral("SELECT * FROM ddt WHERE anno_fattura = ? ORDER BY fattura_n"),
                         documentYear);
        });
    b.compare(
        QStringLiteral("eledocumenti: a year of invoices by entry, first screen"), 9,
        [&] {
            db::Recordset rs(
                d, QStringLiteral("Select * from fattura where [anno_fattura]=? order by [id fattura]"),
                invoiceYear);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(*d,
                         QStringLiteral("SELECT * FROM fattura WHERE anno_fattura = ? ORDER BY [id fattura]"),
                         invoiceYear);
        });

    // The purge runs on a copy of the file, each time inside a guard that is rolled back, so every
    // run deletes the same year; the file is copied only when the purge is timed.
    const QString purgeName = QStringLiteral("Eliminazioni: the purge of a year of every kind (rolled back)");
    if (!b.wanted(purgeName)) return;
    (void)d->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString copyName = QStringLiteral("purge-copy.mdb");
    QFile::remove(copyName);
    if (!QFile::copy(db::Database::resolve(schema::kAmbrevoFile), copyName)) return;
    db::DatabasePtr copy = db::Database::open(copyName);
    const QSet<int> everything = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    const QDate from(kInvoiceYear, 1, 1), to(kInvoiceYear, 12, 31);
    b.compare(
        purgeName, 5,
        [&] {
            db::Transaction outer(*copy);
            reports::purge(*copy, everything, from, to);
        },
        [&] {
            db::Transaction outer(*copy);
            const QVariantList range = {QStringLiteral("%1-01-01").arg(kInvoiceYear),
                                        QStringLiteral("%1-01-01").arg(kInvoiceYear + 1)};
            // The per-article totals: not kept line by line while the documents go, worked out
            // afresh for the years of the deleted invoices and receipts; a table left with no other
            // year is emptied whole.
            QList<std::pair<QString, QVariantList>> years;
            for (const QString& kind : {QStringLiteral("fattura"), QStringLiteral("ricevuta")}) {
                db::Statement st(
                    *copy, QStringLiteral("SELECT DISTINCT anno_fattura FROM %1 WHERE data_fattura >= ? "
                                          "AND data_fattura < ?")
                               .arg(kind));
                st.bindAll(range);
                QVariantList found;
                while (st.next())
                    found << st.value(0);
                if (!found.isEmpty()) years.push_back({QStringLiteral("totali_articolo_") + kind, found});
            }
            copy->execute(QStringLiteral("INSERT INTO totali_articolo_sospesi VALUES (1)"));
            for (const reports::PurgeStatement& s : reports::purgeStatements()) {
                QString sql =
                    QStringLiteral("DELETE FROM [%1] WHERE [%2] >= ? AND [%2] < ?").arg(s.table, s.dateField);
                QVariantList params = {QStringLiteral("%1-01-01").arg(kInvoiceYear),
                                       QStringLiteral("%1-01-01").arg(kInvoiceYear + 1)};
                if (!s.kind.isEmpty()) {
                    sql += QStringLiteral(" AND [%1] = ?").arg(s.kindField);
                    params << s.kind;
                }
                db::Statement st(*copy, sql);
                st.bindAll(params);
                while (st.next()) {
                }
            }
            for (const auto& [totals, concerned] : years) {
                qint64 inYears = 0;
                for (const QVariant& year : concerned)
                    inYears += copy->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Anno_fattura IS ?")
                                                .arg(totals),
                                            {year})
                                   .toLongLong();
                if (inYears == copy->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(totals)).toLongLong())
                    copy->execute(QStringLiteral("DELETE FROM %1").arg(totals));
                else
                    for (const QVariant& year : concerned)
                        copy->execute(QStringLiteral("DELETE FROM %1 WHERE Anno_fattura IS ?").arg(totals),
                                      {year});
                for (const QVariant& year : concerned)
                    copy->execute(
                        QStringLiteral("INSERT INTO %1 SELECT * FROM %1_dalle_righe WHERE Anno_fattura IS ?")
                            .arg(totals),
                        {year});
            }
            copy->execute(QStringLiteral("DELETE FROM totali_articolo_sospesi"));
        });
    copy.reset();
    db::Database::closeAll();
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(copyName + suffix);
}

} // namespace bench
