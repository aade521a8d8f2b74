/*
 * Shows the articles in a grid and, for the current one, puts its costs and the markup, prices and
 * manual flag of five lists in boxes. Rows flow from Data1 through m_model to the grid, and
 * showArticle refills the boxes when the current row changes or the list is read again, so text
 * not yet saved is replaced then. Leaving a markup box goes through eventFilter to recompute,
 * which changes the boxes only; the record changes when save hands them to storePriceLists.
 * Toolbar clicks arrive in run, and the sorts and the code search replace the record source
 * through reread.
 */
#include "products/GestioneListini.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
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
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "products/ArticleSearch.h"
#include "products/ManualPrices.h"
#include "products/Modificaprezzi.h"
#include "products/PriceRule.h"
#include "products/TaskLayout.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace products {

namespace {

// The unfiltered list, read at the start, on return to the window and before a code search. ByCode
// below gives the same order for the sort button.
const QString AllByCode = QStringLiteral("Select * from Articoli order by Codice");
const QString ByCode = QStringLiteral("select * from articoli  order by [codice]");
const QString ByDescription = QStringLiteral("select * from articoli  order by [descrizione]");
const QString InvalidListNumber = QStringLiteral("Inserire un numero valido per il Listino !");

// Positions in the constructor's `columns` list. showArticle uses them as model columns, so moving
// a column there means changing its number here.
enum class ListColumn { Code = 0, Description = 1, CostLire = 2, CostEuro = 3 };

} // namespace

