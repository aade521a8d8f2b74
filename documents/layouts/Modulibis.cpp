#include "documents/layouts/Modulibis.h"

#include "documents/layouts/LayoutDocuments.h"
#include "documents/layouts/Moodulibis.h"
#include "documents/layouts/Voci.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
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
const QString DefaultSize = QStringLiteral("10");
const QColor DocumentBoxColour{0xE0, 0xE0, 0xE0};
constexpr int BoxLength = 5;
constexpr double SmallestBox = 0.2;

// Fixed dialog with a close box and no minimise or maximise button.
constexpr Qt::WindowFlags FrameFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

void paintBox(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// The offset boxes take digits and one comma, like the coordinates. An offset stored negative keeps
// its minus sign until the user removes it, but no minus can be typed or pasted.
class OffsetValidator : public QValidator {
public:
    explicit OffsetValidator(QLineEdit* box) : QValidator(box) {
        connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!text.startsWith(u'-')) m_signAllowed = false;
        });
    }

    // Shows a stored offset, sign included.
    void show(QLineEdit* box, const QString& text) {
        m_signAllowed = text.startsWith(u'-');
        box->setText(text);
    }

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
    bool m_signAllowed = false;
};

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
    if (points <= 0) return DefaultSize;
    return money::italian().toString(points, 'g', 15).remove(money::italian().groupSeparator());
}

struct ToolDesign {
    Modulibis::Button button;
    const char* icon;
    const char* tooltip;
};

const ToolDesign ToolButtons[] = {
    {Modulibis::Button::DdT, "open", "DdT (Alt-D)"},
    {Modulibis::Button::Fattura, "open", "Fattura (Alt-F)"},
    {Modulibis::Button::FatturaImmediata, "open", "Fattura Immediata (Alt-I)"},
    {Modulibis::Button::Ricevuta, "open", "Ricevuta Fiscale (Alt-R)"},
    {Modulibis::Button::Exit, "exit", "Uscita  (Alt-U)"},
};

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

Modulibis::Modulibis(QWidget* parent) : QDialog(parent) {
    buildControls();
    m_loaded = load();
}

int Modulibis::exec() {
    if (!m_loaded) return QDialog::Rejected;
    ui::centreOnScreen(this);
    return QDialog::exec();
}

