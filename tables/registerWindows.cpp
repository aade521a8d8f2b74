/*
 * Registers the lookup-table window classes with the window registry under one shared group, so
 * that the main window can address them as a set.
 */
#include "tables/registerWindows.h"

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

// In the order the main window opens and closes them together.
void registerWindows() {
    using ui::Windows;
    const ui::WindowOptions table{.group = windowGroup};
    // A new table window needs its include and its own call here; where the call is placed decides
    // its turn in the group's opening and closing.
    Windows::registerWindow<tabealiquote>(table);
    Windows::registerWindow<tabellaaspetto>(table);
    Windows::registerWindow<tabeunita>(table);
    Windows::registerWindow<tapagamenti>(table);
    Windows::registerWindow<Taporto>(table);
    Windows::registerWindow<tatraspoamezzo>(table);
    Windows::registerWindow<tatrasporto>(table);
    Windows::registerWindow<tabebanche>(table);
    Windows::registerWindow<TabeCorrieri>(table);
    Windows::registerWindow<TaContocorrente>(table);
    Windows::registerWindow<TabeCat>(table);
}

} // namespace tables
