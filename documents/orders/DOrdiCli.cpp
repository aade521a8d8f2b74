/*
 * Sets up the document frame with the customer order kind, calling initialise() once the base is
 * constructed.
 */
#include "documents/orders/DOrdiCli.h"

#include "documents/orders/OrderKinds.h"

namespace orders {

DOrdiCli::DOrdiCli(QWidget* parent) : DocumentEditor(customerOrderKind(), parent) {
    initialise();
}

} // namespace orders
