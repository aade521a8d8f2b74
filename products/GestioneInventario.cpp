/*
 * Lists the articles by one criterion at a time and offers sorting, searches, the report and the
 * total stock value. An option button only records its bound in m_bound and readies the number
 * box; confirmSelection then builds the query, while closing a drop-down list on a choice lists at
 * once. Both end in list, which opens the query on Data2 through m_reader and sets the grid's
 * caption to match. The criteria exclude each other, so the handlers clear the rival fields before
 * listing. Searches wait through m_reader until the rows are there.
 */
#include "products/GestioneInventario.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "products/ArticleSearch.h"
#include "products/ListCombo.h"
#include "products/TaskLayout.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace products {

namespace {

// The window's own size, which it never goes below.
constexpr QSize NormalSize{615, 384};

// Background of the number box while it is disabled; OpenBoxColour is for when a bound can be
// typed.
const QColor ClosedBoxColour{0xE0, 0xE0, 0xE0};
const QColor OpenBoxColour{0xFF, 0xFF, 0xFF};

} // namespace

GestioneInventario::GestioneInventario(QWidget* parent) : QWidget(parent) {
    // Must come first: the grid, the option buttons and the number box are all used further down.
    buildControls();
    Data2 = new db::Recordset(db::Database::open(schema::kAmbrevoFile), this);
    m_reader = ui::ListReadAside::of(Data2);
    const QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("Codice"), .title = QStringLiteral("Codice"), .width = 120},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 240,
         .fills = true},
        {.field = QStringLiteral("categoria"), .title = QStringLiteral("Categoria"), .width = 130},
        {.field = QStringLiteral("Fornitore"), .title = QStringLiteral("Fornitore"), .width = 170},
        {.field = QStringLiteral("iva"), .title = QStringLiteral("IVA"), .width = 45},
        {.field = QStringLiteral("costo"),
         .title = QStringLiteral("Costo in Lire"),
         .width = 95,
         .format = QStringLiteral("#,##0")},
        {.field = QStringLiteral("costoeuro"),
         .title = QStringLiteral("Costo in Euro"),
         .width = 95,
         .format = QStringLiteral("#,##0.00")},
        {.field = QStringLiteral("Esistenza"), .title = QStringLiteral("Esistenza"), .width = 80},
    };
    m_model = new ui::RecordsetModel(Data2, columns, this);
    ui::bindGrid(grid, m_model);
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(QStringLiteral("k4inve.rpt"));
    // Coming back to the window re-reads the list with the selection in force; the two drop-down
    // lists re-read their rows each time they open.
    ui::onActivated(this, [this] { reread(); });
    // The caption is set by hand because the first read below goes straight to the reader instead
    // of through list.
    setGridCaption(inventorySelection(InventoryBound::All, 0).caption);
    chooseOption(InventoryBound::All);
    m_reader->open(QStringLiteral("Select * from Articoli order by [Codice]"));
}

