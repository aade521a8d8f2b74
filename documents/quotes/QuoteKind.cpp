/*
 * Describes the quote to the shared document frame as data: tables, control names, columns,
 * messages and reports gathered in one DocumentKind. The header fields and the fields copied from
 * the customer come from two helper functions that makeKind() calls. The result is built once, on
 * the first call of quoteKind(), and the window and its warm-up read that same object.
 */
#include "documents/quotes/QuoteKind.h"

namespace quotes {

using docframe::CopyField;
using docframe::HeaderField;
using docframe::LineButton;
using ui::KeyFilter;

namespace {

QList<HeaderField> headerMap() {
    const QString cliente = QStringLiteral("Cliente");
    QList<HeaderField> map{docframe::numberHeader(),
                           docframe::dateHeader(QStringLiteral("Data"), QStringLiteral("0")),
                           docframe::priceListHeader(docframe::PriceListEntry::TypedSelected),
                           docframe::exemptHeader(QStringLiteral("Esente IVA")), docframe::currencyHeader()};
    // Payment, bank, tax code and notes are told the customer's name text, "Cliente"; the customer
    // entry itself takes only a key filter.
    map << docframe::discountHeader() << docframe::customerHeader(KeyFilter::PlainCapitals)
        << docframe::paymentHeader(cliente) << docframe::bankHeader(cliente)
        << docframe::taxCodeHeader(cliente, KeyFilter::PlainCapitals) << docframe::notesHeader(cliente, 1);
    return map;
}

// Joins the groups in the order written. The payment group goes with the payment entry in
// headerMap(); a receipt has neither.
QList<CopyField> copyMap() {
    return docframe::customerCopy() + docframe::paymentCopy() + docframe::bankCopy() +
           docframe::taxCodeCopy() + docframe::customerTermsCopy();
}

// Members not assigned here keep what DocumentKind gives them by default. One of these is
// closedField, which the receipt sets and the quote leaves alone.
docframe::DocumentKind makeKind() {
    docframe::DocumentKind k;
    k.windowClass = QStringLiteral("DPreventivo");
    k.caption = QStringLiteral("Documenti : Preventivo");
    k.headerTable = QStringLiteral("preventivi");
    k.linesTable = QStringLiteral("preventi_voci");
    k.numberField = QStringLiteral("fattura_n");
    k.yearField = QStringLiteral("anno_fattura");
    k.dateField = QStringLiteral("data_fattura");
    k.counter = QStringLiteral("PR");
    // Controls are referred to by object name, as text. The compiler can't catch a mismatch, so a
    // control renamed elsewhere has to be renamed here as well.
    k.exemptControl = QStringLiteral("Check1");
    k.priceListControl = QStringLiteral("Text1_15");
    k.discountFlagControl = QStringLiteral("check");
    k.discount1Control = QStringLiteral("Text1_16");
    k.discount2Control = QStringLiteral("Text1_17");
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i"), QStringLiteral("&Riepilogo")};
    // Counts from zero: 0 is "&Generale", 1 is "Dettagl&i" and 2 is "&Riepilogo". Inserting a tab
    // before the summary means raising this number.
    k.summaryTab = 2;
    k.header = headerMap();
    k.copy = copyMap();
    k.lineColumns = docframe::LineRules::standardColumns(false, false);
    k.lineRules = {.exemptForcesZeroRate = true, .minusInPrice = false, .priceDecimals = 2};
    // Unlike the receipt, the quote has no buttons for bringing in lines from a quote or an order.
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker, LineButton::ByCode,
                     LineButton::DeleteLine,    LineButton::DeleteAll,       LineButton::Exemption};
    // Texts ending in "n° " keep their last space because the document's number follows. The
    // delete question has a head and a tail around it, so number 12 gives "Cancello Preventivo n°
    // 12 ?".
    k.messages = {
        .emptyYearTitle = QStringLiteral("Preventivo : Attenzione"),
        .saveQuestion = QStringLiteral("Memorizzo il Preventivo n° "),
        .saved = QStringLiteral("Preventivo memorizzato !"),
        .notFound = QStringLiteral("Preventivo non presente in archivio !"),
        .first = QStringLiteral("Raggiunto il primo Preventivo !"),
        .last = QStringLiteral("Raggiunto l'ultimo Preventivo !"),
        .notExempt =
            QStringLiteral("Il Cliente, almeno per il Preventivo corrente, non risulta Esente da IVA !"),
        .deleteQuestionTail = QStringLiteral(" ?"),
        .deleteQuestionHead = QStringLiteral("Cancello Preventivo n° "),
        .findTip = QStringLiteral("Trova numero documento  (Alt-T)"),
    };
    k.summary = docframe::SummaryConfig{
        .query = QStringLiteral("riepilogoiva"),
        .headerDiscounts = true,
        .euroVatAddend = 0.0049,
        .bandCaption = QStringLiteral("Totali Generali del Preventivo"),
        .totalCaption = QStringLiteral("Totale Preventivo"),
        .totalField = QStringLiteral("TPreventivo"),
    };
    // Goes with the missing closedField: a quote has no closed state to record.
    k.closing = {.offered = false, .storeSummary = false};
    // The formula prefix ends in an equals sign, ready for the id of the quote to print. There is
    // one report for each pairing of currency, lire or euro, with heading or plain.
    k.print = {.formulaPrefix = QStringLiteral("{preventivi.id fattura}="),
               .lireHeading = QStringLiteral("k4prel.rpt"),
               .lirePlain = QStringLiteral("k4prelv.rpt"),
               .euroHeading = QStringLiteral("k4pree.rpt"),
               .euroPlain = QStringLiteral("k4preev.rpt"),
               .customLayouts = false, // quotes print their reports whatever `moduli` says
               .closesPreview = false};
    k.copyCommand = docframe::CopyCommand{
        .tooltip = QStringLiteral("Copia Preventivo (Alt-H)"),
        .question =
            QStringLiteral("Verrà creato un nuovo Preventivo con i dati di quello attivo. Continuo ?"),
        .dialog = QStringLiteral("CopiaPreventivo"),
        .copyKind = QStringLiteral("Preventivo"),
    };
    k.lireChoosable = true;
    k.clearedInLire = true;
    return k;
}

} // namespace

const docframe::DocumentKind& quoteKind() {
    // A local static is built on the first call, and only once even if threads race for it. The
    // reference stays valid until the program's static objects are destroyed, so callers can keep
    // it.
    static const docframe::DocumentKind kind = makeKind();
    return kind;
}

} // namespace quotes
