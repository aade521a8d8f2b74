/*
 * Shows the articles in a grid with the current one's quantities, costs and values in boxes above
 * it, and starts loads, unloads, resets, searches and the report from a toolbar. A click arrives
 * in run as a command number; commands that change the list go through reread, which has m_reader
 * open Data1 on another query. Data1 then signals its new rows or position, and MostraGiacenza
 * refills the boxes, so commands need not do it themselves. Data1 is the one state shared by the
 * grid, the boxes, the searches and the movement dialog.
 */
#include "products/CaricoScarico.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "products/ArticleSearch.h"
#include "products/Immicaricoscarico.h"
#include "products/StockMovement.h"
#include "products/TaskLayout.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace products {

namespace {

// Used on opening, on activation and after a reset. ByCode asks for the same rows in the same
// order, for the sort button and the code search.
const QString AllByCode = QStringLiteral("Select * from Articoli order by [codice]");
const QString ByCode = QStringLiteral("select * from articoli order by [codice]");
const QString ByDescription = QStringLiteral("select * from articoli order by [descrizione]");

// The boxes by frame and place: frame, row, column, label of the row, whether it shows Euro.
struct BoxPlace {
    // Its number is also the index into Text1 and into the texts MostraGiacenza writes.
    StockBox box;
    int frame;
    int row;
    int column;
};
// Rows start at 1 because row 0 of frames 1 and 2 holds the LIRE and EURO headings; column 0 of
// frame 0 holds the row labels. Each box needs an entry: buildControls creates only the boxes
// listed here, and one left out would stay a null pointer in Text1, which MostraGiacenza writes
// through.
const BoxPlace Places[11] = {
    {.box = StockBox::Carico, .frame = 0, .row = 1, .column = 1},
    {.box = StockBox::Scarico, .frame = 0, .row = 2, .column = 1},
    {.box = StockBox::Esistenza, .frame = 0, .row = 3, .column = 1},
    {.box = StockBox::Costo, .frame = 1, .row = 1, .column = 1},
    {.box = StockBox::CostoEuro, .frame = 1, .row = 1, .column = 2},
    {.box = StockBox::Costo2, .frame = 1, .row = 2, .column = 1},
    {.box = StockBox::CostoEuro2, .frame = 1, .row = 2, .column = 2},
    {.box = StockBox::ValoreCarico, .frame = 2, .row = 1, .column = 1},
    {.box = StockBox::ValoreCaricoEuro, .frame = 2, .row = 1, .column = 2},
    {.box = StockBox::Totale, .frame = 2, .row = 2, .column = 1},
    {.box = StockBox::TotaleEuro, .frame = 2, .row = 2, .column = 2},
};

} // namespace

CaricoScarico::CaricoScarico(QWidget* parent) : QWidget(parent) {
    // The controls come first because bindGrid below needs the grid to exist.
    buildControls();
    Data1 = new db::Recordset(db::Database::open(schema::kAmbrevoFile), this);
    m_reader = ui::ListReadAside::of(Data1);
    const QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 160},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 240,
         .fills = true},
        {.field = QStringLiteral("carico"), .title = QStringLiteral("Carico"), .width = 95},
        {.field = QStringLiteral("scarico"), .title = QStringLiteral("Scarico"), .width = 95},
        {.field = QStringLiteral("esistenza"), .title = QStringLiteral("Esistenza"), .width = 95},
    };
    m_model = new ui::RecordsetModel(Data1, columns, this);
    ui::bindGrid(grid, m_model);
    // Two signals feed the boxes: currentChanged when the user or a search moves to another
    // article, reset when the rows themselves are replaced.
    connect(Data1, &db::Recordset::currentChanged, this, [this] { MostraGiacenza(); });
    connect(Data1, &db::Recordset::reset, this, [this] { MostraGiacenza(); });
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(QStringLiteral("k4carscar.rpt"));
    // Coming back to the register returns to every article in code order (read again only when
    // written meanwhile).
    ui::onActivated(this, [this] { m_reader->show(AllByCode); });
    MostraGiacenza();
    reread(AllByCode);
}

