/*
 * Shows a customer's source documents, previews the lines of the current one and starts its import
 * into an open document. The SourceKind given at construction supplies the tables and texts;
 * setTarget then supplies the customer and the target kind, and must come before the first show,
 * which is when the list is filled. From there Data1 drives Data2: a change of the current
 * document reloads the preview. Insert gathers the current document and the entries of List1 and
 * leaves the checks, the question and the writing to insertInto.
 */
#include "documents/import/ImportDialog.h"

#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/ui/BgrColour.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace imports {

namespace {

// The source list and the inserts panel side by side; wide enough for a number, a whole date and the
// currency, and for the panel's heading.
constexpr int ListWidth = 260;

// The sheet names a widget class, so the colour reaches widgets of that class and not others
// inside them. QColor::name gives the "#rrggbb" form that style sheets read.
QString colourSheet(const char* widget, qint64 background) {
    return QStringLiteral("%1 { background-color: %2; }")
        .arg(QString::fromLatin1(widget), ui::colourFromBgr(background).name());
}

} // namespace

// The source is kept by reference and must outlive the dialog; the kinds in ImportKinds are
// function statics and do.
ImportDialog::ImportDialog(const SourceKind& source, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_source(source), m_db(db::Database::open(schema::kAmbrevoFile)) {
    buildControls();
}

void ImportDialog::buildControls() {
    setWindowTitle(m_source.caption);
    auto* body = new QVBoxLayout(this);

    ordinati = new ui::ToolBar(this);
    ordinati->setObjectName(QStringLiteral("SSPanel1"));
    // The object names end in the Command values, 0 and 4, and the same numbers arrive in run
    // through the clicked signal.
    ordinati
        ->addButton(Insert, ui::icon(QStringLiteral("ok")), QStringLiteral("Inserisce nel Documento (Alt-I)"))
        ->setObjectName(QStringLiteral("ordinati_0"));
    ordinati->addButton(Exit, ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"))
        ->setObjectName(QStringLiteral("ordinati_4"));
    ordinati->addStretch();
    connect(ordinati, &ui::ToolBar::clicked, this, &ImportDialog::run);
    body->addWidget(ordinati);

    // A hidden label that holds the customer's id as text: setTarget writes it and fillList reads
    // it back.
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->hide();

    auto* top = new QHBoxLayout;
    auto* listFrame = new QGroupBox(m_source.listCaption, this);
    auto* listLayout = new QVBoxLayout(listFrame);
    grid = new QTableView(listFrame);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    listLayout->addWidget(grid);
    listFrame->setFixedSize(ListWidth, ui::twips(2535));
    top->addWidget(listFrame);

    auto* panel = new QGroupBox(this);
    auto* panelLayout = new QGridLayout(panel);
    auto* heading = new QLabel(QStringLiteral("          Inserimenti effettuati"), panel);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setFrameShape(QFrame::Box);
    // Without this the label would not paint the palette's Window colour set below.
    heading->setAutoFillBackground(true);
    QPalette look = heading->palette();
    look.setColor(QPalette::Window, ui::colourFromBgr(0xC00000));
    look.setColor(QPalette::WindowText, look.color(QPalette::HighlightedText));
    heading->setPalette(look);
    panelLayout->addWidget(heading, 0, 0, 1, 2);
    List1 = new QListWidget(panel);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setStyleSheet(colourSheet("QListWidget", 0xE0E0E0));
    panelLayout->addWidget(List1, 1, 0, 1, 2);
    panelLayout->addWidget(new QLabel(QStringLiteral("Da"), panel), 2, 0);
    Text1 = new QLineEdit(panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Disabled because insert looks up the target by this text: an edited text would name another
    // kind or none.
    Text1->setEnabled(false);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setStyleSheet(colourSheet("QLineEdit", 0xE0E0E0));
    panelLayout->addWidget(Text1, 2, 1);
    panel->setFixedSize(ListWidth, ui::twips(2535));
    top->addWidget(panel);
    body->addLayout(top);

    auto* linesFrame = new QGroupBox(m_source.linesCaption, this);
    auto* linesLayout = new QVBoxLayout(linesFrame);
    grid1 = new QTableView(linesFrame);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1->horizontalHeader()->setStretchLastSection(true);
    linesLayout->addWidget(grid1);
    linesFrame->setFixedHeight(ui::twips(2535));
    body->addWidget(linesFrame);

    // Both recordsets are only created here, children of the dialog; their queries are set later,
    // by fillList and followCurrent.
    Data1 = new db::Recordset(m_db, this);
    // The id column stays in the model but hidden, since the user chooses by number and date while
    // the code needs the id.
    ui::bindGrid(
        grid,
        new ui::RecordsetModel(
            Data1,
            {{.field = QStringLiteral("id fattura"), .title = QStringLiteral("id fattura"), .hidden = true},
             {.field = QStringLiteral("fattura_n"), .title = QStringLiteral("Numero"), .width = 55},
             {.field = QStringLiteral("data_fattura"), .title = QStringLiteral("Data"), .width = 85},
             {.field = QStringLiteral("inlire"), .title = QStringLiteral("In Lire"), .width = 50}},
            this));
    Data2 = new db::Recordset(m_db, this);
    ui::bindGrid(
        grid1, new ui::RecordsetModel(
                   Data2,
                   {{.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 60},
                    {.field = QStringLiteral("articolo"), .title = QStringLiteral("Articolo"), .width = 130},
                    {.field = QStringLiteral("unità"), .title = QStringLiteral("Unità"), .width = 40},
                    {.field = QStringLiteral("qtà"), .title = QStringLiteral("Qtà"), .width = 45},
                    {.field = QStringLiteral("iva"), .title = QStringLiteral("IVA"), .width = 35},
                    {.field = QStringLiteral("prezzo"), .title = QStringLiteral("Prezzo"), .width = 60},
                    {.field = QStringLiteral("sconto"), .title = QStringLiteral("Sconto"), .width = 50},
                    {.field = QStringLiteral("importo"), .title = QStringLiteral("Importo"), .width = 70}},
                   this));
    // Connected to the reset as well as to row moves, so that a reloaded list also brings its
    // preview up to date.
    connect(Data1, &db::Recordset::currentChanged, this, &ImportDialog::followCurrent);
    connect(Data1, &db::Recordset::reset, this, &ImportDialog::followCurrent);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Keeps a pointer without taking ownership, so the target must live as long as the dialog can
// insert. Called after the first show, it would change the labels but not the list, which is not
// filled again.
void ImportDialog::setTarget(docframe::LineTarget& target) {
    m_target = &target;
    Label3->setText(QString::number(target.partyId()));
    Text1->setText(target.importKind());
}

void ImportDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps its place on the
    // screen and the loaded list as they were.
    if (m_shown) return;
    m_shown = true;
    ui::centreOnScreen(this);
    fillList();
    // The user picks the source document first: the list takes the focus.
    grid->setFocus();
}

// Accepting, rejecting and closing a visible dialog all pass through done, so this one override
// brings the main window forward in each case.
void ImportDialog::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

void ImportDialog::fillList() {
    const qint64 customer = qint64(money::leadingNumber(Label3->text()));
    // The table name comes from the source kind and goes into the text; the customer's id is bound
    // to the question mark.
    Data1->setRecordSource(QStringLiteral("Select * from [%1] where [id_paziente]=? order by [id fattura]")
                               .arg(m_source.headerTable),
                           {customer});
    Data1->refresh();
}

void ImportDialog::followCurrent() {
    // With no current document there is no id to query by, so Data2 is left untouched.
    if (!Data1->isOpen() || Data1->recordCount() == 0 || !Data1->hasCurrent()) return;
    Data2->setRecordSource(
        QStringLiteral("Select * from [%1] where [id fattura]=? order by [id voce]").arg(m_source.linesTable),
        {Data1->field(QStringLiteral("id fattura"))});
    Data2->refresh();
}

// Empty when the list is closed or has no rows, which insertInto answers with the source's
// noDocument message. Number and date are taken as displayed, because they become the text of the
// reference line and of the List1 entry.
std::optional<SourceChoice> ImportDialog::choice() const {
    if (!Data1->isOpen() || Data1->recordCount() == 0) return std::nullopt;
    // Rows without a current one mean that nothing was picked yet: the first document is then the
    // choice. This moves the recordset although the method is const.
    if (!Data1->hasCurrent()) Data1->moveFirst();
    return SourceChoice{
        .id = Data1->field(QStringLiteral("id fattura")).toLongLong(),
        .number = ui::RecordsetModel::displayText(Data1->field(QStringLiteral("fattura_n"))),
        .date = ui::RecordsetModel::displayText(Data1->field(QStringLiteral("data_fattura"))),
        .inLire = Data1->field(QStringLiteral("inlire")).toBool(),
    };
}

void ImportDialog::run(int command) {
    switch (command) {
    case Insert:
        insert();
        return;
    case Exit:
        reject();
        return;
    default:
        return;
    }
}

void ImportDialog::insert() {
    // A kind this dialog does not write into makes Insert do nothing.
    const TargetKind* kind = m_source.target(Text1->text());
    if (!kind || !m_target) return;
    QStringList inserted;
    // The entries of List1 are the only record of what was inserted during this opening, so the
    // list handed to insertInto is rebuilt from them each time.
    for (int i = 0; i < List1->count(); ++i)
        inserted << List1->item(i)->text();
    const std::optional<SourceChoice> chosen = choice();
    const Outcome outcome = insertInto(*m_db, m_source, *kind, chosen, inserted, *m_target);
    // The user goes on choosing in the list, whatever the answer or the refusal was.
    grid->setFocus();
    // On success insertInto has appended the new key at the end of the list, so last() is the
    // entry to show.
    if (outcome == Outcome::Inserted) List1->addItem(inserted.last());
    // The entry compared last stays selected: the equal one, or else the last.
    if (List1->count() > 0) {
        // After a refused repeat this finds the earlier entry. With entries A, B, C and B chosen
        // again, the index is 1 and B is selected; a declined document not in the list gives -1
        // and selects C.
        const int equal = chosen ? inserted.indexOf(insertedKey(*chosen)) : -1;
        List1->setCurrentRow(equal >= 0 ? equal : List1->count() - 1);
    }
}

} // namespace imports
