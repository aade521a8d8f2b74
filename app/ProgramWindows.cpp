/*
 * Calls the registerWindows() of thirteen subsystems in turn, each in its own namespace, so one
 * call from the program's start registers their windows.
 */
#include "app/ProgramWindows.h"

#include "accounts/registerWindows.h"
#include "contacts/registerWindows.h"
#include "documents/ddt/registerWindows.h"
#include "documents/import/registerWindows.h"
#include "documents/invoice/registerWindows.h"
#include "documents/layouts/registerWindows.h"
#include "documents/orders/registerWindows.h"
#include "documents/pickers/registerWindows.h"
#include "documents/quotes/registerWindows.h"
#include "documents/receipt/registerWindows.h"
#include "products/registerWindows.h"
#include "reports/registerWindows.h"
#include "tables/registerWindows.h"

namespace app {

// A new subsystem needs its header included above and its call added here, or its windows stay
// unregistered. The namespace can differ from the folder: documents/import uses imports.
void registerSubsystemWindows() {
    tables::registerWindows();
    contacts::registerWindows();
    products::registerWindows();
    invoice::registerWindows();
    pickers::registerWindows();
    imports::registerWindows();
    ddt::registerWindows();
    layouts::registerWindows();
    receipt::registerWindows();
    accounts::registerWindows();
    quotes::registerWindows();
    reports::registerWindows();
    orders::registerWindows();
}

} // namespace app
