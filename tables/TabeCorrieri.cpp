#include "tables/TabeCorrieri.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Corrieri");
    config.table = QStringLiteral("TabeCorrieri");
    config.reportFile = QStringLiteral("k4tabe5.rpt");
    config.fields = {
        {QStringLiteral("Corriere"), QStringLiteral("descrizione"), 30, 5895},
        {QStringLiteral("Indirizzo"), QStringLiteral("indirizzo"), 30, 4575},
        {QStringLiteral("Città"), QStringLiteral("Citta"), 20, 4575},
        {QStringLiteral("Telefono"), QStringLiteral("telefono"), 15, 4575},
        {QStringLiteral("Contatto"), QStringLiteral("contatto"), 20, 4575},
    };
    // Wider together than the grid, which scrolls sideways.
    config.grid = {
        {QStringLiteral("descrizione"), QStringLiteral("Corriere"), 3285},
        {QStringLiteral("indirizzo"), QStringLiteral("Indirizzo"), 2280},
        {QStringLiteral("Citta"), QStringLiteral("Città"), 1814},
        {QStringLiteral("telefono"), QStringLiteral("Telefono"), 1814},
        {QStringLiteral("contatto"), QStringLiteral("Contatto"), 1814},
    };
    config.gridWidthTwips = 7515;
    return config;
}

} // namespace

TabeCorrieri::TabeCorrieri(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
