/*
 * Registers the report windows by type with ui::Windows, through which eledocumenti opens
 * staeledoc, and calls the two warm-ups on the way.
 */
#include "reports/registerWindows.h"

#include "platform/ui/Windows.h"
#include "reports/Eliminazioni.h"
#include "reports/StatArticolo.h"
#include "reports/Statfatt.h"
#include "reports/StatiCli.h"
#include "reports/eledocumenti.h"
#include "reports/staeledoc.h"

namespace reports {

void registerWindows() {
    ui::Windows::registerWindow<StatiCli>();
    ui::Windows::registerWindow<Statfatt>();
    ui::Windows::registerWindow<StatArticolo>();
    warmUpArticleYears();
    warmUpCustomerYear();
    ui::Windows::registerWindow<eledocumenti>();
    ui::Windows::registerWindow<staeledoc>();
    // The one window here registered with an opening mode.
    ui::Windows::registerWindow<Eliminazioni>({.opening = ui::Opening::Modal});
}

} // namespace reports
