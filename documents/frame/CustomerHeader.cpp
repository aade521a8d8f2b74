/*
 * Supplies the customer block for document kinds: the header fields with their boxes, and the
 * copies that fill those boxes from a chosen party. Both lists use the control names Text1_2 to
 * Text1_8, so a box renamed in one has to be renamed in the other.
 */
#include "documents/frame/DocumentKind.h"

namespace docframe {

// The caller picks the key filter of the province box; the delivery note passes UpperCase.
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

// The party box `combo` has no entry, so this list does not fill the name. The party's key is `id
// cliente` here but id_paziente in the header; a Null key becomes "0".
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

} // namespace docframe
