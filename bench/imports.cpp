// The import dialogs: opening the quote dialog on a customer (its quotes and the first one's lines)
// and importing a 200-line quote into an invoice in one transaction.
#include "Bench.h"
#include "documents/frame/DocumentStore.h"
#include "documents/import/ImportWriter.h"
#include "documents/invoice/InvoiceKind.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <cstdio>

namespace bench {

// Times two jobs on data it picks from the database itself. Each comparison is given the program's
// own path first and then the same work in plain SQL. The lookups come first because both
// comparisons use the ids they find. The first comparison only reads. The second writes to a real
// invoice, so both its sides end in a rollback.
void importOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    // The quote with the most lines, its customer, and an open invoice to import it into.
    db::Statement biggest(*d,
                          QStringLiteral("SELECT p.[id fattura], p.id_paziente, p.fattura_n, count(*) AS n "
                                         "FROM preventivi p JOIN preventi_voci v ON v.[id fattura] = "
                                         "p.[id fattura] GROUP BY p.[id fattura] ORDER BY n DESC LIMIT 1"));
    // A null stampata counts as 0, so such an invoice qualifies too. Without an ORDER BY, which
    // open invoice comes back is up to the database.
    const qint64 invoice =
        d->scalar(QStringLiteral("SELECT [id fattura] FROM fattura WHERE coalesce(stampata, 0) = 0 LIMIT 1"))
            .toLongLong();
    // This next() also moves to the row whose columns are read below, so it must run before them.
    // An invoice id of 0 means none was found.
    if (!biggest.next() || invoice == 0) {
        std::printf("imports: no quote with lines or no open invoice, skipped\n");
        return;
    }
    const qint64 quote = biggest.value(0).toLongLong();
    const qint64 customer = biggest.value(1).toLongLong();
    const imports::SourceChoice choice{
        .id = quote, .number = biggest.value(2).toString(), .date = "01/02/2004"};
    // The count becomes part of the second comparison's name: 200 rows give "200 lines", so the
    // name changes with the data.
    const QString lines = QStringLiteral("%1 lines").arg(biggest.value(3).toInt());

    b.compare(
        "callpreventivo: a customer's quotes and the first one's lines", 21,
        [&] {
            db::Recordset quotes(
                d, QStringLiteral("Select * from [preventivi] where [id_paziente]=? order by [id fattura]"),
                {customer});
            readRows(quotes, 0, 40);
            if (quotes.recordCount() == 0) return;
            // Row 0 is the customer's quote with the lowest id, which need not be the one with the
            // most lines chosen above.
            db::Recordset first(
                d, QStringLiteral("Select * from [preventi_voci] where [id fattura]=? order by [id voce]"),
                {quotes.valueAt(0, quotes.fieldIndex(QStringLiteral("id fattura")))});
            readRows(first, 0, 40);
        },
        [&] {
            const QString list =
                QStringLiteral("SELECT * FROM preventivi WHERE id_paziente = ? ORDER BY [id fattura]");
            rawScreenful(*d, list, {customer});
            // Works only while the list's text ends with its ORDER BY: the added LIMIT 1 then
            // picks the same first quote as the other side.
            const QVariant first = d->scalar(list + QStringLiteral(" LIMIT 1"), {customer});
            rawScreenful(
                *d, QStringLiteral("SELECT * FROM preventi_voci WHERE [id fattura] = ? ORDER BY [id voce]"),
                {first});
        });

    const docframe::DocumentStore store(*d, invoice::invoiceKind());
    b.compare(
        "import: a quote of " + lines + " into an invoice (rolled back)", 9,
        [&] {
            db::Transaction outer(*d);
            const QString refused =
                store.appendLines(invoice, {imports::referenceLine(imports::quoteSource(), choice, false)},
                                  imports::copiedLines(imports::quoteSource(), choice));
            // An empty text means the lines were accepted. A refusal is only printed, and the run
            // still goes on to the rollback.
            if (!refused.isEmpty()) std::printf("import refused: %s\n", qPrintable(refused));
            outer.rollback();
        },
        [&] {
            db::Transaction tx(*d);
            d->execute(QStringLiteral(
                           "INSERT INTO fattura_voci ([id fattura], codice, articolo, [unità], [qtà], iva, "
                           "prezzo, sconto, importo) VALUES (?, '', ?, '', 0, 0, 0, 0, 0)"),
                       {invoice, QStringLiteral("Rif. Preventivo n° 1 del 01/02/2004")});
            // The first parameter is the invoice written to, the second the quote read from.
            // Swapped, the statement would still run, but copy the wrong way.
            d->execute(QStringLiteral(
                           "INSERT INTO fattura_voci ([id fattura], codice, articolo, [unità], [qtà], iva, "
                           "prezzo, sconto, importo, rifarticolo) SELECT ?, codice, articolo, [unità], "
                           "[qtà], iva, prezzo, sconto, importo, rifarticolo FROM preventi_voci WHERE "
                           "[id fattura] = ? ORDER BY [id voce]"),
                       {invoice, quote});
            tx.rollback();
        });
}

} // namespace bench
