#include "shell/Registrations.h"

#include "platform/ui/Windows.h"
#include "tables/TaContocorrente.h"
#include "tables/TabeCat.h"
#include "tables/TabeCorrieri.h"
#include "tables/Taporto.h"
#include "tables/tabealiquote.h"
#include "tables/tabebanche.h"
#include "tables/tabellaaspetto.h"
#include "tables/tabeunita.h"
#include "tables/tapagamenti.h"
#include "tables/tatraspoamezzo.h"
#include "tables/tatrasporto.h"

namespace tables {

// The eleven lookup-table windows, all modeless children of the main window.
void registerWindows() {
    using ui::Windows;
    Windows::registerWindow<tabealiquote>();
    Windows::registerWindow<tabellaaspetto>();
    Windows::registerWindow<tabeunita>();
    Windows::registerWindow<tapagamenti>();
    Windows::registerWindow<Taporto>();
    Windows::registerWindow<tatraspoamezzo>();
    Windows::registerWindow<tatrasporto>();
    Windows::registerWindow<tabebanche>();
    Windows::registerWindow<TabeCorrieri>();
    Windows::registerWindow<TaContocorrente>();
    Windows::registerWindow<TabeCat>();
}

} // namespace tables