// The controls come first because bindGrid needs `grid` and showArticle writes into the boxes. The
// first reread comes last, once the signals are connected, so that the rows it brings reach the
// boxes.
GestioneListini::GestioneListini(QWidget* parent) : QWidget(parent) {
    buildControls();
    Data1 = new db::Recordset(db::Database::open(schema::kAmbrevoFile), this);
    m_reader = ui::ListReadAside::of(Data1);
    const QList<ui::GridColumn> columns = {
        {.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
        {.field = QStringLiteral("descrizione"),
         .title = QStringLiteral("Descrizione"),
         .width = 260,
         .fills = true},
        {.field = QStringLiteral("costo"), .title = QStringLiteral("Costo in Lire"), .width = 95},
        {.field = QStringLiteral("costoeuro"), .title = QStringLiteral("Costo in Euro"), .width = 95},
    };
    m_model = new ui::RecordsetModel(Data1, columns, this);
    ui::bindGrid(grid, m_model);
    // An article can change in two ways: the current row moves, or the whole list is replaced.
    // Both must refill the boxes, or a save would put one article's prices on another.
    connect(Data1, &db::Recordset::currentChanged, this, [this] { showArticle(); });
    connect(Data1, &db::Recordset::reset, this, [this] { showArticle(); });
    m_cri = new report::ReportControl(this);
    // Coming back to the window shows every article again, as stored (read again only when written
    // meanwhile).
    ui::onActivated(this, [this] { m_reader->show(AllByCode); });
    showArticle();
    reread(AllByCode);
}

void GestioneListini::buildControls() {
    ui::makeFixedChild(this);
    const TaskLayout task = layOutTaskWindow(this, QStringLiteral("Gestione Listini"));
    QVBoxLayout* column = task.column;
    ordinati = task.toolBar;
    ordinati->addButtons({
        {int(Command::FindCode), "find", "Trova per Codice (Alt-B)"},
        {int(Command::SortCode), "up", "Ordina per Codice (Alt-1)"},
        {int(Command::FindDescription), "find", "Trova per Descrizione (Alt-T)"},
        {int(Command::SortDescription), "up", "Ordina per Descrizione (Alt-2)"},
    });
    // The check box is no toolbar button, so it goes into the bar's layout by hand. The order of
    // these calls is the order on the bar.
    Check = new QCheckBox(QStringLiteral(" Ricerca nella Descrizione"), ordinati);
    Check->setObjectName(QStringLiteral("Check"));
    ordinati->layout()->addWidget(Check);
    ordinati->addSeparator();
    ordinati->addButtons({
        {int(Command::Save), "save", "Salva ricarichi per singolo articolo (Alt-L)"},
        {int(Command::Preview), "preview", "Anteprima di stampa (Alt-A)"},
        {int(Command::Print), "print", "Stampa (Alt-S)"},
        {int(Command::Exit), "exit", "Uscita (Alt-U)"},
    });
    ordinati->addSeparator();
    ordinati->addButtons({
        {int(Command::ManualPrices), "open",
         "Modifica dei prezzi rendendoli non vincolati dal ricarico  (Alt-M)"},
    });
    ordinati->addStretch();
    // The number given to addButtons comes back as `index`, so the cast is valid as long as the
    // buttons are registered with Command values.
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    middle->addWidget(buildBoxes());
    middle->addWidget(buildPrintOptions(), 0, Qt::AlignTop);
    middle->addStretch();
    column->addLayout(middle);

    grid = addFramedGrid(this, column, QStringLiteral("Articoli in archivio"), {640, 220}).grid;
    column->setSizeConstraint(QLayout::SetFixedSize);

    ui::applyFieldLook(this);
    // The filter can go on only now: buildBoxes has filled the 17 entries of Text1 (0 and 1 for
    // the costs, 2 to 16 in its loop) and buildPrintOptions has made Text2.
    for (QLineEdit* box : Text1)
        box->installEventFilter(this);
    Text2->installEventFilter(this);
}

// The frames "Costi", "Ricarichi %" and "Prezzi" with their boxes, one row per list.
QWidget* GestioneListini::buildBoxes() {
    auto* boxes = new QWidget(this);
    auto* row = new QHBoxLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes box `i` and files it in Text1 under that index, which decides what the box means to
    // the other methods. The caller places it in a grid.
    const auto newBox = [this](int i, QWidget* frame) {
        Text1[size_t(i)] = new QLineEdit(frame);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[size_t(i)]->setAlignment(Qt::AlignRight);
        Text1[size_t(i)]->setFixedWidth(90);
        return Text1[size_t(i)];
    };

    auto* costs = new QGroupBox(QStringLiteral("Costi"), boxes);
    auto* costGrid = new QGridLayout(costs);
    costGrid->addWidget(new QLabel(QStringLiteral("LIRE"), costs), 0, 0, Qt::AlignHCenter);
    costGrid->addWidget(new QLabel(QStringLiteral("EURO"), costs), 0, 1, Qt::AlignHCenter);
    costGrid->addWidget(newBox(0, costs), 1, 0);
    costGrid->addWidget(newBox(1, costs), 1, 1);
    costGrid->setRowStretch(2, 1);
    row->addWidget(costs, 0, Qt::AlignTop);

    auto* markups = new QGroupBox(QStringLiteral("Ricarichi %"), boxes);
    auto* markupGrid = new QGridLayout(markups);
    auto* prices = new QGroupBox(QStringLiteral("Prezzi"), boxes);
    auto* priceGrid = new QGridLayout(prices);
    priceGrid->addWidget(new QLabel(QStringLiteral("LIRE"), prices), 0, 0, Qt::AlignHCenter);
    priceGrid->addWidget(new QLabel(QStringLiteral("EURO"), prices), 0, 1, Qt::AlignHCenter);
    priceGrid->addWidget(new QLabel(QStringLiteral("Man"), prices), 0, 2, Qt::AlignHCenter);
    // Takes row 0, where the price frame has its headings, so that list k is on row k in both
    // frames.
    markupGrid->addWidget(new QLabel(QString(), markups), 0, 0);
    // Lists count from 1 and the arrays from 0. For k = 3 the markup is Text1[4], the prices are
    // Text1[11] and Text1[12], and the button and flag are num[2] and Check1[2].
    for (int k = 1; k <= 5; ++k) {
        num[size_t(k - 1)] = new QPushButton(QString::number(k), markups);
        num[size_t(k - 1)]->setObjectName(QStringLiteral("num_%1").arg(k - 1));
        num[size_t(k - 1)]->setFixedWidth(28);
        // Without focus of its own the button lets the focus go straight from the box being left
        // to the markup box, whose text eventFilter then selects.
        num[size_t(k - 1)]->setFocusPolicy(Qt::NoFocus);
        connect(num[size_t(k - 1)], &QPushButton::clicked, this,
                [this, k] { Text1[size_t(markupBox(k))]->setFocus(); });
        markupGrid->addWidget(num[size_t(k - 1)], k, 0);
        QLineEdit* markup = newBox(markupBox(k), markups);
        markup->setFixedWidth(60);
        ui::setKeyFilter(markup, ui::KeyFilter::Digits, 3);
        markupGrid->addWidget(markup, k, 1);
        priceGrid->addWidget(newBox(lireBox(k), prices), k, 0);
        priceGrid->addWidget(newBox(euroBox(k), prices), k, 1);
        Check1[size_t(k - 1)] = new QCheckBox(prices);
        Check1[size_t(k - 1)]->setObjectName(QStringLiteral("Check1_%1").arg(k - 1));
        Check1[size_t(k - 1)]->setToolTip(QStringLiteral("Man"));
        priceGrid->addWidget(Check1[size_t(k - 1)], k, 2, Qt::AlignHCenter);
    }
    row->addWidget(markups);
    row->addWidget(prices);
    return boxes;
}

QWidget* GestioneListini::buildPrintOptions() {
    auto* frame = new QGroupBox(QStringLiteral("Stampa Listini "), this);
    auto* layout = new QGridLayout(frame);
    const char* captions[3] = {"Interno Lire", "Interno Euro", "Cliente "};
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        layout->addWidget(Option1[size_t(i)], i, 0, 1, 2);
    }
    // One option must be on from the start, because printList takes "neither of the first two" to
    // mean the customer list.
    Option1[size_t(PriceList::InternalLire)]->setChecked(true);
    layout->addWidget(new QLabel(QStringLiteral("Listino n°"), frame), 3, 0);
    Text2 = new QLineEdit(QStringLiteral("1"), frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(1);
    Text2->setFixedWidth(30);
    Text2->setAlignment(Qt::AlignCenter);
    // The `?` lets the box be emptied while a new digit is typed. An empty box is therefore
    // possible, and both checkListNumber and printList look for it.
    Text2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-5]?")), Text2));
    layout->addWidget(Text2, 3, 1);
    return frame;
}

