/*
 * Supplies the customer side of the payments register: its statements, report formulas, toolbar
 * and columns, plus the dialog opened from a row. The constructor hands design() to
 * RegisterWindow, which does the listing, totals, deletion and printing, and command() maps the
 * toolbar numbers to those inherited methods. The warm-up function takes its statement from the
 * same design().
 */
#include "accounts/Pagaeci.h"

#include "accounts/Scadenze.h"
#include "platform/db/Recordset.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>

namespace accounts {

namespace {

// Builds a new value on each call, so it can be used before any window exists. The names in
// amounts repeat field names from columns, and partyField names the key whose value is looked up
// in the per-party query. The rows to settle are those with [da riscuotere] above 0, so zero,
// negative and null amounts stay out, in the list as in settleFormula.
RegisterDesign design() {
    return {
        .caption = QStringLiteral("Pagamenti Clienti"),
        .allRows = QStringLiteral("Select * from PagamentiClienti order by [data_documento] desc"),
        .toSettle = QStringLiteral("Select * from PagamentiClienti where [da riscuotere]>0 ") +
                    QStringLiteral(" order by [nominativo] asc,[data_documento] desc"),
        .allByParty =
            QStringLiteral("Select * from PagamentiClienti order by [nominativo] asc,[data_documento] desc"),
        .queries = CustomerQueries,
        .partyField = QStringLiteral("id_paziente"),
        .partyTotal = QStringLiteral("Totale da liquidare"),
        .allFormula = QStringLiteral("{pagamenticlienti.importo}>=0"),
        .settleFormula = QStringLiteral("{pagamenticlienti.da riscuotere}>0"),
        .reportFile = QStringLiteral("k4pagacli.rpt"),
        .toolBar = {{0, "open", "Scadenze (Alt-D)"},
                    {1, "find", "Totale da liquidare Cliente selezionato (Alt-W)"},
                    {2, "delete", "Cancella (Alt-C)"},
                    {3, "down", "Ordina per Cliente (Alt-T)"},
                    {4, "refresh", "Calcolo Totali (Alt-O)"},
                    {6, "preview", "Anteprima di stampa (Alt-A)"},
                    {7, "print", "Stampa (Alt-S)"},
                    {8, "exit", "Uscita (Alt-U)"}},
        .columns =
            {{.field = QStringLiteral("Nominativo"), .title = QStringLiteral("Nominativo"), .width = 200},
             {.field = QStringLiteral("tipo_documento"), .title = QStringLiteral("Tipo"), .width = 40},
             {.field = QStringLiteral("n_documento"), .title = QStringLiteral("Numero"), .width = 60},
             {.field = QStringLiteral("data_documento"), .title = QStringLiteral("Data"), .width = 80},
             {.field = QStringLiteral("InLire"), .title = QStringLiteral("In Lire"), .width = 50},
             {.field = QStringLiteral("Importo"), .title = QStringLiteral("Importo"), .width = 100},
             {.field = QStringLiteral("Da riscuotere"),
              .title = QStringLiteral("Da liquidare"),
              .width = 100},
             {.field = QStringLiteral("Id_paziente"), .title = QStringLiteral("Id_paziente"), .width = 70}},
        .amounts = {QStringLiteral("Importo"), QStringLiteral("Da riscuotere")}};
}

} // namespace

Pagaeci::Pagaeci(QWidget* parent) : RegisterWindow(design(), parent) {}

void warmUpCustomerPayments() {
    // Taking the text from design() keeps it identical to the statement the constructor lists
    // first, even when that statement changes.
    ui::addWarmUpCount(schema::kAmbrevoFile, design().allRows);
}

void Pagaeci::command(int index) {
    // The numbers belong to this toolbar: here 1 asks for the totals of one customer, while the
    // supplier register uses 1 for a new document.
    switch (index) {
    case 0:
        openDueDates();
        break;
    case 1:
        partyTotals();
        break;
    case 2:
        deleteRow();
        break;
    case 3:
        sortByParty();
        break;
    case 4:
        totals();
        break;
    // Both cases share the path and differ only in the flag: 6 previews, 7 prints. Pending events,
    // repaints included, are handled before the report starts.
    case 6:
    case 7:
        QApplication::processEvents();
        QApplication::processEvents();
        printReport(index == 6);
        break;
    case 8:
        close();
        break;
    default:
        break;
    }
}

void Pagaeci::openDueDates() {
    // Scadenze is filled from the current record, so an empty list or a list without a current row
    // opens nothing.
    if (!hasRows() || !m_data1->hasCurrent()) return;
    ui::Windows::execWith<Scadenze>([this](Scadenze& d) { d.fillFrom(m_data1); });
}

} // namespace accounts