// Builds the toolbar, the three frames of boxes and the grid, in that order down the window. No
// data is touched here, as Data1 is still null.
void CaricoScarico::buildControls() {
    ui::makeFixedChild(this);
    const TaskLayout task = layOutTaskWindow(this, QStringLiteral("Carico & Scarico"));
    QVBoxLayout* column = task.column;
    ordinati = task.toolBar;

    ordinati->addButtons({
        {int(Command::Load), "new", "Nuovo Carico (Alt-Y)"},
        {int(Command::Unload), "delete", "Nuovo Scarico (Alt-K)"},
        {int(Command::FindCode), "find", "Trova per Codice (Alt-B)"},
        {int(Command::SortCode), "up", "Ordina per Codice (Alt-1)"},
        {int(Command::FindDescription), "find", "Trova per Descrizione (Alt-T)"},
        {int(Command::SortDescription), "up", "Ordina per Descrizione (Alt-2)"},
        {int(Command::Preview), "preview", "Anteprima di stampa (Alt-A)"},
        {int(Command::Print), "print", "Stampa (Alt-S)"},
        {int(Command::Exit), "exit", "Uscita (Alt-U)"},
    });
    Check = new QCheckBox(QStringLiteral(" Ricerca nella Descrizione"), ordinati);
    Check->setObjectName(QStringLiteral("Check"));
    ordinati->layout()->addWidget(Check);
    ordinati->addStretch();
    QToolButton* reset = ordinati->addButton(int(Command::Reset), ui::icon(QStringLiteral("refresh")),
                                             QStringLiteral("Azzeramento (Alt-Z)"));
    reset->setObjectName(QStringLiteral("ordinati_2"));
    // Each button was added with its Command value as its number, so the cast gives the command
    // back.
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });

    auto* frames = new QHBoxLayout;
    frames->setContentsMargins(8, 0, 8, 0);
    const char* captions[3] = {"Qtà Totale", "Costo Medio", "Valore Aggregato"};
    std::array<QGridLayout*, 3> grids{};
    for (int f = 0; f < 3; ++f) {
        SSFrame1[f] = new QGroupBox(QString::fromUtf8(captions[f]), this);
        SSFrame1[f]->setObjectName(QStringLiteral("SSFrame1_%1").arg(f));
        grids[f] = new QGridLayout(SSFrame1[f]);
        frames->addWidget(SSFrame1[f]);
    }
    // The labels take rows 1 to 3, the same rows Places gives to Carico, Scarico and Esistenza.
    int row = 1;
    for (const char* label : {"Carico", "Scarico", "Esistenza"})
        grids[0]->addWidget(new QLabel(QString::fromLatin1(label), SSFrame1[0]), row++, 0);
    for (int f : {1, 2}) {
        grids[f]->addWidget(new QLabel(QStringLiteral("LIRE"), SSFrame1[f]), 0, 1, Qt::AlignHCenter);
        grids[f]->addWidget(new QLabel(QStringLiteral("EURO"), SSFrame1[f]), 0, 2, Qt::AlignHCenter);
    }
    const QColor grey(0xE0, 0xE0, 0xE0);
    // Needs the frames and grids made above, since each box is created inside its frame.
    // CostoEuro, for example, goes to frame 1, row 1, column 2, under the EURO heading.
    for (const BoxPlace& place : Places) {
        const int i = int(place.box);
        Text1[i] = new QLineEdit(SSFrame1[place.frame]);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setFixedWidth(110);
        QPalette palette = Text1[i]->palette();
        palette.setColor(QPalette::Base, grey);
        // Column 2 is the Euro column, told apart from the lire by blue text.
        if (place.column == 2) palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0xC0));
        Text1[i]->setPalette(palette);
        grids[place.frame]->addWidget(Text1[i], place.row, place.column);
    }
    column->addLayout(frames);

    grid = addFramedGrid(this, column, QStringLiteral("Articoli in archivio"), {740, 260}).grid;
}

