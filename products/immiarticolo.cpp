/*
 * Enters a new article or changes the current one, writing through a record set that setArticles
 * must supply before the dialog is shown. Most fields travel through m_form, which loads and
 * stores them by the field names bound in buildControls; the supplier is carried by hand in
 * loadFrom and confirm. The event filter keeps the two costs in step: entering one zeroes the
 * other, and leaving it computes the other from the stored rate. Confirm runs the checks, opens
 * the row, stores the form, prices a new article and commits, in that order.
 */
#include "products/immiarticolo.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogButtons.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/ArticleSearch.h"
#include "products/ListCombo.h"
#include "products/PriceRule.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace products {

namespace {

// Confirm compares the mode field with this text; whatever else the field holds counts as changing
// the current row.
const QString New = QStringLiteral("nuovo");
const QColor PathColour{0xE0, 0xE0, 0xE0};
// The longest supplier name confirm stores; a longer one is cut to its first 30 characters.
constexpr int SupplierWidth = 30;

// A number field as the database will read it; empty counts as not a number.
bool readsAsNumber(const QLineEdit* field) {
    return money::isNumber(field->text());
}

} // namespace

immiarticolo::immiarticolo(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // The controls must exist first, since clearing the form writes to them.
    buildControls();
    PulisciArticolo();
}

