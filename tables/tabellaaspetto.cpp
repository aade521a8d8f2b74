/*
 * Sets up the appearance-of-goods lookup window from the shared description-table configuration,
 * with its own comment caption and a deletion message replaced before the base constructor
 * receives the result.
 */
#include "tables/tabellaaspetto.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config = LookupTableConfig::descriptionTable(
        QStringLiteral("Tabella Aspetto dei beni"), QStringLiteral("TabeAspetto"),
        QStringLiteral("k4tabe2.rpt"), 30, QStringLiteral("Commento"), QStringLiteral("Commento"));
    config.deletedMessage = QStringLiteral("Aspetto dei beni cancellato !");
    return config;
}

} // namespace

tabellaaspetto::tabellaaspetto(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
