/*
 * Supplies the supplier side of the payments register and the dialog that enters or changes a
 * document. RegisterWindow receives design() and does the listing, totals, deletion and printing,
 * while command() routes the toolbar numbers to it or to the two methods here. Both of these open
 * Scadenzefor on the register's own recordset, m_data1, and differ in how they prepare it.
 */
#include "accounts/Pagaeli.h"

#include "accounts/Scadenzefor.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Windows.h"

namespace accounts {

namespace {

// Toolbar entries appear in list order, but their numbers decide what runs: "Nuovo" stands first
// with number 1 and "Modifica" second with 0. The names in amounts have to match field names in
// columns. The supplier key is a hidden column, which does not affect the party totals, since they
// read the key from m_data1 and not from the grid.
RegisterDesign design() {
    return {.caption = QStringLiteral("Pagamenti Fornitori"),
            .allRows = QStringLiteral("Select * from PagamentiFornitori order by [data] desc"),
            .toSettle = QStringLiteral("Select * from PagamentiFornitori where [da pagare]>0 ") +
                        QStringLiteral(" order by [fornitore] asc,[data] desc"),
            .allByParty =
                QStringLiteral("Select * from PagamentiFornitori order by [fornitore] asc,[data] desc"),
            .queries = SupplierQueries,
            .partyField = QStringLiteral("id fornitore"),
            .partyTotal = QStringLiteral("Totale da pagare"),
            .allFormula = QStringLiteral("{PagamentiFornitori.totale}>=0"),
            .settleFormula = QStringLiteral("{PagamentiFornitori.da pagare}>0"),
            .reportFile = QStringLiteral("k4pagafor.rpt"),
            .toolBar = {{1, "new", "Nuovo (Alt-N)"},
                        {0, "open", "Modifica (Alt-M)"},
                        {2, "delete", "Cancella (Alt-C)"},
                        {3, "down", "Seleziona (Alt-T)"},
                        {5, "find", "Totale da liquidare Fornitore selezionato (Alt-W)"},
                        {4, "refresh", "Calcolo Totali (Alt-O)"},
                        {6, "preview", "Anteprima di stampa (Alt-A)"},
                        {7, "print", "Stampa (Alt-S)"},
                        {8, "exit", "Uscita (Alt-U)"}},
            .columns =
                {{.field = QStringLiteral("Fornitore"), .title = QStringLiteral("Fornitore"), .width = 200},
                 {.field = QStringLiteral("tipo_doc"), .title = QStringLiteral("Tipo"), .width = 40},
                 {.field = QStringLiteral("doc_num"), .title = QStringLiteral("Numero"), .width = 70},
                 {.field = QStringLiteral("data"), .title = QStringLiteral("Data"), .width = 80},
                 {.field = QStringLiteral("inlire"), .title = QStringLiteral("In Lire"), .width = 50},
                 {.field = QStringLiteral("totale"), .title = QStringLiteral("Importo"), .width = 100},
                 {.field = QStringLiteral("da pagare"), .title = QStringLiteral("Da saldare"), .width = 100},
                 {.field = QStringLiteral("id fornitore"),
                  .title = QStringLiteral("Id fornitore"),
                  .hidden = true},
                 {.field = QStringLiteral("pagatocon"), .title = QStringLiteral("Pagato con"), .width = 120},
                 {.field = QStringLiteral("note"), .title = QStringLiteral("Note"), .width = 150}},
            .amounts = {QStringLiteral("totale"), QStringLiteral("da pagare")}};
}

} // namespace

// The base constructor already lists the complete register, so nothing is left to do here.
Pagaeli::Pagaeli(QWidget* parent) : RegisterWindow(design(), parent) {}

void Pagaeli::command(int index) {
    // The cases follow the numbers in design(), not the button positions. Number 5 gives the
    // totals of the selected supplier and 4 those of the whole register; the customer register has
    // the former at 1 and no 5.
    switch (index) {
    case 0:
        modify();
        break;
    case 1:
        newDocument();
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
    case 5:
        partyTotals();
        break;
    case 6:
        printReport(true);
        break;
    case 7:
        printReport(false);
        break;
    case 8:
        close();
        break;
    default:
        break;
    }
}

// Needs no current row, unlike modify(), so the first document can be entered into an empty
// register.
void Pagaeli::newDocument() {
    ui::WaitCursor hourglass;
    ui::Windows::execWith<Scadenzefor>([this](Scadenzefor& d) { d.prepareNew(m_data1); });
}

void Pagaeli::modify() {
    // prepareChange() gets the recordset positioned on the row to change, so without a current row
    // the dialog stays closed.
    if (!hasRows() || !m_data1->hasCurrent()) return;
    ui::Windows::execWith<Scadenzefor>([this](Scadenzefor& d) { d.prepareChange(m_data1); });
}

} // namespace accounts