void immiarticolo::buildControls() {
    setWindowTitle(QStringLiteral("Immissione / Modifica Articolo"));
    auto* frame = new QGroupBox(QStringLiteral("Scheda Articolo"), this);
    auto* grid = new QGridLayout(frame);

    // The longest text each box takes is set where it is bound to its field.
    auto line = [&](int index, Qt::Alignment align = Qt::AlignLeft) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(index));
        edit->setAlignment(align | Qt::AlignVCenter);
        Text1[index] = edit;
        return edit;
    };
    // Qt's default tab order follows the order of creation, so the fields are made in the order
    // they are filled in, not by index: VAT rate and unit come before the costs, and the Euro cost
    // before the Lire cost.
    line(0);
    Text1_1 = createDescriptionField(frame);
    line(6, Qt::AlignRight);
    line(7, Qt::AlignRight);
    line(5, Qt::AlignRight);
    line(2, Qt::AlignRight);
    line(3, Qt::AlignRight);
    line(4);
    // The path cannot be typed: it comes from the picture chooser or from a loaded row.
    Text1[4]->setReadOnly(true);
    Text1[4]->setEnabled(false);
    Text1[4]->setFocusPolicy(Qt::NoFocus);

    combo[2] = new ListCombo({QStringLiteral("Nominativo")}, frame);
    combo[2]->setObjectName(QStringLiteral("combo_2"));
    combo[3] = new ListCombo({QStringLiteral("Descrizione"), QStringLiteral("Commento")}, frame);
    combo[3]->setObjectName(QStringLiteral("combo_3"));
    ui::setMaxLength(combo[3]->lineEdit(), 30);

    ilfile = new QToolButton(frame);
    ilfile->setObjectName(QStringLiteral("ilfile"));
    ilfile->setIcon(ui::icon(QStringLiteral("open")));
    ilfile->setToolTip(QStringLiteral("Scelta del file immagine"));
    connect(ilfile, &QToolButton::clicked, this, &immiarticolo::choosePicture);

    auto* purchase = new QGroupBox(QStringLiteral("Acquisto"), frame);
    auto* purchaseRow = new QHBoxLayout(purchase);
    Check1 = new QCheckBox(QStringLiteral("in &Lire"), purchase);
    Check1->setObjectName(QStringLiteral("Check1"));
    purchaseRow->addWidget(Check1);
    // The clicked signal comes from the user's clicks and not from setChecked, so setInLire can
    // set the box without calling clickInLire again.
    connect(Check1, &QCheckBox::clicked, this, &immiarticolo::clickInLire);
    Check2 = new QCheckBox(QStringLiteral("Articolo Composto (Famiglia)"), frame);
    Check2->setObjectName(QStringLiteral("Check2"));

    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, frame);
        l->setBuddy(buddy);
        return l;
    };
    // The row number is stepped in the last call for each line of the form, so the calls before it
    // still place their widgets on the same line.
    int row = 0;
    grid->addWidget(label(QStringLiteral("Codice"), Text1[0]), row, 0);
    grid->addWidget(Text1[0], row++, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Descrizione"), Text1_1), row, 0, Qt::AlignTop);
    grid->addWidget(Text1_1, row++, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Aliquota IVA"), Text1[6]), row, 0);
    grid->addWidget(Text1[6], row, 1);
    grid->addWidget(label(QStringLiteral("Unità di misura"), Text1[7]), row, 2);
    grid->addWidget(Text1[7], row++, 3);
    grid->addWidget(label(QStringLiteral("Costo in Euro"), Text1[5]), row, 0);
    grid->addWidget(Text1[5], row, 1);
    grid->addWidget(label(QStringLiteral("Costo in Lire"), Text1[2]), row, 2);
    grid->addWidget(Text1[2], row, 3);
    grid->addWidget(purchase, row++, 4, 2, 2);
    grid->addWidget(label(QStringLiteral("Sottoscorta"), Text1[3]), row, 0);
    grid->addWidget(Text1[3], row++, 1);
    grid->addWidget(label(QStringLiteral("Fornitore"), combo[2]), row, 0);
    grid->addWidget(combo[2], row++, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Categoria"), combo[3]), row, 0);
    grid->addWidget(combo[3], row++, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Nome del file"), Text1[4]), row, 0);
    grid->addWidget(Text1[4], row, 1, 1, 4);
    grid->addWidget(ilfile, row++, 5);
    grid->addWidget(Check2, row++, 1, 1, 5);
    for (int c : {1, 3})
        grid->setColumnMinimumWidth(c, 90);

    const EntryParts parts = layOutEntryDialog(this, frame);
    bottone = parts.bottone;
    Text2 = parts.Text2;
    connect(bottone[0], &QPushButton::clicked, this, &immiarticolo::confirm);

    // Each binding ties a control to the column that m_form loads and stores. The supplier combo
    // has none, so a change to how it is read or saved belongs in loadFrom and confirm.
    m_form.bind({.control = Text1[0],
                 .field = QStringLiteral("codice"),
                 .filter = ui::KeyFilter::CodeSlash,
                 .maxLength = 18});
    m_form.bind({.control = Text1_1, .field = QStringLiteral("descrizione")});
    m_form.bind({.control = Text1[6],
                 .field = QStringLiteral("iva"),
                 .filter = ui::KeyFilter::DigitsComma,
                 .maxLength = 4});
    m_form.bind({.control = Text1[7], .field = QStringLiteral("unita"), .maxLength = 3});
    m_form.bind({.control = Text1[2],
                 .field = QStringLiteral("costo"),
                 .filter = ui::KeyFilter::Digits,
                 .maxLength = 9});
    m_form.bind({.control = Text1[5],
                 .field = QStringLiteral("costoeuro"),
                 .filter = ui::KeyFilter::DigitsComma,
                 .maxLength = 9});
    m_form.bind({.control = Text1[3],
                 .field = QStringLiteral("subscorta"),
                 .filter = ui::KeyFilter::Digits,
                 .maxLength = 6});
    m_form.bind({.control = Text1[4], .field = QStringLiteral("nomefile")});
    m_form.bind({.control = combo[3], .field = QStringLiteral("categoria")});
    m_form.bind({.control = Check1, .field = QStringLiteral("inLire")});
    m_form.bind({.control = Check2, .field = QStringLiteral("articolocomposto")});

    ui::applyFieldLook(this);
    RipristinaColori();
    // RipristinaColori leaves the path field out, so it is painted here once and keeps this colour
    // when confirm resets the others.
    paintField(Text1[4], PathColour);
    // These are the number fields. All of them get their text selected on entry, and 2 and 5, the
    // costs, are also converted on leaving.
    for (int i : {2, 3, 5, 6, 7})
        Text1[i]->installEventFilter(this);
}

void immiarticolo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later showings skip the rest, so the lists are not read again and the dialog stays where the
    // user moved it.
    if (m_centred) return;
    m_centred = true;
    // The lists are read as the dialog opens: suppliers and categories in the tables' order.
    if (m_data1) {
        const db::DatabasePtr database = m_data1->databasePtr();
        combo[2]->fill(database, QStringLiteral("Select [nominativo] from [fornitori]"));
        combo[3]->fill(database, QStringLiteral("Select [descrizione], [commento] from [TabeCatego]"));
    }
    ui::centreOnScreen(this);
    Text1[0]->setFocus();
}

// Both accept and reject end here, so the main window is brought to the front however the dialog
// is closed. The base call comes first because it hides the dialog.
void immiarticolo::done(int result) {
    QDialog::done(result);
    if (QWidget* main = ui::Windows::mainWindow()) main->activateWindow();
}

// Watches the number fields without consuming their events: each one still goes on to the base
// class, so the field handles its own focus change as usual.
bool immiarticolo::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The other cost is zeroed on entry and computed again on leaving. If the typed text is no
        // number or no rate can be read, it stays at 0 instead of keeping a value that belongs to
        // the former cost.
        if (edit == Text1[2]) Text1[5]->setText(QStringLiteral("0"));
        if (edit == Text1[5]) Text1[2]->setText(QStringLiteral("0"));
        edit->selectAll();
        // The second selection runs after the pending mouse press, which would otherwise undo the
        // first by placing the cursor. With the field as its context, the timer does not fire once
        // the field is gone.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (event->type() == QEvent::FocusOut) {
        if (edit == Text1[2]) leaveLireCost();
        if (edit == Text1[5]) leaveEuroCost();
    }
    return QDialog::eventFilter(watched, event);
}

