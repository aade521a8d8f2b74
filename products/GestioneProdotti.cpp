/*
 * Lists the articles in a grid and starts what can be done with them: sorting, filtering,
 * searching, editing, deleting, pictures and reports. Toolbar clicks arrive in run, the sort and
 * search buttons in option and the two drop-down lists in filterBy; sorts and list filters end in
 * reread, which gives the shared reader a new record source. The grid and the methods share Data1,
 * whose current row is the article that a command works on. Editing happens in dialogs filled from
 * that row, and the list is refreshed when the window becomes active again.
 */
#include "products/GestioneProdotti.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextRules.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "products/ArticlePicture.h"
#include "products/ArticleSearch.h"
#include "products/Laformfamiglia.h"
#include "products/ListCombo.h"
#include "products/TaskLayout.h"
#include "products/immiarticolo.h"
#include "products/vedilimmagine.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace products {

namespace {

// The unfiltered list, for the first read and wherever a filter must be lifted before going on. It
// is the same query as the first entry of SortSources.
const QString ByCode = QStringLiteral("Select * from articoli order by [codice]");

// Fixed single border, no maximise button.
constexpr Qt::WindowFlags FrameFlags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowCloseButtonHint;

// The sort and composite buttons: record source by button.
const char* const SortSources[10] = {
    "Select * from articoli order by [codice]",
    "Select * from articoli order by [codice]desc",
    "Select * from articoli order by [descrizione]",
    "Select * from articoli order by [descrizione]desc",
    "Select * from articoli order by [costo]",
    "Select * from articoli order by [costo]desc",
    nullptr,
    nullptr,
    "Select * from articoli where [articoloComposto]=true order by [codice]",
    "Select * from articoli  where [articoloComposto]=true  order by [codice]desc",
};

// One line of the print list: what the user reads and the report file it stands for.
struct ReportChoice {
    const char* caption;
    const char* file;
};
// Combo2 is filled in this order and its index is used to look up the file, so the two can't drift
// apart. The single-article report must stay first, because selection() recognises it by index 0.
const ReportChoice Reports[] = {
    {"Singolo Prodotto", "k4prodo4.rpt"}, {"x Codice", "k4prodo1.rpt"},    {"x Famiglia", "k4artfam.rpt"},
    {"x Fornitore", "k4prodo2.rpt"},      {"x Categoria", "k4prodo3.rpt"},
};

// A picture button with its text shown when the picture is missing, or always beside it when captioned.
// The text is set before the shortcut the tooltip names: setting a text replaces a button's shortcut.
QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& icon, const QString& text,
                           const QString& tooltip, bool captioned = false) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    const QIcon picture = ui::icon(icon);
    if (picture.isNull() || captioned) button->setText(text);
    if (!picture.isNull()) button->setIcon(picture);
    if (captioned) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(tooltip);
    // A tooltip such as "Ricerca per Codice (Alt-B)" names a key. Those of the sort buttons name
    // none, so they get no shortcut.
    if (const QKeySequence key = ui::ToolBar::shortcutOf(tooltip); !key.isEmpty()) button->setShortcut(key);
    return button;
}

} // namespace

// Order matters: load binds the model to `grid`, which buildControls makes. The lambdas connected
// in between use Data1 only when they run, and by then load has set it.
GestioneProdotti::GestioneProdotti(QWidget* parent) : QWidget(parent) {
    buildControls();
    load();
}