// Watches the boxes of Text1 and Text2 without consuming their events, so that each box still
// handles its own focus change. Gaining focus selects the text; leaving completes or checks it.
bool GestioneListini::eventFilter(QObject* watched, QEvent* event) {
    // Put off until the current event is done: a mouse click gives the focus first and then sets
    // the cursor, which would undo a selection made here.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving for a drop-down list, a message box or another application is no leaving.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        if (watched == Text2) {
            // Checked once the focus has settled, so that closing the window is never held up.
            QTimer::singleShot(0, this, [this] { checkListNumber(); });
            return false;
        }
        // An emptied box becomes "0". Boxes 2 to 6 are markups, so box 4 recomputes list 3; this
        // happens on leaving, whether or not the markup was changed. With no current article the
        // box is left alone.
        for (int i = 0; i < int(Text1.size()); ++i) {
            if (watched != Text1[size_t(i)]) continue;
            if (!hasRows()) return false;
            if (Text1[size_t(i)]->text().isEmpty()) Text1[size_t(i)]->setText(QStringLiteral("0"));
            if (i >= markupBox(1) && i <= markupBox(5)) recompute(i - 1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs from a timer after Text2 lost the focus, so the state may have changed. It complains only
// if the window is still visible, the box still empty and the focus now on another control of this
// window.
void GestioneListini::checkListNumber() {
    if (!isVisible() || !Text2->text().isEmpty()) return;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == Text2 || !isAncestorOf(focused)) return;
    ui::Messages::refuse(InvalidListNumber);
    Text2->clear();
    Text2->setFocus();
}

// The null test covers the time before the constructor has made Data1. Methods that use the
// current article rely on this check.
bool GestioneListini::hasRows() const {
    return Data1 && Data1->recordCount() > 0 && Data1->hasCurrent();
}

// Setting texts from code raises no focus event, so filling the boxes never starts recompute, and
// stored prices appear as stored even when they don't follow from the markup.
void GestioneListini::showArticle() {
    if (!hasRows()) return;
    // The costs are taken from the model at the current row, so the boxes read like the grid's
    // cost columns.
    const auto cell = [this](ListColumn column) {
        return m_model->data(m_model->index(Data1->absolutePosition(), int(column))).toString();
    };
    Text1[0]->setText(cell(ListColumn::CostLire));
    Text1[1]->setText(cell(ListColumn::CostEuro));
    // The field names end in the list number: for k = 2 they are `ric2`, `pre2`, `euro2` and
    // `man2`.
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        Text1[size_t(markupBox(k))]->setText(Data1->text(QStringLiteral("ric") + n));
        Text1[size_t(lireBox(k))]->setText(Data1->text(QStringLiteral("pre") + n));
        Text1[size_t(euroBox(k))]->setText(Data1->text(QStringLiteral("euro") + n));
        Check1[size_t(k - 1)]->setChecked(Data1->field(QStringLiteral("man") + n).toBool());
    }
}

// Works from the texts in the boxes, not from the record, so a cost typed over the stored one
// counts here. Only boxes change; nothing is stored until save.
void GestioneListini::recompute(int list) {
    QLineEdit* markup = Text1[size_t(markupBox(list))];
    if (markup->text().isEmpty()) markup->setText(QStringLiteral("0"));
    const auto prices = listPriceTexts(Text1[0]->text(), Text1[1]->text(), markup->text().toDouble(), list);
    // No result means that a text could not be used. The old prices and the manual flag stay as
    // they were.
    if (!prices) {
        ui::Messages::refuse(InvalidValueMessage);
        return;
    }
    Text1[size_t(lireBox(list))]->setText(prices->lire);
    Text1[size_t(euroBox(list))]->setText(prices->euro);
    // The prices now follow from the markup, so they no longer count as set by hand.
    Check1[size_t(list - 1)]->setChecked(false);
}

// Work that needs the new rows belongs in `then`, not after the call.
void GestioneListini::reread(const QString& source, const QVariantList& params, std::function<void()> then) {
    m_reader->open(source, params, std::move(then));
}

