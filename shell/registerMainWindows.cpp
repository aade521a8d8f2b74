/*
 * Registers the single class GuidaInLinea with ui::Windows, passing false.
 */
#include "GuidaInLinea.h"
#include "Registrations.h"
#include "platform/ui/Windows.h"

namespace shell {

void registerMainWindows() {
    ui::Windows::registerWindow<GuidaInLinea>(false);
}

} // namespace shell
