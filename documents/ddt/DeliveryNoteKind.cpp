/*
 * Describes the delivery note to the document frame as data: header fields, copies from the chosen
 * customer, table and counter names, line rules, buttons and messages. makeKind() puts the
 * description together from headerMap() and copyMap(), and deliveryNoteKind() hands it to the
 * editor. The two maps are tied by control names: a copy entry reaches a box through the name that
 * the header field gives it. deliveryNoteReport() stands apart and picks a report file from a
 * flag.
 */
#include "documents/ddt/DeliveryNoteKind.h"

namespace ddt {

using docframe::CopyField;
using docframe::FillButton;
using docframe::HeaderField;
using docframe::LineButton;
using docframe::WriteWhen;
using ui::KeyFilter;

namespace {

constexpr int Transport = 2;

// Joins the shared frame fields with those of the delivery note itself. Order matters for entries
// with sameRow: cap2 and pr2 follow citta2, whose label "Città CAP Pr" names all three boxes, so
// the three have to be moved together.
QList<HeaderField> headerMap() {
    const QString cliente = QStringLiteral("Cliente");
    const QString destinazione = QStringLiteral("Destinazione");
    const QString trasporto = QStringLiteral("Trasporto");
    QList<HeaderField> map{docframe::numberHeader(),
                           docframe::dateHeader(QStringLiteral(""), QStringLiteral("0")),
                           docframe::priceListHeader(docframe::PriceListEntry::Shown),
                           docframe::exemptHeader(QStringLiteral("Esente IVA")), docframe::currencyHeader()};
    // The customer's province gets the same upper-case filter that pr2 has for the place of
    // delivery below.
    map << docframe::customerHeader(KeyFilter::UpperCase)
        << docframe::taxCodeHeader(cliente, KeyFilter::UpperCase);
    // Date, weight and time carry WhenTabAvailable, so DocumentEditor::writes() answers no for
    // them while the transport tab is disabled. DDdT::checkAfterDefaults() relies on the same
    // condition for the weight; changing `write` on peso means changing that check as well.
    map << QList<HeaderField>{
        {.field = "destina2",
         .control = "Text1_9",
         .group = destinazione,
         .label = "Destinatario",
         .maxLength = 50},
        {.field = "seconda2", .control = "Text1_10", .group = destinazione, .maxLength = 50},
        {.field = "indirizzo2",
         .control = "Text1_11",
         .group = destinazione,
         .label = "Indirizzo",
         .maxLength = 40},
        {.field = "citta2",
         .control = "Text1_12",
         .group = destinazione,
         .label = "Città CAP Pr",
         .maxLength = 30},
        {.field = "cap2", .control = "Text1_18", .group = destinazione, .sameRow = true, .maxLength = 6},
        {.field = "pr2",
         .control = "Text1_19",
         .group = destinazione,
         .sameRow = true,
         .filter = KeyFilter::UpperCase,
         .maxLength = 5},
        {.field = "nazione2",
         .control = "Text1_20",
         .group = destinazione,
         .label = "Nazione",
         .maxLength = 25},

        // Transport items are typed by hand: no lookup lists. Their boxes keep their colour on focus.
        {.field = "trame",
         .control = "Text4_6",
         .tab = Transport,
         .group = trasporto,
         .label = "Trasporto a mezzo",
         .maxLength = 30,
         .focusLook = false},
        {.field = "cautra",
         .control = "Text4_7",
         .tab = Transport,
         .group = trasporto,
         .label = "Causale del trasporto",
         .maxLength = 30,
         .focusLook = false},
        {.field = "aspetto",
         .control = "Text4_8",
         .tab = Transport,
         .group = trasporto,
         .label = "Aspetto dei Beni",
         .maxLength = 30,
         .focusLook = false},
        {.field = "porto",
         .control = "Text4_9",
         .tab = Transport,
         .group = trasporto,
         .label = "Porto",
         .maxLength = 30,
         .focusLook = false},
        {.field = "vettore",
         .control = "Text4_10",
         .tab = Transport,
         .group = trasporto,
         .label = "Vettore / Corriere",
         .maxLength = 30,
         .focusLook = false},
        {.field = "vetindi",
         .control = "Text4_0",
         .tab = Transport,
         .group = trasporto,
         .maxLength = 30,
         .focusLook = false},
        {.field = "vetcit",
         .control = "Text4_1",
         .tab = Transport,
         .group = trasporto,
         .maxLength = 20,
         .focusLook = false},
        // The number of packages is written at every save, an empty box as 0.
        {.field = "colli",
         .control = "Text4_2",
         .tab = Transport,
         .group = trasporto,
         .label = "Numero dei Colli",
         .filter = KeyFilter::Digits,
         .maxLength = 4,
         .nullText = "0",
         .emptyDefault = "0",
         .focusLook = false},
        {.field = "data",
         .control = "Text4_4",
         .tab = Transport,
         .group = trasporto,
         .sameRow = true,
         .maxLength = 10,
         .disabled = true,
         .write = WriteWhen::WhenTabAvailable,
         .fill = FillButton::Today,
         .fillButton = "dataora_0",
         .fillCaption = "Data",
         .fillTip = "Data di inizio trasporto",
         .focusLook = false},
        {.field = "peso",
         .control = "Text4_3",
         .tab = Transport,
         .group = trasporto,
         .label = "Peso kg.",
         .filter = KeyFilter::DigitsComma,
         .maxLength = 6,
         .nullText = "0",
         .write = WriteWhen::WhenTabAvailable,
         .focusLook = false},
        {.field = "ora",
         .control = "Text4_5",
         .tab = Transport,
         .group = trasporto,
         .sameRow = true,
         .maxLength = 5,
         .disabled = true,
         .write = WriteWhen::WhenTabAvailable,
         .fill = FillButton::Now,
         .fillButton = "dataora_1",
         .fillCaption = "Ora",
         .fillTip = "Ora di inizio trasporto",
         .focusLook = false},
    };
    return map;
}

// Lists what choosing a customer puts into the header beyond the shared customer and tax code
// boxes. Source and target names differ in places: `magazzino` of the party goes into Text1_11,
// the delivery street stored as indirizzo2. For a party without ragione2, Null or empty, the
// consignee box gets "Idem".
QList<CopyField> copyMap() {
    return docframe::customerCopy() + docframe::taxCodeCopy() +
           QList<CopyField>{
               {.control = "Text1_15", .partyField = "listino"},
               {.control = "Text1_9", .partyField = "ragione2", .nullText = "Idem", .emptyIsNull = true},
               {.control = "Text1_10", .partyField = "seconda2"},
               {.control = "Text1_11", .partyField = "magazzino"},
               {.control = "Text1_12", .partyField = "citta2"},
               {.control = "Text1_18", .partyField = "cap2"},
               {.control = "Text1_19", .partyField = "pr2"},
               {.control = "Text1_20", .partyField = "nazione2"},
               {.control = "Check1", .partyField = "ivasino"},
           };
}

// No copyCommand is set, so button 13 of the editor closes the note instead of copying it.
docframe::DocumentKind makeKind() {
    docframe::DocumentKind k;
    k.windowClass = QStringLiteral("DDdT");
    k.importKind = QStringLiteral("DdT");
    k.caption = QStringLiteral("Documenti : Documento di Trasporto");
    k.headerTable = QStringLiteral("ddt");
    k.linesTable = QStringLiteral("ddt_voci");
    k.numberField = QStringLiteral("fattura_n");
    k.yearField = QStringLiteral("anno_fattura");
    k.dateField = QStringLiteral("data_fattura");
    k.counter = QStringLiteral("BO");
    // A non-empty name here is what lets closeDocument() go on; with an empty one it returns at
    // once.
    k.closedField = QStringLiteral("stampata");
    // Both boxes are also targets in copyMap(), filled from ivasino and listino, so a new control
    // name has to be entered there too.
    k.exemptControl = QStringLiteral("Check1");
    k.priceListControl = QStringLiteral("Text1_15");
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i"), QStringLiteral("T&rasporto")};
    k.header = headerMap();
    k.copy = copyMap();
    k.lineColumns = docframe::LineRules::standardColumns(false, false);
    k.linesCaption = QStringLiteral("Articoli");
    k.lineRules = {.exemptForcesZeroRate = false, .minusInPrice = false};
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker, LineButton::ByCode,
                     LineButton::DeleteLine,    LineButton::DeleteAll,       LineButton::FromQuote,
                     LineButton::FromOrder};
    // The questions are pieces that the editor puts round the number, so their blanks matter. For
    // number 12, save() asks "Memorizzo il DdT n° 12 ?", adding the " ?" itself, while remove()
    // asks "Cancello DdT n° 12 ?" with the tail given here.
    k.messages = {
        .emptyYearTitle = QStringLiteral("Documento di trasporto : Attenzione"),
        .saveQuestion = QStringLiteral("Memorizzo il DdT n° "),
        .saved = QStringLiteral("Documento di Trasporto memorizzato !"),
        .notFound = QStringLiteral("DdT non presente in archivio !"),
        .first = QStringLiteral("Raggiunto il primo DdT !"),
        .last = QStringLiteral("Raggiunto l'ultimo DdT !"),
        .deleteQuestionTail = QStringLiteral(" ?"),
        .deleteQuestionHead = QStringLiteral("Cancello DdT n° "),
    };
    // The editor appends the document's id, not its number: id 57 gives "{ddt.id fattura}=57",
    // which limits the report to that note.
    k.print.formulaPrefix = QStringLiteral("{ddt.id fattura}=");
    k.print.closesPreview = false;
    return k;
}

} // namespace

// The editor is constructed on this reference, so the object has to outlive it. The local static
// does: it is built at the first call and stays until the program ends.
const docframe::DocumentKind& deliveryNoteKind() {
    static const docframe::DocumentKind kind = makeKind();
    return kind;
}

// Neither name is empty, so previewOrPrint() goes on to the report and does not turn to
// printHook().
QString deliveryNoteReport(bool letterhead) {
    return letterhead ? QStringLiteral("k4dtl.rpt") : QStringLiteral("k4DTLv.rpt");
}

} // namespace ddt
