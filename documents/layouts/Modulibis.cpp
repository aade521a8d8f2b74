/*
 * Runs the modal editor for print layouts: it builds the window, loads one document's rows from
 * the layouts file and writes changes back. The recordset m_data1 feeds the grid, the edit frame
 * and the count, and its current row is the one that editing and deletion act on; m_data2 is
 * pointed at a voice catalog when a voice is to be added. A change of document or Uscita goes
 * through refusedWhileEditing, offsetsValid and saveLayout in that order, and any of them can stop
 * it. A successful load must come before the handlers run, since they use m_document and m_data1
 * without a null check.
 */
#include "documents/layouts/Modulibis.h"

#include "documents/layouts/LayoutDocuments.h"
#include "documents/layouts/Moodulibis.h"
#include "documents/layouts/Voci.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ToolBar.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace layouts {

namespace {

const QString BusyMessage = QStringLiteral("Completare prima l'operazione corrente !");
const QString DefaultFont = QStringLiteral("Times New Roman");
// Kept as text because it goes straight into the size box; chooseFont converts it where it needs
// points.
const QString DefaultSize = QStringLiteral("10");
const QColor DocumentBoxColour{0xE0, 0xE0, 0xE0};
constexpr int BoxLength = 5;
// In centimetres, for width and height alike; confirmEdit compares it with a difference rounded to
// two decimals.
constexpr double SmallestBox = 0.2;

// Fixed dialog with a close box and no minimise or maximise button.
constexpr Qt::WindowFlags FrameFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The palette is read-only where the widget keeps it, so a copy is changed and set back. Base is
// the background a line edit paints behind its text.
void paintBox(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// The offset boxes take digits and one comma, like the coordinates. An offset stored negative keeps
// its minus sign until the user removes it, but no minus can be typed or pasted.
class OffsetValidator : public QValidator {
public:
    // The validator is a child of its box and is deleted with it. textEdited reports the user's
    // edits but not setText, so showing a stored "-0,3" keeps the sign allowed, while editing it
    // to "0,3" withdraws the permission until the next show.
    explicit OffsetValidator(QLineEdit* box) : QValidator(box) {
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!text.startsWith(u'-')) m_signAllowed = false;
        });
    }

    // Shows a stored offset, sign included.
    void show(QLineEdit* box, const QString& text) {
        // Set before the text, so that validate already accepts the minus when the box checks its
        // new content.
        m_signAllowed = text.startsWith(u'-');
        box->setText(text);
    }

    // Accepts "-0,3" while the sign is allowed and refuses "1,2,3" for its second comma.
    // Unfinished texts such as "" or "," are accepted as well, so that a value can be typed step
    // by step or cleared; offsetsValid judges the finished number.
    State validate(QString& input, int&) const override {
        QStringView digits(input);
        if (digits.startsWith(u'-')) {
            if (!m_signAllowed) return Invalid;
            digits = digits.mid(1);
        }
        int commas = 0;
        for (QChar c : digits) {
            if (c == u',')
                ++commas;
            else if (!(c >= u'0' && c <= u'9'))
                return Invalid;
        }
        return commas <= 1 ? Acceptable : Invalid;
    }

private:
    // True from the showing of a negative offset until an edit leaves the text without its leading
    // minus.
    bool m_signAllowed = false;
};

// Stored offsets must come through here: a plain setText would leave the sign permission of the
// previous value in force. The const_cast is needed because the box hands out its validator as
// const, while show changes it.
void showOffset(QLineEdit* box, const QString& text) {
    if (auto* v = dynamic_cast<OffsetValidator*>(const_cast<QValidator*>(box->validator())))
        v->show(box, text);
    else
        box->setText(text);
}

// A stored number as the boxes and the grid show it ("0,2", "-0,3"); empty when Null.
QString numberText(const QVariant& value) {
    return ui::RecordsetModel::displayText(value);
}

