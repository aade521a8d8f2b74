#include "documents/receipt/ReceiptKind.h"

#include "documents/frame/DocumentEditor.h"

namespace receipt {

using docframe::ControlKind;
using docframe::CopyField;
using docframe::HeaderField;
using docframe::LineButton;
using ui::KeyFilter;

namespace {

QList<HeaderField> headerMap() {
    const QString doc = QStringLiteral("Documento");
    const QString sconti = QStringLiteral("Sconti");
    const QString cliente = QStringLiteral("Cliente");
    QList<HeaderField> map{
        {.field = "fattura_n",
         .control = "Text1_0",
         .group = doc,
         .label = "Numero",
         .nullText = "0",
         .disabled = true},
        {.field = "data_fattura",
         .control = "Text1_1",
         .group = doc,
         .label = "Data",
         .filter = KeyFilter::DigitsSlash,
         .maxLength = 10,
         .nullText = "0"},
        {.field = "listino",
         .control = "Text1_15",
         .group = doc,
         .label = "Listino n°",
         .filter = KeyFilter::PriceList,
         .maxLength = 1,
         .nullText = "1",
         .emptyDefault = "1"},
        {.field = "EsenteIVA",
         .control = "Check1",
         .group = doc,
         .label = "Esente IVA",
         .kind = ControlKind::Check},
        {.field = "Sconto_sino",
         .control = "check",
         .group = sconti,
         .label = "Sconto",
         .kind = ControlKind::Check},
        {.field = "sconto",
         .control = "Text1_16",
         .group = sconti,
         .label = "1°sconto",
         .filter = KeyFilter::Digits,
         .maxLength = 2,
         .nullText = "0",
         .emptyDefault = "0",
         .selectAllOnEntry = true},
        {.field = "sconto2",
         .control = "Text1_17",
         .group = sconti,
         .label = "2°sconto",
         .filter = KeyFilter::Digits,
         .maxLength = 2,
         .nullText = "0",
         .emptyDefault = "0",
         .selectAllOnEntry = true},
        {.field = "inlire", .control = "SSFrame1", .group = doc, .kind = ControlKind::Currency},
    };
    map << docframe::customerHeader(KeyFilter::PlainCapitals);
    map << QList<HeaderField>{
        {.field = "banca",
         .control = "Text1_10",
         .group = cliente,
         .label = "Banca ",
         .column = 1,
         .maxLength = 50},
        {.field = "abi",
         .control = "Text1_11",
         .group = cliente,
         .label = "ABI & CAB",
         .column = 1,
         .filter = KeyFilter::Digits,
         .maxLength = 5},
        {.field = "cab",
         .control = "Text1_12",
         .group = cliente,
         .column = 1,
         .sameRow = true,
         .filter = KeyFilter::Digits,
         .maxLength = 5},
        {.field = "codfis",
         .control = "Text1_13",
         .group = cliente,
         .label = "Codice Fiscale",
         .column = 1,
         .filter = KeyFilter::PlainCapitals,
         .maxLength = 16},
        {.field = "piva",
         .control = "Text1_14",
         .group = cliente,
         .label = "Partita IVA",
         .column = 1,
         .filter = KeyFilter::PlainCapitals,
         .maxLength = 15},
        {.field = "note",
         .control = "Text1_18",
         .group = cliente,
         .label = "Note",
         .column = 1,
         .maxLength = 250,
         .multiLine = true},
    };
    return map;
}

QList<CopyField> copyMap() {
    return docframe::customerCopy() + QList<CopyField>{
                                          {.control = "Text1_10", .partyField = "banca"},
                                          {.control = "Text1_11", .partyField = "baabi"},
                                          {.control = "Text1_12", .partyField = "bacab"},
                                          {.control = "Text1_13", .partyField = "codfis"},
                                          {.control = "Text1_14", .partyField = "piva"},
                                          {.control = "Text1_15", .partyField = "listino"},
                                          {.control = "Text1_16", .partyField = "sconto", .nullText = "0"},
                                          {.control = "Text1_17", .partyField = "2sconto", .nullText = "0"},
                                          {.control = "Check1", .partyField = "ivasino"},
                                      };
}

docframe::DocumentKind makeKind() {
    using Cmd = docframe::DocumentEditor::Command;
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
    k.closedField = QStringLiteral("stampata");
    k.exemptControl = QStringLiteral("Check1");
    k.priceListControl = QStringLiteral("Text1_15");
    k.focusControl = QStringLiteral("Text1_15");
    k.discountFlagControl = QStringLiteral("check");
    k.discount1Control = QStringLiteral("Text1_16");
    k.discount2Control = QStringLiteral("Text1_17");
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i"), QStringLiteral("&Riepilogo")};
    k.summaryTab = 2;
    k.header = headerMap();
    k.copy = copyMap();
    k.lineColumns = docframe::LineRules::vatInclusiveColumns();
    k.lineRules = {.exemptForcesZeroRate = true, .minusInPrice = false, .vatInclusive = true};
    k.vatInclusive = true;
    k.lineButtons = {LineButton::ArticlePicker, LineButton::CompositePicker, LineButton::ByCode,
                     LineButton::DeleteLine,    LineButton::DeleteAll,       LineButton::FromQuote,
                     LineButton::FromOrder,     LineButton::Exemption};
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
    k.alsoDeleteFrom = {QStringLiteral("PagamentiClienti"), QStringLiteral("Primanota")};
    k.alsoDeleteKey = QStringLiteral("id ricevuta");
    k.lireChoosable = true;
    k.clearedInLire = true;
    return k;
}

} // namespace

const docframe::DocumentKind& receiptKind() {
    static const docframe::DocumentKind kind = makeKind();
    return kind;
}

} // namespace receipt
