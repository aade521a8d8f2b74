#include "tables/tabebanche.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Banche");
    config.table = QStringLiteral("TabeBanche");
    config.reportFile = QStringLiteral("k4tabe3.rpt");
    config.fields = {
        {QStringLiteral("Descrizione"), QStringLiteral("descrizione"), 50, 5895},
        {QStringLiteral("Cod ABI"), QStringLiteral("ABI"), 5, 1215, ui::KeyFilter::Digits, true, true},
        {QStringLiteral("Cod CAB"), QStringLiteral("CAB"), 5, 1215, ui::KeyFilter::Digits, true, true, true},
    };
    config.grid = {
        {QStringLiteral("descrizione"), QStringLiteral("Descrizione"), 4575},
        {QStringLiteral("ABI"), QStringLiteral("ABI"), 1230},
        {QStringLiteral("CAB"), QStringLiteral("CAB"), 1155},
    };
    config.gridWidthTwips = 7515;
    return config;
}

} // namespace

tabebanche::tabebanche(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
