// The customer card's invoices tab: the busiest customer's invoices among a year of 20,000, newest
// first, as the tab selects them and the grid shows its first screen.
#include "Bench.h"
#include "Screen.h"
#include "contacts/CardDocuments.h"
#include "platform/db/Recordset.h"

namespace bench {

void cardOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const qint64 customer =
        d->scalar(QStringLiteral(
                      "select id_paziente from fattura group by id_paziente order by count(*) desc limit 1"))
            .toLongLong();
    const contacts::DocumentSelection invoices =
        contacts::documentSelection(contacts::customerDocumentLists().first(), customer);
    const auto ours = [&] {
        db::Recordset rs(d, invoices.sql, invoices.params);
        readRows(rs, 0, 40);
    };
    const auto plain = [&] {
        rawScreenful(*d,
                     QStringLiteral("SELECT * FROM fattura WHERE id_paziente = ? "
                                    "ORDER BY data_fattura DESC, [id fattura] DESC"),
                     {customer});
    };
    b.compare(QStringLiteral("customer card: invoices tab of the busiest customer"), 21, ours, plain);
    // On the file dropped from the page cache, as the card's first tab of a day.
    compareCold(b, QStringLiteral("customer card: invoices tab of the busiest customer cold"), 5, ours,
                plain);
}

} // namespace bench