void GestioneProdotti::buildControls() {
    setWindowFlags(windowFlags() | FrameFlags);
    const TaskLayout task = layOutTaskWindow(this, QStringLiteral("Gestione Prodotti"));
    QVBoxLayout* column = task.column;
    ordinati = task.toolBar;

    ordinati->addButtons({
        {int(Command::New), "new", "Nuovo (Alt-N)"},
        {int(Command::Family), "open", "Immissione Modifica articoli nella  Famiglia (Alt-F)"},
        {int(Command::Modify), "refresh", "Modifica (Alt-M)"},
        {int(Command::Delete), "delete", "Cancella (Alt-C)"},
    });
    ordinati->addSeparator();
    // These two are made by hand and not through addButtons because they belong to the Opzioni
    // array: their clicks go to option(), which empties the drop-down lists before searching.
    Opzioni[6] = pictureButton(ordinati, QStringLiteral("Opzioni_6"), QStringLiteral("find"),
                               QStringLiteral("Cod."), QStringLiteral("Ricerca per Codice (Alt-B)"), true);
    Opzioni[7] =
        pictureButton(ordinati, QStringLiteral("Opzioni_7"), QStringLiteral("find"), QStringLiteral("Descr."),
                      QStringLiteral("Ricerca per Descrizione (Alt-T)"), true);
    ordinati->layout()->addWidget(Opzioni[6]);
    ordinati->layout()->addWidget(Opzioni[7]);
    Check = new QCheckBox(QStringLiteral("Ricerca nella descrizione"), ordinati);
    Check->setObjectName(QStringLiteral("Check"));
    ordinati->layout()->addWidget(Check);
    ordinati->addSeparator();
    ordinati->addButtons({
        {int(Command::Preview), "preview", "Anteprima di stampa (Alt-A)"},
        {int(Command::Print), "print", "Stampa (Alt-S)"},
        {int(Command::Exit), "exit", "Uscita (Alt-U)"},
    });
    ordinati->addStretch();
    // The index is the Command value given to addButtons, so the cast only turns it back.
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });
    connect(Opzioni[6], &QToolButton::clicked, this, [this] { option(6); });
    connect(Opzioni[7], &QToolButton::clicked, this, [this] { option(7); });

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    middle->addWidget(buildOptions(), 1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Immagine associata all'articolo"));
    Image1->setFrameShape(QFrame::Box);
    // The picture is stretched to the label's fixed 180 by 150, whatever its own proportions, so
    // pictures of different sizes don't move the layout.
    Image1->setScaledContents(true);
    Image1->setFixedSize(180, 150);
    middle->addWidget(Image1, 0, Qt::AlignTop);
    column->addLayout(middle);

    grid = addFramedGrid(this, column, QStringLiteral("Lista Articoli"), {820, 300}).grid;
    // The preview shows the article chosen before, so a click in the list removes it until it is
    // asked for again.
    connect(grid, &QTableView::clicked, this, [this] { Image1->clear(); });
    ui::applyFieldLook(this);
}

