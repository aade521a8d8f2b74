/*
 * Builds the supplier card on top of ContactCard, from a configuration for the fornitori table and
 * boxes bound to its fields. Bank, payment terms and carrier are chosen in lookup combos. Choosing
 * a bank or carrier row copies its further columns into boxes the user cannot type into, and the
 * combo's escape action empties them again. The copies are bound fields of the supplier, so they
 * belong to the supplier's row and not to the lookup table.
 */
#include "contacts/IFornitori.h"

#include "contacts/LookupCombo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace contacts {

namespace {

using ui::KeyFilter;

// firstDocumentTab counts the two data tabs the constructor adds ahead of the document lists.
// birthDateField must name the field bound to the date box in buildFirstTab().
CardConfig supplierCard() {
    return {
        .caption = QStringLiteral("Gestione Fornitori"),
        .noun = QStringLiteral("Fornitore"),
        .table = QStringLiteral("fornitori"),
        .keyField = QStringLiteral("id fornitore"),
        .source = QStringLiteral("Select * from fornitori order by [nominativo]"),
        .tabsName = QStringLiteral("tabbe"),
        .modeBoxName = QStringLiteral("Text4"),
        .reportFile = QStringLiteral("k4fornitori.rpt"),
        .formulaPrefix = QStringLiteral("{fornitori.id fornitore}="),
        .firstDocumentTab = 2,
        .requiredForComplete = {QStringLiteral("citta"), QStringLiteral("piva"), QStringLiteral("codfis")},
        .birthDateField = QStringLiteral("natoil"),
    };
}

// Read-only stops typing but not setText(), so the lookup combos can still fill the box. The grey
// base colour shows the user that it cannot be edited.
void makeReadOnly(QLineEdit* edit) {
    edit->setReadOnly(true);
    QPalette look = edit->palette();
    look.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    edit->setPalette(look);
}

} // namespace

IFornitori::IFornitori(QWidget* parent) : ContactCard(supplierCard(), parent) {
    buildFirstTab();
    buildOtherDataTab();
    for (const CardDocumentList& list : supplierDocumentLists())
        addDocumentTab(list);
    finishSetup();
    // These are the boxes the bank and carrier combos fill. Text2[5], the subscription number, is
    // left out because no lookup column supplies it and it has to be typed. The loop runs after
    // finishSetup(), so the grey is the last colour the constructor gives them.
    for (int i : {1, 2, 0, 3, 4})
        makeReadOnly(Text2[i]);
}

void IFornitori::buildFirstTab() {
    QWidget* page = addTab(QStringLiteral("Dat&i Fornitore"));
    Text1[0] = box("Text1_0", "nominativo", 50, KeyFilter::UpperCase);
    Text1[1] = box("Text1_1", "indirizzo", 40);
    Text1[2] = box("Text1_2", "citta", 30);
    Text1[3] = box("Text1_3", "cap", 6);
    Text1[4] = box("Text1_4", "pr", 5, KeyFilter::UpperCase);
    Text1[5] = box("Text1_5", "nazione", 25);
    Text1[6] = box("Text1_6", "piva", 15, KeyFilter::UpperCase);
    Text1[7] = box("Text1_7", "codfis", 16, KeyFilter::UpperCase);
    Text1[8] = box("Text1_8", "tel", 20);
    Text1[9] = box("Text1_9", "fax", 20);
    Text1[10] = box("Text1_10", "contatto", 20);
    Text1[11] = box("Text1_11", "telcont", 20);
    Text1[12] = box("Text1_12", "email", 50);
    Text1[13] = box("Text1_13", "natoa", 30);
    // Ten characters is the length of a full dd/mm/yyyy, and birthDateRefusal() turns down a date
    // that is shorter.
    Text1[14] = box("Text1_14", "natoil", 10, KeyFilter::DigitsSlash);
    // Slots 15 and 16 of Text1 are not filled and stay null, so code that walks the array must
    // check for that.
    Text1[17] = box("Text1_17", "id fornitore", 6);

    addRow(page, QStringLiteral("Ragione Sociale"), {Text1[0]});
    addRow(page, QStringLiteral("Indirizzo"), {Text1[1]});
    addRow(page, QStringLiteral("Città / Cap / Pr"), {Text1[2], Text1[3], Text1[4]});
    addRow(page, QStringLiteral("Nazione"), {Text1[5]});
    addRow(page, QStringLiteral("Partita IVA"), {Text1[6]});
    addRow(page, QStringLiteral("Cod. Fiscale"), {Text1[7]});
    addRow(page, QStringLiteral("Telefono / Fax"), {Text1[8], Text1[9]});
    addRow(page, QStringLiteral("Contatto / Tel."), {Text1[10], Text1[11]});
    addRow(page, QStringLiteral("E-Mail"), {Text1[12]});
    addRow(page, {},
           {new QLabel(QStringLiteral("In caso di persona fisica riempire i 2 campi  sottostanti"), page)});
    addRow(page, QStringLiteral("Nato a / Nato il"), {Text1[13], Text1[14]});
    addRow(page, QStringLiteral("ID Fornitore"), {Text1[17], findNumberButton()});
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    // The row past the last one takes the spare height, which keeps the filled rows at the top.
    grid->setRowStretch(grid->rowCount(), 1);
}

