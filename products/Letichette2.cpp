/*
 * Lets the user queue labels for archive articles at the prices of a chosen list, then preview or
 * print the queue. Data1 holds the queue and Data2 the archive. Toolbar clicks reach run() as
 * Command values, and the add commands take the list number from Combo1 through list(). New labels
 * are written by addLabel and addAllLabels rather than through Data1, so the grid learns of them
 * when m_labels reads the table again. Each command that writes ends with that re-read, whether
 * the write succeeded or failed.
 */
#include "products/Letichette2.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/LongWrite.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "products/LabelQueue.h"
#include "products/TaskLayout.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QComboBox>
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

const QString ArticlesByCode = QStringLiteral("Select * from Articoli order by [codice]");
// Used twice: as the caption over the archive grid and inside the question addAll() asks, so a
// change of wording shows in both.
const QString ArticlesCaption = QStringLiteral("Articoli in archivio");
// The length of a description as articles ordinarily have it: the lists show that much whole where
// the window has room.
constexpr int OrdinaryDescription = 40;

} // namespace

// Builds the window from the outside in: toolbar, grids, recordsets, models, and the two queries
// last. The models are bound to their grids before anything is opened, so the rows arrive in grids
// that already have their columns.
Letichette2::Letichette2(QWidget* parent) : QWidget(parent) {
    const TaskLayout task = layOutTaskWindow(this, QStringLiteral("Etichette articoli"));
    ordinati = task.toolBar;
    // Each id is the number of a Command, and the click handler below casts it straight back. A
    // button added here needs its own Command and a case in run().
    ordinati->addButtons({
        {int(Command::AddOne), "new", "Aggiunge articolo (Alt-D)"},
        {int(Command::RemoveOne), "delete", "Toglie articolo (Alt-P)"},
        {int(Command::AddAll), "open", "Carica tutti articoli presenti (Alt-G)"},
        {int(Command::RemoveAll), "delete", "Cancella tutti i articoli presenti (Alt-C)"},
        {int(Command::Preview), "preview", "Anteprima di stampa (Alt-A)"},
        {int(Command::Print), "print", "Stampa (Alt-S)"},
        {int(Command::Exit), "exit", "Uscita (Alt-U)"},
    });
    ordinati->addSeparator();
    // list() passes the text shown here, not its index, to chosenList(), so the wording of the
    // entries matters as well as their order.
    Combo1 = new QComboBox(ordinati); // chosen from the list only
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (int k = 1; k <= 5; ++k)
        Combo1->addItem(QStringLiteral("Listino %1").arg(k));
    ordinati->layout()->addWidget(Combo1);
    ordinati->addStretch();
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });
    grid = addFramedGrid(this, task.column, QStringLiteral("Articoli da stampare"), {760, 180}).grid;
    grid1 = addFramedGrid(this, task.column, ArticlesCaption, {760, 180}, QStringLiteral("grid1")).grid;

    // Both recordsets share this one connection, and the label writes in addOne() and removeAll()
    // use it too, by way of Data1->database().
    db::DatabasePtr database = db::Database::open(schema::kAmbrevoFile);
    Data1 = new db::Recordset(database, this);
    Data2 = new db::Recordset(database, this);
    m_labels = ui::ListReadAside::of(Data1);
    m_articles = ui::ListReadAside::of(Data2);
    // A label row carries one Lire and one Euro price, whereas an article row shows the Euro
    // prices of all five lists.
    const QList<ui::GridColumn> labelColumns = {
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 260,
         .length = OrdinaryDescription,
         .fills = true},
        {.field = QStringLiteral("iva"), .title = QStringLiteral("IVA %"), .width = 60},
        {.field = QStringLiteral("PrezzoLire"),
         .title = QStringLiteral("Prezzo Lire"),
         .width = 100,
         .format = QStringLiteral("#,##0")},
        {.field = QStringLiteral("PrezzoEuro"),
         .title = QStringLiteral("Prezzo Euro"),
         .width = 100,
         .format = QStringLiteral("#,##0.00")},
    };
    QList<ui::GridColumn> articleColumns = {
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 220,
         .length = OrdinaryDescription,
         .fills = true},
        {.field = QStringLiteral("iva"), .title = QStringLiteral("IVA %"), .width = 60},
    };
    // Adds the fields Euro1 to Euro5, one for each list. The archive columns then ask for 130 +
    // 220 + 60 + 5 × 85 = 835 in width, against 650 for the label columns.
    for (int k = 1; k <= 5; ++k)
        articleColumns.append({.field = QStringLiteral("Euro%1").arg(k),
                               .title = QStringLiteral("Prezzo Euro%1").arg(k),
                               .width = 85,
                               .format = QStringLiteral("#,##0.00")});
    ui::bindGrid(grid, new ui::RecordsetModel(Data1, labelColumns, this));
    ui::bindGrid(grid1, new ui::RecordsetModel(Data2, articleColumns, this));
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(QStringLiteral("k4eti2.rpt"));
    // Coming back to the window shows the articles as they are now.
    ui::onActivated(this, [this] { m_articles->refresh(); });
    // Ordering by id gives the queue a fixed order that does not depend on the article codes.
    m_labels->open(QStringLiteral("Select * from [dastampareart] order by [id]"));
    m_articles->open(ArticlesByCode);
}

