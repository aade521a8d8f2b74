/*
 * Sets up the transport-conditions lookup window entirely from the shared description-table
 * configuration, leaving its optional arguments at their defaults.
 */
#include "tables/Taporto.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    return LookupTableConfig::descriptionTable(QStringLiteral("Tabella Condizioni di trasporto"),
                                               QStringLiteral("TAbePorto"), QStringLiteral("k4tabe7.rpt"));
}

} // namespace

Taporto::Taporto(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
