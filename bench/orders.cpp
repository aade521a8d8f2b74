// The customer and supplier orders: each window on a year of orders, one order's lines and the VAT
// summary of the year's 200-line order.
#include "Bench.h"
#include "Generator.h"
#include "documents/orders/OrderKinds.h"

namespace bench {

void orderOperations(Bench& b) {
    editorOperations(b, orders::customerOrderKind(), QStringLiteral("customer order"), currentYear(),
                     {.summary = true});
    editorOperations(b, orders::supplierOrderKind(), QStringLiteral("supplier order"), currentYear(),
                     {.summary = true});
}

} // namespace bench