// Builds the sort buttons on the left, the supplier, category and print lists on the right and the
// three buttons under them.
QWidget* GestioneProdotti::buildOptions() {
    auto* frame = new QGroupBox(QStringLiteral("Opzioni"), this);
    auto* layout = new QGridLayout(frame);
    const char* rows[] = {"Codice", "Articolo", "Costo", "Famiglia"};
    // First button of each row; the second is one higher. Costo gives 4 and 5, Famiglia 8 and 9.
    // Numbers 6 and 7 are left out because they are the search buttons on the toolbar. The result
    // is also the index into SortSources, so both must change together.
    const int firstButton[] = {0, 2, 4, 8};
    for (int r = 0; r < 4; ++r) {
        layout->addWidget(new QLabel(QString::fromLatin1(rows[r]), frame), r, 0);
        for (int d = 0; d < 2; ++d) {
            const int index = firstButton[r] + d;
            Opzioni[index] = pictureButton(frame, QStringLiteral("Opzioni_%1").arg(index),
                                           d == 0 ? QStringLiteral("up") : QStringLiteral("down"),
                                           d == 0 ? QStringLiteral("A-Z") : QStringLiteral("Z-A"),
                                           d == 0 ? QStringLiteral("Ordine crescente")
                                                  : QStringLiteral("Ordine decrescente"));
            connect(Opzioni[index], &QToolButton::clicked, this, [this, index] { option(index); });
            layout->addWidget(Opzioni[index], r, 1 + d);
        }
    }
    // The supplier list accepts only names it contains and reports others through notAnEntry; the
    // category list shows a comment beside each description.
    combo1[0] = new ListCombo({QStringLiteral("Nominativo")}, frame, 0, ListCombo::Typed::EntriesOnly);
    combo1[1] = new ListCombo({QStringLiteral("Descrizione"), QStringLiteral("Commento")}, frame);
    for (int i = 0; i < 2; ++i) {
        combo1[i]->setObjectName(QStringLiteral("combo1_%1").arg(i));
        combo1[i]->setMinimumWidth(220);
        // Filled on opening, not when the window is built, so that suppliers and categories added
        // meanwhile are there.
        connect(combo1[i], &ListCombo::listOpening, this, [this, i] {
            combo1[i]->fill(Data1->databasePtr(),
                            i == 0
                                ? QStringLiteral("Select [Nominativo] from Fornitori order by [Nominativo]")
                                : QStringLiteral("Select [descrizione], [commento] from TabeCatego"));
        });
        // Closing the list applies the filter; `i` tells filterBy which column is meant.
        connect(combo1[i], &ListCombo::listClosed, this, [this, i] { filterBy(i); });
    }
    connect(combo1[0], &ListCombo::notAnEntry, this,
            [] { ui::Messages::refuse(QStringLiteral("Fornitore non presente in archivio !")); });
    layout->addWidget(new QLabel(QStringLiteral("Fornitore"), frame), 0, 3);
    layout->addWidget(combo1[0], 0, 4);
    layout->addWidget(new QLabel(QStringLiteral("Categoria"), frame), 1, 3);
    layout->addWidget(combo1[1], 1, 4);
    Combo2 = new QComboBox(frame);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    for (const ReportChoice& r : Reports)
        Combo2->addItem(QString::fromLatin1(r.caption));
    // Filling an empty combo box makes its first entry current. Undone here, after the entries are
    // in, so that nothing can be printed until a report has been chosen.
    Combo2->setCurrentIndex(-1);
    layout->addWidget(new QLabel(QStringLiteral("Stampa"), frame), 2, 3);
    layout->addWidget(Combo2, 2, 4);

    const struct {
        const char* caption;
        const char* tooltip;
    } pictures[] = {
        {"Sottoscorta", "Richiama tutti gli articoli al momento sottoscorta"},
        {"Immagine", "Richiama l'immagine nella casella di anteprima"},
        {"Zoom", "Ingrandisce l'immagine in una form propria"},
    };
    auto* buttons = new QHBoxLayout;
    // The position in `pictures` is the index in `bottolo`, and the connections below count on
    // that order.
    for (int i = 0; i < 3; ++i) {
        bottolo[i] = new QPushButton(QString::fromLatin1(pictures[i].caption), frame);
        bottolo[i]->setObjectName(QStringLiteral("bottolo_%1").arg(i));
        bottolo[i]->setToolTip(QString::fromUtf8(pictures[i].tooltip));
        buttons->addWidget(bottolo[i]);
    }
    connect(bottolo[0], &QPushButton::clicked, this, &GestioneProdotti::underStock);
    connect(bottolo[1], &QPushButton::clicked, this, &GestioneProdotti::previewPicture);
    connect(bottolo[2], &QPushButton::clicked, this, &GestioneProdotti::zoom);
    layout->addLayout(buttons, 3, 3, 1, 2);
    layout->setColumnStretch(5, 1);
    return frame;
}

