/*
 * Shows the articles in a list searched by typing and adds the current one to the caller's
 * document at each confirm. The constructor builds the controls and then asks for the list in code
 * order; until setTarget() has been called, a confirm adds nothing. Each change of list goes
 * through setSource(), which has the rows read aside, so work that needs the rows is handed to
 * whenRead(). The document's name, price list and currency wait in three hidden boxes that
 * request() reads at each confirm. A derived picker adapts the window through Design and the
 * virtual methods.
 */
#include "documents/pickers/Selezionaartixdocu.h"
#include "documents/frame/EditorPictures.h"

#include "platform/db/Recordset.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/ColumnRoom.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/TypeAhead.h"
#include "platform/ui/TypeToFind.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace pickers {

Selezionaartixdocu::Selezionaartixdocu(QWidget* parent)
    : Selezionaartixdocu(
          {.caption = "Seleziona Articolo per Documenti", .listCaption = "Articoli", .composite = false},
          parent) {}

// The design is copied but its captions are plain pointers, so they must outlive the picker, as
// string literals do.
Selezionaartixdocu::Selezionaartixdocu(const Design& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_design(design), m_db(db::Database::open(schema::kAmbrevoFile)) {
    // The order matters: setSource() uses the list reader that buildControls() creates.
    buildControls();
    setSource(Source::ByCode);
}

void Selezionaartixdocu::buildControls() {
    setWindowTitle(QString::fromUtf8(m_design.caption));
    m_body = new QVBoxLayout(this);

    ordinati = new ui::ToolBar(this);
    ordinati->setObjectName(QStringLiteral("SSPanel1"));
    // This button is not made by addButton(), so it has no Command value and doesn't pass through
    // run(). Its own click handler searches and then returns the focus to the list, as run() does
    // for the others.
    auto* code = new QToolButton(ordinati);
    code->setObjectName(QStringLiteral("Opzioni_6"));
    code->setIcon(ui::icon(QStringLiteral("find")));
    const QString codeTip = QStringLiteral("Ricerca per Codice  a barre (Alt-B)");
    code->setToolTip(codeTip);
    // The shortcut is taken from the tooltip's text, so changing "(Alt-B)" there changes the key
    // too.
    code->setShortcut(ui::ToolBar::shortcutOf(codeTip));
    ordinati->layout()->addWidget(code);
    Opzioni.insert(6, code);
    // `index` is the Command value that a click passes to run(), and it also forms the button's
    // object name, such as ordinati_5 for SortByCode.
    const struct {
        int index;
        const char* icon;
        const char* tooltip;
    } buttons[] = {
        {SortByCode, "down", "Ordina x Codice (Alt-1)"},
        {SearchByDescription, "find", "Ricerca x Descrizione (Alt-T)"},
        {SortByDescription, "down", "Ordina x Descrizione (Alt-2)"},
    };
    for (const auto& b : buttons) {
        // The two sorts show which key they sort by.
        const QIcon picture = b.index == SortByCode          ? docframe::pictures::sortBy(false)
                              : b.index == SortByDescription ? docframe::pictures::sortBy(true)
                                                             : ui::icon(QString::fromLatin1(b.icon));
        ordinati->addButton(b.index, picture, QString::fromUtf8(b.tooltip))
            ->setObjectName(QStringLiteral("ordinati_%1").arg(b.index));
    }
    Check1 = new QCheckBox(QStringLiteral("Ricerca nella descrizione"), ordinati);
    Check1->setObjectName(QStringLiteral("Check1"));
    ordinati->layout()->addWidget(Check1);
    ordinati->addSeparator();
    ordinati->addButton(Confirm, ui::icon(QStringLiteral("ok")), QStringLiteral("Conferma (Alt-O)"))
        ->setObjectName(QStringLiteral("ordinati_0"));
    ordinati->addButton(Close, ui::icon(QStringLiteral("cancel")), QStringLiteral("Annulla (Alt-X)"))
        ->setObjectName(QStringLiteral("ordinati_1"));
    ordinati->addStretch();
    connect(ordinati, &ui::ToolBar::clicked, this, &Selezionaartixdocu::run);
    connect(code, &QToolButton::clicked, this, [this] {
        searchByCode();
        focusList();
    });
    m_body->addWidget(ordinati);

    // Each row holds the address of a member pointer, so the loop both creates the box and stores
    // it in Text1, Text2 or Text3. The boxes are never shown; they only carry the caller's texts
    // to request().
    const struct {
        QLineEdit** box;
        const char* name;
        const char* role;
    } handOver[] = {
        {&Text1, "Text1", "listino"}, {&Text2, "Text2", "nome documento"}, {&Text3, "Text3", "lireeuro"}};
    for (const auto& h : handOver) {
        *h.box = new QLineEdit(this);
        (*h.box)->setObjectName(QString::fromLatin1(h.name));
        (*h.box)->setToolTip(QString::fromUtf8(h.role));
        (*h.box)->hide();
    }

    auto* frame = new QGroupBox(QString::fromUtf8(m_design.listCaption), this);
    auto* layout = new QVBoxLayout(frame);
    // The list is where the user types: letters and digits find the first row, in the list's order,
    // whose sorted column starts with them.
    auto* list = new ui::TypeToFindView(frame);
    // The view only reports what was typed; findTyped() does the search, in the column that
    // setSource() last noted.
    list->find = [this](const QString& typed) { findTyped(typed); };
    grid = list;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumHeight(m_design.composite ? 150 : 300);
    layout->addWidget(grid);
    m_body->addWidget(frame, 1);

    // The recordset comes first because both the reader and the grid's model are made on it.
    Data1 = new db::Recordset(m_db, this);
    m_reader = ui::ListReadAside::of(Data1);
    m_model = new ui::RecordsetModel(
        Data1,
        {{.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
         {.field = QStringLiteral("descrizione"), .title = QStringLiteral("Descrizione"), .width = 200}},
        this);
    ui::bindGrid(grid, m_model);
    setMinimumWidth(m_design.composite ? 520 : 400);
}

QWidget* Selezionaartixdocu::strip() const {
    return ordinati;
}

// Keeps a pointer and takes no ownership, so the target must stay alive as long as the picker can
// confirm. For a supplier order Text1 is left untouched, which on a new picker means empty.
void Selezionaartixdocu::setTarget(docframe::LineTarget& target) {
    m_target = &target;
    // A supplier order's lines carry no price: its picker is told no list.
    if (target.kind() != QLatin1String("DOrdiFor")) Text1->setText(target.priceList());
    // PickRequest compares this text exactly with "Lire", so the spelling counts.
    Text3->setText(target.inLire() ? QStringLiteral("Lire") : QStringLiteral("Euro"));
    Text2->setText(target.kind());
}

// Sizing, centring and the first focus happen on the first showing only; later ones leave the
// window as it was.
void Selezionaartixdocu::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    // Two ways to the same layout: if the rows are still to come, the fit waits for them,
    // otherwise it is done at once.
    if (m_reader->awaitingRows()) {
        // Laid out for the first rows it shows once they come, the columns fitted to them first.
        m_firstRows = connect(Data1, &db::Recordset::reset, this, [this] {
            // A reset can also arrive while the recordset is closed; the connection then stays and
            // waits for the next one.
            if (!Data1->isOpen()) return;
            // Clears the member and drops the connection in one step, so the width is fitted once
            // and not at each later reset.
            disconnect(std::exchange(m_firstRows, {}));
            // Queued, so the fit runs after the other handlers of this reset have finished.
            QMetaObject::invokeMethod(this, &Selezionaartixdocu::fitToColumns, Qt::QueuedConnection);
        });
        // Centred for now at its present width; fitToColumns() centres it again once the rows are
        // there.
        ui::centreOnScreen(this);
    } else {
        fitToColumns();
    }
    // The picker opens ready for typing: the focus in the list, on its current row.
    focusList();
}

void Selezionaartixdocu::fitToColumns() {
    // As wide as its lists' columns ask for the rows they show, then centred.
    int width = this->width();
    // Looks at all the tables in the window, so one added by a derived picker counts as well. The
    // window only grows: at 400 wide, a list asking for 460 widens it to 460, one asking for 350
    // leaves it at 400.
    for (const QTableView* list : findChildren<QTableView*>())
        width = std::max(width, ui::widthForColumns(this, list));
    if (width > this->width()) resize(width, height());
    ui::centreOnScreen(this);
}

void Selezionaartixdocu::focusList() {
    grid->setFocus(Qt::OtherFocusReason);
}

// Accepting, rejecting and closing the dialog all end here, so the main window comes forward
// whichever way the picker is left.
void Selezionaartixdocu::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

// Used for both the opening list and warmUpList(), which keeps the warmed-up query the same as the
// one the simple picker opens with.
QString Selezionaartixdocu::sourceByCode(bool composite) {
    return QStringLiteral("Select * from articoli where [articolocomposto]=%1 order by [codice]")
        .arg(composite ? QStringLiteral("true") : QStringLiteral("false"));
}

void Selezionaartixdocu::warmUpList() {
    // The simple articles in code order, as the picker of the documents' lines opens.
    ui::addWarmUpCount(schema::kAmbrevoFile, sourceByCode(false));
}

void Selezionaartixdocu::setSource(Source source, const QString& text) {
    const QString kind = m_design.composite ? QStringLiteral("true") : QStringLiteral("false");
    // Set together with the query because findTyped() searches this column. Containing is ordered
    // by `codice`, so there too typing finds by code even though the filter is on the description.
    m_sortField = source == Source::ByDescription ? QStringLiteral("descrizione") : QStringLiteral("codice");
    switch (source) {
    case Source::ByCode:
        m_reader->show(sourceByCode(m_design.composite));
        break;
    case Source::ByDescription:
        m_reader->show(
            QStringLiteral("Select * from articoli where [articolocomposto]=%1 order by [descrizione]")
                .arg(kind));
        break;
    case Source::Containing:
        // The only query with typed text in it, passed as a parameter and not pasted into the SQL.
        // The stars on both sides match it anywhere: "vite" becomes *vite*.
        m_reader->show(
            QStringLiteral("Select * from articoli where [descrizione] like ? and [articolocomposto]=%1 "
                           "order by [codice]")
                .arg(kind),
            {u'*' + text + u'*'});
        break;
    }
}

void Selezionaartixdocu::whenRead(std::function<void()> step) {
    m_reader->whenRead(this, std::move(step));
}

// While a read is under way the count can't settle the matter, so the answer is yes, and the steps
// given to whenRead() test the count again.
bool Selezionaartixdocu::mayHoldRows() const {
    return m_reader->reading() || Data1->recordCount() > 0;
}

void Selezionaartixdocu::run(int command) {
    switch (command) {
    case Confirm:
        confirm();
        break;
    case Close:
        // Returns without focusList(), since the dialog is closing. An unknown command likewise
        // leaves the focus alone.
        reject();
        return;
    case SortByCode:
        sort(Source::ByCode);
        break;
    case SortByDescription:
        sort(Source::ByDescription);
        break;
    case SearchByDescription:
        searchByDescription();
        break;
    default:
        return;
    }
    // The command done, the keys go back to the list (not to its button, nor to where a message box
    // left them), so the next article is typed at once.
    focusList();
}

// Virtual, so that a derived picker can do more on a sort than change the list.
void Selezionaartixdocu::sort(Source source) {
    setSource(source);
}

void Selezionaartixdocu::searchByCode() {
    if (!mayHoldRows()) return;
    // Asked for before the prompt, so the rows can be read while the user types. If the prompt is
    // left empty, the list still stays in code order.
    setSource(Source::ByCode);
    // The code is asked at once; it is sought once the list is read.
    const QString typed = ui::inputCode();
    if (typed.isEmpty()) return;
    // `typed` is captured by value because the step may run after this method has returned.
    whenRead([this, typed] {
        // The read that mayHoldRows() allowed for may have brought no rows; the search then ends
        // without a message.
        if (Data1->recordCount() == 0) return;
        if (!ui::findStartingWith(*Data1, QStringLiteral("codice"), typed))
            ui::Messages::refuse(QStringLiteral("Articolo con questo Codice non presente in archivio !"));
    });
}

void Selezionaartixdocu::searchByDescription() {
    if (!mayHoldRows()) return;
    // Ordered by description before the prompt, and left so if nothing is entered.
    setSource(Source::ByDescription);
    const QString typed = ui::inputText(QStringLiteral("Ricerca per Articolo"),
                                        QStringLiteral("Immettere Articolo da ricercare"), 50);
    if (typed.isEmpty()) return;
    // The typed wildcards keep their meaning; an apostrophe stands for any one character.
    const QString pattern = Modulo1::SostituisciApici(typed);
    // With the box ticked the list is narrowed to the matching articles. Otherwise it stays whole
    // and only the current row moves.
    if (Check1->isChecked()) {
        setSource(Source::Containing, pattern);
        return;
    }
    whenRead([this, pattern] {
        if (Data1->recordCount() == 0) return;
        // A star at the end only, so the description has to start with the text: "vite" is sought
        // as vite*.
        if (!Data1->findFirst(QStringLiteral("[descrizione] like ?"), {pattern + u'*'}))
            ui::Messages::refuse(
                QStringLiteral("Articolo con questa Descrizione non presente in archivio !"));
    });
}

void Selezionaartixdocu::findTyped(const QString& typed) {
    // The list finds in the column it is ordered by, whichever cell is current.
    ui::findStartingWith(*Data1, m_sortField, typed);
}

PickRequest Selezionaartixdocu::request() const {
    // A fresh snapshot at each call. Without a target the document counts as not exempt, and the
    // quantity here is one article per confirm.
    return {.kind = Text2->text(),
            .priceList = Text1->text(),
            .currency = Text3->text(),
            .exempt = m_target && m_target->vatExempt(),
            .quantity = 1,
            .composite = m_design.composite};
}

void Selezionaartixdocu::confirm() {
    // Pressed while the list reads, it adds the row current once the list is read.
    whenRead([this, r = request()] {
        if (Data1->recordCount() == 0) return;
        addCurrent(r);
    });
}

void Selezionaartixdocu::addCurrent(const PickRequest& r) {
    // Without a target or a current row it returns quietly, with no message.
    if (!m_target || !Data1->hasCurrent()) return;
    const qint64 article = Data1->field(QStringLiteral("id articolo")).toLongLong();
    // An empty text means there is nothing to report: either the lines were added or this kind of
    // document takes none from the picker.
    const QString refused = addPicked(*m_db, *m_target, article, r);
    if (!refused.isEmpty()) ui::Messages::refuse(refused);
}

} // namespace pickers
