/*
 * Describes the fiscal receipt to the shared document frame as one DocumentKind, filled in by
 * makeKind() with the help of the header and copy maps. Its lines carry prices with VAT included,
 * it can be closed, and deleting it also reaches the payment and cash-book tables. receiptKind()
 * builds the object on its first call, and the window and the warm-up share it.
 */
#include "documents/receipt/ReceiptKind.h"

#include "documents/frame/EditorDesign.h"

namespace receipt {

using docframe::CopyField;
using docframe::HeaderField;
using docframe::LineButton;
using ui::KeyFilter;

namespace {

QList<HeaderField> headerMap() {
    const QString cliente = QStringLiteral("Cliente");
    // The price list is entered as Typed here, where the quote uses TypedSelected.
    QList<HeaderField> map{docframe::numberHeader(),
                           docframe::dateHeader(QStringLiteral("Data"), QStringLiteral("0")),
                           docframe::priceListHeader(docframe::PriceListEntry::Typed),
                           docframe::exemptHeader(QStringLiteral("Esente IVA"))};
    map << docframe::discountHeader();
    map << docframe::currencyHeader();
    // A receipt has no payment entry among its header fields, and copyMap() accordingly leaves out
    // the payment group.
    map << docframe::customerHeader(KeyFilter::PlainCapitals) << docframe::bankHeader(cliente)
        << docframe::taxCodeHeader(cliente, KeyFilter::PlainCapitals) << docframe::notesHeader(cliente, 1);
    return map;
}

QList<CopyField> copyMap() {
    return docframe::customerCopy() + docframe::bankCopy() + docframe::taxCodeCopy() +
           docframe::customerTermsCopy();
}

// Starts from a default DocumentKind and overrides what a receipt needs; whatever is not assigned,
// such as copyCommand, stays at its default.
docframe::DocumentKind makeKind() {
    using Cmd = docframe::Command;
    docframe::DocumentKind k;
    k.windowClass = QStringLiteral("DRicevuta");
    k.importKind = QStringLiteral("Ricevuta Fiscale");
    k.caption = QStringLiteral("Documenti : Ricevuta Fiscale");
    k.toolTips = {{Cmd::FindCmd, QStringLiteral("Trova numero documento  (Alt-T)")},
                  {Cmd::CloseDocumentCmd, QStringLiteral("Chiude documento (Alt-H)")}};
    k.headerTable = QStringLiteral("ricevuta");
    k.linesTable = QStringLiteral("ricevuta_voci");
    k.numberField = QStringLiteral("fattura_n");
    k.yearField = QStringLiteral("anno_fattura");
    k.dateField = QStringLiteral("data_fattura");
    k.counter = QStringLiteral("RF");
    // Names the field for the closed state. It belongs with the tooltip for CloseDocumentCmd
    // above; the quote sets neither.
    k.closedField = QStringLiteral("stampata");
    k.exemptControl = QStringLiteral("Check1");
    k.priceListControl = QStringLiteral("Text1_15");
    k.focusControl = QStringLiteral("Text1_15");
    k.discountFlagControl = QStringLiteral("check");
    k.discount1Control = QStringLiteral("Text1_16");
    k.discount2Control = QStringLiteral("Text1_17");
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i"), QStringLiteral("&Riepilogo")};
    // Zero-based place in the tab list above: the third tab, "&Riepilogo", is number 2. Reordering
    // the tabs means changing it.
    k.summaryTab = 2;
    k.header = headerMap();
    k.copy = copyMap();
    // VAT-inclusive pricing is stated three times: by these columns, by the line rules and by the
    // kind's own flag. None is derived from another here, so a change to one has to be carried to
    // the other two.
    k.lineColumns = docframe::LineRules::vatInclusiveColumns();
    k.lineRules = {.exemptForcesZeroRate = true, .minusInPrice = false, .vatInclusive = true};
    k.vatInclusive = true;
    // FromQuote and FromOrder let a receipt take its lines from those documents; the quote's list
    // has neither.
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker, LineButton::ByCode,
                     LineButton::DeleteLine,    LineButton::DeleteAll,       LineButton::FromQuote,
                     LineButton::FromOrder,     LineButton::Exemption};
    // The number goes between the head and the tail of the delete question, which is why the head
    // ends in a space and the tail begins with one. The tail warns that payments and cash book are
    // affected too, so it must stay in step with alsoDeleteFrom below.
    k.messages = {
        .emptyYearTitle = QStringLiteral("Ricevuta Fiscale: Attenzione"),
        .saveQuestion = QStringLiteral("Memorizzo la Ricevuta n° "),
        .saved = QStringLiteral("Ricevuta memorizzata !"),
        .notFound = QStringLiteral("Ricevuta non presente in archivio !"),
        .first = QStringLiteral("Raggiunta la prima Ricevuta !"),
        .last = QStringLiteral("Raggiunta l'ultima Ricevuta !"),
        .notExempt =
            QStringLiteral("Il Cliente, almeno per la Ricevuta corrente, non risulta Esente da IVA !"),
        .deleteQuestionTail =
            QStringLiteral(" prevede l'eliminazione della stessa (se presente) anche da Pagamento "
                           "Clienti e Prima Nota. Proseguo ?"),
        .deleteQuestionHead = QStringLiteral("La cancellazione della Ricevuta n° "),
    };
    // The summary has its own query, separate from the quote's "riepilogoiva", and its own total
    // field.
    k.summary = docframe::SummaryConfig{
        .query = QStringLiteral("riepilogoivaRF"),
        .headerDiscounts = true,
        .euroVatAddend = 0.0049,
        .bandCaption = QStringLiteral("Totali Generali del Ricevuta"),
        .totalCaption = QStringLiteral("Totale Ricevuta"),
        .totalField = QStringLiteral("TRicevuta"),
    };
    // The receipt prints by its own layout whatever the custom-layout flag of the counters says.
    k.print = {.formulaPrefix = {}, .preview = false, .storesSummary = false, .customLayouts = false};
    // DRicevuta::postings() makes entries under the receipt's id when it posts. Rows in these two
    // tables are matched by `id ricevuta`, so that deleting a receipt doesn't leave its entries
    // behind.
    k.alsoDeleteFrom = {QStringLiteral("PagamentiClienti"), QStringLiteral("Primanota")};
    k.alsoDeleteKey = QStringLiteral("id ricevuta");
    k.lireChoosable = true;
    k.clearedInLire = true;
    return k;
}

} // namespace

const docframe::DocumentKind& receiptKind() {
    // Built on the first call and kept for the rest of the run, so each caller gets a reference to
    // the same object.
    static const docframe::DocumentKind kind = makeKind();
    return kind;
}

} // namespace receipt
