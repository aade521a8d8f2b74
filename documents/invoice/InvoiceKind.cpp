/*
 * Describes the invoice to the document frame as data: which table columns go with which controls,
 * what a chosen customer fills in, and how lines, summary, messages and printing are set up.
 * headerMap and copyMap build the two field lists, makeKind joins them with the rest, and
 * invoiceKind builds the result once and hands out the same object. Control names tie the parts
 * together as plain strings shared with DFattura, so a renamed control must be changed wherever
 * its name is written. The invoice types, and the report names that depend on them, also come from
 * here.
 */
#include "documents/invoice/InvoiceKind.h"

namespace invoice {

using docframe::ControlKind;
using docframe::CopyField;
using docframe::FillButton;
using docframe::HeaderField;
using docframe::LineButton;
using docframe::WriteWhen;
using ui::KeyFilter;

namespace {

// Positions in k.tabs, which makeKind fills in the same order; place 2 is the summary, set there
// as a number. DFattura.cpp has its own constants for three of these, so moving a tab means
// changing both files.
constexpr int General = 0;
constexpr int Lines = 1;
constexpr int Transport = 3;
constexpr int DueDates = 4;

QList<HeaderField> headerMap() {
    const QString cliente = QStringLiteral("Cliente");
    const QString trasporto = QStringLiteral("Trasporto");
    const QString destinatario = QStringLiteral("Destinazione");
    const QString scadenze = QStringLiteral("Scadenze");
    QList<HeaderField> map{
        docframe::numberHeader(), docframe::dateHeader(QStringLiteral("Data documento"), QStringLiteral("0")),
        docframe::priceListHeader(docframe::PriceListEntry::Shown),
        docframe::exemptHeader(QStringLiteral("  Esente IVA")), docframe::currencyHeader()};
    map << docframe::discountHeader() << docframe::customerHeader(KeyFilter::UpperCase)
        << docframe::paymentHeader(cliente) << docframe::bankHeader(cliente)
        << docframe::taxCodeHeader(cliente, KeyFilter::UpperCase);
    // The extra charges carry the comma filter here, but DFattura sets it again by currency each
    // time the lines tab is entered, with the same limit of 10. The start date and time boxes are
    // disabled, so they are filled by the Today and Now buttons. Fields marked WhenTabAvailable
    // are not written while their tab is unavailable, which is why DFattura can skip their checks
    // then. cap2 and pr2 have no label: the one of citta2, "Città CAP Pr", captions all three, so
    // they must stay together in that order.
    map << QList<HeaderField>{
        {.field = "riferimento",
         .control = "Text1_18",
         .group = cliente,
         .label = "Riferimento",
         .column = 1,
         .maxLength = 30},
        {.field = "tipofattura",
         .control = "Combo2",
         .group = cliente,
         .label = "Tipo documento",
         .column = 1,
         .kind = ControlKind::Choice,
         .items = invoiceTypes()},

        {.field = "bolli",
         .control = "Text8_0",
         .tab = Lines,
         .label = "Bolli",
         .filter = KeyFilter::DigitsComma,
         .maxLength = 10,
         .emptyDefault = "0",
         .selectAllOnEntry = true,
         .write = WriteWhen::WhenTabAvailable},
        {.field = "interessi",
         .control = "Text8_1",
         .tab = Lines,
         .label = "Interessi ",
         .filter = KeyFilter::DigitsComma,
         .maxLength = 10,
         .emptyDefault = "0",
         .selectAllOnEntry = true,
         .write = WriteWhen::WhenTabAvailable},
        {.field = "cauzione",
         .control = "Text8_2",
         .tab = Lines,
         .label = "Cauzione imballo",
         .filter = KeyFilter::DigitsComma,
         .maxLength = 10,
         .emptyDefault = "0",
         .selectAllOnEntry = true,
         .write = WriteWhen::WhenTabAvailable},
        {.field = "reso",
         .control = "Text8_3",
         .tab = Lines,
         .label = "Rimb. cauzione ",
         .filter = KeyFilter::DigitsComma,
         .maxLength = 10,
         .emptyDefault = "0",
         .selectAllOnEntry = true,
         .write = WriteWhen::WhenTabAvailable},

        {.field = "trame",
         .control = "Text4_26",
         .tab = Transport,
         .group = trasporto,
         .label = "Trasporto a mezzo",
         .maxLength = 30},
        {.field = "cautra",
         .control = "Text4_27",
         .tab = Transport,
         .group = trasporto,
         .label = "Causale del trasporto",
         .maxLength = 30},
        {.field = "aspetto",
         .control = "Text4_28",
         .tab = Transport,
         .group = trasporto,
         .label = "Aspetto dei Beni",
         .maxLength = 30},
        {.field = "porto",
         .control = "Text4_29",
         .tab = Transport,
         .group = trasporto,
         .label = "Porto",
         .maxLength = 30},
        {.field = "vettore",
         .control = "Text4_30",
         .tab = Transport,
         .group = trasporto,
         .label = "Vettore / Corriere",
         .maxLength = 30},
        {.field = "vetindi",
         .control = "Text4_25",
         .tab = Transport,
         .group = trasporto,
         .label = "",
         .maxLength = 30},
        {.field = "vetcit",
         .control = "Text4_22",
         .tab = Transport,
         .group = trasporto,
         .label = "",
         .maxLength = 30},
        {.field = "colli",
         .control = "Text4_17",
         .tab = Transport,
         .group = trasporto,
         .label = "Numero dei Colli",
         .filter = KeyFilter::Digits,
         .maxLength = 4,
         .nullText = "0"},
        {.field = "peso",
         .control = "Text4_12",
         .tab = Transport,
         .group = trasporto,
         .label = "Peso kg.",
         .filter = KeyFilter::DigitsComma,
         .maxLength = 6,
         .nullText = "0",
         .write = WriteWhen::WhenTabAvailable},
        {.field = "data",
         .control = "Text4_7",
         .tab = Transport,
         .group = trasporto,
         .label = "Inizio trasporto",
         .maxLength = 10,
         .disabled = true,
         .write = WriteWhen::WhenTabAvailable,
         .fill = FillButton::Today,
         .fillButton = "dataora_0",
         .fillCaption = "Data",
         .fillTip = "Data di inizio trasporto"},
        {.field = "ora",
         .control = "Text4_2",
         .tab = Transport,
         .group = trasporto,
         .label = "Ora",
         .maxLength = 5,
         .disabled = true,
         .write = WriteWhen::WhenTabAvailable,
         .fill = FillButton::Now,
         .fillButton = "dataora_1",
         .fillCaption = "Ora",
         .fillTip = "Ora di inizio trasporto"},
        {.field = "nominativo2",
         .control = "Text6_0",
         .tab = Transport,
         .group = destinatario,
         .label = "Destinatario",
         .column = 1,
         .maxLength = 50,
         .nullText = "Idem"},
        {.field = "seconda_riga2",
         .control = "Text6_1",
         .tab = Transport,
         .group = destinatario,
         .column = 1,
         .maxLength = 50},
        {.field = "indirizzo2",
         .control = "Text6_6",
         .tab = Transport,
         .group = destinatario,
         .label = "Indirizzo",
         .column = 1,
         .maxLength = 40},
        {.field = "citta2",
         .control = "Text6_2",
         .tab = Transport,
         .group = destinatario,
         .label = "Città CAP Pr",
         .column = 1,
         .maxLength = 30},
        {.field = "cap2",
         .control = "Text6_3",
         .tab = Transport,
         .group = destinatario,
         .column = 1,
         .sameRow = true,
         .maxLength = 6},
        {.field = "pr2",
         .control = "Text6_4",
         .tab = Transport,
         .group = destinatario,
         .column = 1,
         .sameRow = true,
         .maxLength = 5},
        {.field = "nazione2",
         .control = "Text6_5",
         .tab = Transport,
         .group = destinatario,
         .label = "Nazione",
         .column = 1,
         .maxLength = 25},
    };
    // The transport and destination boxes keep their colour when they take the focus.
    for (HeaderField& f : map)
        if (f.tab == Transport) f.focusLook = false;
    // Columns count from 0 and captions from 1, while each row uses two controls: i = 2 gives "3°
    // SCADENZA", ladata2 in Text7_4 and lacifra2 in Text7_5. DFattura derives the control names by
    // the same formula, so the count of 4 and the numbering must agree there.
    for (int i = 0; i < 4; ++i) {
        const QString row = QStringLiteral("%1° SCADENZA").arg(i + 1);
        map << HeaderField{.field = QStringLiteral("ladata%1").arg(i),
                           .control = QStringLiteral("Text7_%1").arg(2 * i),
                           .tab = DueDates,
                           .group = scadenze,
                           .label = row + QStringLiteral("  Data"),
                           .filter = KeyFilter::DigitsSlash,
                           .maxLength = 10,
                           .selectAllOnEntry = true,
                           .write = WriteWhen::WhenTabAvailable};
        // An empty or Null amount counts as 0, so an unused row needs nothing typed.
        map << HeaderField{.field = QStringLiteral("lacifra%1").arg(i),
                           .control = QStringLiteral("Text7_%1").arg(2 * i + 1),
                           .tab = DueDates,
                           .group = scadenze,
                           .label = QStringLiteral("Importo"),
                           .sameRow = true,
                           .filter = KeyFilter::DigitsComma,
                           .maxLength = 10,
                           .nullText = "0",
                           .emptyDefault = "0",
                           .selectAllOnEntry = true,
                           .write = WriteWhen::WhenTabAvailable};
    }
    return map;
}

QList<CopyField> copyMap() {
    // The shared copies come first, then the destination boxes. Their control numbers do not
    // follow the order on screen: the address is Text6_6, filled from the customer's magazzino
    // field. When ragione2 is Null or empty the box gets "Idem", the same word headerMap gives for
    // a Null nominativo2.
    return docframe::customerCopy() + docframe::paymentCopy() + docframe::bankCopy() +
           docframe::taxCodeCopy() + docframe::customerTermsCopy() +
           QList<CopyField>{
               {.control = "Text6_0", .partyField = "ragione2", .nullText = "Idem", .emptyIsNull = true},
               {.control = "Text6_1", .partyField = "seconda2"},
               {.control = "Text6_6", .partyField = "magazzino"},
               {.control = "Text6_2", .partyField = "citta2"},
               {.control = "Text6_3", .partyField = "cap2"},
               {.control = "Text6_4", .partyField = "pr2"},
               {.control = "Text6_5", .partyField = "nazione2"},
           };
}

docframe::DocumentKind makeKind() {
    docframe::DocumentKind k;
    k.windowClass = QStringLiteral("DFattura");
    k.importKind = QStringLiteral("Fattura");
    k.caption = QStringLiteral("Documenti : Fattura");
    k.headerTable = QStringLiteral("fattura");
    k.linesTable = QStringLiteral("fattura_voci");
    k.numberField = QStringLiteral("fattura_n");
    k.yearField = QStringLiteral("anno_fattura");
    k.dateField = QStringLiteral("data_fattura");
    // The kind names a single counter whatever the type, so a credit note has FT here too, while
    // DFattura::postings posts it as NC.
    k.counter = QStringLiteral("FT");
    k.closedField = QStringLiteral("stampata");
    // None of these five names appears in the entries written out in headerMap; look for their
    // boxes in the shared header functions it calls.
    k.exemptControl = QStringLiteral("Check1");
    k.priceListControl = QStringLiteral("Text1_15");
    k.discountFlagControl = QStringLiteral("check");
    k.discount1Control = QStringLiteral("Text1_16");
    k.discount2Control = QStringLiteral("Text1_17");
    // The order gives each tab its index, and the & marks its Alt shortcut: G, I, R, O and Z, all
    // different. A new caption needs a letter still free.
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i"), QStringLiteral("&Riepilogo"),
              QStringLiteral("Trasp&orto"), QStringLiteral("Scaden&ze")};
    k.summaryTab = 2;
    k.header = headerMap();
    k.copy = copyMap();
    k.lineColumns = docframe::LineRules::standardColumns(false, true);
    k.lineRules = {.exemptForcesZeroRate = true, .minusInPrice = true};
    // FromDeliveryNote is listed for every invoice; DFattura then shows or hides it by type.
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker,  LineButton::ByCode,
                     LineButton::DeleteLine,    LineButton::DeleteAll,        LineButton::FromQuote,
                     LineButton::FromOrder,     LineButton::FromDeliveryNote, LineButton::Exemption};
    // The space ending saveQuestion and the one starting deleteQuestionTail belong to the texts,
    // leaving room for what is joined on. The delete question names the two places listed in
    // alsoDeleteFrom, so change them together.
    k.messages = {
        .emptyYearTitle = QStringLiteral("Fattura : Attenzione"),
        .saveQuestion = QStringLiteral("Memorizzo la Fattura n° "),
        .saved = QStringLiteral("Fattura memorizzata !"),
        .notFound = QStringLiteral("Fattura non presente in archivio !"),
        .first = QStringLiteral("Raggiunta la prima Fattura !"),
        .last = QStringLiteral("Raggiunta l'ultima Fattura !"),
        .notExempt =
            QStringLiteral("Il Cliente, almeno per la Fattura corrente, non risulta Esente da IVA !"),
        .deleteQuestionTail =
            QStringLiteral(" prevede l'eliminazione della stessa (se presente) anche da Pagamento "
                           "Clienti e Prima Nota. Proseguo ?"),
    };
    // With bolli 2, interessi 3, cauzione 10 and reso 5 the total grows by 2 + 3 + 10 - 5 = 10.
    // The stored list is separate, so a new extra has to be entered there as well as among the
    // added or subtracted ones.
    k.summary = docframe::SummaryConfig{
        .query = QStringLiteral("riepilogoivafa"),
        .headerDiscounts = true,
        .euroVatAddend = 0,
        .bandCaption = QStringLiteral("Totali Generali della Fattura"),
        .totalCaption = QStringLiteral("Totale FATTURA"),
        .totalField = QStringLiteral("TFattura"),
        .addedExtras = {QStringLiteral("bolli"), QStringLiteral("interessi"), QStringLiteral("cauzione")},
        .subtractedExtras = {QStringLiteral("reso")},
        .storedExtras = {QStringLiteral("bolli"), QStringLiteral("interessi"), QStringLiteral("cauzione"),
                         QStringLiteral("reso")},
    };
    // Ends at the equals sign so that the id can follow: id 12 gives {fattura.id fattura}=12.
    k.print.formulaPrefix = QStringLiteral("{fattura.id fattura}=");
    k.alsoDeleteFrom = {QStringLiteral("PagamentiClienti"), QStringLiteral("Primanota")};
    return k;
}

} // namespace

