// The invoice editor and the statistics: opening on a year of invoices, one invoice's lines and VAT
// summary, closing a 200-line invoice (stock, summary and postings in one transaction), a year's sales.
#include "Bench.h"
#include "Generator.h"
#include "documents/frame/DocumentStore.h"
#include "documents/frame/VatSummary.h"
#include "documents/invoice/InvoiceKind.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>

namespace bench {

void invoiceOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const int invoices = d->scalar(QStringLiteral("select count(*) from fattura")).toInt();
    QRandomGenerator rng(7);
    b.compare(
        "invoice window: open a year of invoices on the last", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Select * from [fattura] where [anno_fattura] =? order by [fattura_n]"),
                             {kInvoiceYear});
            rs.moveLast();
            for (int c = 0; c < rs.fieldCount(); ++c)
                (void)rs.valueAt(rs.recordCount() - 1, c);
        },
        [&] {
            rawRows(*d, QStringLiteral("SELECT * FROM fattura WHERE anno_fattura = ? ORDER BY fattura_n DESC LIMIT 1"),
                    {kInvoiceYear});
        });
    qint64 invoice = 0;
    b.compare(
        "invoice: lines of one document", 21,
        [&] {
            invoice = 1 + rng.bounded(std::max(invoices, 1));
            db::Recordset lines(d, QStringLiteral("select * from fattura_voci where [id fattura]=? order by [id voce]"),
                                {invoice});
            readRows(lines, 0, lines.recordCount());
        },
        [&] {
            rawRows(*d, QStringLiteral("SELECT * FROM fattura_voci WHERE [id fattura]=? ORDER BY [id voce]"), {invoice});
        });
    const qint64 big =
        d->scalar(QStringLiteral("select [id fattura] from fattura where fattura_n = ? and anno_fattura = ?"),
                  {invoices, kInvoiceYear})
            .toLongLong();
    b.compare(
        "invoice: VAT summary of a 200-line invoice", 21,
        [&] {
            docframe::SummaryInput in;
            in.rates = docframe::Summary::readRates(*d, QStringLiteral("riepilogoivafa"), big);
            (void)docframe::Summary::compute(in);
        },
        [&] {
            rawRows(*d, QStringLiteral("SELECT iva, sum(importo) FROM fattura_voci WHERE [id fattura] = ? AND iva IS "
                                       "NOT NULL GROUP BY iva ORDER BY iva"),
                    {big});
        });
    const docframe::DocumentStore store(*d, invoice::invoiceKind());
    b.compare(
        "invoice closing: stock, summary and two postings (rolled back)", 9,
        [&] {
            db::Transaction outer(*d);
            store.close(big, [&] {
                store.unloadStock(big);
                d->execute(QStringLiteral("Update fattura set TFattura = 1 where [id fattura] = ?"), {big});
                d->execute(QStringLiteral("Insert into PagamentiClienti ([id fattura], Importo) values (?, 1)"), {big});
                d->execute(QStringLiteral("Insert into Primanota ([id fattura], credito) values (?, 1)"), {big});
            });
            outer.rollback();
        },
        [&] {
            db::Transaction tx(*d);
            const auto exec = [&](const char* sql) {
                db::Statement st(*d, QString::fromUtf8(sql));
                st.bindAll({big});
                st.exec();
            };
            exec("UPDATE articoli SET scarico = round(scarico + m.q, 3), esistenza = round(esistenza - m.q, 3) "
                 "FROM (SELECT rifarticolo AS a, total([qtà]) AS q FROM fattura_voci WHERE [id fattura] = ?1 "
                 "AND rifarticolo <> 0 GROUP BY rifarticolo) AS m WHERE [id articolo] = m.a");
            exec("UPDATE fattura SET TFattura = 1 WHERE [id fattura] = ?1");
            exec("INSERT INTO PagamentiClienti ([id fattura], Importo) VALUES (?1, 1)");
            exec("INSERT INTO Primanota ([id fattura], credito) VALUES (?1, 1)");
            tx.rollback();
        });
    b.compare(
        "statistics: one year's sales by month", 5,
        [&] {
            db::Recordset rs(d, QStringLiteral("select Month([data_fattura]), count(*) from fattura where "
                                               "[anno_fattura]=? group by Month([data_fattura])"),
                             {kInvoiceYear});
            readRows(rs, 0, rs.recordCount());
        },
        [&] {
            rawRows(*d, QStringLiteral("SELECT substr(data_fattura, 6, 2), count(*) FROM fattura WHERE anno_fattura=? "
                                       "GROUP BY substr(data_fattura, 6, 2)"),
                    {kInvoiceYear});
        });
}

} // namespace bench
