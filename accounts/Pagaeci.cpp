#include "accounts/Pagaeci.h"

#include "accounts/Amounts.h"
#include "accounts/RegisterSums.h"
#include "accounts/Scadenze.h"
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

const QString AllRows = QStringLiteral("Select * from PagamentiClienti order by [data_documento] desc");
const QString ToCollect = QStringLiteral("Select * from PagamentiClienti where [da riscuotere]>0 ") +
                          QStringLiteral(" order by [nominativo] asc,[data_documento] desc");
const QString AllByCustomer =
    QStringLiteral("Select * from PagamentiClienti order by [nominativo] asc,[data_documento] desc");
constexpr int CustomerColumn = 7;

} // namespace

Pagaeci::Pagaeci(QWidget* parent) : TaskWindow(QStringLiteral("Pagamenti Clienti"), parent) {
    addToolBar({{0, "open", "Scadenze (Alt-D)"},
                {1, "find", "Totale da liquidare Cliente selezionato (Alt-W)"},
                {2, "delete", "Cancella (Alt-C)"},
                {3, "down", "Ordina per Cliente (Alt-T)"},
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
        {{.field = QStringLiteral("Nominativo"), .title = QStringLiteral("Nominativo"), .width = 200},
         {.field = QStringLiteral("tipo_documento"), .title = QStringLiteral("Tipo"), .width = 40},
         {.field = QStringLiteral("n_documento"), .title = QStringLiteral("Numero"), .width = 60},
         {.field = QStringLiteral("data_documento"), .title = QStringLiteral("Data"), .width = 80},
         {.field = QStringLiteral("InLire"), .title = QStringLiteral("In Lire"), .width = 50},
         {.field = QStringLiteral("Importo"), .title = QStringLiteral("Importo"), .width = 100},
         {.field = QStringLiteral("Da riscuotere"), .title = QStringLiteral("Da liquidare"), .width = 100},
         {.field = QStringLiteral("Id_paziente"), .title = QStringLiteral("Id_paziente"), .width = 70}},
        QStringLiteral("SSDBGrid1"), {QStringLiteral("Importo"), QStringLiteral("Da riscuotere")},
        QStringLiteral("inlire"));
    m_grid->setMinimumSize(760, 300);
    column->addWidget(m_grid);
    m_cri->setReportFileName(QStringLiteral("k4pagacli.rpt"));

    m_source = AllRows;
    m_data1->setRecordSource(m_source);
    m_data1->refresh();
    setFixedSize(sizeHint());
}

void Pagaeci::activated() {
    m_data1->refresh();
}

void Pagaeci::choose(int option) {
    m_source = option == 0 ? AllRows : ToCollect;
    m_data1->setRecordSource(m_source);
    m_data1->refresh();
}

void Pagaeci::command(int index) {
    switch (index) {
    case 0:
        openDueDates();
        break;
    case 1:
        customerTotals();
        break;
    case 2:
        deleteRow();
        break;
    case 3:
        sortByCustomer();
        break;
    case 4:
        totals();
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

void Pagaeci::openDueDates() {
    if (!hasRows() || !m_data1->hasCurrent()) return;
    runModal([this] { ui::Windows::execWith<Scadenze>([this](Scadenze& d) { d.fillFrom(m_data1); }); });
}

void Pagaeci::customerTotals() {
    const qint64 customer =
        hasRows() && m_data1->hasCurrent() ? qint64(m_data1->number(QStringLiteral("id_paziente"))) : 0;
    const auto [lire, euro] = partyTotals(m_db, CustomerQueries, customer);
    ui::Messages::show(QStringLiteral("Totale da liquidare Lire : ") + formatAmount(lire, true) +
                           QStringLiteral("\n  \n") + QStringLiteral("Totale da liquidare Euro : ") +
                           formatAmount(euro, false) + QStringLiteral("\n"),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attenzione"));
}

void Pagaeci::deleteRow() {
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

void Pagaeci::sortByCustomer() {
    m_source = m_opti[0]->isChecked() ? AllByCustomer : ToCollect;
    m_data1->setRecordSource(m_source);
    m_data1->refresh();
}

void Pagaeci::totals() {
    if (m_opti[0]->isChecked()) {
        ui::Messages::refuse(
            QStringLiteral("Il calcolo viene eseguito solo con l'opzione 'da liquidare' attiva !"));
        return;
    }
    const RegisterTotals t = registerTotals(m_db, CustomerQueries);
    runModal([&t] {
        ui::Windows::execWith<Totali>([&t](Totali& d) { d.fill(t.lire, t.lireNc, t.euro, t.euroNc); });
    });
}

void Pagaeci::printReport(bool preview) {
    QApplication::processEvents();
    QApplication::processEvents();
    if (!hasRows()) return;
    const QString formula = m_opti[0]->isChecked() ? QStringLiteral("{pagamenticlienti.importo}>=0")
                                                   : QStringLiteral("{pagamenticlienti.da riscuotere}>0");
    if (preview)
        report::preview(*m_cri, {.formula = formula});
    else
        report::print(*m_cri, {.formula = formula, .ask = true, .closePreview = true});
}

} // namespace accounts
