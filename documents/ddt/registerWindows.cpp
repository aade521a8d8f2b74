#include "documents/ddt/registerWindows.h"

#include "documents/ddt/DDdT.h"
#include "platform/ui/Windows.h"

namespace ddt {

void registerWindows() {
    ui::Windows::registerWindow<DDdT>();
}

} // namespace ddt