// With no current article the boxes keep the texts they had; they are not emptied.
void CaricoScarico::MostraGiacenza() {
    if (!Data1 || !Data1->hasCurrent()) return;
    const StockBoxTexts boxes = stockBoxesOf(*Data1);
    for (int i = 0; i < StockBoxCount; ++i)
        Text1[size_t(i)]->setText(boxes[size_t(i)]);
}

// `then` is handed on to the reader for work that needs the new rows, as in searchByCode.
void CaricoScarico::reread(const QString& source, const QVariantList& params, std::function<void()> then) {
    m_reader->open(source, params, std::move(then));
}

// Works in two stages. The first switch handles the commands that make sense on an empty list, or
// that read the list again themselves; the second runs only when there is at least one article.
void CaricoScarico::run(Command command) {
    switch (command) {
    case Command::SortCode:
        reread(ByCode);
        return;
    case Command::SortDescription:
        reread(ByDescription);
        return;
    case Command::Exit:
        ui::closeWindow(this);
        return;
    case Command::FindCode:
        searchByCode();
        return;
    default:
        break;
    }
    // Stops description search, reset, movements, preview and print alike when the list is empty.
    if (Data1->recordCount() == 0) return;
    switch (command) {
    case Command::FindDescription:
        searchByDescription();
        break;
    case Command::Reset:
        reset();
        break;
    case Command::Load:
    case Command::Unload:
        // One path serves both movements; the comparison yields true for a load and false for an
        // unload.
        if (Data1->hasCurrent()) movement(command == Command::Load);
        break;
    case Command::Preview:
        report::preview(*m_cri);
        break;
    case Command::Print:
        report::print(*m_cri, {.ask = true, .closePreview = true});
        break;
    default:
        break;
    }
}

// Reads the whole archive in code order first, so that rows hidden by an earlier description
// filter can be found and the first match is the lowest code. The code is asked for in the
// callback, and not at all when the table is empty.
void CaricoScarico::searchByCode() {
    reread(ByCode, {}, [this] {
        if (!Data1->isEmpty()) findByCode(*Data1);
    });
}

// Without the check box it only moves within the current list, to the first description that
// begins with the text: vite searches vite*. With it, the list is replaced by the articles that
// hold the text anywhere, *vite*. That query sets no order, unlike filterByDescription, which
// sorts by code.
void CaricoScarico::searchByDescription() {
    const QString typed = askDescription();
    if (typed.isEmpty()) return;
    const QString pattern = typedPattern(typed);
    if (!Check->isChecked()) {
        findByDescription(*Data1, pattern + u'*');
        return;
    }
    reread(QStringLiteral("Select * from articoli where [descrizione] like ?"), {u'*' + pattern + u'*'});
}

void CaricoScarico::reset() {
    if (!Data1->hasCurrent()) return;
    if (!ui::Messages::ask(
            QStringLiteral("Desideri azzerare i carichi e gli scarichi per l'articolo selezionato ?")))
        return;
    // A database error ends the method with its text, before the list is read again and before the
    // success message.
    try {
        resetStock(*Data1);
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        return;
    }
    // The boxes show the first article's stock again once the list is read.
    reread(AllByCode);
    ui::Messages::done(QStringLiteral("Azzeramento effettuato !"));
}

void CaricoScarico::movement(bool load) {
    ui::WaitCursor hourglass;
    ui::Windows::execWith<Immicaricoscarico>([&](Immicaricoscarico& dialog) {
        // Text1 holds pointers, so the dialog reaches the register's own boxes rather than copies
        // of their texts. It is given the recordset and boxes before prepare sets the kind of
        // movement.
        dialog.setRegister(Data1, Text1);
        dialog.prepare(load ? Immicaricoscarico::Kind::Load : Immicaricoscarico::Kind::Unload);
    });
}

QSize CaricoScarico::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

} // namespace products
