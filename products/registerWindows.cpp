/*
 * Registers the windows of the products subsystem by class with the shared window registry, so it
 * has to run before one of them is opened through that registry. The windows fall into two groups:
 * the first takes the default options, the second opens modally.
 */
#include "products/registerWindows.h"

#include "platform/ui/Windows.h"
#include "products/CaricoScarico.h"
#include "products/GestioneInventario.h"
#include "products/GestioneListini.h"
#include "products/GestioneProdotti.h"
#include "products/Immicaricoscarico.h"
#include "products/Laformfamiglia.h"
#include "products/Letichette2.h"
#include "products/Modificaprezzi.h"
#include "products/Sottoscorta.h"
#include "products/immiartfam.h"
#include "products/immiarticolo.h"
#include "products/vedilimmagine.h"
#include "products/xricarico.h"

namespace products {

void registerWindows() {
    using ui::Windows;
    Windows::registerWindow<GestioneProdotti>();
    Windows::registerWindow<CaricoScarico>();
    Windows::registerWindow<Sottoscorta>();
    Windows::registerWindow<Letichette2>();
    Windows::registerWindow<GestioneListini>();
    Windows::registerWindow<GestioneInventario>();
    // One options object serves all the registrations below. A dialog registered without it would
    // get the default opening, like the windows above.
    const ui::WindowOptions modal{.opening = ui::Opening::Modal};
    Windows::registerWindow<immiarticolo>(modal);
    Windows::registerWindow<vedilimmagine>(modal);
    Windows::registerWindow<Laformfamiglia>(modal);
    Windows::registerWindow<immiartfam>(modal);
    Windows::registerWindow<xricarico>(modal);
    Windows::registerWindow<Immicaricoscarico>(modal);
    Windows::registerWindow<Modificaprezzi>(modal);
}

} // namespace products