void immiarticolo::loadFrom(const db::Recordset& rs) {
    // The form is loaded first because the lines below replace the plain text it puts into the
    // cost and stock fields, and the last one reads the "in Lire" box it has just set.
    m_form.load(rs);
    // Whole numbers without grouping, as the cost fields take them.
    Text1[2]->setText(lireText(rs.number(QStringLiteral("costo"))));
    Text1[5]->setText(money::formatPattern(rs.number(QStringLiteral("costoeuro")), QStringLiteral("0.00")));
    Text1[3]->setText(money::formatPattern(rs.number(QStringLiteral("subscorta")), QStringLiteral("0")));
    combo[2]->setEditText(rs.text(QStringLiteral("fornitore")));
    // Loading sets the box but not which cost can be edited; this call brings the two cost fields
    // into line with it.
    setInLire(Check1->isChecked());
}

// Computes the Euro cost from the Lire cost. An empty field counts as 0; text that is no number,
// or a dialog without a record set, leaves the Euro field as it is. The rate is read from the
// database each time, so a changed rate applies at once.
void immiarticolo::leaveLireCost() {
    if (Text1[2]->text().isEmpty()) Text1[2]->setText(QStringLiteral("0"));
    const auto lire = money::parseNumber(Text1[2]->text());
    if (!lire || !m_data1) return;
    const auto rate = storedEuroRate(m_data1->database());
    if (!rate) {
        ui::Messages::refuse(BadRateMessage);
        return;
    }
    // The amount is cut to whole Lire before it is converted.
    Text1[5]->setText(euroCostText(*euroFromLire(money::truncated(*lire), *rate)));
}

// The counterpart of leaveLireCost, with the same exits. The Euro amount is converted with its
// decimals, not cut to a whole number first.
void immiarticolo::leaveEuroCost() {
    if (Text1[5]->text().isEmpty()) Text1[5]->setText(QStringLiteral("0"));
    const auto euro = money::parseNumber(Text1[5]->text());
    if (!euro || !m_data1) return;
    const auto rate = storedEuroRate(m_data1->database());
    if (!rate) {
        ui::Messages::refuse(BadRateMessage);
        return;
    }
    Text1[2]->setText(lireText(*lireFromEuro(*euro, *rate)));
}

