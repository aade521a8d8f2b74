/*
 * Edits the components of the composite article whose id stands in Text2, which has to be filled
 * before the dialog is first shown. Two record sets on one database do the work: m_data1 holds all
 * articles and is the source for adding, m_data2 holds the components and takes the changes.
 * Toolbar commands pass through run, while the search and add buttons call their methods directly.
 * Adding, changing and removing each end by rereading the components, also after a refused write,
 * so the upper grid shows what is stored.
 */
#include "products/Laformfamiglia.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/TextRules.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"
#include "products/ArticleSearch.h"
#include "products/ListCombo.h"
#include "products/immiartfam.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace products {

namespace {

const QString AllArticles = QStringLiteral("select * from Articoli order by [codice]");
const QColor ShownColour{0xE0, 0xE0, 0xE0};

} // namespace

// With CustomizeWindowHint the window gets only the decorations named here, a title and a close
// button.
Laformfamiglia::Laformfamiglia(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    buildControls();
}

// The widgets come first and the record sets after, since each model needs its record set and
// bindGrid needs both the grid and the model.
void Laformfamiglia::buildControls() {
    setWindowTitle(QStringLiteral("Immissione/Modifica Famiglia"));
    auto* column = new QVBoxLayout(this);

    ordinati = new ui::ToolBar(this);
    ordinati->setObjectName(QStringLiteral("SSPanel1"));
    ordinati->addButtons({
        {int(Command::New), "new", "Nuovo (Alt-N)"},
        {int(Command::Modify), "refresh", "Modifica (Alt-M)"},
        {int(Command::Delete), "delete", "Cancella (Alt-C)"},
    });
    ordinati->addSeparator();
    // The order of the rows is the order on the toolbar, while index is the place in Opzioni: the
    // add button stands first but is Opzioni[2].
    const struct {
        int index;
        const char* icon;
        const char* text;
        const char* tooltip;
    } options[] = {
        {2, "down", "Aggiungi", "Aggiungi articolo alla famiglia (Alt-P)"},
        {0, "find", "Cod.", "Ricerca per Codice (Alt-B)"},
        {1, "find", "Descr.", "Ricerca per Descrizione (Alt-T)"},
    };
    for (const auto& o : options) {
        auto* button = new QToolButton(ordinati);
        button->setObjectName(QStringLiteral("Opzioni_%1").arg(o.index));
        button->setIcon(ui::icon(QString::fromLatin1(o.icon)));
        button->setText(QString::fromLatin1(o.text));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const QString tip = QString::fromUtf8(o.tooltip);
        button->setToolTip(tip);
        // The shortcut is worked out from the tooltip, so the key written in that text is more
        // than a hint: changing the wording can change the shortcut.
        button->setShortcut(ui::ToolBar::shortcutOf(tip));
        ordinati->layout()->addWidget(button);
        Opzioni[o.index] = button;
    }
    Check = new QCheckBox(QStringLiteral("Ricerca nella descrizione"), ordinati);
    Check->setObjectName(QStringLiteral("Check"));
    ordinati->layout()->addWidget(Check);
    ordinati->addSeparator();
    ordinati
        ->addButton(int(Command::Exit), ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"))
        ->setObjectName(QStringLiteral("ordinati_8"));
    ordinati->addStretch();
    // The toolbar reports the number given to each button, which is the value of its Command, so
    // the cast is enough. The Opzioni buttons are plain tool buttons and need their own
    // connections.
    connect(ordinati, &ui::ToolBar::clicked, this, [this](int index) { run(Command(index)); });
    connect(Opzioni[0], &QToolButton::clicked, this, &Laformfamiglia::searchByCode);
    connect(Opzioni[1], &QToolButton::clicked, this, &Laformfamiglia::searchByDescription);
    connect(Opzioni[2], &QToolButton::clicked, this, &Laformfamiglia::addArticle);
    column->addWidget(ordinati);

    auto* head = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setReadOnly(true);
        Text1[i]->setFocusPolicy(Qt::NoFocus);
        QPalette grey = Text1[i]->palette();
        grey.setColor(QPalette::Base, ShownColour);
        Text1[i]->setPalette(grey);
    }
    Text1[0]->setFixedWidth(150);
    head->addWidget(new QLabel(QStringLiteral("Articolo"), this));
    head->addWidget(Text1[0]);
    head->addWidget(Text1[1], 1);
    column->addLayout(head);
    // Never visible: it carries the composite's id as text, which compositeId turns back into a
    // number.
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    // Returns the frame for the layout and hands the table back through the reference, so grid and
    // grid1 are set by these calls. Typing in cells is switched off; changes go through the
    // commands.
    auto makeGrid = [this](const QString& name, const QString& caption, QTableView*& view) {
        auto* frame = new QGroupBox(caption, this);
        auto* layout = new QVBoxLayout(frame);
        view = new QTableView(frame);
        view->setObjectName(name);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setMinimumSize(640, 180);
        view->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(view);
        return frame;
    };
    column->addWidget(
        makeGrid(QStringLiteral("grid"), QStringLiteral("Articoli utilizzati nella Famiglia"), grid));
    column->addWidget(makeGrid(QStringLiteral("grid1"), QStringLiteral("Archivio Articoli"), grid1));

    db::DatabasePtr database = db::Database::open(schema::kAmbrevoFile);
    m_data1 = new db::Recordset(database, this);
    // Every article, read off the window's thread: the form answers meanwhile.
    ui::ListReadAside::of(m_data1)->open(AllArticles);
    m_data2 = new db::Recordset(database, this);
    // The composite is not known yet in the constructor. Id 0 lets the record set be opened for
    // its model now, and showEvent puts the real id in its place.
    m_data2->setRecordSource(QStringLiteral("Select * from articoli_famiglia where [id articolo]=?"), {0});
    m_data2->refresh();
    // Rifarticolo is the id of the article a component was taken from. It stays hidden from the
    // user, but editComponent depends on it.
    m_componentsModel = new ui::RecordsetModel(
        m_data2,
        {{.field = QStringLiteral("Codice"), .title = QStringLiteral("Codice"), .width = 130},
         {.field = QStringLiteral("Descrizione"), .title = QStringLiteral("Descrizione"), .width = 330},
         {.field = QStringLiteral("Unità"), .title = QStringLiteral("Unità"), .width = 60},
         {.field = QStringLiteral("Qtà"), .title = QStringLiteral("Qtà"), .width = 70},
         {.field = QStringLiteral("Rifarticolo"), .title = QStringLiteral("Rifarticolo"), .hidden = true}},
        this);
    ui::bindGrid(grid, m_componentsModel);
    m_articlesModel = new ui::RecordsetModel(
        m_data1,
        {{.field = QStringLiteral("codice"), .title = QStringLiteral("Codice"), .width = 130},
         {.field = QStringLiteral("descrizione"), .title = QStringLiteral("Descrizione"), .width = 390},
         {.field = QStringLiteral("unita"), .title = QStringLiteral("Unità"), .width = 60},
         {.field = QStringLiteral("id articolo"), .title = QStringLiteral("id articolo"), .hidden = true}},
        this);
    ui::bindGrid(grid1, m_articlesModel);
}