// Decides in two steps. Sorting, the code search and leaving work on an empty list too and return
// from the first switch; the rest fall through to the row check.
void GestioneListini::run(Command command) {
    switch (command) {
    case Command::SortCode:
        reread(ByCode);
        return;
    case Command::SortDescription:
        reread(ByDescription);
        return;
    case Command::FindCode:
        searchByCode();
        return;
    case Command::Exit:
        ui::closeWindow(this);
        return;
    default:
        break;
    }
    // From here on a command needs a current article and does nothing without one.
    if (!hasRows()) return;
    switch (command) {
    case Command::FindDescription:
        searchByDescription();
        break;
    case Command::Save:
        save();
        break;
    case Command::ManualPrices:
        manualPrices();
        break;
    case Command::Preview:
        printList(true);
        break;
    case Command::Print:
        printList(false);
        break;
    default:
        break;
    }
}

// Brings back the full list first, since a description filter may have left out the article
// sought. The search itself waits for the rows.
void GestioneListini::searchByCode() {
    reread(AllByCode, {}, [this] {
        if (hasRows()) findByCode(*Data1);
    });
}

// An empty answer ends the search. With Check off the list stays whole and the current row moves
// to a match; with it on the list is cut down to the matches.
void GestioneListini::searchByDescription() {
    const QString typed = askDescription();
    if (typed.isEmpty()) return;
    const QString pattern = typedPattern(typed);
    if (!Check->isChecked()) {
        // The closing `*` leaves open what follows the typed text.
        findByDescription(*Data1, pattern + u'*');
        return;
    }
    filterByDescription(*Data1, pattern, [this] {
        if (Data1->recordCount() == 0)
            ui::Messages::refuse(QStringLiteral("Articolo non presente in archivio !"));
    });
}

// Stores into the current article of Data1; run has made sure that there is one.
void GestioneListini::save() {
    PriceListBoxes boxes;
    // Slot k - 1 takes the values of list k: for k = 2, Text1[3], Text1[9], Text1[10] and
    // Check1[1] go to slot 1. The cost boxes are not handed over.
    for (int k = 1; k <= 5; ++k) {
        boxes.markup[size_t(k - 1)] = Text1[size_t(markupBox(k))]->text();
        boxes.lire[size_t(k - 1)] = Text1[size_t(lireBox(k))]->text();
        boxes.euro[size_t(k - 1)] = Text1[size_t(euroBox(k))]->text();
        boxes.manual[size_t(k - 1)] = Check1[size_t(k - 1)]->isChecked();
    }
    try {
        // False stands for a text that is no valid value, an exception for a database error.
        // Either way the method returns before the success message.
        if (!storePriceLists(*Data1, boxes)) {
            ui::Messages::refuse(InvalidValueMessage);
            return;
        }
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        return;
    }
    ui::Messages::done(QStringLiteral("Memorizzazione effettuata !"));
}

void GestioneListini::printList(bool preview) {
    QString file;
    if (Option1[size_t(PriceList::InternalLire)]->isChecked()) {
        file = QStringLiteral("k4listino1.rpt");
    } else if (Option1[size_t(PriceList::InternalEuro)]->isChecked()) {
        file = QStringLiteral("k4listino2.rpt");
    } else {
        // Checked again here because checkListNumber stays silent while the focus is still in
        // Text2.
        if (Text2->text().isEmpty()) {
            ui::Messages::refuse(InvalidListNumber);
            Text2->setFocus();
            return;
        }
        // List 3 gives `k4licli3.rpt`; the validator keeps the digit between 1 and 5, so a report
        // file is needed for each of the five.
        file = QStringLiteral("k4licli%1.rpt").arg(Text2->text());
    }
    if (preview)
        report::preview(*m_cri, {.reportFile = file});
    else
        report::print(*m_cri, {.reportFile = file, .ask = false, .closePreview = true});
}

// Passes on the prices as they stand in the boxes, which may differ from the stored ones after a
// recompute.
void GestioneListini::manualPrices() {
    std::array<ManualPrice, 5> shown;
    for (int k = 1; k <= 5; ++k)
        shown[size_t(k - 1)] = {.lire = Text1[size_t(lireBox(k))]->text(),
                                .euro = Text1[size_t(euroBox(k))]->text()};
    ui::Windows::execWith<Modificaprezzi>([&](Modificaprezzi& dialog) {
        // Ends with the lambda, so the wait cursor covers just the filling of the dialog.
        ui::WaitCursor hourglass;
        dialog.setArticle(Data1, shown);
    });
}

// The usual hint is the starting point, so the controls above the grid keep the room they need.
QSize GestioneListini::sizeHint() const {
    return ui::widenedForColumns(this, QWidget::sizeHint(), {grid});
}

} // namespace products
