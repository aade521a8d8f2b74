/*
 * Builds the two settings records that turn the shared document frame into the customer order
 * window and the supplier order window. commonKind() fills in what both share; makeCustomerKind()
 * and makeSupplierKind() each start from it and add tables, counter, header fields, grid columns,
 * messages, VAT summary and report names. The small helpers supply header fields, copy entries and
 * columns. In the supplier kind, header fields and copy entries meet through their control names,
 * so a control renamed in one list has to be renamed in the other. Each record is built on the
 * first call of its accessor and shared from then on.
 */
#include "documents/orders/OrderKinds.h"

namespace orders {

using docframe::ControlKind;
using docframe::CopyField;
using docframe::HeaderField;
using docframe::LineButton;
using ui::KeyFilter;

namespace {

// A QString at namespace scope: the accessors below should not be called from another file's
// static initialiser, which could run before this text is built.
const QString Note = QStringLiteral("Note");

// Number and date: the frame "Documento" of both windows.
QList<HeaderField> documentFields(const QString& nullDate) {
    // The caller picks the text given to dateHeader() for a null date: the customer kind passes
    // "0", the supplier kind a null QString.
    return {docframe::numberHeader(), docframe::dateHeader(QStringLiteral("Data"), nullDate)};
}

// The supplier's address in its frame.
QList<HeaderField> addressFields(const QString& group) {
    // Used by the supplier kind alone. The control names Text1_4 to Text1_8 are repeated in that
    // kind's copy list, which fills these boxes from the supplier's record. `cap` and `pr` have no
    // label because sameRow puts them beside `citta`, whose label names all three.
    return {
        {.field = "indirizzo",
         .control = "Text1_4",
         .group = group,
         .label = "Indirizzo",
         .column = 1,
         .maxLength = 40},
        {.field = "citta",
         .control = "Text1_5",
         .group = group,
         .label = "Città CAP Pr",
         .column = 1,
         .maxLength = 30},
        {.field = "cap", .control = "Text1_6", .group = group, .column = 1, .sameRow = true, .maxLength = 6},
        {.field = "pr",
         .control = "Text1_7",
         .group = group,
         .column = 1,
         .sameRow = true,
         .filter = KeyFilter::PlainCapitals,
         .maxLength = 5},
        {.field = "nazione",
         .control = "Text1_8",
         .group = group,
         .label = "Nazione",
         .column = 1,
         .maxLength = 25},
    };
}

// The payment, bank and tax fields of the party frame, the same in both windows.
QList<HeaderField> accountFields(const QString& group) {
    // The payment header is wrapped in a list so that + can join it to the bank and tax code
    // lists; the result keeps this order.
    return QList<HeaderField>{docframe::paymentHeader(group)} + docframe::bankHeader(group) +
           docframe::taxCodeHeader(group, KeyFilter::PlainCapitals);
}

// The party's payment, bank and tax fields copied into the header, the same in both windows.
QList<CopyField> accountCopy() {
    // The counterpart of accountFields(): a field added there that should be filled from the party
    // needs its copy entry here too.
    return docframe::paymentCopy() + docframe::bankCopy() + docframe::taxCodeCopy();
}

// The order grid: the standard columns, the amount open to typing (its rule refuses a text that is
// not a number).
QList<ui::LineColumn> orderColumns(bool withDiscount) {
    QList<ui::LineColumn> columns;
    // Each column is taken by value, so the changes below touch this kind's copy and leave the
    // standard set alone.
    for (ui::LineColumn c : docframe::LineRules::standardColumns(true, false)) {
        // The supplier kind passes false and loses the columns `sconto` and `rifarticolo`; the
        // remaining columns keep their order.
        if (!withDiscount &&
            (c.field == QStringLiteral("sconto") || c.field == QStringLiteral("rifarticolo")))
            continue;
        if (c.field == QStringLiteral("importo")) c.readOnly = false;
        // Only the heading changes. The field name stays `id fattura`, the same name commonKind()
        // sets as idField.
        if (!withDiscount && c.field == QStringLiteral("id fattura")) c.title = QStringLiteral("ID FATTURA");
        columns << c;
    }
    return columns;
}

// What both kinds share: tabs, currency (Lire offered, and selected on an empty header), counter
// table layout, no closing, printing whatever the custom-layout flag says.
docframe::DocumentKind commonKind() {
    // Starts from the defaults of DocumentKind, so a member set neither here nor by the kind's own
    // builder keeps its default.
    docframe::DocumentKind k;
    // The order tables use the invoice column names: `ordcli` and `ordifor` both carry their id,
    // number, year and date in columns named after `fattura`. They are database names, so they
    // can't be changed here alone.
    k.idField = QStringLiteral("id fattura");
    k.numberField = QStringLiteral("fattura_n");
    k.yearField = QStringLiteral("anno_fattura");
    k.dateField = QStringLiteral("data_fattura");
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i"), QStringLiteral("&Riepilogo")};
    // Counted from zero, 2 is the third entry of `tabs`, Riepilogo. Moving or inserting a tab
    // means changing this number as well.
    k.summaryTab = 2;
    k.closing.offered = false;
    k.lireChoosable = true;
    k.clearedInLire = true;
    k.lineRules.priceDecimals = 2;
    k.lineRules.minusInPrice = false;
    k.print.customLayouts = false;
    k.print.closesPreview = false;
    return k;
}

// Leaves partyTable, partyIdField, headerPartyIdField and partyIdCaption at their defaults,
// whereas the supplier kind sets all four.
docframe::DocumentKind makeCustomerKind() {
    docframe::DocumentKind k = commonKind();
    k.windowClass = QStringLiteral("DOrdiCli");
    k.importKind = QStringLiteral("Ordine da Cliente");
    k.caption = QStringLiteral("Documenti : Ordine da Cliente");
    k.headerTable = QStringLiteral("ordcli");
    k.linesTable = QStringLiteral("ordcli_voci");
    k.counter = QStringLiteral("OC");
    // The supplier kind sets none of these five names, since its header has no exemption, price
    // list or discount fields.
    k.exemptControl = QStringLiteral("Check1");
    k.priceListControl = QStringLiteral("Text1_15");
    k.discountFlagControl = QStringLiteral("check");
    k.discount1Control = QStringLiteral("Text1_16");
    k.discount2Control = QStringLiteral("Text1_17");

    const QString cliente = QStringLiteral("Cliente");
    k.header = documentFields(QStringLiteral("0"));
    k.header << docframe::priceListHeader(docframe::PriceListEntry::TypedSelected)
             << docframe::exemptHeader(QStringLiteral("  Esente IVA")) << docframe::currencyHeader()
             << docframe::discountHeader() << docframe::notesHeader(Note, 0);
    k.header << docframe::customerHeader(KeyFilter::PlainCapitals) << accountFields(cliente);

    // Joins three sets of copy entries; accountCopy() in the middle answers the accountFields()
    // added to the header above.
    k.copy = docframe::customerCopy() + accountCopy() + docframe::customerTermsCopy();

    // true keeps the discount and article reference columns that the supplier grid drops.
    k.lineColumns = orderColumns(true);
    // Goes with the exemption field in this header; the supplier kind, which has no such field,
    // turns the rule off.
    k.lineRules.exemptForcesZeroRate = true;
    // The first five buttons are common to both kinds. FromQuote and Exemption are offered on
    // customer orders only.
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker, LineButton::ByCode,
                     LineButton::DeleteLine,    LineButton::DeleteAll,       LineButton::FromQuote,
                     LineButton::Exemption};
    // Designated initialisers: a message not named here, such as partyNotFound, keeps its default.
    // The two questions end in a space after "n°" so that whatever follows doesn't run into it.
    k.messages = {
        .emptyYearTitle = QStringLiteral("Ordine da Cliente : Attenzione"),
        .saveQuestion = QStringLiteral("Memorizzo l' Ordine n° "),
        .saved = QStringLiteral("Ordine da Cliente memorizzato !"),
        .notFound = QStringLiteral("Ordine non presente in archivio !"),
        .first = QStringLiteral("Raggiunto il primo Ordine !"),
        .last = QStringLiteral("Raggiunto l'ultimo Ordine !"),
        .notExempt = QStringLiteral("Il Cliente, almeno per l'Ordine corrente, non risulta Esente da IVA !"),
        .deleteQuestionHead = QStringLiteral("Cancello Ordine n° "),
    };
    // Column heads, gross columns and the taxable field prefix are left at the SummaryConfig
    // defaults; the supplier kind spells them out.
    k.summary = docframe::SummaryConfig{
        .query = QStringLiteral("riepilogoivaOC"),
        .headerDiscounts = true,
        .euroVatAddend = 0.0049,
        .bandCaption = QStringLiteral("Totali Generali dell' Ordine"),
        .totalCaption = QStringLiteral("Totale Ordine"),
        .totalField = QStringLiteral("TOrdine"),
    };
    // Both prefixes end in "=", ready for an id: with 57 appended the first reads {OrdCli.id
    // fattura}=57. The two differ only in the capitals of the table name.
    k.print.formulaPrefix = QStringLiteral("{OrdCli.id fattura}=");
    k.print.previewFormulaPrefix = QStringLiteral("{Ordcli.id fattura}=");
    // One report for each pairing of currency and layout: in both kinds the plain report's name is
    // the heading report's name with a `v` added.
    k.print.lireHeading = QStringLiteral("k4ol.rpt");
    k.print.lirePlain = QStringLiteral("k4olv.rpt");
    k.print.euroHeading = QStringLiteral("k4oe.rpt");
    k.print.euroPlain = QStringLiteral("k4oev.rpt");
    return k;
}

// Differs from the customer kind in naming its own party table, writing out the party's header
// fields and copy entries itself, and offering a copy command.
docframe::DocumentKind makeSupplierKind() {
    docframe::DocumentKind k = commonKind();
    k.windowClass = QStringLiteral("DOrdiFor");
    k.importKind = QStringLiteral("Ordine a Fornitore");
    k.caption = QStringLiteral("Documenti : Ordine a Fornitore");
    k.headerTable = QStringLiteral("ordifor");
    k.linesTable = QStringLiteral("ordifor_voci");
    k.counter = QStringLiteral("OR");
    // The supplier's key has the same column name in `fornitori` and in the order header, yet both
    // members are set because they speak of different tables.
    k.partyTable = QStringLiteral("fornitori");
    k.partyIdField = QStringLiteral("id fornitore");
    k.headerPartyIdField = QStringLiteral("id fornitore");
    k.partyIdCaption = QStringLiteral("ID Fornitore");

    const QString fornitore = QStringLiteral("Fornitore");
    k.header = documentFields(QString());
    // The id box is disabled, so nobody types in it: its value comes with the chosen supplier
    // through the Text1_2 entry of the copy list. Field and entry both use "0" for null.
    k.header << docframe::currencyHeader() << docframe::notesHeader(Note, 0)
             << HeaderField{.field = "id fornitore",
                            .control = "Text1_2",
                            .group = fornitore,
                            .label = "# ",
                            .column = 1,
                            .nullText = "0",
                            .disabled = true}
             << HeaderField{.field = "nominativo",
                            .control = "combo",
                            .group = fornitore,
                            .label = "Intestazione",
                            .column = 1,
                            .kind = ControlKind::Party};
    k.header << addressFields(fornitore) << accountFields(fornitore);
    // The courier's fields form two rows: `abb` stands beside `corriere` and `cit` beside `indi`,
    // each covered by its neighbour's label. The control numbers don't follow this order (16, 20,
    // 17, 19), so go by name when matching them with the copy list.
    k.header << HeaderField{.field = "corriere",
                            .control = "Text1_16",
                            .group = fornitore,
                            .label = "Corriere / Abb.",
                            .column = 1,
                            .maxLength = 50}
             << HeaderField{.field = "abb",
                            .control = "Text1_20",
                            .group = fornitore,
                            .column = 1,
                            .sameRow = true,
                            .maxLength = 15}
             << HeaderField{.field = "indi",
                            .control = "Text1_17",
                            .group = fornitore,
                            .label = "Indirizzo / Città",
                            .column = 1,
                            .maxLength = 30}
             << HeaderField{.field = "cit",
                            .control = "Text1_19",
                            .group = fornitore,
                            .column = 1,
                            .sameRow = true,
                            .maxLength = 20};

    // Each entry pairs a header control with the `fornitori` column that fills it. The address
    // columns bear the same names as the header fields.
    k.copy = {
        {.control = "Text1_2", .partyField = "id fornitore", .nullText = "0"},
        {.control = "Text1_4", .partyField = "indirizzo"},
        {.control = "Text1_5", .partyField = "citta"},
        {.control = "Text1_6", .partyField = "cap"},
        {.control = "Text1_7", .partyField = "pr"},
        {.control = "Text1_8", .partyField = "nazione"},
    };
    k.copy << accountCopy();
    // Here the names differ between the tables: `coindi`, `cocitta` and `coabb` of the supplier
    // end up in `indi`, `cit` and `abb` of the order. For example, `coindi` goes to Text1_17,
    // which is the control of `indi`.
    k.copy << CopyField{.control = "Text1_16", .partyField = "corriere"}
           << CopyField{.control = "Text1_17", .partyField = "coindi"}
           << CopyField{.control = "Text1_19", .partyField = "cocitta"}
           << CopyField{.control = "Text1_20", .partyField = "coabb"};

    // false drops the discount and article reference columns.
    k.lineColumns = orderColumns(false);
    k.lineRules.exemptForcesZeroRate = false;
    k.lineRules.lireTruncates = true;
    // No FromQuote and no Exemption button, so the messages below leave out notExempt.
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker, LineButton::ByCode,
                     LineButton::DeleteLine, LineButton::DeleteAll};
    // This header has no price list field to take a list from, so the list is given as a fixed
    // text.
    k.byCodePriceList = QStringLiteral("1");
    k.messages = {
        .emptyYearTitle = QStringLiteral("Ordine a fornitore : Attenzione"),
        .saveQuestion = QStringLiteral("Memorizzo Ordine n° "),
        .saved = QStringLiteral("Ordine memorizzato !"),
        .notFound = QStringLiteral("Ordine non presente in archivio !"),
        .first = QStringLiteral("Raggiunto il primo Ordine!"),
        .last = QStringLiteral("Raggiunto l'ultimo Ordine !"),
        .partyNotFound = QStringLiteral("Numero Fornitore non presente in archivio !"),
        .deleteQuestionHead = QStringLiteral("Cancello Ordine n° "),
    };
    // Without gross columns the table has three columns, rate, taxable amount and tax, and
    // columnHeads has one text for each. The leading spaces belong to the texts shown.
    k.summary = docframe::SummaryConfig{
        .query = QStringLiteral("riepilogoivaOF"),
        .headerDiscounts = false,
        .euroVatAddend = 0.0049,
        .bandCaption = QStringLiteral("Totali Generali dell' Ordine"),
        .totalCaption = QStringLiteral("    Totale Ordine"),
        .totalField = QStringLiteral("TORDINE"),
        .taxableFieldPrefix = QStringLiteral("IMPO"),
        .grossTotalField = QString(),
        .grossColumns = false,
        .columnHeads = {QStringLiteral("     Aliquota  "), QStringLiteral("         Imponibile "),
                        QStringLiteral("       Importo IVA")},
        .totalHeads = {QStringLiteral("    Totale Imponibile"), QStringLiteral("     Totale Imposta"),
                       QStringLiteral("    Totale Ordine")},
    };
    k.print.formulaPrefix = QStringLiteral("{ordifor.id fattura}=");
    k.print.previewFormulaPrefix = QStringLiteral("{OrdiFor.id fattura}=");
    k.print.lireHeading = QStringLiteral("k4ordl.rpt");
    k.print.lirePlain = QStringLiteral("k4ordlv.rpt");
    k.print.euroHeading = QStringLiteral("k4orde.rpt");
    k.print.euroPlain = QStringLiteral("k4ordev.rpt");
    // Only this kind has a copy command. `dialog` is the name of the window class that
    // registerWindows() registers as modal, and copyKind repeats the text of importKind, so these
    // names have to change together.
    k.copyCommand = docframe::CopyCommand{
        .tooltip = QStringLiteral("Copia Ordine (Alt-H)"),
        .question = QStringLiteral(
            "Verrà creato un nuovo Ordine a Fornitore con i dati di quello attivo. Continuo ?"),
        .dialog = QStringLiteral("CopiaPreventivo"),
        .copyKind = QStringLiteral("Ordine a Fornitore"),
    };
    return k;
}

} // namespace

// The function-local static is built once, on the first call, even if several threads arrive
// together. Callers may keep the reference, as the record lives until the program ends.
const docframe::DocumentKind& customerOrderKind() {
    static const docframe::DocumentKind kind = makeCustomerKind();
    return kind;
}

// Built separately from the customer record: asking for one kind doesn't build the other.
const docframe::DocumentKind& supplierOrderKind() {
    static const docframe::DocumentKind kind = makeSupplierKind();
    return kind;
}

} // namespace orders
