/*
 * Fills the label table `dastampare` from one of three name tables and prints it as labels.
 * Toolbar clicks arrive in command(), which either switches the source list, copies names into the
 * table, deletes them from it or hands the report control over to preview or print. Three
 * recordsets stand behind the grids: one for the queue, one for the customers and one that the
 * suppliers and the other names take turns in. The current source decides both which lower grid
 * shows and which recordset a copy reads from. Lists are read aside, so after a write the queue
 * has to be refreshed before its grid shows the change.
 */
#include "contacts/Letichette.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Activation.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/LongWrite.h"
#include "platform/ui/MainList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QGroupBox>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace contacts {

namespace {

// Field and title go through fromUtf8() because titles such as "Città" hold letters outside ASCII.
ui::GridColumn col(const char* field, const char* title, int width) {
    return {.field = QString::fromUtf8(field),
            .title = QString::fromUtf8(title),
            .width = width,
            .alignment = Qt::AlignLeft};
}

// The model is a child of the view and goes with it, while the recordset belongs to the caller and
// must outlive the view's use of it.
QTableView* makeGrid(QWidget* parent, const char* name, db::Recordset* rs,
                     const QList<ui::GridColumn>& columns) {
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    // Cells cannot be edited in place, so rows change only through the window's commands.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::bindGrid(view, new ui::RecordsetModel(rs, columns, view));
    return view;
}

// Shown once the mass insert has succeeded. The insert does not look for duplicates: loading the
// same list twice puts each of its names in the queue twice, and the text says so.
const QString AddedMessage = QStringLiteral(
    "Il gruppo di nominativi è stato caricato per la stampa. \r\n"
    "Si ricorda che ad ogni pressione del tasto di inserimento verranno caricati\r\n"
    "i dati presenti nel grid, senza alcun controllo, dovuto al fatto che l'utente può\r\n"
    "desiderare di avere i medesimi nomi ripetuti svariate volte anche se per diversi motivi ! \r\n"
    "\r\n"
    "Controllare autonomamente le richieste di inserimento !\r\n");

} // namespace