// By the time the click arrives the box has already changed, so isChecked gives the new choice.
// Empty costs become 0 first, because the field about to be disabled could no longer be filled in
// by the user.
void immiarticolo::clickInLire() {
    for (int i : {2, 5})
        if (Text1[i]->text().isEmpty()) Text1[i]->setText(QStringLiteral("0"));
    setInLire(Check1->isChecked());
}

// Keeps the box and the two cost fields together: after this call exactly one cost can be edited,
// Lire when checked and Euro when not.
void immiarticolo::setInLire(bool inLire) {
    Check1->setChecked(inLire);
    Text1[2]->setEnabled(inLire);
    Text1[5]->setEnabled(!inLire);
}

void immiarticolo::RipristinaColori() {
    for (QWidget* field :
         {static_cast<QWidget*>(Text1[0]), static_cast<QWidget*>(Text1_1), static_cast<QWidget*>(Text1[2]),
          static_cast<QWidget*>(Text1[3]), static_cast<QWidget*>(Text1[5]), static_cast<QWidget*>(Text1[6]),
          static_cast<QWidget*>(Text1[7]), static_cast<QWidget*>(combo[2]), static_cast<QWidget*>(combo[3])})
        paintField(field, ui::restingFieldColour);
}

// Reports the first empty field in table order and stops there. The VAT rate is missing from the
// table because checkNumbers turns an empty one into 0; unit, supplier, category and picture may
// be empty.
bool immiarticolo::checkRequired() {
    const struct {
        QWidget* field;
        bool empty;
        const char* message;
    } required[] = {
        {Text1[0], Text1[0]->text().isEmpty(), "Inserire il Codice Articolo !"},
        {Text1_1, Text1_1->toPlainText().isEmpty(), "Inserire la Descrizione Articolo !"},
        {Text1[2], Text1[2]->text().isEmpty(), "Inserire il Costo in Lire !"},
        {Text1[5], Text1[5]->text().isEmpty(), "Inserire il Costo in Euro !"},
        {Text1[3], Text1[3]->text().isEmpty(), "Inserire il Sottoscorta Articolo !"},
    };
    for (const auto& r : required) {
        if (!r.empty) continue;
        ui::Messages::refuse(QString::fromUtf8(r.message));
        r.field->setFocus();
        return false;
    }
    return true;
}

bool immiarticolo::checkNumbers() {
    // An emptied VAT rate is a rate of 0, as a new article starts.
    if (Text1[6]->text().isEmpty()) Text1[6]->setText(QStringLiteral("0"));
    const struct {
        QLineEdit* field;
        const char* message;
    } numbers[] = {
        {Text1[2], "Il Costo in Lire non è un numero valido !"},
        {Text1[5], "Il Costo in Euro non è un numero valido !"},
        {Text1[3], "Il Sottoscorta non è un numero valido !"},
        {Text1[6], "L'Aliquota IVA non è un numero valido !"},
    };
    // Once this loop passes, both costs are known to read as numbers, and priceNewArticle relies
    // on that when it dereferences them.
    for (const auto& n : numbers) {
        if (readsAsNumber(n.field)) continue;
        ui::Messages::refuse(QString::fromUtf8(n.message));
        // A disabled field cannot take the focus, and one of the two costs is normally disabled,
        // so the field is enabled before the user is sent to it.
        n.field->setEnabled(true);
        n.field->setFocus();
        return false;
    }
    return true;
}

