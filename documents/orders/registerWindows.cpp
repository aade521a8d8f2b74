#include "documents/orders/registerWindows.h"

#include "documents/orders/CopiaPreventivo.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/orders/DOrdiFor.h"
#include "platform/ui/Windows.h"

namespace orders {

void registerWindows() {
    ui::Windows::registerWindow<DOrdiCli>();
    ui::Windows::registerWindow<DOrdiFor>();
    ui::Windows::registerWindow<CopiaPreventivo>({.opening = ui::Opening::Modal});
}

} // namespace orders