// The size reported by the font dialog: a whole size without decimals, else with a decimal comma.
QString sizeText(double points) {
    // QFont reports -1 point for a font sized in pixels, and that also ends up as the default
    // size.
    if (points <= 0) return DefaultSize;
    // The 'g' format drops trailing zeros, so 10.0 becomes "10" and 10.5 becomes "10,5".
    return money::italian().toString(points, 'g', 15).remove(money::italian().groupSeparator());
}

// The tooltip has more than one use: the part before " (" becomes the caption of a document
// button, and the whole text is handed to shortcutOf to get the shortcut.
struct ToolDesign {
    Modulibis::Button button;
    const char* icon;
    const char* tooltip;
};

// The order here is the order on the toolbar. The enum value is given to addButton as the button's
// number, and onToolBar casts the number it receives back to the enum.
const ToolDesign ToolButtons[] = {
    {Modulibis::Button::DdT, "open", "DdT (Alt-D)"},
    {Modulibis::Button::Fattura, "open", "Fattura (Alt-F)"},
    {Modulibis::Button::FatturaImmediata, "open", "Fattura Immediata (Alt-I)"},
    {Modulibis::Button::Ricevuta, "open", "Ricevuta Fiscale (Alt-R)"},
    {Modulibis::Button::Exit, "exit", "Uscita  (Alt-U)"},
};

// The indexes rely on the order of layoutDocuments(), which must hold at least four entries. Any
// value without its own case, Exit included, gets the first document. The reference points into
// that list, and showDocument keeps its address.
const LayoutDocument& documentOf(Modulibis::Button button) {
    const QList<LayoutDocument>& all = layoutDocuments();
    switch (button) {
    case Modulibis::Button::Fattura:
        return all[1];
    case Modulibis::Button::FatturaImmediata:
        return all[2];
    case Modulibis::Button::Ricevuta:
        return all[3];
    default:
        return all[0];
    }
}

} // namespace

// The controls come first because load binds the grid and fills the boxes. Its outcome is kept in
// m_loaded for exec to act on.
Modulibis::Modulibis(QWidget* parent) : QDialog(parent) {
    buildControls();
    m_loaded = load();
    // Sized once the grid knows its columns: it holds every one of them beside its scroll bar.
    setFixedSize(sizeHint());
}

// After a failed load m_document may still be null, so the window must not be shown and its
// handlers must not run.
int Modulibis::exec() {
    if (!m_loaded) return QDialog::Rejected;
    ui::centreOnScreen(this);
    return QDialog::exec();
}

