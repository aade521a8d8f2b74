/*
 * Sets up the payment-terms lookup window from the shared description-table configuration,
 * changing only the background, to a light grey.
 */
#include "tables/tapagamenti.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config = LookupTableConfig::descriptionTable(
        QStringLiteral("Tabella Pagamenti"), QStringLiteral("TabePagamenti"), QStringLiteral("k4tabe6.rpt"));
    config.background = QColor(0xC0, 0xC0, 0xC0);
    return config;
}

} // namespace

tapagamenti::tapagamenti(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