void Modulibis::buildControls() {
    setWindowTitle(QStringLiteral("MODULI stampa documenti"));
    setWindowFlags(FrameFlags);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);

    auto* top = new QHBoxLayout;
    ordinati = new ui::ToolBar(this);
    ordinati->setObjectName(QStringLiteral("SSPanel1"));
    for (const ToolDesign& d : ToolButtons) {
        if (d.button == Button::Exit) ordinati->addSeparator();
        QToolButton* button = ordinati->addButton(int(d.button), ui::icon(QString::fromLatin1(d.icon)),
                                                  QString::fromUtf8(d.tooltip));
        // The four documents share one picture: each also shows its name.
        if (d.button != Button::Exit) {
            button->setText(QString::fromUtf8(d.tooltip).section(QStringLiteral(" ("), 0, 0));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setShortcut(ui::ToolBar::shortcutOf(button->toolTip())); // setText dropped it
        }
    }
    connect(ordinati, &ui::ToolBar::clicked, this, &Modulibis::onToolBar);
    top->addWidget(ordinati);

    mio = new QToolButton(this);
    mio->setObjectName(QStringLiteral("mio"));
    mio->setIcon(ui::icon(QStringLiteral("new")));
    mio->setToolTip(QStringLiteral("Aggiunge la voce 'Totale in Euro' all'elenco voci (Alt-Z)"));
    mio->setShortcut(QKeySequence(QStringLiteral("Alt+Z")));
    connect(mio, &QToolButton::clicked, this, &Modulibis::addEuroTotal);
    top->addWidget(mio);
    top->addStretch();
    Label3 = new QLabel(QStringLiteral("n° voci"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setEnabled(false);
    Text3->setAlignment(Qt::AlignCenter);
    Text3->setFixedWidth(50);
    paintBox(Text3, DocumentBoxColour);
    top->addWidget(Label3);
    top->addWidget(Text3);
    top->addSpacing(8);
    column->addLayout(top);

    auto* body = new QGridLayout;
    body->setContentsMargins(8, 0, 8, 0);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1 << box;
    }
    Text1[0]->setReadOnly(true);
    paintBox(Text1[0], DocumentBoxColour);
    for (int i : {1, 2}) {
        Text1[i]->setAlignment(Qt::AlignRight);
        Text1[i]->setMaxLength(BoxLength);
        Text1[i]->setValidator(new OffsetValidator(Text1[i]));
        Text1[i]->setFixedWidth(60);
        paintBox(Text1[i], ui::restingFieldColour);
    }
    auto* documentBox = new QVBoxLayout;
    documentBox->addWidget(new QLabel(QStringLiteral("Documento"), this));
    documentBox->addWidget(Text1[0]);
    body->addLayout(documentBox, 0, 0);

    auto* offsets = new QGroupBox(QStringLiteral("Scarti stampante in cm."), this);
    auto* offsetRow = new QHBoxLayout(offsets);
    offsetRow->addWidget(new QLabel(QStringLiteral("da sopra"), offsets));
    offsetRow->addWidget(Text1[1]);
    offsetRow->addWidget(new QLabel(QStringLiteral("da sinistra"), offsets));
    offsetRow->addWidget(Text1[2]);
    body->addWidget(offsets, 0, 1);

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
        button->setAutoDefault(false);
        choiceRow->addWidget(button);
        scelta << button;
    }
    connect(scelta[0], &QPushButton::clicked, this, &Modulibis::pickVoices);
    connect(scelta[1], &QPushButton::clicked, this, &Modulibis::deleteAll);
    connect(scelta[2], &QPushButton::clicked, this, &Modulibis::preview);
    connect(scelta[3], &QPushButton::clicked, this, &Modulibis::deleteSelected);
    body->addLayout(choiceRow, 1, 0, 1, 2);

    auto* gridBox = new QGroupBox(QStringLiteral("Voci in tabella"), this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    grid = new QTableView(gridBox);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMinimumSize(640, 220);
    grid->horizontalHeader()->setStretchLastSection(true);
    connect(grid, &QTableView::doubleClicked, this, &Modulibis::startEdit);
    gridLayout->addWidget(grid);
    body->addWidget(gridBox, 2, 0, 1, 2);
    body->addWidget(buildFrame(), 3, 0, 1, 2);
    column->addLayout(body);

    ui::applyFieldLook(frame);
    for (QLineEdit* box : Text2)
        box->installEventFilter(this);
    setMode(Mode::Browsing);
    setFixedSize(sizeHint());
}

