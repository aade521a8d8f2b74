/*
 * Lets the user edit the program's settings, kept in the current rows of `configura` and
 * `Numerazioni`, on three tabs. The constructor builds the tabs, ties the boxes to their columns
 * in bindFields() and loads the rows; the load runs again on activation and after the markup
 * window. save() first checks the euro rate, then writes both rows in one transaction, and only
 * then passes the new rate to the running program. The editor choice and the tips box are not
 * bound to a column, so loading and saving handle them by hand.
 */
#include "shell/Confi.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/Transaction.h"
#include "platform/system/AppSettings.h"
#include "platform/system/Modulo1.h"
#include "platform/system/Programs.h"
#include "platform/ui/Activation.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/FieldPreset.h"
#include "platform/ui/FrameCaption.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/Lamain.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Background of the boxes that cannot be typed in: the markups, and the editor name while another
// editor is chosen.
const QColor lightGrey{0xE0, 0xE0, 0xE0};

// The counter fields, in the order of Text3(0) ... Text3(6).
const std::array<const char*, 7> counterFields{"FT", "BO", "RF", "NC", "PR", "OR", "OC"};
// The switches, in the order of Check2(0) ... Check2(2).
const std::array<const char*, 3> switchFields{"ci", "scarico", "moduli"};

// Codes of the tips box in `suggerimentisino`: save() writes 5 for ticked and 9 for not ticked,
// while loading looks only for the 5.
constexpr int suggerimentiSi = 5;
constexpr int suggerimentiNo = 9;

