/*
 * Registers the settings, calendar, clock and input box windows with ui::Windows, passing true;
 * the company record, anagraficaditta, is the one class here registered with false.
 */
#include "Registrations.h"

#include "platform/ui/Windows.h"
#include "shell/Calendario.h"
#include "shell/Confi.h"
#include "shell/anagraficaditta.h"
#include "shell/boxinputta.h"
#include "shell/boxinputta2.h"
#include "shell/loriolo.h"

namespace shell {

void registerSettingsWindows() {
    ui::Windows::registerWindow<Confi>(true);
    ui::Windows::registerWindow<anagraficaditta>(false);
    ui::Windows::registerWindow<Calendario>(true);
    ui::Windows::registerWindow<loriolo>(true);
    ui::Windows::registerWindow<boxinputta>(true);
    ui::Windows::registerWindow<boxinputta2>(true);
}

} // namespace shell