void GestioneInventario::buildControls() {
    ui::makeFixedChild(this);
    const TaskLayout task = layOutTaskWindow(this, QStringLiteral("Inventario di Magazzino"));
    ordinati = task.toolBar;
    ordinati->addButtons({
        {int(Command::FindCode), "find", "Ricerca per Codice (Alt-B)"},
        {int(Command::SortCode), "up", "Ordina per Codice (Alt-1)"},
        {int(Command::FindDescription), "find", "Ricerca per Descrizione (Alt-T)"},
        {int(Command::SortDescription), "up", "Ordina per Descrizione (Alt-2)"},
    });
    // Object names count from OptionsBase, so FindCode, which is 106, becomes Opzioni_6.
    for (Command c :
         {Command::FindCode, Command::SortCode, Command::FindDescription, Command::SortDescription})
        ordinati->button(int(c))->setObjectName(QStringLiteral("Opzioni_%1").arg(int(c) - OptionsBase));
    Check = new QCheckBox(QStringLiteral("Ricerca nella descrizione"), ordinati);
    Check->setObjectName(QStringLiteral("Check"));
    ordinati->layout()->addWidget(Check);
    ordinati->addSeparator();
    ordinati->addButtons({
        {int(Command::Preview), "preview", "Anteprima di stampa (Alt-A)"},
        {int(Command::Print), "print", "Stampa (Alt-S)"},
        {int(Command::Exit), "exit", "Uscita (Alt-U)"},
    });
    ordinati->addSeparator();
    ordinati->addTextButton(int(Command::Value), QStringLiteral("&Valore Inventario"),
                            QStringLiteral("Valore Inventario (Alt-V)"));
    ordinati->addTextButton(int(Command::Widen), QStringLiteral("<->"),
                            QStringLiteral("Massimo allargamento della Form (Alt-K)"));
    ordinati->addStretch();
    // The buttons carry their Command values as numbers, so the cast gives the command back.
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });
    // The title stays empty here because it changes with each selection; the frame is kept in
    // m_gridFrame for setGridCaption.
    const FramedGrid framed = addFramedGrid(this, task.column, QString(), {0, 0});
    grid = framed.grid;
    m_gridFrame = framed.frame;
    framed.row->addWidget(buildCriteria(), 0, Qt::AlignTop);

    ui::applyFieldLook(this);
    // Takes the larger of the two sizes in each direction: a layout that needs 700 by 350 gives a
    // minimum of 700 by 384.
    setMinimumSize(NormalSize.expandedTo(minimumSizeHint()));
    resize(minimumSize());
}

// Builds the selection panel: six option buttons, the number box they share, the two drop-down
// lists and the confirm and cancel buttons. The running `row` places them, so a new control goes
// in where it should appear.
QWidget* GestioneInventario::buildCriteria() {
    auto* frame = new QGroupBox(QStringLiteral("Criteri di selezione"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox#Frame1 { color: #0000C0; font-family: \"Comic Sans MS\"; font-size: 9pt; }"));
    auto* layout = new QGridLayout(frame);
    // The order here sets only the rows on screen. The bound's own number is the index into
    // Option1 and the suffix of the object name, so a seventh bound would also need a larger
    // Option1.
    const struct {
        InventoryBound bound;
        const char* caption;
    } options[] = {
        {InventoryBound::All, "archivio completo"},
        {InventoryBound::StockAtLeast, "esistenza >= di"},
        {InventoryBound::StockAtMost, "esistenza <= di"},
        {InventoryBound::CostAtLeast, "costo >= di Euro"},
        {InventoryBound::CostAtMost, "costo <= di Euro"},
        {InventoryBound::VatEqual, "aliquota IVA uguale a "},
    };
    int row = 0;
    for (const auto& o : options) {
        auto* button = new QRadioButton(QString::fromLatin1(o.caption), frame);
        button->setObjectName(QStringLiteral("Option1_%1").arg(int(o.bound)));
        // clicked is emitted for the user's clicks and not by setChecked, so chooseOption can
        // check the button without calling itself again.
        connect(button, &QRadioButton::clicked, this, [this, bound = o.bound] { chooseOption(bound); });
        Option1[size_t(o.bound)] = button;
        layout->addWidget(button, row++, 0, 1, 2);
    }
    Text1 = new QLineEdit(frame);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignRight);
    ui::setKeyFilter(Text1, ui::KeyFilter::Digits, 10);
    // Lets eventFilter see the box gaining focus.
    Text1->installEventFilter(this);
    layout->addWidget(Text1, row++, 0, 1, 2);

    const char* lists[2] = {"Fornitore", "Categoria"};
    const QStringList headings[2] = {{QStringLiteral("Nominativo")}, {QStringLiteral("Descrizione")}};
    // Index 0 is the supplier list and 1 the category list, here and in chooseFromList.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromLatin1(lists[i]), frame);
        layout->addWidget(label, row, 0);
        // A supplier must be one of the entries, and notAnEntry below reports one that is not; a
        // category may be free text.
        combo[size_t(i)] = new ListCombo(headings[i], frame, 0,
                                         i == 0 ? ListCombo::Typed::EntriesOnly : ListCombo::Typed::FreeText);
        combo[size_t(i)]->setObjectName(QStringLiteral("combo_%1").arg(i));
        combo[size_t(i)]->setMinimumWidth(150);
        label->setBuddy(combo[size_t(i)]);
        layout->addWidget(combo[size_t(i)], row++, 1);
        // i is captured by value because the handler runs long after the loop has ended.
        connect(combo[size_t(i)], &ListCombo::listOpening, this, [this, i] {
            combo[size_t(i)]->fill(
                Data2->databasePtr(),
                i == 0 ? QStringLiteral("Select [Nominativo] from Fornitori order by [nominativo]")
                       : QStringLiteral("Select [Descrizione] from TabeCatego"));
        });
        connect(combo[size_t(i)], &ListCombo::listClosed, this, [this, i] { chooseFromList(i); });
    }
    connect(combo[0], &ListCombo::notAnEntry, this,
            [] { ui::Messages::refuse(QStringLiteral("Fornitore non presente in archivio !")); });
    bottone = {new QPushButton(QStringLiteral("Conferma"), frame),
               new QPushButton(QStringLiteral("Annulla"), frame)};
    const char* tips[2] = {"Conferma la selezione (Alt-O)", "Annulla la selezione (Alt-X)"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        bottone[size_t(i)]->setObjectName(QStringLiteral("bottone_%1").arg(i));
        bottone[size_t(i)]->setToolTip(QString::fromLatin1(tips[i]));
        // The shortcut is taken from the tooltip's text, so changing the key named in the tip
        // changes the shortcut too.
        bottone[size_t(i)]->setShortcut(ui::ToolBar::shortcutOf(QString::fromLatin1(tips[i])));
        buttons->addWidget(bottone[size_t(i)]);
    }
    layout->addLayout(buttons, row++, 0, 1, 2);
    connect(bottone[0], &QPushButton::clicked, this, &GestioneInventario::confirmSelection);
    connect(bottone[1], &QPushButton::clicked, this, &GestioneInventario::cancelSelection);
    return frame;
}

