/*
 * Registers the shell's window classes with ui::Windows in one pass. The help and the company
 * record take the default options, while the nine classes after them share one set of modal
 * options.
 */
#include "shell/registerWindows.h"

#include "platform/ui/Windows.h"
#include "shell/Calendario.h"
#include "shell/Confi.h"
#include "shell/GuidaInLinea.h"
#include "shell/aggiorna.h"
#include "shell/anagraficaditta.h"
#include "shell/boxinputta.h"
#include "shell/boxinputta2.h"
#include "shell/frmTip.h"
#include "shell/frminfo.h"
#include "shell/loriolo.h"
#include "shell/pexilo.h"

namespace shell {

void registerWindows() {
    using ui::Windows;
    // Names only the opening, so any other option keeps its default; a new dialog that must be
    // modal needs this argument too.
    const ui::WindowOptions modal{.opening = ui::Opening::Modal};
    Windows::registerWindow<GuidaInLinea>();
    Windows::registerWindow<anagraficaditta>();
    Windows::registerWindow<Confi>(modal);
    Windows::registerWindow<Calendario>(modal);
    Windows::registerWindow<loriolo>(modal);
    Windows::registerWindow<boxinputta>(modal);
    Windows::registerWindow<boxinputta2>(modal);
    Windows::registerWindow<aggiorna>(modal);
    Windows::registerWindow<frmTip>(modal);
    Windows::registerWindow<frminfo>(modal);
    Windows::registerWindow<pexilo>(modal);
}

} // namespace shell