QLineEdit* lineEdit(QWidget* parent, const QString& name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

// Digits with at most one decimal comma, and at least one digit.
bool isRate(const QString& text) {
    // The pattern alone would also take "" and ",", so the second test asks for a digit. "1936,27"
    // and ",5" pass, "1,2,3" does not.
    static const QRegularExpression form(QStringLiteral(R"(^[0-9]*,?[0-9]*$)"));
    return form.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

double rateValue(const QString& text) {
    return QString(text).replace(u',', u'.').toDouble();
}

} // namespace

// CustomizeWindowHint drops the usual title bar buttons and only the title is asked for again,
// which leaves the window without a close box.
Confi::Confi(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Configurazione"));

    // Both recordsets share this connection, so the transaction that save() opens on the database
    // of Data1 covers the row of Data2 too.
    const db::DatabasePtr database = db::Database::open(schema::kAmbrevoFile);
    Data1 = new db::Recordset(database, QStringLiteral("configura"), {}, this);
    Data2 = new db::Recordset(database, QStringLiteral("Numerazioni"), {}, this);

    // Must exist before the pages are built, because buildEditorTab() calls chooseEditor(), which
    // selects a tab. While there are no pages that selection has no effect.
    tabbe = new QTabWidget(this);
    tabbe->setObjectName(QStringLiteral("tabbe"));
    tabbe->addTab(buildEditorTab(), QStringLiteral("&Editor"));
    tabbe->addTab(buildVarieTab(), QStringLiteral("&Varie"));
    tabbe->addTab(buildOpzioniTab(), QStringLiteral("&Opzioni"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabbe);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Takes the pointers of the boxes, so it has to come after the three pages are built and
    // before the first load.
    bindFields();
    // Until the settings say otherwise, the box shows what the start-up does.
    Check1->setChecked(sys::AppSettings::showTipsAtStartup());

    CaricaConfigurazione();
    showTab(Tab::Editor);
    // Loading again on activation puts the stored values back into the boxes, in place of anything
    // typed and not saved.
    ui::onActivated(this, [this] { CaricaConfigurazione(); });
}

QWidget* Confi::buildEditorTab() {
    auto* page = new QWidget;

    auto* SSPanel1 = new QGroupBox(page);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    const QStringList editors{QStringLiteral("Microsoft WinWord &6"),
                              QStringLiteral("Microsoft WinWord &95/97"),
                              QStringLiteral("Microsoft &WordPad"), QStringLiteral("&Altro editor")};
    auto* group = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(SSPanel1);
    for (int i = 0; i < 4; ++i) {
        opt1[i] = new QRadioButton(editors[i], SSPanel1);
        opt1[i]->setObjectName(QStringLiteral("opt1_%1").arg(i));
        // The id of each button is its position, and that same number from 0 to 3 is what goes
        // into the field `editor`. Changing the order of the captions would change the meaning of
        // stored settings.
        group->addButton(opt1[i], i);
        choices->addWidget(opt1[i]);
    }
    Text2 = lineEdit(SSPanel1, QStringLiteral("Text2"));
    auto* otherName = new QHBoxLayout;
    otherName->addSpacing(20);
    otherName->addWidget(Text2);
    choices->addLayout(otherName);
    opt1[2]->setChecked(true);
    // setChecked() does not emit idClicked, so the state of Text2 has to be set by a direct call.
    // Text2 must already exist at this point.
    chooseEditor(2);

    auto* SSPanel2 = new QGroupBox(page);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    auto* Label1 = new QLabel(QStringLiteral("Percorso :"), SSPanel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = lineEdit(SSPanel2, QStringLiteral("Text1"));
    Text1->setMinimumWidth(280);
    ui::paintField(Text1, ui::restingFieldColour);
    auto* path = new QHBoxLayout(SSPanel2);
    path->addWidget(Label1);
    path->addWidget(Text1, 1);

    sino[1] = new QPushButton(QStringLiteral("&Salva modifiche"), page);
    sino[0] = new QPushButton(QStringLiteral("&Uscita"), page);
    for (int i = 0; i < 2; ++i)
        sino[i]->setObjectName(QStringLiteral("sino_%1").arg(i));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sino[1]);
    buttons->addWidget(sino[0]);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(SSPanel1);
    layout->addWidget(SSPanel2);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(group, &QButtonGroup::idClicked, this, &Confi::chooseEditor);
    // reject() ends in done(), which also brings the main window back to the front.
    connect(sino[0], &QPushButton::clicked, this, &Confi::reject);
    // Saving leaves the dialog open; only the exit button closes it.
    connect(sino[1], &QPushButton::clicked, this, &Confi::save);
    return page;
}

QWidget* Confi::buildVarieTab() {
    auto* page = new QWidget;

    auto* SSFrame3 = new QGroupBox(QStringLiteral("Numerazioni"), page);
    SSFrame3->setObjectName(QStringLiteral("SSFrame3"));
    const QStringList counters{QStringLiteral("Fatture"),          QStringLiteral("DdT / Bolle"),
                               QStringLiteral("Ricevute Fiscali"), QStringLiteral("Note di credito"),
                               QStringLiteral("Preventivi "),      QStringLiteral("Ordini a Fornitori"),
                               QStringLiteral("Ordini da Clienti")};
    auto* counterGrid = new QGridLayout(SSFrame3);
    // Caption, box and column share the index: 5 is "Ordini a Fornitori", Text3[5] and the field
    // "OR". The captions must therefore keep the order of counterFields.
    for (int i = 0; i < 7; ++i) {
        Label2[i] = new QLabel(counters[i], SSFrame3);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        Text3[i] = lineEdit(SSFrame3, QStringLiteral("Text3_%1").arg(i));
        Text3[i]->setAlignment(Qt::AlignRight);
        Text3[i]->setFixedWidth(70);
        // eventFilter() selects the whole number when the box gets the focus.
        Text3[i]->installEventFilter(this);
        counterGrid->addWidget(Label2[i], i, 0);
        counterGrid->addWidget(Text3[i], i, 1);
    }
    azzera = new QPushButton(QStringLiteral("A&zzeramento contatori"), SSFrame3);
    azzera->setObjectName(QStringLiteral("azzera"));
    // Row 7 is a small gap, row 8 holds the button, and the empty row 9 takes up the spare height
    // so that the rows above stay together.
    counterGrid->setRowMinimumHeight(7, 6);
    counterGrid->addWidget(azzera, 8, 0, 1, 2);
    counterGrid->setRowStretch(9, 1);
    ui::setFrameCaptionFont(SSFrame3, 9);
    ui::applyFieldLook(SSFrame3);

    Check2[2] = new QCheckBox(QStringLiteral("Moduli personalizzati DdT Fat..."), page);
    Check2[2]->setToolTip(QStringLiteral("Utilizzo di moduli personalizzati per DdT Fattura Ricevuta Fiscale "
                                         "Nota di Credito"));
    // The user cannot change this box; its tick comes from the stored field `moduli`.
    Check2[2]->setEnabled(false);
    Check2[0] = new QCheckBox(QStringLiteral("Intesta carta &per documenti"), page);
    Check2[0]->setToolTip(QStringLiteral("Abilitando il check il prg emette documenti con intestazione"));
    Check2[1] = new QCheckBox(QStringLiteral("Scarico &Magazzino"), page);
    for (int i = 0; i < 3; ++i)
        Check2[i]->setObjectName(QStringLiteral("Check2_%1").arg(i));
    Check1 = new QCheckBox(QStringLiteral("Mostra su&ggerimenti all'avvio"), page);
    Check1->setObjectName(QStringLiteral("Check1"));

    auto* SSFrame4 = new QGroupBox(QStringLiteral("Ricarichi %"), page);
    SSFrame4->setObjectName(QStringLiteral("SSFrame4"));
    auto* markupGrid = new QGridLayout(SSFrame4);
    for (int i = 0; i < 5; ++i) {
        ricarico[i] = new QPushButton(QStringLiteral("Listino %1").arg(i + 1), SSFrame4);
        ricarico[i]->setObjectName(QStringLiteral("ricarico_%1").arg(i));
        Text4[i] = lineEdit(SSFrame4, QStringLiteral("Text4_%1").arg(i));
        Text4[i]->setAlignment(Qt::AlignRight);
        Text4[i]->setFixedWidth(70);
        Text4[i]->setEnabled(false);
        ui::paintField(Text4[i], lightGrey);
        // Shown only, yet to be read: darker than the usual text of a disabled field.
        QPalette readable = Text4[i]->palette();
        readable.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
        Text4[i]->setPalette(readable);
        markupGrid->addWidget(ricarico[i], i, 0);
        markupGrid->addWidget(Text4[i], i, 1);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(ricarico[i], &QPushButton::clicked, this, [this, i] { openMarkup(i); });
    }
    ui::setFrameCaptionFont(SSFrame4, 8.25);

    auto* right = new QVBoxLayout;
    right->addWidget(Check2[2]);
    right->addWidget(Check2[0]);
    right->addWidget(Check2[1]);
    right->addWidget(Check1);
    right->addSpacing(8);
    right->addWidget(SSFrame4);
    right->addStretch();

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(SSFrame3);
    layout->addLayout(right);

    connect(azzera, &QPushButton::clicked, this, &Confi::resetCounters);
    // clicked comes from the user only, so the ticks set while loading do not switch the tab.
    for (QCheckBox* box : Check2)
        connect(box, &QCheckBox::clicked, this, [this] { showTab(Tab::Varie); });
    connect(Check1, &QCheckBox::clicked, this, [this] { showTab(Tab::Varie); });
    // The registry value follows the box at once, whether or not the settings are then saved.
    connect(Check1, &QCheckBox::toggled, this,
            [](bool ticked) { sys::AppSettings::setShowTipsAtStartup(ticked); });
    return page;
}

QWidget* Confi::buildOpzioniTab() {
    auto* page = new QWidget;

    auto* SSFrame5 = new QGroupBox(QStringLiteral("Inserimento Clienti"), page);
    SSFrame5->setObjectName(QStringLiteral("SSFrame5"));
    const QStringList captions{QStringLiteral("Città"), QStringLiteral("CAP"), QStringLiteral("Provincia"),
                               QStringLiteral("Nazione"), QStringLiteral("LIRE")};
    // The loop makes the address boxes and the euro box together. Numbers 0 to 3 go into the first
    // frame and number 4 into the second; the layouts give labels and boxes their final parent.
    for (int i = 0; i < 5; ++i) {
        Label3[i] = new QLabel(captions[i]);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        Text7[i] = lineEdit(page, QStringLiteral("Text7_%1").arg(i));
        Text7[i]->installEventFilter(this);
    }
    Text7[1]->setFixedWidth(80);
    Text7[2]->setFixedWidth(70);

    auto* address = new QGridLayout(SSFrame5);
    address->addWidget(Label3[0], 0, 0);
    address->addWidget(Text7[0], 0, 1, 1, 4);
    address->addWidget(Label3[1], 1, 0);
    address->addWidget(Text7[1], 1, 1);
    address->setColumnStretch(2, 1);
    address->addWidget(Label3[2], 1, 3, Qt::AlignRight);
    address->addWidget(Text7[2], 1, 4, Qt::AlignRight);
    address->addWidget(Label3[3], 2, 0);
    address->addWidget(Text7[3], 2, 1, 1, 4);
    ui::setFrameCaptionFont(SSFrame5, 9);

    auto* SSFrame6 = new QGroupBox(QStringLiteral("Valore dell' EURO"), page);
    SSFrame6->setObjectName(QStringLiteral("SSFrame6"));
    Label3[4]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text7[4]->setAlignment(Qt::AlignRight);
    Text7[4]->setFixedWidth(120);
    auto* rate = new QHBoxLayout(SSFrame6);
    rate->addStretch();
    rate->addWidget(Label3[4]);
    rate->addWidget(Text7[4]);
    ui::setFrameCaptionFont(SSFrame6, 9);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(SSFrame5);
    layout->addWidget(SSFrame6);
    layout->addStretch();
    // Done last, when the layouts have already moved the boxes into the two frames.
    ui::applyFieldLook(SSFrame5);
    ui::applyFieldLook(SSFrame6);
    return page;
}

// Each binding ties a control to a column and serves both ways, for the load and for the store. A
// new box needs only an entry here, provided that its column is in the row of that group.
void Confi::bindFields() {
    using ui::KeyFilter;
    m_configura.bind({.control = Text2, .field = QStringLiteral("altroeditor"), .maxLength = 25});
    m_configura.bind({.control = Text1, .field = QStringLiteral("percorso"), .maxLength = 50});
    m_configura.bind({.control = Text7[0], .field = QStringLiteral("citta"), .maxLength = 30});
    m_configura.bind({.control = Text7[1], .field = QStringLiteral("cap"), .maxLength = 6});
    m_configura.bind({.control = Text7[2],
                      .field = QStringLiteral("pr"),
                      .filter = KeyFilter::PlainCapitals,
                      .maxLength = 5});
    m_configura.bind({.control = Text7[3], .field = QStringLiteral("nazione"), .maxLength = 25});
    // Stored as typed once the save has checked its form.
    m_configura.bind({.control = Text7[4],
                      .field = QStringLiteral("euro"),
                      .filter = KeyFilter::DigitsCommas,
                      .maxLength = 7,
                      .nullText = QStringLiteral("0")});

    for (int i = 0; i < 7; ++i)
        m_numerazioni.bind({.control = Text3[i],
                            .field = QString::fromLatin1(counterFields[i]),
                            .filter = KeyFilter::Digits,
                            .maxLength = 6,
                            .nullText = QStringLiteral("0"),
                            .emptyValue = 0});
    for (int i = 0; i < 3; ++i)
        m_numerazioni.bind({.control = Check2[i], .field = QString::fromLatin1(switchFields[i])});
    // Changed only through the markup window, which stores them itself.
    for (int i = 0; i < 5; ++i)
        m_numerazioni.bind({.control = Text4[i],
                            .field = QStringLiteral("ricarico%1").arg(i),
                            .maxLength = 10, // a markup has no upper limit
                            .nullText = QStringLiteral("0"),
                            .readOnly = true});
}

// The value of the enumerator is used as the page number, so the order of Tab must be that of the
// addTab() calls: Editor, Varie, Opzioni.
void Confi::showTab(Tab tab) {
    tabbe->setCurrentIndex(static_cast<int>(tab));
}

void Confi::CaricaConfigurazione() {
    Data1->refresh();
    // Without a current row in both tables nothing is loaded, and the boxes keep what they show.
    if (!Data1->hasCurrent() || !Data2->hasCurrent()) return;

    // Only the stored 5 acts here, and any other value leaves the box as it is. If this tick
    // changes the box, its toggled signal also writes the start-up setting.
    if (Data1->number(QStringLiteral("suggerimentisino")) == suggerimentiSi) Check1->setChecked(true);
    m_configura.load(*Data1);
    m_numerazioni.load(*Data2);
    // A path never chosen starts as the desktop's text editor, which the save then stores.
    if (Text1->text().trimmed().isEmpty()) Text1->setText(sys::Programs::textEditor());

    if (!Data1->isNull(QStringLiteral("editor"))) {
        const int editor = int(Data1->number(QStringLiteral("editor")));
        // opt1 has four entries, so a stored number outside 0 to 3 is passed over and the present
        // choice stays.
        if (editor >= 0 && editor < 4) {
            opt1[editor]->setChecked(true);
            // Called by hand because setChecked() does not emit idClicked; it opens or closes the
            // box of the other editor's name.
            chooseEditor(editor);
        }
    }
    // Loading always ends on the first tab. A caller that wants another one must select it
    // afterwards, as openMarkup() does.
    showTab(Tab::Editor);
}

void Confi::chooseEditor(int index) {
    showTab(Tab::Editor);
    // Position 3 is "Altro editor", the only choice that needs a name typed in Text2.
    const bool other = index == 3;
    Text2->setEnabled(other);
    ui::paintField(Text2, other ? ui::focusedFieldColour : lightGrey);
    if (other) Text2->setFocus();
}

int Confi::chosenEditor() const {
    for (int i = 0; i < 4; ++i) {
        if (opt1[i]->isChecked()) return i;
    }
    // With no button checked the answer is WordPad, the same choice the page starts with.
    return 2;
}

void Confi::resetCounters() {
    showTab(Tab::Varie);
    if (!ui::Messages::ask(QStringLiteral("Azzeriamo tutti i contatori dei documenti ?"),
                           QStringLiteral("ATTENZIONE")))
        return;
    // Only the boxes change here; the stored counters become 0 when the user saves.
    for (QLineEdit* counter : Text3)
        counter->setText(QStringLiteral("0"));
}

bool Confi::save() {
    const QString rate = Text7[4]->text();
    // Checked before the database is touched, so a refused rate leaves both rows as they were. The
    // user is taken to the box to correct it.
    if (!isRate(rate)) {
        ui::Messages::refuse(QStringLiteral("Euro: valore non valido !"));
        showTab(Tab::Opzioni);
        Text7[4]->setFocus();
        return false;
    }
    try {
        // Declared before the two row edits, so it is destroyed after them if an error leaves the
        // block early.
        db::Transaction transaction(Data1->database());
        db::RowEdit settings(*Data1);
        m_configura.store(*Data1);
        // The radio buttons and the tips box have no binding, so store() does not write them and
        // they are set here, before the commit of the row.
        settings->setField(QStringLiteral("editor"), chosenEditor());
        settings->setField(QStringLiteral("suggerimentisino"),
                           Check1->isChecked() ? suggerimentiSi : suggerimentiNo);
        settings.commit();

        db::RowEdit numbering(*Data2);
        m_numerazioni.store(*Data2);
        numbering.commit();
        // Comes after the commits of both rows, so that they are stored together. An error in
        // either one jumps past this line to the message.
        transaction.commit();
    } catch (const db::DbError& error) {
        ui::Messages::refuse(error.text());
        // The dialog stays open with what was typed, so the user can try again.
        return false;
    }

    ui::Messages::done(QStringLiteral("Memorizzazione effettuata "));
    // Reached only after the commit, so the running program never works with a rate that failed to
    // be stored. It uses the text checked at the start.
    Modulo1::valoreeuro = rateValue(rate);
    // The panel shows the text of the stored field, with its comma, and is skipped when there is
    // no main window.
    if (shell::Lamain* main = shell::Lamain::instance())
        main->setEuroPanelText(Data1->text(QStringLiteral("euro")));
    return true;
}

void Confi::openMarkup(int index) {
    const QString markupWindow = QStringLiteral("xricarico");
    // Without a registered window there is nothing to preset or to open, and the reload below is
    // skipped as well.
    if (!ui::Windows::isRegistered(markupWindow)) return;
    {
        // The list number goes into the markup window's `Label2` as it shows.
        ui::FieldPreset listNumber(markupWindow, QStringLiteral("Label2"), QString::number(index + 1));
        ui::Windows::openByName(markupWindow);
    }
    // Back from the markup window: the stored rows replace what was not saved, on the tab the user
    // was on.
    const int tab = tabbe->currentIndex();
    CaricaConfigurazione();
    showTab(static_cast<Tab>(tab));
}

bool Confi::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field) return QDialog::eventFilter(watched, event);
    // The euro box and the seven counters select their text on focus. The four address boxes share
    // the filter but pass straight through it.
    const bool selects = field == Text7[4] || std::find(Text3.begin(), Text3.end(), field) != Text3.end();
    if (event->type() == QEvent::FocusIn && selects) {
        // Put off until the event loop runs again, because a mouse click that gives the focus then
        // places the cursor and would undo the selection. With the field as context, the call is
        // dropped if the field is destroyed first.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut && field == Text7[4] && field->text().isEmpty()) {
        // A rate left empty becomes 0, which isRate() accepts; empty text would be refused at
        // saving.
        field->setText(QStringLiteral("0"));
    }
    // The event still goes on to the field, which needs it for its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void Confi::keyPressEvent(QKeyEvent* event) {
    // The window has no close box: only "&Uscita" closes it.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape with reject(). Accepting the key ends it here, so it does
        // not travel on to a parent either.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Confi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred at the first showing only, so a later one leaves the window where the user put it.
    if (m_centred) return;
    m_centred = true;
    ui::centreOnScreen(this);
}

void Confi::done(int result) {
    // The base class hides the dialog first; the main window is raised after that, so the focus
    // goes to it and not to some other window.
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}
