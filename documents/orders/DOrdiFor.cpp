/*
 * Sets up the document frame with the supplier order kind, calling initialise() once the base is
 * constructed.
 */
#include "documents/orders/DOrdiFor.h"

#include "documents/orders/OrderKinds.h"

namespace orders {

DOrdiFor::DOrdiFor(QWidget* parent) : DocumentEditor(supplierOrderKind(), parent) {
    initialise();
}

} // namespace orders
