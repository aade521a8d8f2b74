#include "reports/registerWindows.h"

#include "reports/Eliminazioni.h"
#include "reports/Statfatt.h"
#include "platform/ui/Windows.h"

namespace reports {

void registerWindows() {
    ui::Windows::registerWindow<Statfatt>();
    ui::Windows::registerWindow<Eliminazioni>({.opening = ui::Opening::Modal});
}

} // namespace reports
