/*
 * Shows the under-stock articles in a grid, narrowed by the supplier combo on the tool bar, and
 * prints or previews them as a report. The combo's text is the one piece of state behind both:
 * reread turns it into the query for the list, and run turns it into the report's selection
 * formula. Tool bar clicks arrive in run, while a choice in the combo arrives in chooseSupplier.
 * The combo's text therefore has to be set before reread is called. Rows reach the grid through
 * the reader, the record set Data1 and the model on top of it.
 */
#include "products/Sottoscorta.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "products/ListCombo.h"
#include "products/StockLists.h"
#include "products/TaskLayout.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace products {

Sottoscorta::Sottoscorta(QWidget* parent) : QWidget(parent) {
    ui::makeFixedChild(this);
    const TaskLayout task =
        layOutTaskWindow(this, QStringLiteral("Articoli Sottoscorta attualmente in archivio"));
    ordinati = task.toolBar;
    // The numbers given to the buttons are the Command values, which the clicked signal hands back
    // to run. A new button needs its own value there and a case in run.
    ordinati->addButtons({
        {int(Command::AllSuppliers), "refresh", "Selezione per tutti i Fornitori  (Alt-T)"},
        {int(Command::Preview), "preview", "Anteprima di stampa (Alt-A)"},
        {int(Command::Print), "print", "Stampa (Alt-S)"},
        {int(Command::Exit), "exit", "Uscita (Alt-U)"},
    });
    ordinati->addSeparator();
    ordinati->layout()->addWidget(new QLabel(QStringLiteral("Fornitore"), ordinati));
    combo = new ListCombo({QStringLiteral("Id Fornitore"), QStringLiteral("Nominativo")}, ordinati, 1,
                          ListCombo::Typed::EntriesOnly);
    combo->setObjectName(QStringLiteral("combo"));
    combo->setMinimumWidth(260);
    // The combo starts on the text for every supplier, which agrees with the unfiltered list
    // opened at the end of the constructor.
    combo->setEditText(AllSuppliers);
    ordinati->layout()->addWidget(combo);
    ordinati->addStretch();
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });
    grid = addFramedGrid(this, task.column, QStringLiteral("Lista Articoli Sottoscorta"), {760, 320}).grid;

    Data1 = new db::Recordset(db::Database::open(schema::kAmbrevoFile), this);
    m_reader = new ui::ListReadAside(Data1);
    // The field names must match columns of the rows that underStockSource selects, both for the
    // whole list and for one supplier.
    const QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 240,
         .fills = true},
        {.field = QStringLiteral("costo"),
         .title = QStringLiteral("Costo"),
         .width = 90,
         .format = QStringLiteral("#,##0")},
        {.field = QStringLiteral("esistenza"), .title = QStringLiteral("Esistenza"), .width = 80},
        {.field = QStringLiteral("subscorta"), .title = QStringLiteral("Sottoscorta"), .width = 80},
        {.field = QStringLiteral("fornitore"), .title = QStringLiteral("Fornitore"), .width = 200},
    };
    m_model = new ui::RecordsetModel(Data1, columns, this);
    ui::bindGrid(grid, m_model);
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(QStringLiteral("k4sottoscorta.rpt"));

    // The suppliers are read when the list is about to open, not when the window is built, so one
    // added in the meantime can be picked without reopening the window.
    connect(combo, &ListCombo::listOpening, this, [this] {
        combo->fill(
            Data1->databasePtr(),
            QStringLiteral("Select [id fornitore], [nominativo] from [fornitori] order by [nominativo]"));
    });
    connect(combo, &ListCombo::listClosed, this, &Sottoscorta::chooseSupplier);
    connect(combo, &ListCombo::notAnEntry, this,
            [] { ui::Messages::refuse(QStringLiteral("Fornitore non presente in archivio !")); });
    // Coming back to the window shows stock moved elsewhere meanwhile.
    ui::onActivated(this, [this] { m_reader->refresh(); });
    // This is the same source underStockSource returns for every supplier. It is opened last, once
    // the model, the grid and the signals are in place.
    m_reader->open(QStringLiteral("Sottoscorta"));
}

// The report form goes away together with the window that asked for it, and the close itself is
// never refused.
void Sottoscorta::closeEvent(QCloseEvent* event) {
    report::Form2::closeIfOpen();
    event->accept();
}

void Sottoscorta::reread() {
    const Source source = underStockSource(combo->currentText());
    m_reader->open(source.sql, source.params);
}

// An emptied combo means every supplier. Without the replacement the query would look for articles
// whose supplier is an empty name.
void Sottoscorta::chooseSupplier() {
    if (combo->currentText().isEmpty()) combo->setEditText(AllSuppliers);
    reread();
}

// AllSuppliers rewrites the combo before rereading, because reread takes the supplier from the
// combo and from nowhere else. Preview and Print do nothing when the list has no rows, so no blank
// report comes up. Both put the selection in Modulo1::formula, which is shared outside this
// window, and pass the report that value.
void Sottoscorta::run(Command command) {
    switch (command) {
    case Command::AllSuppliers:
        combo->setEditText(AllSuppliers);
        reread();
        break;
    case Command::Preview:
        if (Data1->recordCount() == 0) return;
        Modulo1::formula = underStockFormula(combo->currentText());
        report::preview(*m_cri, {.formula = Modulo1::formula});
        break;
    case Command::Print:
        if (Data1->recordCount() == 0) return;
        Modulo1::formula = underStockFormula(combo->currentText());
        report::print(*m_cri, {.formula = Modulo1::formula, .ask = true});
        break;
    case Command::Exit:
        ui::closeWindow(this);
        break;
    }
}

QSize Sottoscorta::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

} // namespace products