void IFornitori::buildOtherDataTab() {
    QWidget* page = addTab(QStringLiteral("Alt&ri dati"));
    // Fields and headings are paired by position, and the same position, counted from 0, is what
    // chosen() is given below. Reordering the fields means changing those numbers as well.
    Combo1 =
        new LookupCombo(database(), QStringLiteral("TabeBanche"),
                        {QStringLiteral("descrizione"), QStringLiteral("ABI"), QStringLiteral("CAB")},
                        {QStringLiteral("Descrizione"), QStringLiteral("ABI"), QStringLiteral("CAB")}, page);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2 = new LookupCombo(database(), QStringLiteral("TabePagamenti"),
                             {QStringLiteral("descrizione"), QStringLiteral("commento")},
                             {QStringLiteral("Descrizione"), QStringLiteral("Commento")}, page);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setKeysAllowed(true);
    combo3 =
        new LookupCombo(database(), QStringLiteral("TabeCorrieri"),
                        {QStringLiteral("descrizione"), QStringLiteral("indirizzo"), QStringLiteral("citta"),
                         QStringLiteral("telefono"), QStringLiteral("contatto")},
                        {QStringLiteral("Descrizione"), QStringLiteral("Indirizzo"), QStringLiteral("Città"),
                         QStringLiteral("Telefono"), QStringLiteral("Contatto")},
                        page);
    combo3->setObjectName(QStringLiteral("combo3"));
    bind({.control = Combo1, .field = QStringLiteral("banca"), .maxLength = 50});
    bind({.control = Combo2, .field = QStringLiteral("pagamento"), .maxLength = 30});
    bind({.control = combo3, .field = QStringLiteral("corriere"), .maxLength = 30});
    // 34 average characters of the combo's own font leave a little room beyond the 30 that payment
    // terms and carrier may hold.
    for (LookupCombo* combo : {Combo1, Combo2, combo3})
        combo->setMinimumWidth(combo->fontMetrics().averageCharWidth() * 34);

    Text2[1] = box("Text2_1", "baabi", 5);
    Text2[2] = box("Text2_2", "bacab", 5);
    Text2[0] = box("Text2_0", "cotel", 15);
    Text2[3] = box("Text2_3", "coindi", 30);
    Text2[4] = box("Text2_4", "cocitta", 20);
    Text2[5] = box("Text2_5", "coabb", 15);
    Note = notesBox(QStringLiteral("Text2_6"), QStringLiteral("note"), 250);

    // Column 0 is the description, which the combo itself holds, so the copy starts at 1: ABI goes
    // to Text2[1] and CAB to Text2[2].
    connect(Combo1, &LookupCombo::rowChosen, this, [this] {
        Text2[1]->setText(Combo1->chosen(1));
        Text2[2]->setText(Combo1->chosen(2));
    });
    // Column 3, the telephone, goes to Text2[0], so the numbers do not run in parallel here.
    // Column 4, the contact, is not copied.
    connect(combo3, &LookupCombo::rowChosen, this, [this] {
        Text2[3]->setText(combo3->chosen(1));
        Text2[4]->setText(combo3->chosen(2));
        Text2[0]->setText(combo3->chosen(3));
    });
    // The dependent boxes are read-only, so the user could not empty them by typing. Without this,
    // codes of a bank given up would stay on the card.
    Combo1->setEscapeAction([this] {
        Text2[1]->clear();
        Text2[2]->clear();
    });
    combo3->setEscapeAction([this] {
        Text2[3]->clear();
        Text2[4]->clear();
        Text2[0]->clear();
    });

    QWidget* bank = addFrame(page, QStringLiteral("Banca"));
    addRow(bank, {}, {Combo1});
    addRow(bank, QStringLiteral("Codice ABI"), {Text2[1]});
    addRow(bank, QStringLiteral("Codice CAB"), {Text2[2]});
    QWidget* terms = addFrame(page, QStringLiteral("Pagamento"));
    addRow(terms, {}, {Combo2});
    QWidget* carrier = addFrame(page, QStringLiteral("Corriere"));
    addRow(carrier, {}, {combo3});
    addRow(carrier, QStringLiteral("Indirizzo"), {Text2[3]});
    addRow(carrier, QStringLiteral("Città"), {Text2[4]});
    addRow(carrier, QStringLiteral("Telefono"), {Text2[0]});
    addRow(carrier, QStringLiteral("Nr. Abbonamento"), {Text2[5]});
    addRow(page, QStringLiteral("NOTE"), {Note});
}

// The bank combo is the top control of the second tab, and the two code boxes under it take no
// typing.
QWidget* IFornitori::secondTabFocus() const {
    return Combo1;
}

} // namespace contacts
