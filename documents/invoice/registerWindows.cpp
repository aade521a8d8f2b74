/*
 * Registers the invoice window to be built ahead and passes the invoice kind to the editor
 * warm-up.
 */
#include "documents/invoice/registerWindows.h"

#include "documents/frame/EditorWarmUp.h"
#include "documents/invoice/DFattura.h"
#include "documents/invoice/InvoiceKind.h"
#include "platform/ui/Windows.h"

namespace invoice {

void registerWindows() {
    ui::Windows::registerWindow<DFattura>({.builtAhead = true});
    docframe::warmUpEditor(invoiceKind());
}

} // namespace invoice
