// The invoice editor and the statistics: opening on a year of invoices, one invoice's lines and VAT
// summary, closing a 200-line invoice (stock, summary and postings in one transaction), a year's sales.
#include "Bench.h"
#include "Generator.h"
#include "documents/invoice/InvoiceKind.h"
#include "platform/db/Recordset.h"

namespace bench {

void invoiceOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    editorOperations(b, invoice::invoiceKind(), QStringLiteral("invoice"), kInvoiceYear,
                     {.summary = true, .closing = true, .postingKey = QStringLiteral("id fattura")});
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
