#include "tables/TaContocorrente.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Conto Corrente");
    config.table = QStringLiteral("TabeCC");
    config.reportFile = QStringLiteral("k4tabe10.rpt");
    config.fields = {
        {QStringLiteral("Banca"), QStringLiteral("descrizione_banca"), 50, 4455},
        {QStringLiteral("Numero conto"), QStringLiteral("conto_numero"), 15, 3015, ui::KeyFilter::Free, false,
         true},
    };
    // The grid shows the number before the bank, the edit frame the bank before the number.
    config.grid = {
        {QStringLiteral("id conto"), QStringLiteral("ID CONTO"), 0, true},
        {QStringLiteral("conto_numero"), QStringLiteral("Conto numero"), 1545},
        {QStringLiteral("descrizione_banca"), QStringLiteral("Descrizione Banca"), 4110},
    };
    config.requiredMessage = QStringLiteral("Inserire una Banca valida !");
    config.duplicateField = 1;
    config.deleteQuestion = QStringLiteral("Cancello C/C ");
    return config;
}

} // namespace

TaContocorrente::TaContocorrente(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
