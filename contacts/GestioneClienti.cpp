/*
 * Builds the customer card on top of ContactCard: a configuration names the table, key and report,
 * and the tab builders create the edit boxes together with the field each one is bound to. Two
 * buttons on the first tab fill boxes in bulk, one from the settings table and one by copying the
 * main address to the delivery address on the last tab. They change only what the boxes hold;
 * nothing is written to the database here. The exemption check box governs whether the two
 * exemption lines can be edited.
 */
#include "contacts/GestioneClienti.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace contacts {

namespace {

using ui::KeyFilter;

// The first document tab is number 2 because the constructor adds two data tabs, 0 and 1, before
// the document lists. Adding or moving a tab in front of them means changing this number too. The
// field names in requiredForComplete and emptyDefaults have to match those given to box().
CardConfig customerCard() {
    return {
        .caption = QStringLiteral("Gestione Clienti"),
        .noun = QStringLiteral("Cliente"),
        .table = QStringLiteral("clienti"),
        .keyField = QStringLiteral("id cliente"),
        .source = QStringLiteral("select * from clienti order by nominativo"),
        .tabsName = QStringLiteral("Tabbe"),
        .modeBoxName = QStringLiteral("Text5"),
        .reportFile = QStringLiteral("K4CLIENTI.RPT"),
        .formulaPrefix = QStringLiteral("{clienti.id cliente}="),
        .firstDocumentTab = 2,
        .requiredForComplete = {QStringLiteral("citta"), QStringLiteral("codfis"), QStringLiteral("piva")},
        .emptyDefaults = {{QStringLiteral("listino"), QStringLiteral("1")},
                          {QStringLiteral("sconto"), QStringLiteral("0")},
                          {QStringLiteral("2sconto"), QStringLiteral("0")}},
        .dateTip = QStringLiteral("Seleziona la data"),
    };
}

} // namespace

// The order of the calls is the order of the tabs, and firstDocumentTab depends on it.
// finishSetup() comes last, when the tabs and their bound controls all exist.
GestioneClienti::GestioneClienti(QWidget* parent) : ContactCard(customerCard(), parent) {
    buildFirstTab();
    buildOtherDataTab();
    for (const CardDocumentList& list : customerDocumentLists())
        addDocumentTab(list);
    buildVariousTab();
    finishSetup();
}

// The index in Text1 follows the object name, not the place on the page: the e-mail box is number
// 16 but stands above the price list, number 13. Indexes 0 to 6 must keep their meaning, as
// copyDestination() copies them by number into Text4.
void GestioneClienti::buildFirstTab() {
    QWidget* page = addTab(QStringLiteral("Dat&i Cliente"));
    Text1[0] = box("Text1_0", "nominativo", 50, KeyFilter::UpperCase);
    Text1[1] = box("Text1_1", "seconda_riga", 50, KeyFilter::UpperCase);
    Text1[2] = box("Text1_2", "indirizzo", 40);
    Text1[3] = box("Text1_3", "citta", 30);
    Text1[4] = box("Text1_4", "cap", 6);
    Text1[5] = box("Text1_5", "pr", 5, KeyFilter::UpperCase);
    Text1[6] = box("Text1_6", "nazione", 25);
    Text1[7] = box("Text1_7", "piva", 15, KeyFilter::UpperCase);
    Text1[8] = box("Text1_8", "codfis", 16, KeyFilter::UpperCase);
    Text1[9] = box("Text1_9", "tel", 20);
    Text1[10] = box("Text1_10", "fax", 20);
    Text1[11] = box("Text1_11", "contatto", 20);
    Text1[12] = box("Text1_12", "telcont", 20);
    Text1[13] = box("Text1_13", "listino", 1, KeyFilter::Digits, QStringLiteral("5"));
    Text1[14] = box("Text1_14", "sconto", 2, KeyFilter::Digits, QStringLiteral("0"));
    Text1[15] = box("Text1_15", "2sconto", 2, KeyFilter::Digits, QStringLiteral("0"));
    Text1[16] = box("Text1_16", "email", 50);
    Text1[17] = box("Text1_17", "id cliente", 6);
    for (int i : {13, 14, 15})
        Text1[i]->setAlignment(Qt::AlignCenter);

    SSCommand1 = new QPushButton(QStringLiteral("Opzi&oni"), page);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setToolTip(QStringLiteral("Inserisce i dati preimpostati nei campi Città-Cap-Pr-Nazione"));
    inserisce = new QPushButton(QStringLiteral("Destina&zione"), page);
    inserisce->setObjectName(QStringLiteral("inserisce"));
    inserisce->setToolTip(QStringLiteral(
        "Inserisce i dati presenti nella sezione 'Luogo di destinazione' per DdT o Fattura immediata"));
    connect(SSCommand1, &QPushButton::clicked, this, &GestioneClienti::defaultTown);
    // copyDestination() writes to Text4, which buildVariousTab() creates later. Connecting already
    // is possible because a click can arrive only after the constructor has finished.
    connect(inserisce, &QPushButton::clicked, this, &GestioneClienti::copyDestination);

    addRow(page, QStringLiteral("Ragione Sociale"), {Text1[0]});
    addRow(page, {}, {Text1[1], SSCommand1});
    addRow(page, QStringLiteral("Indirizzo"), {Text1[2]});
    addRow(page, QStringLiteral("Città / Cap / Pr"), {Text1[3], Text1[4], Text1[5]});
    addRow(page, QStringLiteral("Nazione"), {Text1[6], inserisce});
    addRow(page, QStringLiteral("P. IVA"), {Text1[7]});
    addRow(page, QStringLiteral("C.F."), {Text1[8]});
    addRow(page, QStringLiteral("Telefono / Fax"), {Text1[9], Text1[10]});
    addRow(page, QStringLiteral("Contatto / Tel."), {Text1[11], Text1[12]});
    addRow(page, QStringLiteral("E-Mail"), {Text1[16]});
    addRow(page, QStringLiteral("Listino "), {Text1[13]});
    addRow(page, QStringLiteral("Sconto1 %"), {Text1[14]});
    addRow(page, QStringLiteral("Sconto2 %"), {Text1[15]});
    addRow(page, QStringLiteral("ID Cliente"), {Text1[17], findNumberButton()});
    // rowCount() is the index one past the last row, so the stretch goes to an empty row that
    // takes the spare height and keeps the real rows together at the top. The cast relies on
    // addTab() giving the page a grid layout.
    qobject_cast<QGridLayout*>(page->layout())
        ->setRowStretch(qobject_cast<QGridLayout*>(page->layout())->rowCount(), 1);
}

