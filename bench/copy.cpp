// The document copy: the year's last supplier order (200 lines) copied for another supplier, header,
// counter and lines in one transaction, rolled back after each run.
#include "Bench.h"
#include "Generator.h"
#include "documents/frame/DocumentStore.h"
#include "documents/orders/CopyKinds.h"
#include "documents/orders/OrderKinds.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <cstdio>

namespace bench {

// Times the document store's copy of a supplier order against the same work written as plain
// statements. What both sides share is prepared once, outside the timed lambdas: the source order,
// the receiving supplier, the header values, the open header set and the SQL texts. Each timed run
// then writes inside its own transaction and rolls it back, so the next run meets the same counter
// and the same rows.
void copyOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const qint64 source =
        d->scalar(QStringLiteral(
                      "select [id fattura] from ordifor where anno_fattura = ? order by fattura_n desc"),
                  {currentYear()})
            .toLongLong();
    const qint64 supplier =
        d->scalar(QStringLiteral("select max([id fornitore]) from fornitori")).toLongLong();
    // An id of 0 means nothing was found: max() over an empty supplier table is null, which
    // converts to 0.
    if (source == 0 || supplier == 0) {
        std::printf("document copy: no supplier order with lines, skipped\n");
        return;
    }
    const docframe::DocumentKind& kind = orders::supplierOrderKind();
    const orders::CopyKind& copyKind = *orders::copyKindNamed(QStringLiteral("Ordine a Fornitore"));
    const QDate today = QDate::currentDate();

    // The header the dialog builds from the supplier's row.
    db::Statement partyRow(*d, QStringLiteral("SELECT * FROM fornitori WHERE [id fornitore]=?"));
    partyRow.bind(0, supplier);
    partyRow.next();
    docframe::DocumentCopy copy{.lineFields = copyKind.lineFields, .year = today.year(), .date = today};
    copy.header.insert(kind.headerPartyIdField, supplier);
    // Each pair names a supplier column and the header field that receives it. Names are compared
    // without regard to case, and a pair whose column is not in the row adds nothing to the
    // header.
    for (const orders::PartyCopy& c : copyKind.party)
        for (int i = 0; i < partyRow.columnCount(); ++i)
            if (partyRow.columnName(i).compare(c.partyField, Qt::CaseInsensitive) == 0)
                copy.header.insert(c.headerField, partyRow.value(i));
    copy.header.insert(QStringLiteral("note"), QString());
    copy.header.insert(kind.currencyField, false);

    // The caller's header set: the year of the order shown, on that order.
    db::Recordset headers(
        d, QStringLiteral("Select * from ordifor where [anno_fattura] =? order by [fattura_n]"),
        {currentYear()});
    // The set is opened and placed on the source order before timing starts, so the store's runs
    // share it and none pays for the search.
    headers.findFirst(QStringLiteral("[id fattura]=?"), {source});
    const docframe::DocumentStore store(*d, kind);

    QStringList fields;
    for (const QString& f : copyKind.lineFields)
        fields << QStringLiteral("[%1]").arg(f);
    const QString lineList = fields.join(u',');
    // Columns pair up by position, so baabi lands in abi and coindi in indi. The first three
    // parameters are number, year and date; the fourth picks the supplier.
    const QString headerSql = QStringLiteral(
        "INSERT INTO ordifor (fattura_n, anno_fattura, data_fattura, [id fornitore], nominativo, indirizzo, "
        "citta, "
        "cap, pr, nazione, pagamento, banca, abi, cab, codfis, piva, corriere, indi, cit, abb, note, inlire) "
        "SELECT ?, ?, ?, [id fornitore], nominativo, indirizzo, citta, cap, pr, nazione, pagamento, banca, "
        "baabi, "
        "bacab, codfis, piva, corriere, coindi, cocitta, coabb, '', 0 FROM fornitori WHERE [id fornitore]=?");
    // The same list fills both %1 places, which keeps target and source columns aligned: fields a
    // and b give "[a],[b]" twice. Ordering by [id voce] inserts the lines in the source's order.
    const QString linesSql =
        QStringLiteral("INSERT INTO ordifor_voci ([id fattura],%1) SELECT ?,%1 FROM ordifor_voci "
                       "WHERE [id fattura]=? ORDER BY [id voce]")
            .arg(lineList);
    b.compare(
        "document copy: a 200-line supplier order (rolled back)", 9,
        [&] {
            db::Transaction outer(*d);
            (void)store.copy(source, copy, headers);
            outer.rollback();
        },
        [&] {
            db::Transaction tx(*d);
            // With 57 in the counter the copy is numbered 58, and the rollback puts 57 back for
            // the next run.
            const qint64 number = d->scalar(QStringLiteral("SELECT [OR] FROM Numerazioni")).toLongLong() + 1;
            (void)d->scalar(
                QStringLiteral("SELECT count(*) FROM ordifor WHERE fattura_n=? AND anno_fattura=?"),
                {number, today.year()});
            db::Statement header(*d, headerSql);
            header.bindAll({number, today.year(), today.toString(Qt::ISODate), supplier});
            header.exec();
            // Has to be read before the lines go in, because every inserted row changes
            // last_insert_rowid().
            const qint64 id = d->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
            db::Statement counter(*d, QStringLiteral("UPDATE Numerazioni SET [OR]=?"));
            counter.bind(0, number);
            counter.exec();
            db::Statement lines(*d, linesSql);
            // The new order's id comes first, for the SELECT list, then the source's id for the
            // WHERE.
            lines.bindAll({id, source});
            lines.exec();
            tx.rollback();
        });
}

} // namespace bench