// Called once, before load, so nothing here may touch the recordsets or the current document.
void Modulibis::buildControls() {
    setWindowTitle(QStringLiteral("MODULI stampa documenti"));
    setWindowFlags(FrameFlags);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);

    auto* top = new QHBoxLayout;
    m_ordinati = new ui::ToolBar(this);
    m_ordinati->setObjectName(QStringLiteral("SSPanel1"));
    for (const ToolDesign& d : ToolButtons) {
        if (d.button == Button::Exit) m_ordinati->addSeparator();
        QToolButton* button = m_ordinati->addButton(int(d.button), ui::icon(QString::fromLatin1(d.icon)),
                                                    QString::fromUtf8(d.tooltip));
        // The four documents share one picture: each also shows its name.
        if (d.button != Button::Exit) {
            button->setText(QString::fromUtf8(d.tooltip).section(QStringLiteral(" ("), 0, 0));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setShortcut(ui::ToolBar::shortcutOf(button->toolTip())); // setText dropped it
        }
    }
    connect(m_ordinati, &ui::ToolBar::clicked, this, &Modulibis::onToolBar);
    top->addWidget(m_ordinati);

    m_mio = new QToolButton(this);
    m_mio->setObjectName(QStringLiteral("mio"));
    m_mio->setIcon(ui::icon(QStringLiteral("new")));
    m_mio->setToolTip(QStringLiteral("Aggiunge la voce 'Totale in Euro' all'elenco voci (Alt-Z)"));
    m_mio->setShortcut(QKeySequence(QStringLiteral("Alt+Z")));
    ui::ToolBar::keepOffTabChain(m_mio);
    connect(m_mio, &QToolButton::clicked, this, &Modulibis::addEuroTotal);
    top->addWidget(m_mio);
    top->addStretch();
    m_label3 = new QLabel(QStringLiteral("n° voci"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_text3 = new QLineEdit(this);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->setEnabled(false);
    m_text3->setAlignment(Qt::AlignCenter);
    m_text3->setFixedWidth(50);
    paintBox(m_text3, DocumentBoxColour);
    top->addWidget(m_label3);
    top->addWidget(m_text3);
    top->addSpacing(8);
    column->addLayout(top);

    auto* body = new QGridLayout;
    body->setContentsMargins(8, 0, 8, 0);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text1 << box;
    }
    m_text1[0]->setReadOnly(true);
    paintBox(m_text1[0], DocumentBoxColour);
    for (int i : {1, 2}) {
        m_text1[i]->setAlignment(Qt::AlignRight);
        m_text1[i]->setMaxLength(BoxLength);
        m_text1[i]->setValidator(new OffsetValidator(m_text1[i]));
        m_text1[i]->setFixedWidth(60);
        paintBox(m_text1[i], ui::restingFieldColour);
    }
    auto* documentBox = new QVBoxLayout;
    documentBox->addWidget(new QLabel(QStringLiteral("Documento"), this));
    documentBox->addWidget(m_text1[0]);
    body->addLayout(documentBox, 0, 0);

    auto* offsets = new QGroupBox(QStringLiteral("Scarti stampante in cm."), this);
    auto* offsetRow = new QHBoxLayout(offsets);
    offsetRow->addWidget(new QLabel(QStringLiteral("da sopra"), offsets));
    offsetRow->addWidget(m_text1[1]);
    offsetRow->addWidget(new QLabel(QStringLiteral("da sinistra"), offsets));
    offsetRow->addWidget(m_text1[2]);
    body->addWidget(offsets, 0, 1);

    // The position in this table is the index in m_scelta that the connections below rely on. The
    // ampersand sets the Alt key, as in Alt-E for "V&edi".
    const struct {
        const char* caption;
        const char* tooltip;
    } choices[] = {
        {"&Voci", "Richiama elenco voci disponibili"},
        {"Cance&lla voci ", "Cancella tutte le voci presenti nel modulo"},
        {"V&edi", "Schema grafico del risultato"},
        {"&Cancella voce", "Cancella la voce selezionata nel modulo"},
    };
    auto* choiceRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(choices[i].caption), this);
        button->setObjectName(QStringLiteral("scelta_%1").arg(i));
        button->setToolTip(QString::fromUtf8(choices[i].tooltip));
        choiceRow->addWidget(button);
        m_scelta << button;
    }
    connect(m_scelta[0], &QPushButton::clicked, this, &Modulibis::pickVoices);
    connect(m_scelta[1], &QPushButton::clicked, this, &Modulibis::deleteAll);
    connect(m_scelta[2], &QPushButton::clicked, this, &Modulibis::preview);
    connect(m_scelta[3], &QPushButton::clicked, this, &Modulibis::deleteSelected);
    body->addLayout(choiceRow, 1, 0, 1, 2);

    auto* gridBox = new QGroupBox(QStringLiteral("Voci in tabella"), this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    m_grid = new QTableView(gridBox);
    m_grid->setObjectName(QStringLiteral("grid"));
    // A double click has to reach startEdit and must not open an editor in the cell.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setMinimumSize(640, 220);
    connect(m_grid, &QTableView::doubleClicked, this, &Modulibis::startEdit);
    gridLayout->addWidget(m_grid);
    body->addWidget(gridBox, 2, 0, 1, 2);
    body->addWidget(buildFrame(), 3, 0, 1, 2);
    column->addLayout(body);

    ui::applyFieldLook(m_frame);
    // Sends the events of the frame's boxes through eventFilter, which selects their text when
    // they gain the focus.
    for (QLineEdit* box : m_text2)
        box->installEventFilter(this);
    // Comes last because it enables and disables m_frame and m_grid, which must exist by now.
    setMode(Mode::Browsing);
}