// Undoes the doubling made by setGridCaption: a title stored as A && B is returned as A & B.
// title() returns a copy, so the replacement leaves the frame itself unchanged.
QString GestioneInventario::gridCaption() const {
    return m_gridFrame->title().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void GestioneInventario::setGridCaption(const QString& caption) {
    // A frame's title takes "&" as its access key: a supplier's "&" is doubled to be shown as typed.
    m_gridFrame->setTitle(QString(caption).replace(u'&', QStringLiteral("&&")));
}

// Keeps rows and caption in step by taking both from the same selection. The caption is set
// without waiting for the rows.
void GestioneInventario::list(const InventorySelection& selection) {
    m_reader->open(selection.source.sql, selection.source.params);
    setGridCaption(selection.caption);
}

void GestioneInventario::reread() {
    m_reader->refresh();
}

// Closes the number box: empty, disabled and grey. Used when no bound applies and after a bound
// has been confirmed.
void GestioneInventario::resetNumberBox() {
    Text1->clear();
    Text1->setEnabled(false);
    paintField(Text1, ClosedBoxColour);
}

// Prepares a criterion without listing anything; the grid changes only when Conferma is pressed.
// It is also called from code, hence the explicit setChecked, which a click would not need.
void GestioneInventario::chooseOption(InventoryBound bound) {
    m_bound = bound;
    Option1[size_t(bound)]->setChecked(true);
    // A bound replaces any supplier or category, so both lists lose their text.
    for (ListCombo* list : combo)
        list->setEditText(QString());
    if (bound == InventoryBound::All) {
        resetNumberBox();
        return;
    }
    // Enabled before setFocus, since a disabled widget cannot take the focus. Gaining it makes
    // eventFilter select the 0, so the first digit typed replaces it.
    Text1->setEnabled(true);
    paintField(Text1, OpenBoxColour);
    Text1->setText(QStringLiteral("0"));
    Text1->setFocus();
}

void GestioneInventario::confirmSelection() {
    for (ListCombo* list : combo)
        list->setEditText(QString());
    // An empty box counts as 0. That covers the full archive, whose box is closed, and also a
    // second Conferma on the same bound, because resetNumberBox has emptied the box while m_bound
    // stays.
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("0"));
    // With StockAtMost chosen and 5 typed, this lists inventorySelection(StockAtMost, 5).
    list(inventorySelection(m_bound, Text1->text().toLongLong()));
    resetNumberBox();
}

