/*
 * Sets up the units-of-measure lookup window from the shared description-table configuration, with
 * descriptions limited to three characters.
 */
#include "tables/tabeunita.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    return LookupTableConfig::descriptionTable(
        QStringLiteral("Tabella Unità di misura"), QStringLiteral("Unita"), QStringLiteral("k4tabe9.rpt"), 3,
        QStringLiteral("Annotazioni"), QStringLiteral("Annotazioni"), 0.25);
}

} // namespace

tabeunita::tabeunita(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
