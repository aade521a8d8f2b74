/*
 * Shows the documents of one kind and year in a grid and leads on to their monthly print. The tool
 * bar buttons arrive in command(), which hands a kind to list(); list() sets the caption and opens
 * the recordset under the grid again through m_reader. Caption and year combo are the window's
 * state: print() passes both texts to staeledoc, which finds the kind again by its caption.
 */
#include "reports/eledocumenti.h"

#include "reports/DocumentLists.h"
#include "reports/staeledoc.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "platform/ui/YearList.h"
#include "schema/Schema.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// Goes as it stands into the ORDER BY of list(); the brackets are needed because the name holds a
// space.
const QString byEntry = QStringLiteral("[id fattura]");

} // namespace

eledocumenti::eledocumenti(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Elenco documenti per anno"));
    m_data1 = new db::Recordset(db::Database::open(schema::kAmbrevoFile), this);
    m_reader = new ui::ListReadAside(m_data1);
    auto* layout = new QVBoxLayout(this);

    auto* toolBar = new ui::ToolBar(this);
    toolBar->setObjectName(QStringLiteral("pannello"));
    // The position here is the button index and the kind that list() takes, so the order must
    // match documentListKinds().
    const QStringList tooltips = {QStringLiteral("DdT (Alt-D)"), QStringLiteral("Fattura (Alt-F)"),
                                  QStringLiteral("Ricevuta Fiscale (Alt-R)"),
                                  QStringLiteral("Preventivo (Alt-P)"),
                                  QStringLiteral("Ordine a Cliente (Alt-C)")};
    // The label is the tooltip up to " (Alt-": "Ricevuta Fiscale (Alt-R)" gives "Ricevuta
    // Fiscale".
    for (int i = 0; i < tooltips.size(); ++i) {
        // The kind buttons show their kind by name.
        toolBar->addTextButton(i, tooltips[i].section(QStringLiteral(" (Alt-"), 0, 0), tooltips[i]);
    }
    toolBar->addSeparator();
    toolBar->addButton(5, ui::icon(QStringLiteral("print")), QStringLiteral("Stampa (Alt-S)"));
    toolBar->addStretch();
    auto* label1 = new QLabel(QStringLiteral("Anno"), toolBar);
    label1->setObjectName(QStringLiteral("Label1"));
    toolBar->layout()->addWidget(label1);
    m_combo1 = ui::createYearCombo(toolBar);
    toolBar->layout()->addWidget(m_combo1);
    toolBar->addButton(8, ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"));
    connect(toolBar, &ui::ToolBar::clicked, this, [this](int index) { command(index); });
    layout->addWidget(toolBar);

    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setFont(QFont(QStringLiteral("Comic Sans MS"), 14));
    m_label2->setStyleSheet(QStringLiteral("color: #0000C0"));
    layout->addWidget(m_label2);

    auto* box = new QGroupBox(QStringLiteral("Elenco Documenti"), this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* grid = new QTableView(box);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One set of columns serves each kind: list() changes the query under the model, so what it
    // selects from must offer these four field names.
    ui::bindGrid(
        grid,
        new ui::RecordsetModel(
            m_data1,
            {{.field = QStringLiteral("fattura_n"), .title = QStringLiteral("Numero"), .width = 80},
             {.field = QStringLiteral("id_paziente"), .title = QStringLiteral("Id Cliente"), .width = 80},
             {.field = QStringLiteral("Nominativo"), .title = QStringLiteral("Nominativo"), .width = 320},
             {.field = QStringLiteral("Data_fattura"), .title = QStringLiteral("Data"), .width = 100}},
            grid));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumSize(620, 300);
    ui::makeMainList(grid);
    boxLayout->addWidget(grid);
    layout->addWidget(box);

    // activated comes from the user's picks and not from changes made by code. A new year starts
    // again from kind 0.
    connect(m_combo1, &QComboBox::activated, this, [this] { list(0, byEntry); });
    ui::makeFixedChild(this);
    // Each activation reads the list again, so documents saved meanwhile appear.
    ui::onActivated(this, [this] {
        // Qt does not let an exception leave a slot, so a failed reading ends in a message here.
        try {
            m_reader->refresh();
        } catch (const db::DbError& e) {
            ui::Messages::refuse(e.text());
        }
    });
    // Needs the label, the combo and the reader made above. The first list goes by document
    // number, the later ones by byEntry.
    list(0, QStringLiteral("[fattura_n]"));
}

// kind is not checked here: callers pass 0 or an index tested against the size of
// documentListKinds().
void eledocumenti::list(int kind, const QString& order) {
    const DocumentListKind& k = documentListKinds()[kind];
    m_label2->setText(k.caption);
    // SQL cannot bind a table or a column name, so those two are put into the text; the year is
    // bound, as a number.
    m_reader->open(QStringLiteral("Select * from %1 where [anno_fattura]=? order by %2").arg(k.table, order),
                   {m_combo1->currentText().toInt()});
}

// The kinds are tested first: with five of them 0 to 4 are taken, and a sixth would take 5 away
// from the print button.
void eledocumenti::command(int index) {
    if (index >= 0 && index < documentListKinds().size()) {
        list(index, byEntry);
    } else if (index == 5) {
        print();
    } else if (index == 8) {
        ui::Windows::close<staeledoc>();
        ui::closeWindow(this);
    }
}

void eledocumenti::print() {
    // With no list open, or an empty one, the month window is not opened.
    if (!m_data1->isOpen() || m_data1->recordCount() == 0) return;
    ui::WaitCursor hourglass;
    staeledoc* window = ui::Windows::open<staeledoc>();
    // Has to follow the opening, since staeledoc::start() reads kind and year back from the
    // window's own fields.
    window->setSelection(m_label2->text(), m_combo1->currentText());
}

} // namespace reports