// Fills m_text2 and m_bottone and returns the frame for the caller to place. The positions in
// m_text2 are shared with the field lists in startEdit and confirmEdit, so a change of order has
// to be made in all three.
QWidget* Modulibis::buildFrame() {
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    auto* layout = new QGridLayout(m_frame);
    const char* labels[] = {"Ascissa XS", "Ascissa XD", "Ordinata YS", "Ordinata YD", "Font", "Pti", "Campo"};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QLineEdit(m_frame);
        box->setObjectName(QStringLiteral("Text2_%1").arg(i));
        m_text2 << box;
    }
    for (int i = 0; i < 4; ++i) {
        ui::setKeyFilter(m_text2[i], ui::KeyFilter::DigitsComma, BoxLength);
        m_text2[i]->setAlignment(Qt::AlignRight);
        m_text2[i]->setFixedWidth(60);
        layout->addWidget(new QLabel(QString::fromUtf8(labels[i]), m_frame), 0, i);
        layout->addWidget(m_text2[i], 1, i);
    }
    // Font and size change through chooseFont alone, and the voice is shown for reference:
    // confirmEdit does not write it.
    for (int i : {4, 5, 6})
        m_text2[i]->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("Campo"), m_frame), 2, 0);
    layout->addWidget(m_text2[6], 3, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Font"), m_frame), 2, 2);
    layout->addWidget(m_text2[4], 3, 2, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Pti"), m_frame), 2, 4);
    m_text2[5]->setFixedWidth(50);
    layout->addWidget(m_text2[5], 3, 4);

    // Three empty slots are made first because the buttons arrive out of order: the pair from
    // createDialogButtons goes to 0 and 2, then the font button to 1.
    m_bottone = {nullptr, nullptr, nullptr};
    const auto pictures = ui::createDialogButtons(m_frame, QStringLiteral("Conferma (Alt-O)"),
                                                  QStringLiteral("Annulla  (Alt-X)"));
    m_bottone[0] = pictures[0];
    m_bottone[2] = pictures[1];
    m_bottone[2]->setObjectName(QStringLiteral("bottone_2"));
    m_bottone[1] = new QPushButton(QStringLiteral("Fo&nt"), m_frame);
    m_bottone[1]->setObjectName(QStringLiteral("bottone_1"));
    m_bottone[1]->setToolTip(QStringLiteral("Richiamo elenco fonts disponibili"));
    layout->addWidget(m_bottone[1], 1, 4);
    auto* confirm = new QHBoxLayout;
    confirm->addWidget(m_bottone[0]);
    confirm->addWidget(m_bottone[2]);
    layout->addLayout(confirm, 1, 5, 3, 1);
    connect(m_bottone[0], &QPushButton::clicked, this, &Modulibis::confirmEdit);
    connect(m_bottone[1], &QPushButton::clicked, this, &Modulibis::chooseFont);
    connect(m_bottone[2], &QPushButton::clicked, this, &Modulibis::cancelEdit);
    return m_frame;
}

// Returns false, with the reason already shown, when a table is missing or the database reports an
// error. All the table names are checked before any recordset is created.
bool Modulibis::load() {
    try {
        db::DatabasePtr formati = db::Database::open(schema::kFormatiFile);
        for (const LayoutDocument& d : layoutDocuments()) {
            // The catalog is checked along with the layout table, although addEuroTotal opens it
            // much later; a missing one is thus reported before any work is done.
            for (const QString& table : {d.layoutTable, d.catalog}) {
                if (!formati->hasTable(table)) {
                    ui::Messages::refuse(
                        QStringLiteral(
                            "Tabella %1 non presente nel file %2: impossibile aprire i moduli di stampa !")
                            .arg(table, schema::kFormatiFile));
                    return false;
                }
            }
        }
        // Two recordsets, so that a search in the catalog does not move the current row of the
        // layout. Both belong to the dialog and are deleted with it.
        m_data1 = new db::Recordset(formati, this);
        m_data2 = new db::Recordset(formati, this);
        m_model = new ui::RecordsetModel(
            m_data1,
            {{.field = QStringLiteral("voce"), .title = QStringLiteral("Voce"), .width = 170},
             {.field = QStringLiteral("ascissaxs"), .title = QStringLiteral("Ascissa XS"), .width = 75},
             {.field = QStringLiteral("ascissaxd"), .title = QStringLiteral("Ascissa XD"), .width = 75},
             {.field = QStringLiteral("ordinatays"), .title = QStringLiteral("Ordinata YS"), .width = 75},
             {.field = QStringLiteral("ordinatayd"), .title = QStringLiteral("Ordinata YD"), .width = 75},
             {.field = QStringLiteral("font"), .title = QStringLiteral("Font"), .width = 120},
             {.field = QStringLiteral("misura"), .title = QStringLiteral("Misura"), .width = 50}},
            this);
        // Has to precede the measuring below, since the header's length depends on the columns of
        // the model.
        ui::bindGrid(m_grid, m_model);
        // The grid holds every column, "Misura" at the right end whole, beside a vertical scroll bar
        // and the row numbers of a long layout (room for three figures); were it narrower still, its
        // horizontal scroll bar reaches the last column, which is never squeezed to fit.
        const int rowNumbers =
            m_grid->verticalHeader()->sizeHint().width() +
            m_grid->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("99"));
        // The widths listed above add up to 170 + 4 * 75 + 120 + 50 = 640, which is already the
        // minimum set in buildControls, so the row numbers, the scroll bar and both sides of the
        // border need room beyond it.
        m_grid->setMinimumWidth(
            std::max(m_grid->minimumWidth(), m_grid->horizontalHeader()->length() + rowNumbers +
                                                 m_grid->verticalScrollBar()->sizeHint().width() +
                                                 2 * m_grid->frameWidth()));
        // Sets m_document for the first time. It is called directly and not through
        // changeDocument, which would first save a layout that is not there yet.
        showDocument(layoutDocuments().first());
        return true;
    } catch (const db::DbError& e) {
        return reportDbError(e);
    }
}

