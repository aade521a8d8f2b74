#pragma once

#include "documents/frame/LineRules.h"
#include "platform/ui/KeyFilterValidator.h"
#include "platform/ui/LinesGrid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace docframe {

// When Save writes a header field.
enum class WriteWhen {
    Always,
    WhenTabAvailable, // only while the field's tab is available (new documents: never on the first save)
    Never,            // shown only (the closing flag, fields numbered by the database)
};

// How a header field is shown.
enum class ControlKind {
    Line,     // a text box
    Check,    // a check box, the label its caption
    Choice,   // a list of fixed entries; typed keys are discarded
    Party,    // the party list `combo`, with the search-by-number button beside it
    Currency, // the pair "  In LIRE" / "  In EURO" in the frame `SSFrame1`
};

// A button beside a disabled box that fills it (today's date, the time) or empties it.
enum class FillButton { None, Today, Now };

// One header field: its column of the header table and the control that shows it.
struct HeaderField {
    QString field;        // column of the header table
    QString control;      // objectName of the control ("Text1_3")
    int tab = 0;          // tab that holds the control
    QString group;        // caption of the frame on that tab that holds it
    QString label;        // caption beside the control ("" for none)
    int column = 0;       // the column of the tab (0 or 1) whose stack holds the field's frame
    bool sameRow = false; // shown on the row of the field before it (postcode beside the town)
    ControlKind kind = ControlKind::Line;
    ui::KeyFilter filter = ui::KeyFilter::Free;
    int maxLength = 0;
    QString nullText;      // shown when the column is Null
    QString emptyDefault;  // Save puts this into an empty box first ("1", "0"); "" leaves it empty
    bool disabled = false; // shows a value, takes no typing
    bool selectAllOnEntry = false;
    WriteWhen write = WriteWhen::Always;
    QStringList items; // the fixed entries of a Choice
    FillButton fill = FillButton::None;
    QString fillButton;  // objectName of the fill button ("dataora_0")
    QString fillCaption; // its caption ("Data")
    QString fillTip;     // its tooltip
    bool focusLook = true;  // false: the box keeps its resting colour when it has the focus
    bool multiLine = false; // a box of several lines with a vertical scroll bar (notes)
};

// One field of the party (customer or supplier) copied into the header when the party is chosen.
struct CopyField {
    QString control;          // header control receiving the value
    QString partyField;       // column of the party table
    QString nullText;         // when the column is Null
    bool emptyIsNull = false; // the empty text also gives nullText ("Idem")
};

// The line buttons of the lines tab, by the frame's own names.
enum class LineButton {
    ArticlePicker,    // Opzioni(7)
    CompositePicker,  // ordinati(12)
    ByCode,           // Opzioni(6)
    DeleteLine,       // ordinati(11)
    DeleteAll,        // ordinati(14)
    FromQuote,        // documenti(0)
    FromOrder,        // documenti(1)
    FromDeliveryNote, // documenti(2)
    Exemption,        // Opzioni(0)
};

// Every text the frame shows that differs between the kinds.
struct KindMessages {
    QString emptyYearTitle; // "Fattura : Attenzione"
    QString saveQuestion;   // "Memorizzo la Fattura n° " (+ number + " ?")
    QString saved;          // "Fattura memorizzata !"
    QString notFound;       // "Fattura non presente in archivio !"
    QString first;          // "Raggiunta la prima Fattura !"
    QString last;           // "Raggiunta l'ultima Fattura !"
    QString notExempt;      // "Il Cliente, almeno per la Fattura corrente, non risulta Esente da IVA !"
    QString deleteQuestionTail = QStringLiteral(" ?");
    QString partyNotFound = QStringLiteral("Numero Cliente non presente in archivio !");
    // Delete's question: this head + number + deleteQuestionTail.
    QString deleteQuestionHead = QStringLiteral("La cancellazione del Documento n° ");
    QString findTip; // tooltip of the find button; "" keeps the frame's own
};