// Makes the recordset, then its reader and model, and reads last, when the grid is already
// attached to show the rows.
void GestioneProdotti::load() {
    db::DatabasePtr database = db::Database::open(schema::kAmbrevoFile);
    Data1 = new db::Recordset(database, this);
    m_reader = ui::ListReadAside::of(Data1);
    const QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("id articolo"), .title = QStringLiteral("Id articolo"), .width = 70},
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 120},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 260,
         .fills = true},
        {.field = QStringLiteral("costo"),
         .title = QStringLiteral("Costo Lire"),
         .width = 90,
         .format = QStringLiteral("#,##0")},
        {.field = QStringLiteral("costoeuro"),
         .title = QStringLiteral("Costo Euro"),
         .width = 90,
         .format = QStringLiteral("#,##0.00")},
        {.field = QStringLiteral("esistenza"), .title = QStringLiteral("Esistenza"), .width = 80},
        {.field = QStringLiteral("subscorta"), .title = QStringLiteral("Sottoscorta"), .width = 80},
        {.field = QStringLiteral("categoria"), .title = QStringLiteral("Categoria"), .width = 140},
        {.field = QStringLiteral("fornitore"), .title = QStringLiteral("Fornitore"), .width = 180},
        {.field = QStringLiteral("iva"), .title = QStringLiteral("Aliquota IVA"), .width = 80},
        {.field = QStringLiteral("unita"), .title = QStringLiteral("Unità di misura"), .width = 90},
        {.field = QStringLiteral("nomefile"), .title = QStringLiteral("Nome file immagine"), .width = 200},
        {.field = QStringLiteral("inLire"), .title = QStringLiteral("InLire"), .width = 60},
        {.field = QStringLiteral("articolocomposto"),
         .title = QStringLiteral("ArticoloComposto"),
         .width = 100},
    };
    // The model takes its columns from the list above, in that order. cell() reads by field name,
    // so reordering columns doesn't affect it.
    m_model = new ui::RecordsetModel(Data1, columns, this);
    ui::bindGrid(grid, m_model);
    m_cri = new report::ReportControl(this);
    // Becoming the active window again re-reads the list with its sort or filter.
    ui::onActivated(this, [this] { m_reader->refresh(); });
    m_reader->open(ByCode);
}

// Sets the frame up at the first showing, because the MDI sub-window that holds this widget does
// not exist yet in the constructor.
void GestioneProdotti::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    // Set before the flags are touched: changing them hides the sub-window, and showing it again
    // can bring a second show event, which must stop at the check above.
    m_shown = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The flags set in buildControls belong to the inner widget. In an MDI area the frame is
        // drawn by the sub-window, which needs them as well.
        sub->setWindowFlags(Qt::SubWindow | FrameFlags);
        sub->show();
    }
    // Waits until the show event is over, so that the windows are arranged with this one already
    // in place.
    QTimer::singleShot(0, this, [] { ui::Windows::cascade(); });
}

// The report preview goes away with the window that opens it. Closing is always accepted, with no
// question asked.
void GestioneProdotti::closeEvent(QCloseEvent* event) {
    report::Form2::closeIfOpen();
    event->accept();
}

// Needed before anything that reads or changes the current article; an empty list or a lost
// position gives false.
bool GestioneProdotti::hasRows() const {
    return Data1->recordCount() > 0 && Data1->hasCurrent();
}

// Reads the current record by field name and not the grid, so the result doesn't depend on the
// order or format of the columns.
QString GestioneProdotti::cell(Column column) const {
    switch (column) {
    case Column::Id:
        return Data1->text(QStringLiteral("id articolo"));
    case Column::Code:
        return Data1->text(QStringLiteral("codice"));
    case Column::Description:
        return Data1->text(QStringLiteral("descrizione"));
    case Column::PictureFile:
        return Data1->text(QStringLiteral("nomefile"));
    case Column::InLire:
        return Data1->text(QStringLiteral("inLire"));
    case Column::Composite:
        return Data1->text(QStringLiteral("articolocomposto"));
    }
    return {};
}

// The rows may not be there when this returns. Work that depends on them goes into `then`, as in
// searchByCode and underStock.
void GestioneProdotti::reread(const QString& source, const QVariantList& params, std::function<void()> then) {
    m_reader->open(source, params, std::move(then));
}

// Passes commands on without looking at the list. The methods that need a current article check
// for it themselves, so a new article can be entered in an empty archive.
void GestioneProdotti::run(Command command) {
    switch (command) {
    case Command::New:
        newArticle();
        break;
    case Command::Modify:
        modifyArticle();
        break;
    case Command::Delete:
        deleteArticle();
        break;
    case Command::Family:
        family();
        break;
    case Command::Preview:
        previewReport();
        break;
    case Command::Print:
        printReport();
        break;
    case Command::Exit:
        ui::closeWindow(this);
        break;
    }
}

