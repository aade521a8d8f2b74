/*
 * Registers the quote window to be built ahead, and warms up its editor with the kind the window
 * itself uses.
 */
#include "documents/quotes/registerWindows.h"

#include "documents/frame/EditorWarmUp.h"
#include "documents/quotes/DPreventivo.h"
#include "documents/quotes/QuoteKind.h"
#include "platform/ui/Windows.h"

namespace quotes {

void registerWindows() {
    ui::Windows::registerWindow<DPreventivo>({.builtAhead = true});
    docframe::warmUpEditor(quoteKind());
}

} // namespace quotes