QWidget* Modulibis::buildFrame() {
    frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* layout = new QGridLayout(frame);
    const char* labels[] = {"Ascissa XS", "Ascissa XD", "Ordinata YS", "Ordinata YD", "Font", "Pti", "Campo"};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2 << box;
    }
    for (int i = 0; i < 4; ++i) {
        ui::setKeyFilter(Text2[i], ui::KeyFilter::DigitsComma, BoxLength);
        Text2[i]->setAlignment(Qt::AlignRight);
        Text2[i]->setFixedWidth(60);
        layout->addWidget(new QLabel(QString::fromUtf8(labels[i]), frame), 0, i);
        layout->addWidget(Text2[i], 1, i);
    }
    for (int i : {4, 5, 6})
        Text2[i]->setReadOnly(true);
    layout->addWidget(new QLabel(QStringLiteral("Campo"), frame), 2, 0);
    layout->addWidget(Text2[6], 3, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Font"), frame), 2, 2);
    layout->addWidget(Text2[4], 3, 2, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Pti"), frame), 2, 4);
    Text2[5]->setFixedWidth(50);
    layout->addWidget(Text2[5], 3, 4);

    bottone = {nullptr, nullptr, nullptr};
    const auto pictures = ui::createDialogButtons(frame, QStringLiteral("Conferma (Alt-O)"),
                                                  QStringLiteral("Annulla  (Alt-X)"));
    bottone[0] = pictures[0];
    bottone[2] = pictures[1];
    bottone[2]->setObjectName(QStringLiteral("bottone_2"));
    bottone[1] = new QPushButton(QStringLiteral("Fo&nt"), frame);
    bottone[1]->setObjectName(QStringLiteral("bottone_1"));
    bottone[1]->setToolTip(QStringLiteral("Richiamo elenco fonts disponibili"));
    for (QPushButton* b : bottone)
        b->setAutoDefault(false);
    layout->addWidget(bottone[1], 1, 4);
    auto* confirm = new QHBoxLayout;
    confirm->addWidget(bottone[0]);
    confirm->addWidget(bottone[2]);
    layout->addLayout(confirm, 1, 5, 3, 1);
    connect(bottone[0], &QPushButton::clicked, this, &Modulibis::confirmEdit);
    connect(bottone[1], &QPushButton::clicked, this, &Modulibis::chooseFont);
    connect(bottone[2], &QPushButton::clicked, this, &Modulibis::cancelEdit);
    return frame;
}

bool Modulibis::load() {
    try {
        db::DatabasePtr formati = db::Database::open(schema::kFormatiFile);
        for (const LayoutDocument& d : layoutDocuments()) {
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
        Data1 = new db::Recordset(formati, this);
        Data2 = new db::Recordset(formati, this);
        m_model = new ui::RecordsetModel(
            Data1,
            {{.field = QStringLiteral("voce"), .title = QStringLiteral("Voce"), .width = 170},
             {.field = QStringLiteral("ascissaxs"), .title = QStringLiteral("Ascissa XS"), .width = 75},
             {.field = QStringLiteral("ascissaxd"), .title = QStringLiteral("Ascissa XD"), .width = 75},
             {.field = QStringLiteral("ordinatays"), .title = QStringLiteral("Ordinata YS"), .width = 75},
             {.field = QStringLiteral("ordinatayd"), .title = QStringLiteral("Ordinata YD"), .width = 75},
             {.field = QStringLiteral("font"), .title = QStringLiteral("Font"), .width = 120},
             {.field = QStringLiteral("misura"), .title = QStringLiteral("Misura"), .width = 50}},
            this);
        ui::bindGrid(grid, m_model);
        // The grid holds every column, "Misura" at the right end whole, beside a vertical scroll bar.
        grid->setMinimumWidth(
            std::max(grid->minimumWidth(),
                     grid->horizontalHeader()->length() + grid->verticalHeader()->sizeHint().width() +
                         grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth()));
        showDocument(layoutDocuments().first());
        return true;
    } catch (const db::DbError& e) {
        return reportDbError(e);
    }
}

bool Modulibis::reportDbError(const std::exception& error) {
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    ui::Messages::refuse(
        QStringLiteral("Errore nel file %1: %2")
            .arg(schema::kFormatiFile, dbError ? dbError->text() : QString::fromLocal8Bit(error.what())));
    return false;
}

void Modulibis::setMode(Mode mode) {
    m_mode = mode;
    const bool editing = mode == Mode::Editing;
    frame->setEnabled(editing);
    grid->setEnabled(!editing);
}

void Modulibis::closeEvent(QCloseEvent* event) {
    // The close box leaves without the offset check and without saving.
    event->accept();
    QDialog::closeEvent(event);
}

bool Modulibis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && Text2.contains(box)) {
            box->selectAll();
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Modulibis::onToolBar(int index) {
    if (Button(index) == Button::Exit)
        exitEditor();
    else
        changeDocument(documentOf(Button(index)));
}

bool Modulibis::refusedWhileEditing() {
    if (m_mode != Mode::Editing) return false;
    ui::Messages::refuse(BusyMessage);
    return true;
}

bool Modulibis::offsetsValid() {
    const struct {
        QLineEdit* box;
        const char* empty;
        const char* notNumber;
    } checks[] = {
        {Text1[1], "Inserire uno scarto stampante da sopra oppure 0 !",
         "Inserire un numero valido per scarto stampante da sopra !"},
        {Text1[2], "Inserire uno scarto stampante da sinistra oppure 0 !",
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

bool Modulibis::saveLayout() {
    try {
        db::Database& formati = Data1->database();
        db::Transaction transaction(formati);
        formati.execute(
            QStringLiteral("delete from [%1] where [ascissaxs]=0 and [ascissaxd]=0 and [ordinatays]=0 and "
                           "[ordinatayd]=0")
                .arg(m_document->layoutTable));
        Data1->refresh();
        if (Data1->recordCount() > 0) {
            Data1->moveFirst();
            Data1->edit();
            Data1->setField(QStringLiteral("scarto_stampante"), *money::parseNumber(Text1[1]->text()));
            Data1->setField(QStringLiteral("scarto_left"), *money::parseNumber(Text1[2]->text()));
            Data1->update();
        }
        transaction.commit();
        return true;
    } catch (const db::DbError& e) {
        Data1->refresh();
        return reportDbError(e);
    }
}

void Modulibis::showDocument(const LayoutDocument& document) {
    m_document = &document;
    Data1->setRecordSource(document.layoutTable);
    Data1->refresh();
    Text1[0]->setText(document.name);
    const bool rows = Data1->recordCount() > 0;
    showOffset(Text1[1],
               rows ? numberText(Data1->field(QStringLiteral("scarto_stampante"))) : QStringLiteral("0"));
    showOffset(Text1[2],
               rows ? numberText(Data1->field(QStringLiteral("scarto_left"))) : QStringLiteral("0"));
    showCount();
}

void Modulibis::showCount() {
    Text3->setText(QString::number(Data1->recordCount()));
}

void Modulibis::changeDocument(const LayoutDocument& document) {
    if (refusedWhileEditing() || !offsetsValid() || !saveLayout()) return;
    showDocument(document);
}

void Modulibis::exitEditor() {
    if (refusedWhileEditing() || !offsetsValid() || !saveLayout()) return;
    accept();
}

void Modulibis::addEuroTotal() {
    if (refusedWhileEditing()) return;
    if (!m_document->takesEuroTotal) {
        ui::Messages::refuse(QStringLiteral("Nessuna voce da aggiungere in DdT !"));
        return;
    }
    try {
        Data2->setRecordSource(m_document->catalog);
        Data2->refresh();
        if (Data2->findFirst(QStringLiteral("[voce] like ?"), {EuroTotalVoice})) {
            ui::Messages::refuse(QStringLiteral("Voce già presente in archivio !"));
            return;
        }
        Data2->addNew();
        Data2->setField(QStringLiteral("voce"), EuroTotalVoice);
        Data2->setField(QStringLiteral("corrispondenza"), EuroTotalKey);
        Data2->setField(QStringLiteral("lerighe"), QStringLiteral("N"));
        Data2->update();
        ui::Messages::done(QStringLiteral("Voce 'Totale in Euro' inserita"));
    } catch (const db::DbError& e) {
        reportDbError(e);
    }
}

void Modulibis::pickVoices() {
    if (refusedWhileEditing()) return;
    setCursor(Qt::WaitCursor);
    Voci picker(
        *m_document, Data1, [this](int) { showCount(); }, this);
    picker.exec();
    unsetCursor();
}

void Modulibis::deleteAll() {
    if (refusedWhileEditing()) return;
    if (!ui::Messages::ask(QStringLiteral("Cancello tutte le voci presenti nel modulo ?"))) return;
    try {
        db::Database& formati = Data1->database();
        db::Transaction transaction(formati);
        formati.execute(QStringLiteral("delete from [%1]").arg(m_document->layoutTable));
        transaction.commit();
    } catch (const db::DbError& e) {
        reportDbError(e);
    }
    Data1->refresh();
    showOffset(Text1[1], QStringLiteral("0"));
    showOffset(Text1[2], QStringLiteral("0"));
    showCount();
}

void Modulibis::preview() {
    if (refusedWhileEditing() || Data1->recordCount() == 0) return;
    setCursor(Qt::WaitCursor);
    Moodulibis sheet(*m_document, this);
    sheet.exec();
    unsetCursor();
}

void Modulibis::deleteSelected() {
    if (refusedWhileEditing() || Data1->recordCount() == 0 || !Data1->hasCurrent()) return;
    const ui::Answer answer =
        ui::Messages::show(QStringLiteral("Cancellare la voce selezionata ?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral("Attenzione"), ui::Answer::No);
    if (answer != ui::Answer::Yes) return;
    try {
        Data1->deleteRow();
    } catch (const db::DbError& e) {
        reportDbError(e);
    }
    Data1->refresh();
    showCount();
}

void Modulibis::startEdit() {
    if (m_mode == Mode::Editing || Data1->recordCount() == 0 || !Data1->hasCurrent()) return;
    setMode(Mode::Editing);
    const char* fields[] = {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd", "font", "misura", "voce"};
    for (int i = 0; i < 7; ++i)
        Text2[i]->setText(numberText(Data1->field(QString::fromUtf8(fields[i]))));
    Text2[0]->setFocus();
}

void Modulibis::chooseFont() {
    QFont initial(Text2[4]->text().isEmpty() ? DefaultFont : Text2[4]->text());
    const double size = money::parseNumber(Text2[5]->text()).value_or(0);
    initial.setPointSizeF(size > 0 ? size : DefaultSize.toDouble());
    // A dialog closed without a choice reports the font it was opened with.
    const QFont chosen = ui::CommonDialogs::font(this, initial).value_or(initial);
    Text2[4]->setText(chosen.family().isEmpty() ? DefaultFont : chosen.family());
    Text2[5]->setText(sizeText(chosen.pointSizeF()));
}

void Modulibis::confirmEdit() {
    const char* names[] = {"ASCISSA XS", "ASCISSA XD", "ORDINATA YS", "ORDINATA YD"};
    double box[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = money::parseNumber(Text2[i]->text());
        if (!value) {
            ui::Messages::refuse(
                QStringLiteral("Inserire un numero valido per %1 !").arg(QString::fromUtf8(names[i])));
            Text2[i]->setFocus();
            return;
        }
        box[i] = *value;
    }
    if (Text2[4]->text().isEmpty() || Text2[5]->text().isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Inserire un Font per la stampa !"));
        return;
    }
    // Sizes are compared in hundredths of a centimetre: 3,1 to 3,3 is a box 0,2 wide.
    if (money::roundHalfAway(box[1] - box[0], 2) < SmallestBox) {
        ui::Messages::refuse(QStringLiteral("I valori delle ascisse non creano una casella valida"));
        return;
    }
    if (money::roundHalfAway(box[3] - box[2], 2) < SmallestBox) {
        ui::Messages::refuse(QStringLiteral("I valori delle ordinate non creano una casella valida"));
        return;
    }
    try {
        Data1->edit();
        const char* fields[] = {"ascissaxs", "ascissaxd", "ordinatays", "ordinatayd"};
        for (int i = 0; i < 4; ++i)
            Data1->setField(QString::fromUtf8(fields[i]), box[i]);
        Data1->setField(QStringLiteral("font"), Text2[4]->text());
        Data1->setField(QStringLiteral("misura"), Text2[5]->text());
        Data1->update();
    } catch (const db::DbError& e) {
        Data1->cancelUpdate();
        reportDbError(e);
        return;
    }
    cancelEdit();
}

void Modulibis::cancelEdit() {
    for (QLineEdit* box : Text2)
        box->clear();
    setMode(Mode::Browsing);
    grid->setFocus();
}

} // namespace layouts
