/*
 * Describes the bank-account table to the shared lookup window: the constructor hands a filled
 * configuration to LookupTableWindow, and the class adds no behaviour of its own.
 */
#include "tables/TaContocorrente.h"

namespace tables {

namespace {

LookupTableConfig configuration() {
    LookupTableConfig config;
    config.caption = QStringLiteral("Tabella Conto Corrente");
    config.table = QStringLiteral("TabeCC");
    config.reportFile = QStringLiteral("k4tabe10.rpt");
    config.fields = {
        {.label = QStringLiteral("Banca"),
         .column = QStringLiteral("descrizione_banca"),
         .maxLength = 50,
         .widthTwips = 4455},
        {.label = QStringLiteral("Numero conto"),
         .column = QStringLiteral("conto_numero"),
         .maxLength = 15,
         .widthTwips = 3015,
         .selectAllOnEntry = true},
    };
    // The grid shows the number before the bank, the edit frame the bank before the number.
    config.grid = {
        {.column = QStringLiteral("id conto"),
         .title = QStringLiteral("ID CONTO"),
         .widthTwips = 0,
         .hidden = true},
        {.column = QStringLiteral("conto_numero"),
         .title = QStringLiteral("Conto numero"),
         .widthTwips = 1545},
        {.column = QStringLiteral("descrizione_banca"),
         .title = QStringLiteral("Descrizione Banca"),
         .widthTwips = 4110},
    };
    config.requiredMessage = QStringLiteral("Inserire una Banca valida !");
    // Counted from 0, so 1 picks the second entry of the fields, conto_numero: it is the account
    // number that must not repeat, while two accounts may be at the same bank. Reordering the
    // fields means changing this index too.
    config.duplicateField = 1;
    config.deleteQuestion = QStringLiteral("Cancello C/C ");
    return config;
}

} // namespace

TaContocorrente::TaContocorrente(QWidget* parent) : LookupTableWindow(configuration(), parent) {}

} // namespace tables
