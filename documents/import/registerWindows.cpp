/*
 * Gives each import source a modal dialog under the source's own window name, and registers a line
 * dialog that opens it by that name and hands it the editor's target.
 */
#include "documents/import/registerWindows.h"

#include "documents/frame/FrameServices.h"
#include "documents/import/ImportDialog.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/Windows.h"

namespace imports {

void registerWindows() {
    for (const SourceKind* source : sourceKinds()) {
        ui::Windows::registerFactory(source->dialog, [source] { return new ImportDialog(*source); },
                                     {.opening = ui::Opening::Modal});
        docframe::registerLineDialog(source->dialog, [source](docframe::LineTarget& target) {
            ui::execByName(source->dialog, [&target](QWidget& dialog) {
                // The cast holds because the factory above builds an ImportDialog.
                static_cast<ImportDialog&>(dialog).setTarget(target);
            });
        });
    }
}

} // namespace imports