// Only the first showing centres the dialog and reads the components. If Text2 changes after that,
// reloadComponents has to be called for the grid to follow.
void Laformfamiglia::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::centreOnScreen(this);
    reloadComponents();
}

// The dialog is closed by the base call before the main window is activated, whichever way it was
// ended.
void Laformfamiglia::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

// Text that is blank or not a number gives 0, so the components of id 0 would then be read.
qint64 Laformfamiglia::compositeId() const {
    return Text2->text().toLongLong();
}

// The source is set again each time because the id is bound as a value when it is set; a refresh
// alone would keep the earlier composite.
void Laformfamiglia::reloadComponents() {
    m_data2->setRecordSource(
        QStringLiteral("Select * from articoli_famiglia where [id articolo]=? order by [ID Suo]"),
        {compositeId()});
    m_data2->refresh();
}

void Laformfamiglia::run(Command command) {
    switch (command) {
    case Command::New:
        editComponent(true);
        break;
    case Command::Modify:
        editComponent(false);
        break;
    case Command::Delete:
        removeComponent();
        break;
    case Command::Exit:
        // Leaving by reject loses nothing, as each change was stored when it was made.
        reject();
        break;
    }
}

void Laformfamiglia::searchByCode() {
    // From the first article, once every one is listed.
    ui::ListReadAside* list = ui::ListReadAside::of(m_data1);
    list->refresh();
    // The search is handed over to run later, because the reading goes on aside and the rows may
    // not be there when refresh returns.
    list->whenRead(this, [this] {
        if (m_data1->isOpen()) findByCode(*m_data1); // not when the reading failed, said already
    });
}

