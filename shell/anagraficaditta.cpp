/*
 * Shows the company's master record in three tabs and saves, previews or prints it from a tool
 * bar. The boxes table drives the window: its order gives each Text1 box its number, and the
 * constructor creates the boxes from it, binds them to their fields through m_form and only then
 * lets the page builders place them by number. load() fills the boxes from Data1; save() checks
 * the name and the birth date before it writes them back through the same bindings. Tool bar
 * clicks arrive in runButton().
 */
#include "shell/anagraficaditta.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/FrameCaption.h"
#include "platform/ui/Icons.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct Box {
    const char* field;
    int maxLength;
    ui::KeyFilter filter = ui::KeyFilter::Free;
};

// Text1(0) ... Text1(28): field, maximum length and key filter.
const std::array<Box, anagraficaditta::boxCount> boxes{{
    {.field = "ragione", .maxLength = 30, .filter = ui::KeyFilter::PlainCapitals},
    {.field = "sociale", .maxLength = 30, .filter = ui::KeyFilter::PlainCapitals},
    {.field = "indirizzo", .maxLength = 30},
    {.field = "citta", .maxLength = 30},
    {.field = "cap", .maxLength = 5, .filter = ui::KeyFilter::Digits},
    {.field = "pr", .maxLength = 2, .filter = ui::KeyFilter::PlainCapitals},
    {.field = "natura", .maxLength = 50},
    {.field = "piva", .maxLength = 11, .filter = ui::KeyFilter::Digits},
    {.field = "codfis", .maxLength = 16, .filter = ui::KeyFilter::PlainCapitals},
    {.field = "telefo1", .maxLength = 30},
    {.field = "telefo2", .maxLength = 30},
    {.field = "telefax", .maxLength = 30},
    {.field = "contatto", .maxLength = 30},
    {.field = "cellulare", .maxLength = 30},
    {.field = "email", .maxLength = 50},
    {.field = "codiva", .maxLength = 5},
    {.field = "attività", .maxLength = 50},
    {.field = "tribunale", .maxLength = 16, .filter = ui::KeyFilter::DigitsSlash},
    {.field = "cciaa", .maxLength = 16},
    {.field = "natoa", .maxLength = 30},
    {.field = "natoil", .maxLength = 10, .filter = ui::KeyFilter::DigitsSlash},
    {.field = "banca1", .maxLength = 50},
    {.field = "abi1", .maxLength = 5, .filter = ui::KeyFilter::Digits},
    {.field = "cab1", .maxLength = 5, .filter = ui::KeyFilter::Digits},
    {.field = "banca2", .maxLength = 50},
    {.field = "abi2", .maxLength = 5, .filter = ui::KeyFilter::Digits},
    {.field = "cab2", .maxLength = 5, .filter = ui::KeyFilter::Digits},
    {.field = "NCC1", .maxLength = 15},
    {.field = "NCC2", .maxLength = 15},
}};

// Positions in the table above. The page builders also use bare numbers, so inserting or moving a
// row means changing these constants and the numbers passed to Text1[...], row() and
// buildBankFrame().
constexpr int ragione = 0;
constexpr int natoil = 20;

// A date the user's day/month/year order accepts, the day and month with one or two digits and the
// year with two or four.
bool isDate(const QString& text) {
    // Impossible days fail both forms, as 31/02/1980 does; "1/2/80" passes the second form but is
    // still refused by the length check in save().
    for (const QString& form : {QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy")}) {
        if (QDate::fromString(text, form).isValid()) return true;
    }
    return false;
}

// Short codes get a box as wide as their maximum length; names and addresses at least that wide.
void sizeFor(QLineEdit* field, int characters) {
    const int perCharacter = field->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The count is capped at 32 so that long fields do not widen the window further: with digits 7
    // pixels wide, 5 characters give 51 pixels, 30 give 226 and 50 give 240.
    const int width = std::min(characters, 32) * perCharacter + 16;
    if (characters <= 16)
        field->setFixedWidth(width);
    else
        field->setMinimumWidth(width);
}

} // namespace

