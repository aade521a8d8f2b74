/*
 * Registers the upgrade, tip of the day, information and about dialogs with ui::Windows, passing
 * true for each of the four.
 */
#include "Registrations.h"

#include "platform/ui/Windows.h"
#include "shell/aggiorna.h"
#include "shell/frmTip.h"
#include "shell/frminfo.h"
#include "shell/pexilo.h"

namespace shell {

void registerInfoWindows() {
    ui::Windows::registerWindow<aggiorna>(true);
    ui::Windows::registerWindow<frmTip>(true);
    ui::Windows::registerWindow<frminfo>(true);
    ui::Windows::registerWindow<pexilo>(true);
}

} // namespace shell
