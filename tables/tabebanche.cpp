/*
 * Describes the banks' table to the shared lookup window: a description and two codes of up to
 * five digits, with matching grid columns; the constructor passes it all to LookupTableWindow and
 * adds nothing.
 */
#include "tables/tabebanche.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Banche");
    config.table = QStringLiteral("TabeBanche");
    config.reportFile = QStringLiteral("k4tabe3.rpt");
    // The order counts: sameRow on CAB sets it beside the field before it, so a field put between
    // ABI and CAB would break up the pair.
    config.fields = {
        {.label = QStringLiteral("Descrizione"),
         .column = QStringLiteral("descrizione"),
         .maxLength = 50,
         .widthTwips = 5895},
        {.label = QStringLiteral("Cod ABI"),
         .column = QStringLiteral("ABI"),
         .maxLength = 5,
         .widthTwips = 1215,
         .filter = ui::KeyFilter::Digits,
         .centred = true,
         .selectAllOnEntry = true},
        {.label = QStringLiteral("Cod CAB"),
         .column = QStringLiteral("CAB"),
         .maxLength = 5,
         .widthTwips = 1215,
         .filter = ui::KeyFilter::Digits,
         .centred = true,
         .selectAllOnEntry = true,
         .sameRow = true},
    };
    config.grid = {
        {.column = QStringLiteral("descrizione"), .title = QStringLiteral("Descrizione"), .widthTwips = 4575},
        {.column = QStringLiteral("ABI"), .title = QStringLiteral("ABI"), .widthTwips = 1230},
        {.column = QStringLiteral("CAB"), .title = QStringLiteral("CAB"), .widthTwips = 1155},
    };
    // The columns total 4575 + 1230 + 1155 = 6960 twips, 555 less than the width given to the
    // grid.
    config.gridWidthTwips = 7515;
    return config;
}

} // namespace

tabebanche::tabebanche(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