// Uses the text of a DbError when the exception is one, otherwise what(). The result is always
// false, so that a bool method can report and fail in one return statement.
bool Modulibis::reportDbError(const std::exception& error) {
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    ui::Messages::refuse(
        QStringLiteral("Errore nel file %1: %2")
            .arg(schema::kFormatiFile, dbError ? dbError->text() : QString::fromLocal8Bit(error.what())));
    return false;
}

// Frame and grid are enabled in turn, never together. With the grid disabled the user cannot pick
// another row there while confirmEdit still has to write to the current one.
void Modulibis::setMode(Mode mode) {
    m_mode = mode;
    const bool editing = mode == Mode::Editing;
    m_frame->setEnabled(editing);
    m_grid->setEnabled(!editing);
}

void Modulibis::closeEvent(QCloseEvent* event) {
    // The close box leaves without the offset check and without saving.
    event->accept();
    // The base class rejects a visible dialog here, so exec returns Rejected, whereas Uscita
    // returns Accepted.
    QDialog::closeEvent(event);
}

bool Modulibis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && m_text2.contains(box)) {
            box->selectAll();
            // A mouse click gives the focus first and then places the cursor, which would clear
            // the selection just made. The zero timer selects again after the click has been
            // handled, and passing the box as context cancels the call if the box is deleted.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Modulibis::onToolBar(int index) {
    // Exit is taken out first because documentOf would answer it with the first document.
    if (Button(index) == Button::Exit)
        exitEditor();
    else
        changeDocument(documentOf(Button(index)));
}