anagraficaditta::anagraficaditta(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Anagrafica Azienda"));
    // Qt::Dialog makes this a window of its own even when it has a parent; with
    // CustomizeWindowHint only the title and close button named here are requested.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Data1 = new db::Recordset(db::Database::open(schema::kAmbrevoFile), this);
    cri = new report::ReportControl(this);
    cri->setObjectName(QStringLiteral("cri"));
    cri->setReportFileName(QStringLiteral("k4ana.rpt"));

    // The boxes must exist before the pages are built, because the builders below take them from
    // Text1. They start as children of the window and move to their page when a layout adds them.
    for (int i = 0; i < boxCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_form.bind({.control = box,
                     .field = QString::fromUtf8(boxes[i].field),
                     .filter = boxes[i].filter,
                     .maxLength = boxes[i].maxLength});
        sizeFor(box, boxes[i].maxLength);
        Text1[i] = box;
    }
    Text1[15]->setAlignment(Qt::AlignCenter);

    SSPanel2 = new ui::ToolBar(this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    // runButton() casts the number it receives to Button, so the numbers given here must match
    // that enum's values; 1 is not used.
    SSPanel2->addButton(0, ui::icon(QStringLiteral("save")), QStringLiteral("Salva (Alt-L)"));
    SSPanel2->addSeparator();
    SSPanel2->addButton(2, ui::icon(QStringLiteral("preview")),
                        QStringLiteral("Anteprima di stampa (Alt-A)"));
    SSPanel2->addButton(3, ui::icon(QStringLiteral("print")), QStringLiteral("Stampa (Alt-S)"));
    SSPanel2->addSeparator();
    SSPanel2->addButton(4, ui::icon(QStringLiteral("exit")), QStringLiteral("Uscita (Alt-U)"));
    SSPanel2->addStretch();

    Tabbe = new QTabWidget(this);
    Tabbe->setObjectName(QStringLiteral("Tabbe"));
    // showPage() casts a Page to a tab index, so the tabs must be added in the order of that enum.
    Tabbe->addTab(buildAnagraficiPage(), QStringLiteral("A&nagrafici"));
    Tabbe->addTab(buildFiscaliPage(), QStringLiteral("&Fiscali"));
    Tabbe->addTab(buildBanchePage(), QStringLiteral("&Banche"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSPanel2);
    layout->addWidget(Tabbe);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::applyFieldLook(this);
    connect(SSPanel2, &ui::ToolBar::clicked, this, &anagraficaditta::runButton);
    load();
}

QString anagraficaditta::fieldOf(int index) {
    return QString::fromUtf8(boxes.at(size_t(index)).field);
}

QLabel* anagraficaditta::caption(const QString& text) {
    return new QLabel(text, this);
}

QWidget* anagraficaditta::buildAnagraficiPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Puts a caption in column 0 and the box across columns 1 to 3, the three that row 3 divides
    // between city, CAP and province. The last argument is the box number, not the row: row 4
    // shows Text1[9].
    auto row = [&](int r, const QString& text, int box) {
        grid->addWidget(caption(text), r, 0);
        grid->addWidget(Text1[box], r, 1, 1, 3);
    };
    row(0, QStringLiteral("Ragione"), 0);
    row(1, QStringLiteral("Sociale"), 1);
    row(2, QStringLiteral("Indirizzo"), 2);
    grid->addWidget(caption(QStringLiteral("Città/CAP/Pr")), 3, 0);
    grid->addWidget(Text1[3], 3, 1);
    grid->addWidget(Text1[4], 3, 2);
    grid->addWidget(Text1[5], 3, 3);
    grid->setColumnStretch(2, 0);
    grid->setColumnStretch(3, 0);
    row(4, QStringLiteral("Telefono"), 9);
    row(5, QStringLiteral("Telefono"), 10);
    row(6, QStringLiteral("Telefax"), 11);
    row(7, QStringLiteral("Contatto"), 12);
    row(8, QStringLiteral("Cellulare"), 13);
    row(9, QStringLiteral("E-Mail"), 14);
    // Spare width goes to column 1, and spare height to the empty row 10, which keeps the rows
    // together at the top when another tab is taller.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(10, 1);
    return page;
}

QWidget* anagraficaditta::buildFiscaliPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(caption(QStringLiteral("Natura giurid.")), 0, 0);
    grid->addWidget(Text1[6], 0, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("P. IVA")), 1, 0);
    grid->addWidget(Text1[7], 1, 1, Qt::AlignLeft);
    // This caption heads column 2: its box, Text1[15], sits below it in row 2 rather than beside
    // it.
    grid->addWidget(caption(QStringLiteral("Cod. attività (IVA)")), 1, 2, Qt::AlignCenter);
    grid->addWidget(caption(QStringLiteral("C.F.")), 2, 0);
    grid->addWidget(Text1[8], 2, 1, Qt::AlignLeft);
    grid->addWidget(Text1[15], 2, 2, Qt::AlignCenter);
    grid->addWidget(caption(QStringLiteral("Attività")), 3, 0);
    grid->addWidget(Text1[16], 3, 1, 1, 2);

    auto* note = caption(QStringLiteral("In caso di persona fisica riempire i 2 campi  sottostanti"));
    note->setObjectName(QStringLiteral("Label2"));
    QPalette darkRed = note->palette();
    darkRed.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    note->setPalette(darkRed);
    grid->setRowMinimumHeight(4, 6);
    grid->addWidget(note, 5, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Nato a")), 6, 0);
    grid->addWidget(Text1[19], 6, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Nato il ")), 7, 0);
    grid->addWidget(Text1[20], 7, 1, Qt::AlignLeft);

    grid->setRowMinimumHeight(8, 6);
    grid->addWidget(caption(QStringLiteral("Numero di iscrizione al Tribunale")), 9, 0, 1, 2);
    grid->addWidget(Text1[17], 9, 2);
    grid->addWidget(caption(QStringLiteral("Numero di iscrizione alla C.C.I.A.A.")), 10, 0, 1, 2);
    grid->addWidget(Text1[18], 10, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(11, 1);
    return page;
}

// Lays out one bank from four box numbers, not values. The account number comes from the end of
// the table, so a bank's numbers do not run on: bank 1 takes 21, 27, 22 and 23, that is banca1,
// NCC1, abi1 and cab1.
QWidget* anagraficaditta::buildBankFrame(const QString& title, int name, int account, int abi, int cab) {
    auto* frame = new QGroupBox(title);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(Text1[name], 0, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Numero C/C")), 1, 0);
    grid->addWidget(Text1[account], 1, 1, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("Codice ABI")), 2, 0);
    auto* codes = new QHBoxLayout;
    codes->addWidget(Text1[abi]);
    codes->addSpacing(24);
    codes->addWidget(caption(QStringLiteral("Codice CAB")));
    codes->addWidget(Text1[cab]);
    codes->addStretch();
    grid->addLayout(codes, 2, 1);
    grid->setColumnStretch(1, 1);
    ui::setFrameCaptionFont(frame, 9);
    return frame;
}

QWidget* anagraficaditta::buildBanchePage() {
    auto* page = new QWidget;
    auto* bank1 = buildBankFrame(QStringLiteral("Banca 1"), 21, 27, 22, 23);
    bank1->setObjectName(QStringLiteral("SSFrame1_0"));
    auto* bank2 = buildBankFrame(QStringLiteral("Banca 2"), 24, 28, 25, 26);
    bank2->setObjectName(QStringLiteral("SSFrame1_1"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bank1);
    layout->addWidget(bank2);
    layout->addStretch();
    return page;
}

void anagraficaditta::load() {
    Data1->setRecordSource(QStringLiteral("Anagrafica azienda"));
    Data1->refresh();
    if (Data1->hasCurrent())
        m_form.load(*Data1);
    else
        m_form.clear();
}

void anagraficaditta::showPage(Page page, int focusBox) {
    // The tab changes first so that the box is visible when it takes the focus; focusBox must lie
    // on that page.
    Tabbe->setCurrentIndex(static_cast<int>(page));
    Text1[focusBox]->setFocus();
}

// Returns true only once the row is committed. Each failed check shows a message, moves the focus
// to the box at fault and leaves before the record is touched.
bool anagraficaditta::save() {
    if (Text1[ragione]->text().isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Inserire Ragione Sociale !"), ui::Messages::applicationTitle());
        showPage(Page::Anagrafici, ragione);
        return false;
    }
    const QString birthDate = Text1[natoil]->text();
    if (!birthDate.isEmpty() && !isDate(birthDate)) {
        ui::Messages::refuse(QStringLiteral("Inserire la data in formato valido !"));
        showPage(Page::Fiscali, natoil);
        return false;
    }
    // A valid date shorter than ten characters is refused: "1/2/1980" has eight, while
    // "01/02/1980" passes. An empty birth date skips both tests.
    if (!birthDate.isEmpty() && birthDate.size() < 10) {
        ui::Messages::refuse(QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'"),
                             ui::Messages::applicationTitle());
        showPage(Page::Fiscali, natoil);
        return false;
    }

    try {
        // The edit is opened before the bound boxes are copied into Data1, and the commit comes
        // last. A DbError in any of these steps lands in the catch, which shows its text and
        // leaves the boxes as typed.
        db::RowEdit row(*Data1);
        m_form.store(*Data1);
        row.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        return false;
    }
    ui::Messages::done(QStringLiteral("Memorizzazione Azienda effettuata !"),
                       QStringLiteral("Salva dati Aziendali"));
    showPage(Page::Anagrafici, ragione);
    return true;
}

// Neither this nor print() calls save(), so typing not yet saved is not written to the database
// first.
void anagraficaditta::preview() {
    report::preview(*cri);
}

void anagraficaditta::print() {
    report::print(*cri, {.ask = true, .closePreview = false});
}

void anagraficaditta::runButton(int index) {
    switch (static_cast<Button>(index)) {
    case Button::Salva:
        save();
        break;
    case Button::Anteprima:
        preview();
        break;
    case Button::Stampa:
        print();
        break;
    case Button::Uscita:
        close();
        break;
    }
}

void anagraficaditta::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window opens on "Ragione"; coming back to it from another window or from a message finds
    // the focus where the user left it.
    if (m_cascaded) return;
    Text1[ragione]->setFocus();
    // Set at the first show, so later show events neither move the focus nor cascade again.
    m_cascaded = true;
    // The zero timer runs the cascade from the event loop, once this show event has returned; with
    // this window as context it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [] { ui::Windows::cascade(); });
}

void anagraficaditta::closeEvent(QCloseEvent* event) {
    // Closing the window also closes Form2 if it is open, and asks nothing about unsaved typing.
    report::Form2::closeIfOpen();
    event->accept();
}
