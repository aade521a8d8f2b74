/*
 * Sets up the article-category lookup window by starting from the shared description-table
 * configuration and replacing its deletion message before the base constructor receives it.
 */
#include "tables/TabeCat.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config = LookupTableConfig::descriptionTable(
        QStringLiteral("Tabella Categorie"), QStringLiteral("TabeCatego"), QStringLiteral("k4tabe11.rpt"), 30,
        QStringLiteral("Annotazioni "), QStringLiteral("Annotazioni"));
    config.deletedMessage = QStringLiteral("Categoria cancellata !");
    return config;
}

} // namespace

TabeCat::TabeCat(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