// Returns true once the message has been shown, so that a caller has only to return. The buttons
// stay enabled during an edit in order to give this answer.
bool Modulibis::refusedWhileEditing() {
    if (m_mode != Mode::Editing) return false;
    ui::Messages::refuse(BusyMessage);
    return true;
}

// Stops at the first bad box, top offset before left, and puts the focus there. It must run before
// saveLayout, which uses the parsed numbers without testing them.
bool Modulibis::offsetsValid() {
    const struct {
        QLineEdit* box;
        const char* empty;
        const char* notNumber;
    } checks[] = {
        {m_text1[1], "Inserire uno scarto stampante da sopra oppure 0 !",
         "Inserire un numero valido per scarto stampante da sopra !"},
        {m_text1[2], "Inserire uno scarto stampante da sinistra oppure 0 !",
         "Inserire un numero valido per scarto stampante da sinistra !"},
    };
    for (const auto& c : checks) {
        const QString text = c.box->text();
        if (text.isEmpty() || !money::isNumber(text)) {
            ui::Messages::refuse(QString::fromUtf8(text.isEmpty() ? c.empty : c.notNumber));
            c.box->setFocus();
            return false;
        }
    }
    return true;
}

// Removes the unplaced voices and stores the offsets in one transaction, so that both are
// committed together. False means the error has been shown and the caller must stay on this
// document.
bool Modulibis::saveLayout() {
    try {
        db::Database& formati = m_data1->database();
        db::Transaction transaction(formati);
        // All four coordinates must be 0. A row with a Null coordinate stays, because in SQL a
        // comparison with Null is not true.
        formati.execute(
            QStringLiteral("delete from [%1] where [ascissaxs]=0 and [ascissaxd]=0 and [ordinatays]=0 and "
                           "[ordinatayd]=0")
                .arg(m_document->layoutTable));
        // Rereads the table so that the first row chosen below is not one just deleted.
        m_data1->refresh();
        // The offsets are kept in the first row alone. A layout left without rows has no place for
        // them, and showDocument then starts again from 0.
        if (m_data1->recordCount() > 0) {
            m_data1->moveFirst();
            db::RowEdit row(*m_data1);
            row->setField(QStringLiteral("scarto_stampante"), *money::parseNumber(m_text1[1]->text()));
            row->setField(QStringLiteral("scarto_left"), *money::parseNumber(m_text1[2]->text()));
            row.commit();
        }
        transaction.commit();
        return true;
    } catch (const db::DbError& e) {
        // The transaction object has already been destroyed when this runs, so the refresh shows
        // the rows as the table holds them after the failure.
        m_data1->refresh();
        return reportDbError(e);
    }
}

// Keeps the address of the argument, which must therefore outlive the dialog's use of it; the
// entries of layoutDocuments() are what is passed. Nothing is saved here, so changeDocument calls
// saveLayout first.
void Modulibis::showDocument(const LayoutDocument& document) {
    m_document = &document;
    m_data1->setRecordSource(document.layoutTable);
    m_data1->refresh();
    m_text1[0]->setText(document.name);
    const bool rows = m_data1->recordCount() > 0;
    // The offsets are read from the row that is current after the refresh. A Null one leaves the
    // box empty, and offsetsValid then asks for a number or 0.
    showOffset(m_text1[1],
               rows ? numberText(m_data1->field(QStringLiteral("scarto_stampante"))) : QStringLiteral("0"));
    showOffset(m_text1[2],
               rows ? numberText(m_data1->field(QStringLiteral("scarto_left"))) : QStringLiteral("0"));
    showCount();
}

void Modulibis::showCount() {
    m_text3->setText(QString::number(m_data1->recordCount()));
}

// Each test shows its own message, and the first to fail leaves the current document in place.
// Choosing the document already shown also saves and reloads it.
void Modulibis::changeDocument(const LayoutDocument& document) {
    if (refusedWhileEditing() || !offsetsValid() || !saveLayout()) return;
    showDocument(document);
}

