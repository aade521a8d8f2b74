/*
 * Sets up the lookup window for who is responsible for transport, entirely from the shared
 * description-table configuration and its default arguments.
 */
#include "tables/tatraspoamezzo.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    return LookupTableConfig::descriptionTable(QStringLiteral("Tabella Responsabile del trasporto"),
                                               QStringLiteral("TabeAmezzo"), QStringLiteral("k4tabe8.rpt"));
}

} // namespace

tatraspoamezzo::tatraspoamezzo(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
