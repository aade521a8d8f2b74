#include "documents/invoice/registerWindows.h"

#include "documents/invoice/DFattura.h"
#include "platform/ui/Windows.h"

namespace invoice {

void registerWindows() {
    ui::Windows::registerWindow<DFattura>();
}

} // namespace invoice
