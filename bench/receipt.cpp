// The fiscal receipt: the window on a year of receipts, one receipt's lines, a line added by code,
// and, on the year's 200-line receipt, the summary, the closing (stock, stored summary and the two
// postings) and the printing by the receipt's print layout.
#include "Bench.h"
#include "Generator.h"
#include "documents/receipt/ReceiptKind.h"

namespace bench {

void receiptOperations(Bench& b) {
    const docframe::DocumentKind& kind = receipt::receiptKind();
    editorOperations(
        b, kind, QStringLiteral("receipt"), currentYear(),
        {.addByCode = true, .summary = true, .closing = true, .postingKey = QStringLiteral("id ricevuta")});
    receiptLayout(b, lastOfYear(b.d(), kind, currentYear()));
}

} // namespace bench
