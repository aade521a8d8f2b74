/*
 * Registers the two order windows and the copy dialog with the window registry, and warms up the
 * editor of each order kind right after its window.
 */
#include "documents/orders/registerWindows.h"

#include "documents/frame/EditorWarmUp.h"
#include "documents/orders/CopiaPreventivo.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/orders/DOrdiFor.h"
#include "documents/orders/OrderKinds.h"
#include "platform/ui/Windows.h"

namespace orders {

void registerWindows() {
    ui::Windows::registerWindow<DOrdiCli>({.builtAhead = true});
    // Calling the accessor here also builds the kind's record, ahead of later callers.
    docframe::warmUpEditor(customerOrderKind());
    ui::Windows::registerWindow<DOrdiFor>({.builtAhead = true});
    docframe::warmUpEditor(supplierOrderKind());
    ui::Windows::registerWindow<CopiaPreventivo>({.opening = ui::Opening::Modal});
}

} // namespace orders
