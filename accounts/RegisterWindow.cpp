/*
 * Runs a payments register from a RegisterDesign, so the customer and supplier windows differ only
 * in that data and in their commands. The checked option, complete list or rows to settle, is the
 * shared state: it selects the statement, the report formula and whether totals are allowed. Sums
 * are read aside from the window and shown when they arrive.
 */
#include "accounts/RegisterWindow.h"

#include "accounts/Amounts.h"
#include "accounts/Totali.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ValuesReadAside.h"
#include "platform/ui/Windows.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

// The base class is initialised before m_design, so the caption is read before design is moved
// from. The body must use m_design, as the parameter has been emptied by then.
RegisterWindow::RegisterWindow(RegisterDesign design, QWidget* parent)
    : TaskWindow(design.caption, parent), m_design(std::move(design)) {
    addToolBar(m_design.toolBar);
    auto* options = new QHBoxLayout;
    options->setContentsMargins(8, 0, 8, 0);
    m_opti[0] = new QRadioButton(QStringLiteral("Elenco completo"), this);
    m_opti[1] = new QRadioButton(QStringLiteral(" Da liquidare"), this);
    for (int i = 0; i < 2; ++i) {
        m_opti[i]->setObjectName(QStringLiteral("Opti_%1").arg(i));
        options->addWidget(m_opti[i]);
        // clicked also fires for an option that is already checked, so clicking "Elenco completo"
        // again restores newest first after a sort by party.
        connect(m_opti[i], &QRadioButton::clicked, this, [this, i] { choose(i); });
    }
    options->addStretch();
    m_opti[0]->setChecked(true);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addLayout(options);
    addGrid(m_design.columns, QStringLiteral("SSDBGrid1"), m_design.amounts, QStringLiteral("inlire"));
    for (int c = 0; c < m_design.columns.size(); ++c)
        m_grid->setColumnHidden(c, m_design.columns[c].hidden);
    m_grid->setMinimumSize(760, 300);
    column->addWidget(m_grid);
    m_cri->setReportFileName(m_design.reportFile);
    readList(m_design.allRows);
    setFixedSize(sizeHint());
}

// Repeats the current statement, so the chosen option and order survive.
void RegisterWindow::activated() {
    refreshList();
}

void RegisterWindow::choose(int option) {
    readList(option == 0 ? m_design.allRows : m_design.toSettle);
}

void RegisterWindow::sortByParty() {
    // The rows to settle are already ordered by party in both designs, so that branch keeps its
    // statement.
    readList(m_opti[0]->isChecked() ? m_design.allByParty : m_design.toSettle);
}

void RegisterWindow::deleteRow() {
    if (deleteCurrent(QStringLiteral("Cancello Pagamento evidenziato ?")))
        ui::Messages::show(QStringLiteral("Pagamento cancellato !"), ui::Buttons::Ok, ui::Icon::Information);
}

void RegisterWindow::totals() {
    if (m_opti[0]->isChecked()) {
        ui::Messages::refuse(
            QStringLiteral("Il calcolo viene eseguito solo con l'opzione 'da liquidare' attiva !"));
        return;
    }
    // The sums are read off the window's thread; a total asked for meanwhile replaces this one.
    ui::ValuesReadAside::of(this)->read(
        m_db,
        [queries = m_design.queries](db::Database& connection) {
            const RegisterTotals t = registerTotals(connection, queries);
            // The order has to match the arguments of fill() below: Lire, Lire credit notes, Euro,
            // Euro credit notes.
            return QVariantList{t.lire, t.lireNc, t.euro, t.euroNc};
        },
        [](const QVariantList& t) {
            ui::Windows::execWith<Totali>([&t](Totali& d) {
                d.fill(t[0].toDouble(), t[1].toDouble(), t[2].toDouble(), t[3].toDouble());
            });
        });
}

void RegisterWindow::partyTotals() {
    // Without a current row the key is 0 and the query still runs; if no row has that key, the
    // message shows two zero sums.
    const qint64 party =
        hasRows() && m_data1->hasCurrent() ? qint64(m_data1->number(m_design.partyField)) : 0;
    ui::ValuesReadAside::of(this)->read(
        m_db,
        [queries = m_design.queries, party](db::Database& connection) {
            // The qualification is needed because the member function of the same name hides the
            // free one.
            const auto [lire, euro] = accounts::partyTotals(connection, queries, party);
            return QVariantList{lire, euro};
        },
        [this](const QVariantList& sums) {
            const QString& total = m_design.partyTotal;
            ui::Messages::show(total + QStringLiteral(" Lire : ") + formatAmount(sums[0].toDouble(), true) +
                                   QStringLiteral("\n  \n") + total + QStringLiteral(" Euro : ") +
                                   formatAmount(sums[1].toDouble(), false) + QStringLiteral("\n"),
                               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attenzione"));
        });
}

void RegisterWindow::printReport(bool preview) {
    if (!hasRows()) return;
    // The report follows the checked option only; sorting by party does not change the formula.
    runReport(preview, m_opti[0]->isChecked() ? m_design.allFormula : m_design.settleFormula);
}

} // namespace accounts