// Searches the rows already read, without the fresh reading that searchByCode asks for. An empty
// answer ends it. With the pattern "vite" the search is for "vite*", descriptions that begin so,
// or for "*vite*", anywhere in the text, when Check is ticked.
void Laformfamiglia::searchByDescription() {
    if (m_data1->recordCount() == 0) return;
    const QString typed = askDescription();
    if (typed.isEmpty()) return;
    const QString pattern = typedPattern(typed);
    findByDescription(*m_data1, Check->isChecked() ? u'*' + pattern + u'*' : pattern + u'*');
}

// Takes the current row of the article list and copies its code, description and unit into a new
// component with quantity 1. They are copies, so later changes to the article do not reach the
// component by themselves.
void Laformfamiglia::addArticle() {
    if (m_data1->recordCount() == 0 || !m_data1->hasCurrent()) return;
    if (!ui::Messages::ask(QStringLiteral("Inserisco l'articolo selezionato nella Famiglia di articoli ?")))
        return;
    try {
        db::RowEdit component(*m_data2, db::RowEdit::Kind::AddNew);
        // Two ids are stored: this one is the composite the row belongs to, and Rifarticolo below
        // is the article it came from.
        component->setField(QStringLiteral("ID Articolo"), compositeId());
        component->setField(QStringLiteral("Codice"), m_data1->field(QStringLiteral("codice")));
        component->setField(QStringLiteral("Descrizione"), m_data1->field(QStringLiteral("descrizione")));
        component->setField(QStringLiteral("Unità"), m_data1->field(QStringLiteral("unita")));
        component->setField(QStringLiteral("Rifarticolo"), m_data1->field(QStringLiteral("id articolo")));
        component->setField(QStringLiteral("Qtà"), 1);
        component.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
    }
    reloadComponents();
}

// Serves both New and Modify. Modify needs a current component whose Rifarticolo is not 0; New has
// no such condition and works on an empty list.
void Laformfamiglia::editComponent(bool adding) {
    if (!adding) {
        // Only a component taken from an article can be changed; a free one cannot.
        if (m_data2->recordCount() == 0 || !m_data2->hasCurrent()) return;
        if (m_data2->number(QStringLiteral("Rifarticolo")) == 0) return;
    }
    {
        // The block ends the wait cursor's life before the components are read again.
        ui::WaitCursor hourglass;
        ui::Windows::execWith<immiartfam>([&](immiartfam& dialog) {
            dialog.setComponents(m_data2, compositeId());
            if (adding) {
                // The words "nuovo" and "vecchio" in the dialog's Text2 mark the two cases, a new
                // component and an existing one.
                dialog.Text2->setText(QStringLiteral("nuovo"));
                dialog.Text1[2]->setText(QStringLiteral("0"));
                // Leaves only the lambda that prepares the dialog, not editComponent, so the
                // components are still reread afterwards.
                return;
            }
            dialog.Text2->setText(QStringLiteral("vecchio"));
            dialog.Text1[0]->setText(m_data2->text(QStringLiteral("Codice")));
            dialog.Text1_1->setPlainText(m_data2->text(QStringLiteral("Descrizione")));
            dialog.combo[1]->setEditText(m_data2->text(QStringLiteral("Unità")));
            dialog.Text1[2]->setText(m_data2->text(QStringLiteral("Qtà")));
        });
    }
    reloadComponents();
}

// The question names the current component by its code, and the row is deleted only after a yes. A
// database error is shown and the list is reread all the same.
void Laformfamiglia::removeComponent() {
    if (m_data2->recordCount() == 0 || !m_data2->hasCurrent()) return;
    const QString question = QStringLiteral("Cancello Articolo ") + m_data2->text(QStringLiteral("Codice")) +
                             QStringLiteral(" dalla Famiglia ?");
    if (!ui::Messages::ask(question)) return;
    try {
        m_data2->deleteRow();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
    }
    reloadComponents();
}

} // namespace products
