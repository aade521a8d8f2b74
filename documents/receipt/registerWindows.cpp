#include "documents/receipt/registerWindows.h"

#include "documents/receipt/DRicevuta.h"
#include "platform/ui/Windows.h"

namespace receipt {

void registerWindows() {
    ui::Windows::registerWindow<DRicevuta>();
}

} // namespace receipt
