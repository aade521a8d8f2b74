#include "products/Sottoscorta.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "products/ListCombo.h"
#include "products/StockLists.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace products {

namespace {
constexpr Qt::WindowFlags FrameFlags =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

Sottoscorta::Sottoscorta(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Articoli Sottoscorta attualmente in archivio"));
    setWindowFlags(windowFlags() | FrameFlags);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 6);
    ordinati = new ui::ToolBar(this);
    ordinati->setObjectName(QStringLiteral("SSPanel1"));
    const struct {
        Command command;
        const char* icon;
        const char* tooltip;
    } commands[] = {
        {Command::AllSuppliers, "refresh", "Selezione per tutti i Fornitori  (Alt-T)"},
        {Command::Preview, "preview", "Anteprima di stampa (Alt-A)"},
        {Command::Print, "print", "Stampa (Alt-S)"},
        {Command::Exit, "exit", "Uscita (Alt-U)"},
    };
    for (const auto& c : commands) {
        QToolButton* b = ordinati->addButton(int(c.command), ui::icon(QString::fromLatin1(c.icon)),
                                             QString::fromUtf8(c.tooltip));
        b->setObjectName(QStringLiteral("ordinati_%1").arg(int(c.command)));
    }
    ordinati->addSeparator();
    ordinati->layout()->addWidget(new QLabel(QStringLiteral("Fornitore"), ordinati));
    combo = new ListCombo({QStringLiteral("Nominativo"), QStringLiteral("Id Fornitore")}, ordinati);
    combo->setObjectName(QStringLiteral("combo"));
    combo->setMinimumWidth(260);
    combo->setEditText(AllSuppliers);
    ordinati->layout()->addWidget(combo);
    ordinati->addStretch();
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });
    column->addWidget(ordinati);

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMinimumSize(760, 320);
    auto* frame = new QGroupBox(QStringLiteral("Lista Articoli Sottoscorta"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(grid);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(frame);
    column->addLayout(row);

    Data1 =
        new db::Recordset(db::Database::open(schema::kAmbrevoFile), QStringLiteral("Sottoscorta"), {}, this);
    const QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
        {.field = QStringLiteral("descrizione"), .title = QStringLiteral("Descrizione"), .width = 240},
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

    connect(combo, &ListCombo::listOpening, this, [this] {
        combo->fill(
            Data1->database(),
            QStringLiteral("Select [nominativo], [id fornitore] from [fornitori] order by [nominativo]"));
    });
    connect(combo, &ListCombo::listClosed, this, &Sottoscorta::chooseSupplier);
}

void Sottoscorta::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | FrameFlags);
        sub->show();
        // Coming back to the window shows stock moved elsewhere meanwhile.
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                if (active == sub) Data1->refresh();
            });
    }
    QTimer::singleShot(0, this, [] { ui::Windows::cascade(); });
}

void Sottoscorta::closeEvent(QCloseEvent* event) {
    report::Form2::closeIfOpen();
    event->accept();
}

void Sottoscorta::reread() {
    ui::WaitCursor hourglass;
    const Source source = underStockSource(combo->currentText());
    Data1->setRecordSource(source.sql, source.params);
    Data1->refresh();
}

void Sottoscorta::chooseSupplier() {
    if (combo->currentText().isEmpty()) combo->setEditText(AllSuppliers);
    reread();
}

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
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        break;
    }
}

} // namespace products
