/*
 * Describes as data what a copy takes for each kind of document, and builds the new header from
 * that description. The dialog finds its entry with copyKindNamed(), shows the captions held
 * there, and later calls copiedHeader(), which combines the chosen party's row with a few values
 * of the calling window. The entries are built once and shared, so callers may keep pointers to
 * them.
 */
#include "documents/orders/CopyKinds.h"

#include "documents/frame/CopySource.h"
#include "documents/frame/DocumentKind.h"

namespace orders {

namespace {

// The party data both kinds take under the same names, then the bank codes under the header's names.
QList<PartyCopy> commonPartyFields() {
    QList<PartyCopy> fields;
    for (const char* name :
         {"nominativo", "indirizzo", "citta", "cap", "pr", "nazione", "pagamento", "banca", "codfis", "piva"})
        fields << PartyCopy{.headerField = QString::fromLatin1(name),
                            .partyField = QString::fromLatin1(name)};
    fields << PartyCopy{.headerField = "abi", .partyField = "baabi"}
           << PartyCopy{.headerField = "cab", .partyField = "bacab"};
    return fields;
}

QList<CopyKind> makeKinds() {
    // The seven line fields both kinds copy. The quote adds two more; the supplier order takes
    // just these.
    const QStringList lineFields{"codice", "articolo", "unità", "qtà", "iva", "prezzo", "importo"};
    // In each pair the header field comes first: {"sconto2", "2sconto"} fills the header's sconto2
    // from the party's 2sconto, and {"EsenteIVA", "Check1"} takes the tick of Check1.
    return {
        CopyKind{
            .kind = "Preventivo",
            .label = "Label1_1",
            .labelCaption = "Cliente",
            .list = "combo1",
            .idTitle = "ID Cliente",
            .noParty = "Inserire un Cliente di destinazione !",
            .created = "Creato nuovo Preventivo ! Avvio copia delle righe di dettaglio !",
            .party = commonPartyFields() + QList<PartyCopy>{{"seconda_riga", "seconda_riga"},
                                                            {"sconto", "sconto"},
                                                            {"sconto2", "2sconto"},
                                                            {"listino", "listino"}},
            .ticks = {{"Sconto_sino", "check"}, {"EsenteIVA", "Check1"}},
            .emptied = {"note"},
            // A line keeps its article, so stock follows it when the quote reaches a document that
            // unloads it.
            .lineFields = lineFields + QStringList{"sconto", "rifarticolo"},
        },
        CopyKind{
            .kind = "Ordine a Fornitore",
            .label = "Label1_0",
            .labelCaption = "Fornitore",
            .list = "combo2",
            .idTitle = "ID Fornitore",
            .noParty = "Inserire un Fornitore di destinazione !",
            .created = "Creato nuovo Ordine a Fornitore ! Avvio copia delle righe di dettaglio !",
            .party = commonPartyFields() +
                     QList<PartyCopy>{
                         {"corriere", "corriere"}, {"indi", "coindi"}, {"cit", "cocitta"}, {"abb", "coabb"}},
            .emptied = {"note"},
            .lineFields = lineFields,
        },
    };
}

} // namespace

const QList<CopyKind>& copyKinds() {
    // Built at the first call and unchanged afterwards, so the addresses returned by
    // copyKindNamed() stay valid.
    static const QList<CopyKind> kinds = makeKinds();
    return kinds;
}

const CopyKind* copyKindNamed(const QString& kind) {
    // The text must match exactly, letter case included; "preventivo" finds nothing.
    for (const CopyKind& k : copyKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

QVariantHash copiedHeader(const CopyKind& kind, const docframe::DocumentKind& document,
                          const QHash<QString, QVariant>& party, const docframe::CopySource& source) {
    QVariantHash header;
    header.insert(document.headerPartyIdField, party.value(document.partyIdField.toLower()));
    // A field the party's row lacks enters the header as an invalid QVariant, with no error
    // raised.
    for (const PartyCopy& c : kind.party)
        header.insert(c.headerField, party.value(c.partyField.toLower()));
    for (const QString& field : kind.emptied)
        header.insert(field, QString());
    // Only the text "1" counts as ticked; anything else, an empty text included, stores false.
    for (const TickCopy& t : kind.ticks)
        header.insert(t.headerField, source.headerText(t.control) == QLatin1String("1"));
    // The currency follows the source document, not the party, because the lines' prices and
    // amounts are copied unconverted.
    header.insert(document.currencyField, source.sourceInLire());
    return header;
}

} // namespace orders
