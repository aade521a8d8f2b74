// The invoice editor's operations: opening on a year of 20,000 invoices, the VAT summary of a
// 200-line invoice and closing it (stock, summary and postings in one transaction).
#include "documents/frame/DocumentStore.h"
#include "documents/frame/VatSummary.h"
#include "documents/invoice/InvoiceKind.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QRandomGenerator>
#include <functional>

using Measure = std::function<void(const char*, int, const std::function<void()>&)>;

namespace {
constexpr int Year = 2004;
constexpr int Invoices = 20000;
constexpr int LinesEach = 5;
constexpr int BigInvoiceLines = 200;
} // namespace

void generateInvoices(db::Database& d) {
    if (d.scalar(QStringLiteral("select count(*) from fattura")).toInt() >= Invoices) return;
    QRandomGenerator rng(11);
    db::Transaction tx(d);
    db::Statement header(
        d, QStringLiteral("INSERT INTO fattura (fattura_n, anno_fattura, data_fattura, tipofattura, "
                          "id_paziente, nominativo, listino, sconto, sconto2) VALUES (?,?,?,?,?,?,'1',0,0)"));
    db::Statement line(
        d, QStringLiteral("INSERT INTO fattura_voci ([id fattura], codice, articolo, [unità], [qtà], iva, "
                          "prezzo, sconto, importo, rifarticolo) VALUES (?,?,?,?,?,?,?,0,?,0)"));
    const double rates[] = {4, 10, 20, 22};
    for (int n = 1; n <= Invoices; ++n) {
        header.reset();
        header.bindAll({n, Year, QDate(Year, 1, 1).addDays(n * 365 / Invoices).toString(Qt::ISODate),
                        QStringLiteral("Fattura Immediata"), 1 + rng.bounded(5000),
                        QStringLiteral("Cliente numero %1 società à responsabilità").arg(n)});
        header.exec();
        const qint64 id = d.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
        const int lines = n == Invoices ? BigInvoiceLines : LinesEach;
        for (int l = 0; l < lines; ++l) {
            const double price = 1 + rng.bounded(10000) / 100.0;
            line.reset();
            line.bindAll({id, QStringLiteral("A%1").arg(rng.bounded(100000), 7, 10, QLatin1Char('0')),
                          QStringLiteral("Articolo di prova"), QStringLiteral("PZ"), 2.0, rates[l % 4], price,
                          2 * price});
            line.exec();
        }
    }
    tx.commit();
}

void runInvoices(db::DatabasePtr d, const Measure& measure) {
    const auto& kind = invoice::invoiceKind();
    measure("invoice window: open a year of 20,000 invoices on the last", 9, [&] {
        db::Recordset rs(
            d, QStringLiteral("Select * from [fattura] where [anno_fattura] =? order by [fattura_n]"),
            {Year});
        rs.moveLast();
        for (const QString& f : rs.fieldNames())
            (void)rs.field(f);
    });
    measure("  raw: last invoice of the year", 9, [&] {
        (void)d->scalar(
            QStringLiteral("select * from fattura where anno_fattura = ? order by fattura_n desc limit 1"),
            {Year});
    });
    const qint64 big =
        d->scalar(QStringLiteral("select [id fattura] from fattura where fattura_n = ? and anno_fattura = ?"),
                  {Invoices, Year})
            .toLongLong();
    measure("invoice summary of a 200-line invoice", 21, [&] {
        docframe::SummaryInput in;
        in.rates = docframe::Summary::readRates(*d, QStringLiteral("riepilogoivafa"), big);
        (void)docframe::Summary::compute(in);
    });
    measure("  raw: sums by rate of a 200-line invoice", 21, [&] {
        db::Statement st(
            *d,
            QStringLiteral("select iva, sum(importo) from fattura_voci where [id fattura] = ? group by iva"));
        st.bind(0, big);
        while (st.next()) {
        }
    });
    docframe::DocumentStore store(*d, kind);
    measure("invoice closing: stock, summary and two postings (rolled back)", 9, [&] {
        db::Transaction outer(*d);
        store.close(big, [&] {
            store.unloadStock(big);
            d->execute(QStringLiteral("Update fattura set TFattura = 1 where [id fattura] = ?"), {big});
            d->execute(QStringLiteral("Insert into PagamentiClienti ([id fattura], Importo) values (?, 1)"),
                       {big});
            d->execute(QStringLiteral("Insert into Primanota ([id fattura], credito) values (?, 1)"), {big});
        });
        outer.rollback();
    });
}
