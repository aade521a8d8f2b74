/*
 * Registers the receipt window to be built ahead, and warms up its editor with the same
 * receiptKind() the window is constructed from.
 */
#include "documents/receipt/registerWindows.h"

#include "documents/frame/EditorWarmUp.h"
#include "documents/receipt/DRicevuta.h"
#include "documents/receipt/ReceiptKind.h"
#include "platform/ui/Windows.h"

namespace receipt {

void registerWindows() {
    ui::Windows::registerWindow<DRicevuta>({.builtAhead = true});
    docframe::warmUpEditor(receiptKind());
}

} // namespace receipt