// Works on the row confirm has opened and not yet committed, so it must run between the two. It
// needs a record set and costs that have passed checkNumbers.
void immiarticolo::priceNewArticle() {
    db::Statement defaults(
        m_data1->database(),
        QStringLiteral("SELECT [ricarico0], [ricarico1], [ricarico2], [ricarico3], [ricarico4] "
                       "FROM [Numerazioni]"));
    // Without a row in the table every markup is 0.
    const bool found = defaults.next();
    const double cost = *money::parseNumber(Text1[2]->text());
    const double costEuro = *money::parseNumber(Text1[5]->text());
    for (int k = 1; k <= 5; ++k) {
        // The stored columns count from 0 and the price lists from 1: for k = 1 the value at index
        // 0, ricarico0, becomes ric1, and for k = 5 ricarico4 becomes ric5.
        const double markup = found ? defaults.value(k - 1).toDouble() : 0;
        m_data1->setField(QStringLiteral("ric%1").arg(k), markup);
        m_data1->setField(QStringLiteral("pre%1").arg(k), listPrice(cost, markup, Currency::Lire));
        m_data1->setField(QStringLiteral("euro%1").arg(k), listPrice(costEuro, markup, Currency::Euro));
    }
    // Both quantities are read back from the open row, as the form has no field for them. Lire
    // values are rounded to whole numbers and Euro values to two decimals: a Euro cost of 0.52
    // with 3 loaded gives 1.56.
    const double loaded = m_data1->number(QStringLiteral("carico"));
    const double inStock = m_data1->number(QStringLiteral("esistenza"));
    m_data1->setField(QStringLiteral("valorecarico"), money::roundHalfAway(cost * loaded, 0));
    m_data1->setField(QStringLiteral("valorecaricoeu"), money::roundHalfAway(costEuro * loaded, 2));
    m_data1->setField(QStringLiteral("totale"), money::roundHalfAway(cost * inStock, 0));
    m_data1->setField(QStringLiteral("totaleeu"), money::roundHalfAway(costEuro * inStock, 2));
}

void immiarticolo::confirm() {
    RipristinaColori();
    // The tests run from left to right and stop at the first failure, so the user sees one message
    // at a time.
    if (!checkRequired() || !checkNumbers() || !m_data1) return;
    const bool adding = Text2->text() == New;
    try {
        db::RowEdit row(*m_data1, adding ? db::RowEdit::Kind::AddNew : db::RowEdit::Kind::Edit);
        // The row must already be open, since the form writes its fields into it.
        m_form.store(*m_data1);
        row->setField(QStringLiteral("fornitore"), combo[2]->currentText().left(SupplierWidth));
        // Only a new article is priced; pricing an edited one would overwrite its prices and
        // markups with the defaults.
        if (adding) priceNewArticle();
        row.commit();
    } catch (const db::DbError& error) {
        // A code already in use is told apart from other errors so that the focus can go back to
        // the code. After either error the dialog stays open with the entries kept.
        if (error.number() == db::err::DuplicateKey) {
            ui::Messages::refuse(QStringLiteral("Codice già presente in archivio !"));
            Text1[0]->setFocus();
        } else {
            ui::Messages::refuse(QStringLiteral("Impossibile memorizzare l'articolo: ") + error.text());
        }
        return;
    }
    // The articles' list is read again off the window's thread, every article by code.
    ui::ListReadAside::of(m_data1)->show(QStringLiteral("Select * from articoli order by [codice]"));
    ui::Messages::done(QStringLiteral("Articolo memorizzato !"));
    // The mode text stays as it is, so after a new article the emptied form is ready for the next
    // one; an edit closes the dialog.
    if (adding) {
        PulisciArticolo();
        Text1[0]->setFocus();
    } else {
        accept();
    }
}

void immiarticolo::PulisciArticolo() {
    for (int i : {0, 4, 7})
        Text1[i]->clear();
    Text1_1->clear();
    combo[2]->setEditText(QString());
    combo[3]->setEditText(QString());
    // These start at "0" and not empty, so an article without costs or minimum stock passes both
    // checks.
    for (int i : {2, 5, 3, 6})
        Text1[i]->setText(QStringLiteral("0"));
    Check2->setChecked(false);
    // A blank form starts with the Euro cost open for typing and the Lire cost disabled.
    setInLire(false);
}

void immiarticolo::choosePicture() {
    // The program's files are opened by bare name from the working folder, whatever the chooser did.
    const QString workingFolder = QDir::currentPath();
    const QString chosen = ui::CommonDialogs::openFile(
        this, {}, {}, QStringLiteral("File Immagine (*.bmp);;File immagine (*.jpg);;File immagine (*.gif)"));
    QDir::setCurrent(workingFolder);
    // An empty result means no file was chosen, and the path already in the field is kept.
    if (!chosen.isEmpty()) Text1[4]->setText(QDir::toNativeSeparators(chosen));
}

} // namespace products