// The VAT summary of a kind (absent for the delivery note).
struct SummaryConfig {
    QString query;                // saved query: columns [id fattura], iva, sommadiimporto
    bool headerDiscounts = true;  // the two header discounts apply when the discount flag is set
    double euroVatAddend = 0;     // 0.0049 for the kinds that add it
    QString bandCaption;          // "Totali Generali della Fattura"
    QString totalCaption;         // "Totale FATTURA"
    QString totalField;           // "TFattura"
    QStringList addedExtras;      // header controls added to the total ("Text8_0", ...)
    QStringList subtractedExtras; // header controls subtracted ("Text8_3")
    QStringList storedExtras;     // header fields stored with the summary, from their controls
    QString taxableFieldPrefix = QStringLiteral("scontato"); // each row's taxable amount ("IMPO" + 1..5)
    QString grossTotalField = QStringLiteral("TLordo");      // empty: the gross total is not stored
    // False: each row shows rate, taxable amount (Text4(5k+1)) and VAT, with three totals (Text5(0),
    // (3), (4)): the kinds without discounts.
    bool grossColumns = true;
    QStringList columnHeads; // the row columns' captions; empty: the frame's
    QStringList totalHeads;  // the shown totals' captions, in order; empty: the frame's and totalCaption
};

// What closing a document does besides marking it closed.
struct ClosingConfig {
    bool offered = true;      // button 13 closes the document
    bool storeSummary = true; // the summary is stored in the header first
};

// The report files of a kind: chosen by the editor's hook from the header on show, or, when the kind
// names them here, by the document's currency and the letterhead flag `ci` of `Numerazioni` (set:
// the file that prints the firm's heading; clear: the file for paper that already carries it).
struct PrintConfig {
    QString formulaPrefix; // "{fattura.id fattura}="
    bool preview = true;   // the preview button is offered
    bool storesSummary = true; // Print stores the summary in the header before printing
    QString lireHeading;   // "k4prel.rpt"
    QString lirePlain;     // "k4prelv.rpt"
    QString euroHeading;   // "k4pree.rpt"
    QString euroPlain;     // "k4preev.rpt"
    QString previewFormulaPrefix; // the preview's own prefix; empty: formulaPrefix
    // The counters' flag `moduli` (custom print layouts) turns preview off and print into a step that
    // prints nothing; false: the kind prints whatever the flag says.
    bool customLayouts = true;
    // Print closes a preview that is open first; false: the preview stays open beside the print.
    bool closesPreview = true;
};

// Button 13 copying the document shown into a new one (instead of closing it): the question, then
// the copy dialog opened by class name with the copy kind in its `Text1`; while the dialog runs the
// editor is its copy source (CopySource.h). The document shown stays shown.
struct CopyCommand {
    QString tooltip;  // "Copia Preventivo (Alt-H)"
    QString question; // "Verrà creato un nuovo Preventivo con i dati di quello attivo. Continuo ?"
    QString dialog;   // "CopiaPreventivo"
    QString copyKind; // "Preventivo"
};

