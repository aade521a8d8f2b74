// The invoice editor: opening on a year of invoices, one invoice's lines and VAT
// summary, closing a 200-line invoice (stock, summary and postings in one transaction).
#include "Bench.h"
#include "Generator.h"
#include "documents/invoice/InvoiceKind.h"

namespace bench {

void invoiceOperations(Bench& b) {
    editorOperations(
        b, invoice::invoiceKind(), QStringLiteral("invoice"), currentYear(),
        {.summary = true, .closing = true, .postingKey = QStringLiteral("id fattura"), .dueDates = true});
}

} // namespace bench
