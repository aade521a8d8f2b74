/*
 * Supplies ready-made descriptions of document header fields, and the lists that say which party
 * value goes into which box when a customer is chosen. Each function builds its result afresh and
 * returns it by value, so a caller can change its copy without affecting another kind. A header
 * function and its copy function are tied only by the control name, such as Text1_4. Renaming a
 * control therefore means changing both, and the compiler will not notice a mismatch.
 */
#include "documents/frame/DocumentKind.h"

namespace docframe {

namespace {
// Constructed at program start, so these functions must not be called from another file's static
// initialisers, where this string may not exist yet.
const QString Documento = QStringLiteral("Documento");
} // namespace

HeaderField numberHeader() {
    return {.field = "fattura_n",
            .control = "Text1_0",
            .group = Documento,
            .label = "Numero",
            .nullText = "0",
            .disabled = true};
}

// Label and null text come from the caller because they differ by kind. The ten characters fit a
// full date such as 31/12/1999.
HeaderField dateHeader(const QString& label, const QString& nullText) {
    return {.field = "data_fattura",
            .control = "Text1_1",
            .group = Documento,
            .label = label,
            .filter = ui::KeyFilter::DigitsSlash,
            .maxLength = 10,
            .nullText = nullText};
}

// An empty box and a Null both stand for list 1. Shown gives a disabled box without a key filter;
// the other entries give an editable box with the price list filter, and only TypedSelected also
// selects the text on entry.
HeaderField priceListHeader(PriceListEntry entry) {
    HeaderField f{.field = "listino",
                  .control = "Text1_15",
                  .group = Documento,
                  .label = "Listino n°",
                  .maxLength = 1,
                  .nullText = "1",
                  .emptyDefault = "1"};
    if (entry == PriceListEntry::Shown)
        f.disabled = true;
    else
        f.filter = ui::KeyFilter::PriceList;
    f.selectAllOnEntry = entry == PriceListEntry::TypedSelected;
    return f;
}

HeaderField exemptHeader(const QString& label) {
    return {.field = "EsenteIVA",
            .control = "Check1",
            .group = Documento,
            .label = label,
            .kind = ControlKind::Check};
}

HeaderField currencyHeader() {
    return {.field = "inlire", .control = "SSFrame1", .group = Documento, .kind = ControlKind::Currency};
}

// The initialisers must name members in the order the struct declares them, or the code does not
// compile. The province filter is the one part that varies by kind.
QList<HeaderField> customerHeader(ui::KeyFilter provinceFilter) {
    const QString cliente = QStringLiteral("Cliente");
    return {
        {.field = "id_paziente",
         .control = "Text1_2",
         .group = cliente,
         .label = "# ",
         .column = 1,
         .disabled = true},
        {.field = "nominativo",
         .control = "combo",
         .group = cliente,
         .label = "Intestazione",
         .column = 1,
         .kind = ControlKind::Party},
        {.field = "seconda_riga", .control = "Text1_3", .group = cliente, .column = 1, .maxLength = 50},
        {.field = "indirizzo",
         .control = "Text1_4",
         .group = cliente,
         .label = "Indirizzo",
         .column = 1,
         .maxLength = 40},
        {.field = "citta",
         .control = "Text1_5",
         .group = cliente,
         .label = "Città CAP Pr",
         .column = 1,
         .maxLength = 30},
        {.field = "cap",
         .control = "Text1_6",
         .group = cliente,
         .column = 1,
         .sameRow = true,
         .maxLength = 6},
        {.field = "pr",
         .control = "Text1_7",
         .group = cliente,
         .column = 1,
         .sameRow = true,
         .filter = provinceFilter,
         .maxLength = 5},
        {.field = "nazione",
         .control = "Text1_8",
         .group = cliente,
         .label = "Nazione",
         .column = 1,
         .maxLength = 25},
    };
}

// The party's name is absent because the header binding puts it into the party list itself. Column
// names differ between the two tables: the box of id_paziente is filled from "id cliente", with 0
// when the party has none.
QList<CopyField> customerCopy() {
    return {
        {.control = "Text1_2", .partyField = "id cliente", .nullText = "0"},
        {.control = "Text1_3", .partyField = "seconda_riga"},
        {.control = "Text1_4", .partyField = "indirizzo"},
        {.control = "Text1_5", .partyField = "citta"},
        {.control = "Text1_6", .partyField = "cap"},
        {.control = "Text1_7", .partyField = "pr"},
        {.control = "Text1_8", .partyField = "nazione"},
    };
}

HeaderField paymentHeader(const QString& group) {
    return {.field = "pagamento",
            .control = "Text1_9",
            .group = group,
            .label = "Pagamento",
            .column = 1,
            .maxLength = 30};
}

QList<CopyField> paymentCopy() {
    return {{.control = "Text1_9", .partyField = "pagamento"}};
}

// The CAB box has no label since "ABI & CAB" on the box before it names both. Both take digits
// only, at most five.
QList<HeaderField> bankHeader(const QString& group) {
    return {
        {.field = "banca",
         .control = "Text1_10",
         .group = group,
         .label = "Banca ",
         .column = 1,
         .maxLength = 50},
        {.field = "abi",
         .control = "Text1_11",
         .group = group,
         .label = "ABI & CAB",
         .column = 1,
         .filter = ui::KeyFilter::Digits,
         .maxLength = 5},
        {.field = "cab",
         .control = "Text1_12",
         .group = group,
         .column = 1,
         .sameRow = true,
         .filter = ui::KeyFilter::Digits,
         .maxLength = 5},
    };
}

// The party table calls these columns baabi and bacab, while the header calls them abi and cab.
QList<CopyField> bankCopy() {
    return {
        {.control = "Text1_10", .partyField = "banca"},
        {.control = "Text1_11", .partyField = "baabi"},
        {.control = "Text1_12", .partyField = "bacab"},
    };
}

// One filter serves both codes, so a caller cannot restrict one without the other.
QList<HeaderField> taxCodeHeader(const QString& group, ui::KeyFilter filter) {
    return {
        {.field = "codfis",
         .control = "Text1_13",
         .group = group,
         .label = "Codice Fiscale",
         .column = 1,
         .filter = filter,
         .maxLength = 16},
        {.field = "piva",
         .control = "Text1_14",
         .group = group,
         .label = "Partita IVA",
         .column = 1,
         .filter = filter,
         .maxLength = 15},
    };
}

QList<CopyField> taxCodeCopy() {
    return {
        {.control = "Text1_13", .partyField = "codfis"},
        {.control = "Text1_14", .partyField = "piva"},
    };
}

HeaderField notesHeader(const QString& group, int column) {
    return {.field = "note",
            .control = "Text1_18",
            .group = group,
            .label = "Note",
            .column = column,
            .maxLength = 250,
            .multiLine = true};
}

// Two digits and no comma limit each discount to a whole percentage from 0 to 99. An emptied box
// counts as 0.
QList<HeaderField> discountHeader() {
    const QString sconti = QStringLiteral("Sconti");
    return {
        {.field = "Sconto_sino",
         .control = "check",
         .group = sconti,
         .label = "Sconto",
         .kind = ControlKind::Check},
        {.field = "sconto",
         .control = "Text1_16",
         .group = sconti,
         .label = "1°sconto",
         .filter = ui::KeyFilter::Digits,
         .maxLength = 2,
         .nullText = "0",
         .emptyDefault = "0",
         .selectAllOnEntry = true},
        {.field = "sconto2",
         .control = "Text1_17",
         .group = sconti,
         .label = "2°sconto",
         .filter = ui::KeyFilter::Digits,
         .maxLength = 2,
         .nullText = "0",
         .emptyDefault = "0",
         .selectAllOnEntry = true},
    };
}

// These targets belong to three other blocks: priceListHeader, discountHeader and exemptHeader.
// The second discount is sconto2 in the header but 2sconto in the party table. The Sconto_sino
// check box is not filled from the party.
QList<CopyField> customerTermsCopy() {
    return {
        {.control = "Text1_15", .partyField = "listino"},
        {.control = "Text1_16", .partyField = "sconto", .nullText = "0"},
        {.control = "Text1_17", .partyField = "2sconto", .nullText = "0"},
        {.control = "Check1", .partyField = "ivasino"},
    };
}

} // namespace docframe