// One kind of document: everything the frame needs to run an editor over it.
struct DocumentKind {
    QString windowClass;          // "DFattura": also the kind the pickers are told
    QString importKind;           // "Fattura": the target name the import dialogs are told
    QString caption;              // "Documenti : Fattura"
    QHash<int, QString> toolTips; // toolbar tooltips that differ from the frame's, by command index
    QString headerTable;          // "fattura"
    QString linesTable;           // "fattura_voci"
    QString idField = QStringLiteral("id fattura");
    QString lineIdField = QStringLiteral("id voce");
    QString numberField; // "fattura_n"
    QString yearField;   // "anno_fattura"
    QString dateField;   // "data_fattura"
    QString counter;     // "FT"
    QString partyTable = QStringLiteral("clienti");
    QString partyIdField = QStringLiteral("id cliente");
    QString headerPartyIdField = QStringLiteral("id_paziente");
    QString partyNameField = QStringLiteral("nominativo");
    QString partyIdCaption = QStringLiteral("ID Cliente"); // the party list's number column
    QString currencyField = QStringLiteral("inlire");
    QString closedField;      // "stampata"; empty for kinds that are never closed
    QString exemptControl;    // control of the VAT-exemption flag ("Check1"); empty when none
    QString priceListControl; // control of the price list ("Text1_15"); empty when none
    QString partyIdControl = QStringLiteral("Text1_2");
    QString discountFlagControl; // "check"
    QString discount1Control;    // "Text1_16"
    QString discount2Control;    // "Text1_17"
    QStringList tabs;            // captions, in order; tab 0 is the header, tab 1 the lines
    int summaryTab = -1;         // the Riepilogo tab, -1 when none
    QList<HeaderField> header;
    QList<CopyField> copy;
    QList<ui::LineColumn> lineColumns;
    QString linesCaption; // shown above the lines grid ("Articoli"); "" for none
    LineRulesConfig lineRules;
    QList<LineButton> lineButtons;
    KindMessages messages;
    std::optional<SummaryConfig> summary;
    ClosingConfig closing;
    PrintConfig print;
    std::optional<CopyCommand> copyCommand; // button 13 copies instead of closing
    QStringList alsoDeleteFrom; // tables whose rows keyed by idField go with the header
    QString byCodePriceList; // the price list of lines added by code; empty: the header's
    QString alsoDeleteKey;   // the key of the alsoDeleteFrom tables when it is not idField ("id ricevuta")
    int firstYear = 1998;
    bool lireChoosable = false; // the currency pair offers "  In LIRE" while a new document is prepared
    bool clearedInLire = false; // an empty header (opening, New) shows "  In LIRE" selected
    bool vatInclusive = false;  // lines carry prices with VAT (`prezzoconiva`, `importoconiva`)
    // The header box that takes the focus when a document is shown, after New, Save and Annulla: the
    // date, or another box ("Text1_15"); "" leaves the focus where it is.
    QString focusControl = QStringLiteral("Text1_1");
};

// The fields of the frame "Documento" of the first column the kinds share.
// The number, given by the counter and shown only.
HeaderField numberHeader();
// The date, typed as digits and slashes, `label` beside it and `nullText` shown when Null.
HeaderField dateHeader(const QString& label, const QString& nullText);
// How the price list is entered: shown only (it comes with the customer), or typed as one digit of
// a list, with or without its text selected on entry.
enum class PriceListEntry { Shown, Typed, TypedSelected };
HeaderField priceListHeader(PriceListEntry entry);
// The VAT-exemption flag, `label` its caption.
HeaderField exemptHeader(const QString& label);
// The currency pair "  In LIRE" / "  In EURO".
HeaderField currencyHeader();

// The customer block of a header, the same in every customer document: number, name (the party
// list), second line, address, town, postal code, province (typed through provinceFilter) and
// country, in the "Cliente" group of the second column.
QList<HeaderField> customerHeader(ui::KeyFilter provinceFilter);
// The customer's number and address copied into that block when the customer is chosen.
QList<CopyField> customerCopy();

// The party blocks the kinds share, each in the party's frame `group` of the second column, with
// the rules that copy them from the chosen party.
// The payment terms (`pagamento`).
HeaderField paymentHeader(const QString& group);
QList<CopyField> paymentCopy();
// The bank: its name, then ABI and CAB on one row.
QList<HeaderField> bankHeader(const QString& group);
QList<CopyField> bankCopy();
// The fiscal code and the VAT number, typed through `filter`.
QList<HeaderField> taxCodeHeader(const QString& group, ui::KeyFilter filter);
QList<CopyField> taxCodeCopy();
// The notes, a box of several lines, in the frame `group` of `column`.
HeaderField notesHeader(const QString& group, int column);
// The discount flag and the two discounts, in the frame "Sconti" of the first column.
QList<HeaderField> discountHeader();
// The customer's terms copied with the customer: price list, the two discounts and the VAT exemption.
QList<CopyField> customerTermsCopy();

} // namespace docframe