// Empties both drop-down lists first, because the new source or search no longer follows the
// supplier or category they show.
void GestioneProdotti::option(int index) {
    combo1[0]->setEditText(QString());
    combo1[1]->setEditText(QString());
    if (index == 6) {
        searchByCode();
    } else if (index == 7) {
        searchByDescription();
    } else if (index >= 0 && index < 10 && SortSources[index]) {
        reread(QString::fromLatin1(SortSources[index]));
    }
}

// Returns to the full list before searching, so that an article hidden by a filter can be found.
// The search runs once the rows are in, and only if there are some.
void GestioneProdotti::searchByCode() {
    reread(ByCode, {}, [this] {
        if (Data1->recordCount() > 0) findByCode(*Data1);
    });
}

// Unlike the code search it doesn't reread first: without the check box it looks through the list
// as it stands, filtered or not.
void GestioneProdotti::searchByDescription() {
    if (Data1->recordCount() == 0) return;
    const QString typed = askDescription();
    if (typed.isEmpty()) return;
    const QString pattern = typedPattern(typed);
    if (!Check->isChecked()) {
        // Moves to a match and leaves the list whole; the closing `*` leaves open what follows the
        // typed text.
        findByDescription(*Data1, pattern + u'*');
        return;
    }
    // Narrows the list itself to the matches. The next sort or code search replaces this filter.
    filterByDescription(*Data1, pattern);
}

// 0 filters by supplier, 1 by category. One filter holds at a time, so the other list is emptied:
// `1 - which` turns 0 into 1 and 1 into 0.
void GestioneProdotti::filterBy(int which) {
    ui::WaitCursor hourglass;
    combo1[1 - which]->setEditText(QString());
    const QString chosen = combo1[which]->currentText();
    // The text goes in as a parameter, so an apostrophe in a name can't break the query. A
    // supplier's name is cut to 30 characters first: one of 35 is compared by its first 30.
    if (which == 0)
        reread(QStringLiteral("Select * from articoli where [fornitore] like ?"),
               {typedPattern(chosen.left(30))});
    else
        reread(QStringLiteral("Select * from articoli where [categoria] like ?"), {typedPattern(chosen)});
    // The picture belonged to an article of the former list.
    Image1->clear();
}

// Lifts any filter first, so the test for an empty list speaks of the whole archive. The other
// window is opened by name, and only when there are articles.
void GestioneProdotti::underStock() {
    reread(ByCode, {}, [this] {
        if (Data1->isEmpty()) {
            ui::Messages::refuse(QStringLiteral("Nessun articolo in archivio !"));
            return;
        }
        ui::Windows::openByName(QStringLiteral("Sottoscorta"));
    });
}

// An article with no file name clears the label, so that no other article's picture is taken for
// its own. When loading fails, the reason is reported and the label is not touched.
void GestioneProdotti::previewPicture() {
    ui::WaitCursor hourglass;
    if (!Data1->hasCurrent()) return;
    const QString path = cell(Column::PictureFile);
    if (path.isEmpty()) {
        Image1->clear();
        return;
    }
    const ArticlePicture picture = loadArticlePicture(path);
    if (picture.failure != ArticlePicture::Failure::None) {
        reportPictureFailure(picture.failure);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture.image));
}

// Reads the file name from the current record, so it works without a preview first. With no
// article or no file name it does nothing.
void GestioneProdotti::zoom() {
    if (!Data1->hasCurrent()) return;
    const QString path = cell(Column::PictureFile);
    if (path.isEmpty()) return;
    ui::Windows::execWith<vedilimmagine>([&](vedilimmagine& viewer) { viewer.load(path); });
}

