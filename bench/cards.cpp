// The customer card's invoices tab: the busiest customer's invoices among a year of 20,000, newest
// first, as the tab selects them and the grid shows its first screen.
#include "Bench.h"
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
    b.compare(
        "customer card: invoices tab of the busiest customer", 21,
        [&] {
            db::Recordset rs(d, invoices.sql, invoices.params);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(*d,
                         QStringLiteral("SELECT * FROM fattura WHERE id_paziente = ? "
                                        "ORDER BY data_fattura DESC, [id fattura] DESC"),
                         {customer});
        });
}

} // namespace bench
