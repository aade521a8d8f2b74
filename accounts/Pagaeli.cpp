#include "accounts/Pagaeli.h"

#include "accounts/Amounts.h"
#include "accounts/RegisterSums.h"
#include "accounts/Scadenzefor.h"
#include "accounts/Totali.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

const QString AllRows = QStringLiteral("Select * from PagamentiFornitori order by [data] desc");
const QString ToPay = QStringLiteral("Select * from PagamentiFornitori where [da pagare]>0 ") +
                      QStringLiteral(" order by [fornitore] asc,[data] desc");
const QString AllBySupplier =
    QStringLiteral("Select * from PagamentiFornitori order by [fornitore] asc,[data] desc");

} // namespace

Pagaeli::Pagaeli(QWidget* parent) : TaskWindow(QStringLiteral("Pagamenti Fornitori"), parent) {
    addToolBar({{1, "new", "Nuovo (Alt-N)"},
                {0, "open", "Modifica (Alt-M)"},
                {2, "delete", "Cancella (Alt-C)"},
                {3, "down", "Seleziona (Alt-T)"},
                {5, "find", "Totale da liquidare Fornitore selezionato (Alt-W)"},
                {4, "refresh", "Calcolo Totali (Alt-O)"},
                {6, "preview", "Anteprima di stampa (Alt-A)"},
                {7, "print", "Stampa (Alt-S)"},
                {8, "exit", "Uscita (Alt-U)"}});
    auto* options = new QHBoxLayout;
    options->setContentsMargins(8, 0, 8, 0);
    m_opti[0] = new QRadioButton(QStringLiteral("Elenco completo"), this);
    m_opti[1] = new QRadioButton(QStringLiteral(" Da liquidare"), this);
    for (int i = 0; i < 2; ++i) {
        m_opti[i]->setObjectName(QStringLiteral("Opti_%1").arg(i));
        options->addWidget(m_opti[i]);
        connect(m_opti[i], &QRadioButton::clicked, this, [this, i] { choose(i); });
    }
    options->addStretch();
    m_opti[0]->setChecked(true);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(options);
    addGrid(
        {{.field = QStringLiteral("Fornitore"), .title = QStringLiteral("Fornitore"), .width = 200},
         {.field = QStringLiteral("tipo_doc"), .title = QStringLiteral("Tipo"), .width = 40},
         {.field = QStringLiteral("doc_num"), .title = QStringLiteral("Numero"), .width = 70},
         {.field = QStringLiteral("data"), .title = QStringLiteral("Data"), .width = 80},
         {.field = QStringLiteral("inlire"), .title = QStringLiteral("In Lire"), .width = 50},
         {.field = QStringLiteral("totale"), .title = QStringLiteral("Importo"), .width = 100},
         {.field = QStringLiteral("da pagare"), .title = QStringLiteral("Da saldare"), .width = 100},
         {.field = QStringLiteral("id fornitore"), .title = QStringLiteral("Id fornitore"), .hidden = true},
         {.field = QStringLiteral("pagatocon"), .title = QStringLiteral("Pagato con"), .width = 120},
         {.field = QStringLiteral("note"), .title = QStringLiteral("Note"), .width = 150}},
        QStringLiteral("SSDBGrid1"), {QStringLiteral("totale"), QStringLiteral("da pagare")},
        QStringLiteral("inlire"));
    m_grid->setColumnHidden(7, true);
    m_grid->setMinimumSize(760, 300);
    column->addWidget(m_grid);
    m_cri->setReportFileName(QStringLiteral("k4pagafor.rpt"));
    m_data1->setRecordSource(AllRows);
    m_data1->refresh();
    setFixedSize(sizeHint());
}

void Pagaeli::activated() {
    m_data1->refresh();
}

void Pagaeli::choose(int option) {
    m_data1->setRecordSource(option == 0 ? AllRows : ToPay);
    m_data1->refresh();
}

void Pagaeli::command(int index) {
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
        sortBySupplier();
        break;
    case 4:
        totals();
        break;
    case 5:
        supplierTotals();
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

void Pagaeli::newDocument() {
    ui::WaitCursor hourglass;
    runModal(
        [this] { ui::Windows::execWith<Scadenzefor>([this](Scadenzefor& d) { d.prepareNew(m_data1); }); });
}

void Pagaeli::modify() {
    if (!hasRows() || !m_data1->hasCurrent()) return;
    runModal(
        [this] { ui::Windows::execWith<Scadenzefor>([this](Scadenzefor& d) { d.prepareChange(m_data1); }); });
}

void Pagaeli::deleteRow() {
    if (!hasRows() || !m_data1->hasCurrent()) return;
    if (!ui::Messages::ask(QStringLiteral("Cancello Pagamento evidenziato ?"))) return;
    try {
        m_data1->deleteRow();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        m_data1->refresh();
        return;
    }
    m_data1->refresh();
    ui::Messages::show(QStringLiteral("Pagamento cancellato !"), ui::Buttons::Ok, ui::Icon::Information);
}

void Pagaeli::sortBySupplier() {
    m_data1->setRecordSource(m_opti[0]->isChecked() ? AllBySupplier : ToPay);
    m_data1->refresh();
}

void Pagaeli::totals() {
    if (m_opti[0]->isChecked()) {
        ui::Messages::refuse(
            QStringLiteral("Il calcolo viene eseguito solo con l'opzione 'da liquidare' attiva !"));
        return;
    }
    const RegisterTotals t = registerTotals(m_db, SupplierQueries);
    runModal([&t] {
        ui::Windows::execWith<Totali>([&t](Totali& d) { d.fill(t.lire, t.lireNc, t.euro, t.euroNc); });
    });
}

void Pagaeli::supplierTotals() {
    const qint64 supplier =
        hasRows() && m_data1->hasCurrent() ? qint64(m_data1->number(QStringLiteral("id fornitore"))) : 0;
    const auto [lire, euro] = partyTotals(m_db, SupplierQueries, supplier);
    ui::Messages::show(QStringLiteral("Totale da pagare Lire : ") + formatAmount(lire, true) +
                           QStringLiteral("\n  \n") + QStringLiteral("Totale da pagare Euro : ") +
                           formatAmount(euro, false) + QStringLiteral("\n"),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attenzione"));
}

void Pagaeli::printReport(bool preview) {
    if (!hasRows()) return;
    const QString formula = m_opti[0]->isChecked() ? QStringLiteral("{PagamentiFornitori.totale}>=0")
                                                   : QStringLiteral("{PagamentiFornitori.da pagare}>0");
    if (preview)
        report::preview(*m_cri, {.formula = formula});
    else
        report::print(*m_cri, {.formula = formula, .ask = true, .closePreview = true});
}

} // namespace accounts
