/*
 * Registers the delivery note window to be built ahead of its opening, and warms up its editor.
 */
#include "documents/ddt/registerWindows.h"

#include "documents/ddt/DDdT.h"
#include "documents/ddt/DeliveryNoteKind.h"
#include "documents/frame/EditorWarmUp.h"
#include "platform/ui/Windows.h"

namespace ddt {

void registerWindows() {
    ui::Windows::registerWindow<DDdT>({.builtAhead = true});
    docframe::warmUpEditor(deliveryNoteKind());
}

} // namespace ddt