void Modulibis::exitEditor() {
    if (refusedWhileEditing() || !offsetsValid() || !saveLayout()) return;
    accept();
}

// Adds the voice to the catalog, not to the layout, so the grid and the count stay as they are.
void Modulibis::addEuroTotal() {
    if (refusedWhileEditing()) return;
    if (!m_document->takesEuroTotal) {
        ui::Messages::refuse(QStringLiteral("Nessuna voce da aggiungere in DdT !"));
        return;
    }
    try {
        // Set on every call, because the document may have changed since the last one.
        m_data2->setRecordSource(m_document->catalog);
        m_data2->refresh();
        // The voice holds no wildcard, so like compares the whole name. This check keeps a second
        // click from adding the voice twice.
        if (m_data2->findFirst(QStringLiteral("[voce] like ?"), {EuroTotalVoice})) {
            ui::Messages::refuse(QStringLiteral("Voce già presente in archivio !"));
            return;
        }
        db::RowEdit row(*m_data2, db::RowEdit::Kind::AddNew);
        row->setField(QStringLiteral("voce"), EuroTotalVoice);
        row->setField(QStringLiteral("corrispondenza"), EuroTotalKey);
        row->setField(QStringLiteral("lerighe"), QStringLiteral("N"));
        row.commit();
        ui::Messages::done(QStringLiteral("Voce 'Totale in Euro' inserita"));
    } catch (const db::DbError& e) {
        reportDbError(e);
    }
}

void Modulibis::pickVoices() {
    if (refusedWhileEditing()) return;
    setCursor(Qt::WaitCursor);
    // The picker works on the same m_data1 as the grid. The number it passes is ignored, since
    // showCount takes the count from that recordset.
    Voci picker(
        *m_document, m_data1, [this](int) { showCount(); }, this);
    picker.exec();
    unsetCursor();
}

// Empties the layout table; the catalog keeps its voices, so they can be picked again.
void Modulibis::deleteAll() {
    if (refusedWhileEditing()) return;
    if (!ui::Messages::ask(QStringLiteral("Cancello tutte le voci presenti nel modulo ?"))) return;
    try {
        db::Database& formati = m_data1->database();
        db::Transaction transaction(formati);
        formati.execute(QStringLiteral("delete from [%1]").arg(m_document->layoutTable));
        transaction.commit();
    } catch (const db::DbError& e) {
        reportDbError(e);
    }
    m_data1->refresh();
    // The offsets were stored in the deleted rows, so the boxes return to the 0 that showDocument
    // gives an empty layout.
    showOffset(m_text1[1], QStringLiteral("0"));
    showOffset(m_text1[2], QStringLiteral("0"));
    showCount();
}

// Does nothing for an empty layout. The preview is given the document and not m_data1: it reads
// the rows from the file itself, and offsets typed in the boxes play no part in it.
void Modulibis::preview() {
    if (refusedWhileEditing() || m_data1->recordCount() == 0) return;
    setCursor(Qt::WaitCursor);
    Moodulibis sheet(*m_document, this);
    sheet.exec();
    unsetCursor();
}