void GestioneClienti::buildOtherDataTab() {
    QWidget* page = addTab(QStringLiteral("Alt&ri dati"));
    Text2[7] = box("Text2_7", "banca", 50);
    Text2[1] = box("Text2_1", "baabi", 5);
    Text2[2] = box("Text2_2", "bacab", 5);
    Text2[8] = box("Text2_8", "pagamento", 30);
    Text2[9] = box("Text2_9", "corriere", 30);
    Text2[0] = box("Text2_0", "cotel", 15);
    Text2[3] = box("Text2_3", "coindi", 30);
    Text2[4] = box("Text2_4", "cocitta", 20);
    Text2[5] = box("Text2_5", "coabb", 15);
    // The notes box is named Text2_6 but is a plain text edit held in Note. Text2[6] therefore
    // stays null, and a loop over Text2 has to skip it.
    Note = notesBox(QStringLiteral("Text2_6"), QStringLiteral("note"), 250);

    QWidget* bank = addFrame(page, QStringLiteral("Banca"));
    addRow(bank, {}, {Text2[7]});
    addRow(bank, QStringLiteral("Codice ABI"), {Text2[1]});
    addRow(bank, QStringLiteral("Codice CAB"), {Text2[2]});
    QWidget* terms = addFrame(page, QStringLiteral("Pagamento"));
    addRow(terms, {}, {Text2[8]});
    QWidget* carrier = addFrame(page, QStringLiteral("Corriere"));
    addRow(carrier, {}, {Text2[9]});
    addRow(carrier, QStringLiteral("Telefono"), {Text2[0]});
    addRow(carrier, QStringLiteral("Indirizzo"), {Text2[3]});
    addRow(carrier, QStringLiteral("Città"), {Text2[4]});
    addRow(carrier, QStringLiteral("Nr. Abbonamento"), {Text2[5]});
    addRow(page, QStringLiteral("NOTE"), {Note});
}

