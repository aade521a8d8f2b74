// The customer, turnover and article statistics, the document list and the purge of a year.
#include "Bench.h"
#include "Generator.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/Transaction.h"
#include "reports/Purge.h"
#include "reports/StatiCli.h"
#include "reports/Turnover.h"
#include "schema/Schema.h"

#include <QDate>
#include <QFile>

namespace bench {

namespace {

// The per-article totals of a year from a lines table and its header, as plain SQLite groups them.
QString rawArticleYear(const QString& lines, const QString& header, const QString& amount, bool invoices) {
    return QStringLiteral(
               "SELECT v.rifarticolo, MIN(v.codice) AS c, MIN(v.articolo), SUM(v.[qtà]), SUM(v.%3), "
               "h.inlire, h.anno_fattura FROM %1 v JOIN %2 h ON h.[id fattura] = v.[id fattura] "
               "WHERE h.anno_fattura = ? AND v.rifarticolo <> 0 %4"
               "GROUP BY v.rifarticolo, h.inlire, h.anno_fattura ORDER BY c")
        .arg(lines, header, amount,
             invoices ? QStringLiteral("AND IFNULL(h.tipofattura, '') <> 'Nota di Credito' ") : QString());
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

    b.compare(
        QStringLiteral("Statfatt: a year in Lire"), 9,
        [&] { (void)reports::computeTurnover(*d, year, true); },
        [&] {
            rawRows(
                *d,
                QStringLiteral(
                    "SELECT substr(data_documento, 6, 2), SUM(Importo) FROM PagamentiClienti WHERE "
                    "inlire = 1 AND tipo_documento <> 'NC' AND data_documento >= ? AND data_documento < ? "
                    "GROUP BY 1"),
                {QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-01-01").arg(year + 1)});
            rawRows(
                *d,
                QStringLiteral("SELECT SUM(Importo) FROM PagamentiClienti WHERE anno = ? AND inlire = 1 AND "
                               "tipo_documento <> 'NC'"),
                {year});
        });

    const QVariantList invoiceYear = {kInvoiceYear};
    b.compare(
        QStringLiteral("StatArticolo: a year of invoices and receipts, first screens"), 5,
        [&] {
            db::Recordset invoices(
                d,
                QStringLiteral(
                    "Select * from perprodottofat where [anno_fattura]=? order by [primodicodice]"),
                invoiceYear);
            readRows(invoices, 0, 40);
            db::Recordset receipts(
                d,
                QStringLiteral(
                    "Select * from perprodottoric where [anno_fattura]=? order by [primodicodice]"),
                invoiceYear);
            readRows(receipts, 0, 40);
        },
        [&] {
            rawRows(*d,
                    rawArticleYear(QStringLiteral("fattura_voci"), QStringLiteral("fattura"),
                                   QStringLiteral("importo"), true),
                    invoiceYear);
            rawRows(*d,
                    rawArticleYear(QStringLiteral("ricevuta_voci"), QStringLiteral("ricevuta"),
                                   QStringLiteral("importoconiva"), false),
                    invoiceYear);
        });

    {
        db::Recordset invoices(
            d, QStringLiteral("Select * from perprodottofat where [anno_fattura]=? order by [primodicodice]"),
            invoiceYear);
        // A code near the end of the list, typed as its first characters.
        const QString code = invoices.recordCount() > 0
                                 ? invoices
                                       .valueAt(invoices.recordCount() * 9 / 10,
                                                invoices.fieldIndex(QStringLiteral("PrimoDicodice")))
                                       .toString()
                                       .left(5)
                                 : QStringLiteral("ZZZ");
        const QVariantList prefix = {db::likeLiteral(code) + u'*'};
        b.compare(
            QStringLiteral("StatArticolo: find by code in the open year"), 9,
            [&] { (void)invoices.findFirst(QStringLiteral("[primodicodice] like ?"), prefix); },
            [&] {
                rawRows(*d,
                        QStringLiteral("SELECT * FROM (") +
                            rawArticleYear(QStringLiteral("fattura_voci"), QStringLiteral("fattura"),
                                           QStringLiteral("importo"), true) +
                            QStringLiteral(") WHERE c LIKE ? LIMIT 1"),
                        {kInvoiceYear, code + u'%'});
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
    // run deletes the same year.
    (void)d->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString copyName = QStringLiteral("purge-copy.mdb");
    QFile::remove(copyName);
    if (!QFile::copy(db::Database::resolve(schema::kAmbrevoFile), copyName)) return;
    db::DatabasePtr copy = db::Database::open(copyName);
    const QSet<int> everything = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    const QDate from(kInvoiceYear, 1, 1), to(kInvoiceYear, 12, 31);
    b.compare(
        QStringLiteral("Eliminazioni: a year of every kind (rolled back)"), 5,
        [&] {
            db::Transaction outer(*copy);
            reports::purge(*copy, everything, from, to);
        },
        [&] {
            db::Transaction outer(*copy);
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
        });
    copy.reset();
    db::Database::closeAll();
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(copyName + suffix);
}

} // namespace bench