void Modulibis::deleteSelected() {
    if (refusedWhileEditing() || m_data1->recordCount() == 0 || !m_data1->hasCurrent()) return;
    const ui::Answer answer =
        ui::Messages::show(QStringLiteral("Cancellare la voce selezionata ?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral("Attenzione"), ui::Answer::No);
    if (answer != ui::Answer::Yes) return;
    try {
        m_data1->deleteRow();
    } catch (const db::DbError& e) {
        reportDbError(e);
    }
    // Runs after a failure too, so that the grid matches the table. The offset boxes are left
    // alone: if the first row was deleted, saveLayout writes them to the row that is first by
    // then.
    m_data1->refresh();
    showCount();
}

void Modulibis::startEdit() {
    if (m_mode == Mode::Editing || m_data1->recordCount() == 0 || !m_data1->hasCurrent()) return;
    // Must precede setFocus below, since a disabled box cannot take the focus.
    setMode(Mode::Editing);
    // In the order of m_text2, so that index i names both the field and its box.
    const char* fields[] = {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd", "font", "misura", "voce"};
    for (int i = 0; i < 7; ++i)
        m_text2[i]->setText(numberText(m_data1->field(QString::fromUtf8(fields[i]))));
    m_text2[0]->setFocus();
}

// Changes only the two boxes; the row is written by confirmEdit. Family and size are all that is
// kept of the chosen font, so a bold or italic choice is not stored.
void Modulibis::chooseFont() {
    QFont initial(m_text2[4]->text().isEmpty() ? DefaultFont : m_text2[4]->text());
    // An empty, unreadable or zero size ends as 0 here and is replaced by the default, because
    // setPointSizeF needs a value above 0. "10,5" becomes 10.5 and returns to the box as "10,5".
    const double size = money::parseNumber(m_text2[5]->text()).value_or(0);
    initial.setPointSizeF(size > 0 ? size : DefaultSize.toDouble());
    // A dialog closed without a choice reports the font it was opened with.
    const QFont chosen = ui::CommonDialogs::font(this, initial).value_or(initial);
    m_text2[4]->setText(chosen.family().isEmpty() ? DefaultFont : chosen.family());
    m_text2[5]->setText(sizeText(chosen.pointSizeF()));
}

// Checks everything before writing anything. Each refusal returns with the frame still open and
// the typed values in place.
void Modulibis::confirmEdit() {
    const char* names[] = {"ASCISSA XS", "ASCISSA XD", "ORDINATA YS", "ORDINATA YD"};
    double box[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = money::parseNumber(m_text2[i]->text());
        if (!value) {
            ui::Messages::refuse(
                QStringLiteral("Inserire un numero valido per %1 !").arg(QString::fromUtf8(names[i])));
            m_text2[i]->setFocus();
            return;
        }
        box[i] = *value;
    }
    if (m_text2[4]->text().isEmpty() || m_text2[5]->text().isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Inserire un Font per la stampa !"));
        return;
    }
    // Sizes are compared in hundredths of a centimetre: 3,1 to 3,3 is a box 0,2 wide.
    if (money::roundHalfAway(box[1] - box[0], 2) < SmallestBox) {
        ui::Messages::refuse(QStringLiteral("I valori delle ascisse non creano una casella valida"));
        return;
    }
    // The rounding matters because 3,3 - 3,1 comes out just under 0,2 in binary and would be
    // refused. Swapped edges fail as well: YS 5 and YD 3 give -2.
    if (money::roundHalfAway(box[3] - box[2], 2) < SmallestBox) {
        ui::Messages::refuse(QStringLiteral("I valori delle ordinate non creano una casella valida"));
        return;
    }
    try {
        // Writes to the current row, the same one startEdit read.
        db::RowEdit row(*m_data1);
        const char* fields[] = {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd"};
        for (int i = 0; i < 4; ++i)
            row->setField(QString::fromUtf8(fields[i]), box[i]);
        row->setField(QStringLiteral("font"), m_text2[4]->text());
        row->setField(QStringLiteral("misura"), m_text2[5]->text());
        row.commit();
    } catch (const db::DbError& e) {
        // The mode stays Editing, so the user can try again or cancel without typing the values
        // anew.
        reportDbError(e);
        return;
    }
    // Closes the frame after a successful save too; the row is already stored, so clearing the
    // boxes loses nothing.
    cancelEdit();
}

// There is nothing to undo in the database, because an edit lives in the boxes until it is
// confirmed.
void Modulibis::cancelEdit() {
    for (QLineEdit* box : m_text2)
        box->clear();
    // The grid has to be enabled again before it can take the focus.
    setMode(Mode::Browsing);
    m_grid->setFocus();
}

} // namespace layouts
