#include "products/registerWindows.h"

#include "platform/ui/Windows.h"
#include "products/GestioneProdotti.h"
#include "products/Laformfamiglia.h"
#include "products/immiartfam.h"
#include "products/immiarticolo.h"
#include "products/vedilimmagine.h"
#include "products/xricarico.h"

namespace products {

void registerWindows() {
    using ui::Windows;
    Windows::registerWindow<GestioneProdotti>();
    const ui::WindowOptions modal{.opening = ui::Opening::Modal};
    Windows::registerWindow<immiarticolo>(modal);
    Windows::registerWindow<vedilimmagine>(modal);
    Windows::registerWindow<Laformfamiglia>(modal);
    Windows::registerWindow<immiartfam>(modal);
    Windows::registerWindow<xricarico>(modal);
}

} // namespace products