// Starts from the width the layout asks for and passes both grids, since their column sets differ
// in width.
QSize Letichette2::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid, grid1});
}

// Arranges the windows on the first showing only. Without m_shown, each later show event would
// cascade them again and undo the places the user had given them.
void Letichette2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // The zero timer puts the cascade off until control is back in the event loop, when this show
    // event has been dealt with.
    QTimer::singleShot(0, this, [] { ui::Windows::cascade(); });
}

// Closes without a question: the queued labels live in the table, so nothing in the window is
// waiting to be saved.
void Letichette2::closeEvent(QCloseEvent* event) {
    event->accept();
}

// Tells the user itself when no list is chosen, so a caller that gets an empty result just returns
// without a second message.
std::optional<int> Letichette2::list() const {
    const auto chosen = chosenList(Combo1->currentText());
    if (!chosen) ui::Messages::refuse(ChooseListMessage);
    return chosen;
}

void Letichette2::run(Command command) {
    switch (command) {
    case Command::AddOne:
        addOne();
        break;
    case Command::AddAll:
        addAll();
        break;
    case Command::RemoveOne:
        removeOne();
        break;
    case Command::RemoveAll:
        removeAll();
        break;
    case Command::Preview:
        // An empty queue makes Preview and Print do nothing, with no message.
        if (Data1->recordCount() > 0) report::preview(*m_cri);
        break;
    case Command::Print:
        if (Data1->recordCount() > 0) report::print(*m_cri, {.ask = true, .closePreview = true});
        break;
    case Command::Exit:
        ui::closeWindow(this);
        break;
    }
}

// Queues the current archive row at the chosen list's prices. It makes no check for an article
// already queued.
void Letichette2::addOne() {
    // Tested before list(), so that with no article to add the user is not asked for a price list.
    if (Data2->recordCount() == 0 || !Data2->hasCurrent()) return;
    const auto chosen = list();
    if (!chosen) return;
    try {
        addLabel(Data1->database(), Data2->field(QStringLiteral("id articolo")).toLongLong(), *chosen);
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
    }
    m_labels->refresh();
}

// Queues the archive in one long write, after a list is chosen and the user has agreed. The order
// matters: the question is not asked until there are articles and a list to work with.
void Letichette2::addAll() {
    if (Data2->recordCount() == 0) return;
    const auto chosen = list();
    if (!chosen) return;
    if (!ui::Messages::ask(QStringLiteral("Desideri inserire tutti i nominativi ") + ArticlesCaption +
                           QStringLiteral(" ?")))
        return;
    // The work below captures this plain number and nothing of the window. It writes through the
    // connection it is handed, `aside`, so it must not be made to use Data1, Data2 or the widgets.
    const int labelsList = *chosen;
    const std::optional<db::DbError> failure = ui::runLongWrite(
        Data1->database(), windowTitle(), [labelsList](db::Database& aside, const ui::LongWriteStep& step) {
            step(QStringLiteral("Inserimento degli articoli nelle etichette"), 0, 1);
            addAllLabels(aside, labelsList);
        });
    // The error comes back as a value here, so this method has no try block, unlike the other
    // commands that write.
    if (failure) {
        ui::Messages::refuse(failure->text());
        m_labels->refresh();
        return;
    }
    // Reached only when the write succeeded; a failure has already re-read the labels and
    // returned.
    m_articles->refresh();
    ui::Messages::refuse(QStringLiteral(
        "Il gruppo di articoli è stato caricato per la stampa. \n"
        "Si ricorda che ad ogni pressione del tasto di inserimento verranno caricati\n"
        "i dati presenti nel grid, senza alcun controllo, dovuto al fatto che l'utente può\n"
        "desiderare di avere i medesimi articoli ripetuti svariate volte anche se per vari motivi ! \n"
        "\n"
        "Controllare autonomamente le richieste di inserimento !\n"));
    m_labels->refresh();
}

// Deletes the label that is current in Data1, without asking. The guard matters because
// deleteRow() takes no argument and works on the current row.
void Letichette2::removeOne() {
    if (Data1->recordCount() == 0 || !Data1->hasCurrent()) return;
    try {
        Data1->deleteRow();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
    }
    m_labels->refresh();
}

// Asks first, since the whole queue goes at once. The clearing bypasses Data1, which keeps its old
// rows until the refresh.
void Letichette2::removeAll() {
    if (Data1->recordCount() == 0) return;
    if (!ui::Messages::ask(QStringLiteral("Desideri cancellare tutti gli articoli dal grid di stampa ?")))
        return;
    try {
        clearLabels(Data1->database());
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
    }
    m_labels->refresh();
}

} // namespace products