// Needs no current article. Text2 receives "nuovo" here and "vecchio" in modifyArticle; that and
// the starting values are the difference between the two uses of the dialog.
void GestioneProdotti::newArticle() {
    ui::WaitCursor hourglass;
    ui::Windows::execWith<immiarticolo>([&](immiarticolo& dialog) {
        dialog.setArticles(Data1);
        dialog.Text2->setText(QStringLiteral("nuovo"));
        // These boxes start at zero instead of empty, so they hold a number even if the user
        // passes them by.
        for (int i : {2, 5, 3, 6})
            dialog.Text1[i]->setText(QStringLiteral("0"));
        dialog.setInLire(false);
    });
}

// Same dialog as for a new article, filled from the current record. Without one there is nothing
// to load, so the method returns.
void GestioneProdotti::modifyArticle() {
    if (!hasRows()) return;
    ui::WaitCursor hourglass;
    ui::Windows::execWith<immiarticolo>([&](immiarticolo& dialog) {
        dialog.setArticles(Data1);
        dialog.Text2->setText(QStringLiteral("vecchio"));
        dialog.loadFrom(*Data1);
    });
}

// Asks first, naming the code so that the user can see which row is meant, and deletes only after
// a yes.
void GestioneProdotti::deleteArticle() {
    if (!hasRows()) return;
    if (!ui::Messages::ask(QStringLiteral("Cancello Articolo ") + cell(Column::Code) + QStringLiteral("?")))
        return;
    try {
        Data1->deleteRow();
    } catch (const db::DbError& error) {
        // The refresh follows a failure too, so that the list shows what is really stored.
        ui::Messages::refuse(error.text());
        m_reader->refresh();
        return;
    }
    // Refreshed before the message appears, so the deleted article is already gone from the list
    // when the user reads it.
    m_reader->refresh();
    ui::Messages::done(QStringLiteral("Articolo cancellato!"));
}

// Opens the family window for a composite article and refuses a single one with a message.
void GestioneProdotti::family() {
    if (!hasRows()) return;
    // Compared with 0 and not with 1, because Access databases store true as -1.
    if (Data1->number(QStringLiteral("articolocomposto")) == 0) {
        ui::Messages::refuse(QStringLiteral("Articolo singolo e non composto (Famiglia) !"));
        return;
    }
    ui::WaitCursor hourglass;
    ui::Windows::execWith<Laformfamiglia>([&](Laformfamiglia& window) {
        // The window gets copies of code, description and id, not the recordset, so the current
        // row must be the right one at this moment.
        window.Text1[0]->setText(cell(Column::Code));
        window.Text1[1]->setText(cell(Column::Description));
        window.Text2->setText(cell(Column::Id));
    });
}

// Common first step of preview and print: returns false, without a message, when there is no
// current article or no report is chosen. Otherwise it hands over the file at the same index in
// Reports.
bool GestioneProdotti::setUpReport() {
    const int choice = Combo2->currentIndex();
    if (!hasRows() || choice < 0) return false;
    m_cri->setReportFileName(QString::fromLatin1(Reports[choice].file));
    return true;
}

QString GestioneProdotti::selection() const {
    // Only the single-article report selects; the empty formula clears an earlier selection.
    if (Combo2->currentIndex() != 0) return {};
    // The current article with id 42 gives `{articoli.id articolo}= 42`. Going through an integer
    // keeps decimals and separators out of the formula.
    return QStringLiteral("{articoli.id articolo}= ") +
           QString::number(Data1->field(QStringLiteral("id articolo")).toLongLong());
}

// setUpReport must come first, since it names the file that the formula is applied to.
void GestioneProdotti::previewReport() {
    if (!setUpReport()) return;
    report::preview(*m_cri, {.formula = selection()});
}

// Uses the same file and formula as the preview, so both give the same articles.
void GestioneProdotti::printReport() {
    if (!setUpReport()) return;
    report::print(*m_cri, {.formula = selection(), .ask = true, .closePreview = true});
}

// Starts from the layout's own hint and widens it for the columns of the grid, the widest part of
// this window.
QSize GestioneProdotti::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

} // namespace products
