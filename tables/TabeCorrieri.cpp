/*
 * Describes the carriers' table to the shared lookup window: edit fields and grid columns over the
 * same five table columns, passed to LookupTableWindow by the constructor, with no behaviour added
 * here.
 */
#include "tables/TabeCorrieri.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Corrieri");
    config.table = QStringLiteral("TabeCorrieri");
    config.reportFile = QStringLiteral("k4tabe5.rpt");
    // The column names tie a field to the table; label and title are captions, so Città carries
    // its accent while the column is the plain Citta.
    config.fields = {
        {.label = QStringLiteral("Corriere"),
         .column = QStringLiteral("descrizione"),
         .maxLength = 30,
         .widthTwips = 5895},
        {.label = QStringLiteral("Indirizzo"),
         .column = QStringLiteral("indirizzo"),
         .maxLength = 30,
         .widthTwips = 4575},
        {.label = QStringLiteral("Città"),
         .column = QStringLiteral("Citta"),
         .maxLength = 20,
         .widthTwips = 4575},
        {.label = QStringLiteral("Telefono"),
         .column = QStringLiteral("telefono"),
         .maxLength = 15,
         .widthTwips = 4575},
        {.label = QStringLiteral("Contatto"),
         .column = QStringLiteral("contatto"),
         .maxLength = 20,
         .widthTwips = 4575},
    };
    // Wider together than the grid, which scrolls sideways.
    config.grid = {
        {.column = QStringLiteral("descrizione"), .title = QStringLiteral("Corriere"), .widthTwips = 3285},
        {.column = QStringLiteral("indirizzo"), .title = QStringLiteral("Indirizzo"), .widthTwips = 2280},
        {.column = QStringLiteral("Citta"), .title = QStringLiteral("Città"), .widthTwips = 1814},
        {.column = QStringLiteral("telefono"), .title = QStringLiteral("Telefono"), .widthTwips = 1814},
        {.column = QStringLiteral("contatto"), .title = QStringLiteral("Contatto"), .widthTwips = 1814},
    };
    // The five columns add up to 3285 + 2280 + 3 x 1814 = 11007 twips against a grid of 7515, so
    // 3492 twips lie beyond its width.
    config.gridWidthTwips = 7515;
    return config;
}

} // namespace

TabeCorrieri::TabeCorrieri(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
