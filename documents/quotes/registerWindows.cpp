#include "documents/quotes/registerWindows.h"

#include "documents/quotes/DPreventivo.h"
#include "platform/ui/Windows.h"

namespace quotes {

void registerWindows() {
    ui::Windows::registerWindow<DPreventivo>();
}

} // namespace quotes
