/*
 * Registers the layout editor as a modal window and gives the report platform a receipt printer
 * that chooses Lire or Euro by its flag.
 */
#include "documents/layouts/registerWindows.h"

#include "documents/layouts/Modulibis.h"
#include "documents/layouts/ReceiptPrinter.h"
#include "platform/ui/Windows.h"

namespace layouts {

void registerWindows() {
    ui::Windows::registerWindow<Modulibis>({.opening = ui::Opening::Modal});
    report::setReceiptPrinter([](const report::ReceiptPrintSource& source, bool inLire) {
        return inLire ? StampaRicevutaLire(source) : StampaRicevutaEuro(source);
    });
}

} // namespace layouts