void GestioneClienti::buildVariousTab() {
    QWidget* page = addTab(QStringLiteral("&Varie"));
    // These seven boxes mirror Text1[0] to Text1[6] in order and in length (50, 50, 40, 30, 6, 5,
    // 25), so a copied address fits without being cut.
    Text4[0] = box("Text4_0", "ragione2", 50, KeyFilter::UpperCase);
    Text4[1] = box("Text4_1", "seconda2", 50, KeyFilter::UpperCase);
    Text4[2] = box("Text4_2", "magazzino", 40);
    Text4[3] = box("Text4_3", "citta2", 30);
    Text4[4] = box("Text4_4", "cap2", 6);
    Text4[5] = box("Text4_5", "pr2", 5, KeyFilter::UpperCase);
    Text4[6] = box("Text4_6", "nazione2", 25);
    Check = new QCheckBox(QStringLiteral("Esente IVA"), page);
    Check->setObjectName(QStringLiteral("Check"));
    bind({.control = Check, .field = QStringLiteral("ivasino")});
    Text6[0] = box("Text6_0", "rigaiva1", 50);
    Text6[1] = box("Text6_1", "rigaiva2", 50);
    // toggled() is emitted for changes made by code as well as by the user, so setting the box
    // from a record also updates the two lines.
    connect(Check, &QCheckBox::toggled, this, &GestioneClienti::applyExemption);

    QWidget* destination = addFrame(page, QStringLiteral("Altra destinazione"));
    addRow(destination, QStringLiteral("Ragione Sociale"), {Text4[0]});
    addRow(destination, {}, {Text4[1]});
    addRow(destination, QStringLiteral("Indirizzo"), {Text4[2]});
    addRow(destination, QStringLiteral("Città / Cap / Pr"), {Text4[3], Text4[4], Text4[5]});
    addRow(destination, QStringLiteral("Nazione"), {Text4[6]});
    QWidget* exemption = addFrame(page, QStringLiteral("Esenzione IVA"));
    addRow(exemption, {}, {Check});
    addRow(exemption, {}, {Text6[0]});
    addRow(exemption, {}, {Text6[1]});
    // No signal has been emitted for the initial state, so the lines are brought into line with
    // the box once by hand.
    applyExemption();
}

// The bank name is the top box of the second tab.
QWidget* GestioneClienti::secondTabFocus() const {
    return Text2[7];
}

// toggled() is emitted only when the state changes. A customer with the same exemption as the one
// shown before would not reach applyExemption() through the signal, so it is called here directly.
void GestioneClienti::afterShow() {
    applyExemption();
}

// The two exemption lines can be typed into exactly while the customer is exempt.
void GestioneClienti::applyExemption() {
    const bool exempt = Check->isChecked();
    for (QLineEdit* line : Text6) {
        // Only editing and colour change. Text already in the lines stays there when the exemption
        // is switched off.
        line->setEnabled(exempt);
        QPalette look = line->palette();
        look.setColor(QPalette::Base, exempt ? ui::restingFieldColour : QColor(0xE0, 0xE0, 0xE0));
        line->setPalette(look);
    }
}

void GestioneClienti::defaultTown() {
    selectFirstTab();
    if (!ui::Messages::ask(QStringLiteral("Confermi inserimento ?"))) {
        // A refusal leaves the boxes untouched and puts the cursor on the name.
        Text1[0]->setFocus();
        return;
    }
    db::Recordset settings(database(),
                           QStringLiteral("Select [citta],[cap],[pr],[nazione] from [configura]"));
    // With no settings row the four boxes are emptied rather than left as they were. Of several
    // rows only the first is used.
    const bool any = !settings.eof();
    Text1[3]->setText(any ? settings.text(QStringLiteral("citta")) : QString());
    Text1[4]->setText(any ? settings.text(QStringLiteral("cap")) : QString());
    Text1[5]->setText(any ? settings.text(QStringLiteral("pr")) : QString());
    Text1[6]->setText(any ? settings.text(QStringLiteral("nazione")) : QString());
    restoreColours();
    // The VAT number is the box that follows the four just filled.
    Text1[7]->setFocus();
}

// Yes overwrites the seven delivery boxes, No empties them, and any other answer leaves them
// alone. All the answers end with the first tab in front and the cursor on the VAT number.
void GestioneClienti::copyDestination() {
    selectFirstTab();
    const QString question = QStringLiteral("Sì) Copio questi dati in Luogo di destinazione \r"
                                            "No) Azzero i dati in Luogo di destinazione \r"
                                            "Annulla) Annullo l'operazione ");
    const ui::Answer answer =
        ui::Messages::show(question, ui::Buttons::YesNoCancel, ui::Icon::Information, {}, ui::Answer::No);
    if (answer == ui::Answer::Yes) {
        // Works because the two arrays line up by index: 0 takes nominativo to ragione2, 2 takes
        // indirizzo to magazzino, 6 takes nazione to nazione2. The remaining Text1 boxes have no
        // counterpart.
        for (int i = 0; i < 7; ++i)
            Text4[i]->setText(Text1[i]->text());
        ui::Messages::done(QStringLiteral("Dati sostituiti !"));
    } else if (answer == ui::Answer::No) {
        for (QLineEdit* line : Text4)
            line->clear();
        ui::Messages::done(QStringLiteral("Dati azzerati !"));
    }
    restoreColours();
    Text1[7]->setFocus();
}

} // namespace contacts