QStringList invoiceTypes() {
    // The type list offers these texts, and DFattura and invoiceReport compare against them.
    // Rewording one would leave documents stored with the old text failing those comparisons.
    return {QStringLiteral("Fattura"), ImmediateInvoice, QStringLiteral("Fattura Differita"), CreditNote};
}

const docframe::DocumentKind& invoiceKind() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const docframe::DocumentKind kind = makeKind();
    return kind;
}

// Types other than the immediate one, credit notes included, share one set of reports. A v before
// the extension goes with the letterhead flag off: a credit note in Euro without it gives
// k4FTEv.rpt. The names mix upper and lower case, so copy them exactly for file systems that tell
// the two apart.
QString invoiceReport(const QString& type, bool inLire, bool letterhead) {
    if (type == ImmediateInvoice) {
        if (inLire) return letterhead ? QStringLiteral("k4fIl.rpt") : QStringLiteral("k4FILv.rpt");
        return letterhead ? QStringLiteral("k4fIE.rpt") : QStringLiteral("k4FIEv.rpt");
    }
    if (inLire) return letterhead ? QStringLiteral("k4ftl.rpt") : QStringLiteral("k4FTLv.rpt");
    return letterhead ? QStringLiteral("k4fte.rpt") : QStringLiteral("k4FTEv.rpt");
}

} // namespace invoice