// The order matters: the recordsets exist before the grids that bind to them, and choose() comes
// after the grids and the frame, since it shows, hides and titles them.
Letichette::Letichette(QWidget* parent) : QWidget(parent) {
    ui::makeFixedChild(this);
    setWindowTitle(QStringLiteral("Etichette Nominativi"));
    m_db = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(m_db, this);
    m_data2 = new db::Recordset(m_db, this);
    m_data3 = new db::Recordset(m_db, this);
    m_cri = new report::ReportControl(this);
    m_cri->setReportFileName(QStringLiteral("k4eti.rpt"));

    m_toolbar = new ui::ToolBar(this);
    struct Button {
        int index;
        const char* picture;
        const char* tooltip;
    };
    // The list order is the order on the toolbar; the index is the Command value that the click
    // delivers to command(), so the two orders may differ.
    const QList<Button> buttons{
        {Others, "open", "Altri nominativi (Alt-N)"},
        {Customers, "open", "Clienti (Alt-L)"},
        {Suppliers, "open", "Fornitori (Alt-F)"},
        {Remove, "up", "Toglie nominativo (Alt-P)"},
        {Add, "down", "Aggiunge nominativo (Alt-D)"},
        {Preview, "preview", "Anteprima di stampa (Alt-A)"},
        {Print, "print", "Stampa (Alt-S)"},
        {Exit, "exit", "Uscita (Alt-U)"},
        {AddAll, "new", "Carica tutti nominativi presenti (Alt-G)"},
        {EmptyQueue, "trash", "Cancella tutti i nominativi presenti (Alt-C)"},
    };
    for (const Button& b : buttons) {
        m_toolbar->addButton(b.index, ui::icon(QLatin1String(b.picture)), QString::fromUtf8(b.tooltip));
        // Separators close the groups: the three sources, then Remove and Add, then Preview, Print
        // and Exit, which leaves AddAll and EmptyQueue at the end.
        if (b.index == Suppliers || b.index == Add || b.index == Exit) m_toolbar->addSeparator();
    }
    m_toolbar->addStretch();
    connect(m_toolbar, &ui::ToolBar::clicked, this, &Letichette::command);

    grid = makeGrid(this, "grid", m_data1,
                    {col("nominativo", "Ragione (nominativo)", 220), col("seconda", "Sociale", 160),
                     col("indirizzo", "Indirizzo", 200), col("citta", "Città", 140), col("pr", "PR", 40),
                     col("cap", "CAP", 60), col("nazione", "Nazione", 100)});
    // Both source grids share these columns, so each of the three source tables has to offer every
    // field named here.
    const QList<ui::GridColumn> sourceColumns{col("nominativo", "Nominativo", 240),
                                              col("indirizzo", "Indirizzo", 200),
                                              col("citta", "Città", 140),
                                              col("pr", "Pr", 40),
                                              col("cap", "CAP", 60),
                                              col("nazione", "Nazione", 100)};
    ui::makeMainList(grid);
    grid1 = makeGrid(this, "grid1", m_data2, sourceColumns);
    Grid2 = makeGrid(this, "Grid2", m_data3, sourceColumns);

    auto* queueFrame = new QGroupBox(QStringLiteral("Nominativi da stampare"), this);
    (new QVBoxLayout(queueFrame))->addWidget(grid);
    m_sourceFrame = new QGroupBox(this);
    auto* sourceLayout = new QVBoxLayout(m_sourceFrame);
    sourceLayout->addWidget(grid1);
    sourceLayout->addWidget(Grid2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(queueFrame, 1);
    layout->addWidget(m_sourceFrame, 1);
    setMinimumSize(860, 580);

    // The queue, which "Carica tutti" fills with up to every customer, is read off the window's
    // thread, as the names are.
    ui::ListReadAside::of(m_data1)->open(QStringLiteral("dastampare"));
    // Opens the first source list and hides the customers' grid; before this call neither source
    // recordset has been given a list.
    choose(Source::Others);
    ui::onActivated(this, [this] { ui::ListReadAside::of(m_data2)->refresh(); });
}

// Three sources map onto two recordsets. The reference stays the same between suppliers and other
// names while the rows behind it change, so the recordset alone does not tell which table it
// lists.
db::Recordset& Letichette::sourceRecords() const {
    return m_source == Source::Customers ? *m_data3 : *m_data2;
}

// The names are fixed literals because they are pasted into SQL text, where a table name cannot be
// a bound parameter. Others leaves the switch and shares the final return, so there is a result
// for every path.
QString Letichette::sourceTable(Source source) {
    switch (source) {
    case Source::Customers:
        return QStringLiteral("clienti");
    case Source::Suppliers:
        return QStringLiteral("fornitori");
    case Source::Others:
        break;
    }
    return QStringLiteral("altrinomi");
}

// For Source::Suppliers this gives "select * from fornitori order by [nominativo]".
QString Letichette::sourceList(Source source) {
    return QStringLiteral("select * from %1 order by [nominativo]").arg(sourceTable(source));
}

// m_source has to change together with the visible grid: Add and AddAll find their rows through
// it, and would otherwise copy from a list the user is not looking at.
void Letichette::choose(Source source) {
    m_source = source;
    // The names are read off the window's thread: the window answers meanwhile.
    if (source == Source::Customers) {
        ui::ListReadAside::of(m_data3)->show(sourceList(source));
        m_sourceFrame->setTitle(QStringLiteral(" Clienti "));
    } else {
        ui::ListReadAside::of(m_data2)->show(sourceList(source));
        m_sourceFrame->setTitle(source == Source::Others ? QStringLiteral("Vari")
                                                         : QStringLiteral("Fornitori"));
    }
    // The two conditions are opposites, so exactly one of the grids is shown in the frame.
    Grid2->setVisible(source == Source::Customers);
    grid1->setVisible(source != Source::Customers);
}

// One source row into a new label; values copied as they are, a Null staying Null. Written through a
// set of its own, which lists no row: the queue may be being read meanwhile.
void Letichette::copyCurrent(db::Recordset& from) {
    // The customers are recognised by the identity of their recordset, as only their rows are
    // asked for `seconda_riga`. For the other two sources `seconda` gets an empty string, not a
    // Null.
    const bool customers = &from == m_data3;
    db::Recordset labels(m_db, QStringLiteral("select * from [dastampare] where 0"));
    db::RowEdit label(labels, db::RowEdit::Kind::AddNew);
    label->setField(QStringLiteral("nominativo"), from.field(QStringLiteral("nominativo")));
    label->setField(QStringLiteral("seconda"),
                    customers ? from.field(QStringLiteral("seconda_riga")) : QVariant(QString()));
    // These five fields have the same name in the source and in the queue, so one loop serves
    // every source.
    for (const char* f : {"indirizzo", "cap", "pr", "citta", "nazione"})
        label->setField(QLatin1String(f), from.field(QLatin1String(f)));
    label.commit();
}

void Letichette::addAll() {
    if (!ui::Messages::ask(QStringLiteral("Desideri inserire tutti i nominativi  ?"))) return;
    // The list is read again, aside; the names go into the queue once it is read, if it has any.
    db::Recordset& from = sourceRecords();
    // The source is captured by value because m_source may change while the list is being read;
    // the insert must still name the table that was asked for when the user agreed.
    ui::ListReadAside::of(&from)->open(sourceList(m_source), {}, [this, &from, source = m_source] {
        if (from.recordCount() > 0) addAllOf(from, source);
    });
}

void Letichette::addAllOf(db::Recordset& from, Source source) {
    // Every row of the source in its order, copied as copyCurrent() copies one, in one statement run
    // aside: a list of every customer is tens of thousands of rows.
    const QString second =
        source == Source::Customers ? QStringLiteral("[seconda_riga]") : QStringLiteral("''");
    // The two column lists pair up by position, so a change to one needs the same change in the
    // other. For suppliers %1 becomes '' and %2 becomes fornitori. The rows come straight from the
    // table; `from` serves only to be refreshed afterwards.
    const QString sql =
        QStringLiteral("Insert into [dastampare] ([nominativo], [seconda], [indirizzo], [cap], [pr], "
                       "[citta], [nazione]) Select [nominativo], %1, [indirizzo], [cap], [pr], "
                       "[citta], [nazione] from [%2] order by [nominativo]")
            .arg(second, sourceTable(source));
    // The work runs on the connection passed in as `aside`, not on m_db. A failure comes back as a
    // value, so it is reported here and not by the catch in command().
    const std::optional<db::DbError> failure =
        ui::runLongWrite(*m_db, windowTitle(), [&sql](db::Database& aside, const ui::LongWriteStep& step) {
            step(QStringLiteral("Inserimento dei nominativi nelle etichette"), 0, 1);
            // The insert counts only once committed, which is what lets the failure message say
            // that no name was loaded.
            db::Transaction transaction(aside);
            aside.execute(sql);
            transaction.commit();
        });
    if (failure) {
        ui::ListReadAside::of(m_data1)->refresh();
        ui::ListReadAside::of(&from)->refresh();
        ui::Messages::refuse(QStringLiteral("Nessun nominativo caricato: ") + failure->text());
        return;
    }
    ui::ListReadAside::of(&from)->refresh();
    ui::Messages::show(AddedMessage, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Attenzione"));
    ui::ListReadAside::of(m_data1)->refresh();
}

// The one entry point for the toolbar. A DbError thrown by a branch ends in the single refusal at
// the bottom, and an unknown index does nothing.
void Letichette::command(int index) {
    try {
        switch (index) {
        case Others:
            choose(Source::Others);
            break;
        case Customers:
            choose(Source::Customers);
            break;
        case Suppliers:
            choose(Source::Suppliers);
            break;
        case Add: {
            db::Recordset& from = sourceRecords();
            // The list is read aside, so the button can be pressed before it is open; isOpen() is
            // therefore asked before the row count and the current row.
            if (!from.isOpen() || from.recordCount() == 0 || !from.hasCurrent()) return; // none listed yet
            copyCurrent(from);
            ui::ListReadAside::of(m_data1)->refresh();
            break;
        }
        case AddAll:
            addAll();
            break;
        case Remove:
            // deleteRow() acts on the queue's current row, so there must be one; with none the
            // command ends silently.
            if (m_data1->recordCount() == 0 || !m_data1->hasCurrent()) return;
            m_data1->deleteRow();
            ui::ListReadAside::of(m_data1)->refresh();
            break;
        case EmptyQueue:
            // An empty queue is noticed before the question, so the user is not asked to confirm
            // deleting nothing.
            if (m_data1->recordCount() == 0) return;
            if (!ui::Messages::ask(
                    QStringLiteral("Desideri cancellare tutti i nominativi dal grid di stampa ?")))
                return;
            // Works on the whole table, not just on the row that is current in the queue.
            m_db->execute(QStringLiteral("Delete * from [dastampare]"));
            ui::ListReadAside::of(m_data1)->refresh();
            break;
        case Preview:
            // Preview and Print both do nothing while the queue lists no row.
            if (m_data1->recordCount() > 0) report::preview(*m_cri, {.formula = QString()});
            break;
        case Print:
            if (m_data1->recordCount() > 0)
                report::print(*m_cri, {.formula = QString(), .closePreview = true});
            break;
        case Exit:
            ui::closeWindow(this);
            break;
        default:
            break;
        }
    } catch (const db::DbError& error) {
        ui::Messages::refuse(QStringLiteral("Operazione non riuscita: ") + error.text());
    }
}

} // namespace contacts