void GestioneInventario::cancelSelection() {
    if (m_bound != InventoryBound::All) chooseOption(InventoryBound::All);
    // Runs even when m_bound is already All, because a supplier or category listing leaves it at
    // All and the full archive must still come back.
    list(inventorySelection(InventoryBound::All, 0));
}

// Lists by the supplier or category just chosen, with no need of Conferma. An empty text means
// nothing was chosen, and the current listing and criteria stay.
void GestioneInventario::chooseFromList(int which) {
    const QString chosen = combo[size_t(which)]->currentText();
    if (chosen.isEmpty()) return;
    // 1 - which is the other list: 0 clears 1, and 1 clears 0.
    combo[size_t(1 - which)]->setEditText(QString());
    // The option is set by hand because chooseOption would clear both lists, including the text
    // just chosen.
    m_bound = InventoryBound::All;
    Option1[size_t(InventoryBound::All)]->setChecked(true);
    resetNumberBox();
    // With no entries in the list there is nothing to look up, so the grid keeps its rows.
    if (combo[size_t(which)]->count() == 0) return;
    list(which == 0 ? inventoryBySupplier(chosen) : inventoryByCategory(chosen));
}

// The selection waits for a zero timer because a mouse press that brings the focus is handled
// afterwards and would undo it. The event is passed on, so the box still handles its focus
// normally.
bool GestioneInventario::eventFilter(QObject* watched, QEvent* event) {
    // Entering the number box selects its whole text.
    if (watched == Text1 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text1, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

void GestioneInventario::run(Command command) {
    switch (command) {
    case Command::SortCode:
    case Command::SortDescription: {
        // Sorting returns to the complete archive and drops the criterion in force. SortCode lists
        // this selection as it stands; SortDescription swaps only its SQL and keeps the caption.
        InventorySelection all = inventorySelection(InventoryBound::All, 0);
        if (command == Command::SortDescription)
            all.source.sql = QStringLiteral("Select * from Articoli order by [descrizione]");
        list(all);
        break;
    }
    case Command::FindCode:
        searchByCode();
        break;
    case Command::FindDescription:
        searchByDescription();
        break;
    case Command::Value:
        showValue();
        break;
    case Command::Widen:
        widen();
        break;
    case Command::Preview:
        report::preview(*m_cri);
        break;
    case Command::Print:
        report::print(*m_cri, {.ask = true, .closePreview = true});
        break;
    case Command::Exit:
        ui::closeWindow(this);
        break;
    }
}

void GestioneInventario::searchByCode() {
    // A search asked for while the list reads runs on its rows once they are there.
    m_reader->whenRead(this, [this] { findByCode(*Data2); });
}

void GestioneInventario::searchByDescription() {
    m_reader->whenRead(this, [this] { searchDescription(); });
}

// Runs once the rows are there, and asks for no text when there are none. Without the check box,
// vite moves to the first description like vite* and says nothing if none matches; with it, the
// list becomes the articles like *vite*.
void GestioneInventario::searchDescription() {
    if (Data2->recordCount() == 0) return;
    const QString typed = askDescription();
    if (typed.isEmpty()) return;
    const QString pattern = typedPattern(typed);
    if (!Check->isChecked()) {
        Data2->findFirst(QStringLiteral("[descrizione] like ?"), {pattern + u'*'});
        return;
    }
    filterByDescription(*Data2, pattern);
}

void GestioneInventario::showValue() {
    // The value is computed from the database and not from the rows of Data2, so the criterion in
    // force is not passed on.
    ui::Messages::show(inventoryValueMessage(inventoryValue(Data2->database())), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Valore Inventario"));
}

void GestioneInventario::widen() {
    // 0 means no width recorded yet. It is stored only before the first toggle; storing it each
    // time would take the widened width for the normal one, and the window could not return to it.
    if (m_normalWidth == 0) m_normalWidth = width();
    ui::toggleWidened(this, m_normalWidth);
}

QSize GestioneInventario::sizeHint() const {
    // Starts from the layout's own hint and adjusts it for the columns of this one grid.
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

} // namespace products
