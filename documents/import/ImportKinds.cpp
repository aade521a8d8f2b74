/*
 * Holds the configuration of the three import sources: quotes, customer orders and delivery notes.
 * Each function builds one SourceKind with its tables, texts and permitted targets, and the dialog
 * and the writer work from that data instead of branching on the kind. The objects are function
 * statics, built on the first call and alive until the program ends, so callers may keep
 * references and pointers to them.
 */
#include "documents/import/ImportKinds.h"

namespace imports {

// The comparison is exact, including case: on the quote source "Fattura" finds the fourth entry,
// while "fattura" gives nullptr and the dialog's Insert then does nothing. The pointer leads into
// the targets list, so it holds only while that list is unchanged.
const TargetKind* SourceKind::target(const QString& kindText) const {
    for (const TargetKind& t : targets)
        if (t.kindText == kindText) return &t;
    return nullptr;
}

// Quotes serve all four target kinds and are the only source for "Ordine da Cliente". The lines
// table is "preventi_voci", which cannot be derived from the header table's name, so both are
// spelled out.
const SourceKind& quoteSource() {
    static const SourceKind kind{
        .dialog = QStringLiteral("callpreventivo"),
        .caption = QStringLiteral("Preventivi"),
        .headerTable = QStringLiteral("preventivi"),
        .linesTable = QStringLiteral("preventi_voci"),
        .listCaption = QStringLiteral("Preventivi"),
        .linesCaption = QStringLiteral("Righe di Dettaglio del Preventivo"),
        .noDocument = QStringLiteral("Nessun Preventivo presente !"),
        .noLines = QStringLiteral("Nessuna riga di dettaglio nel Preventivo !"),
        .already = QStringLiteral("Preventivo già selezionato ed inserito !"),
        .reference = QStringLiteral("Rif. Preventivo n° "),
        .targets =
            {
                {.kindText = QStringLiteral("Ordine da Cliente"),
                 .question = QStringLiteral("Inserisco il Preventivo selezionato nelle righe di dettaglio "
                                            "dell'Ordine da Cliente attivo ?")},
                {.kindText = QStringLiteral("DdT"),
                 .question = QStringLiteral(
                     "Inserisco il Preventivo selezionato nelle righe di dettaglio del DdT attivo ?")},
                {.kindText = QStringLiteral("Ricevuta Fiscale"),
                 .question = QStringLiteral(
                     "Inserisco il Preventivo selezionato nelle righe di dettaglio della Ricevuta attiva ?"),
                 .withVat = true},
                {.kindText = QStringLiteral("Fattura"),
                 .question = QStringLiteral(
                     "Inserisco il Preventivo selezionato nelle righe di dettaglio della Fattura attiva ?")},
            },
    };
    return kind;
}

// Orders serve three targets. As with quotes, only "Ricevuta Fiscale" sets withVat, which makes
// the writer compute prices with VAT line by line instead of handing over a plain copy.
const SourceKind& orderSource() {
    static const SourceKind kind{
        .dialog = QStringLiteral("CallOrdine"),
        .caption = QStringLiteral("Ordini da Cliente"),
        .headerTable = QStringLiteral("ordcli"),
        .linesTable = QStringLiteral("ordcli_voci"),
        .listCaption = QStringLiteral("Ordini"),
        .linesCaption = QStringLiteral("Righe di Dettaglio dell' Ordine"),
        .noDocument = QStringLiteral("Nessun Ordine presente !"),
        .noLines = QStringLiteral("Nessuna riga di dettaglio nell'Ordine !"),
        .already = QStringLiteral("Ordine già selezionato ed inserito !"),
        .reference = QStringLiteral("Rif. Ordine n° "),
        .targets =
            {
                {.kindText = QStringLiteral("Fattura"),
                 .question = QStringLiteral(
                     "Inserisco l' Ordine selezionato nelle righe di dettaglio della Fattura attiva ?")},
                {.kindText = QStringLiteral("DdT"),
                 .question = QStringLiteral(
                     "Inserisco l' Ordine selezionato nelle righe di dettaglio del DdT attivo ?")},
                {.kindText = QStringLiteral("Ricevuta Fiscale"),
                 .question = QStringLiteral("Inserisco l' Ordine selezionato nelle righe di dettaglio della "
                                            "Ricevuta Fiscale attiva ?"),
                 .withVat = true},
            },
    };
    return kind;
}

// Delivery notes go only into a "Fattura". The reference text ends in a blank because the number
// is joined straight to it: number 12 gives "Rif. DdT n° 12 del " and then the date.
const SourceKind& deliveryNoteSource() {
    static const SourceKind kind{
        .dialog = QStringLiteral("CallDdT"),
        .caption = QStringLiteral("Documento di Trasporto"),
        .headerTable = QStringLiteral("ddt"),
        .linesTable = QStringLiteral("ddt_voci"),
        .listCaption = QStringLiteral("DdT"),
        .linesCaption = QStringLiteral("Righe di Dettaglio del DdT"),
        .noDocument = QStringLiteral("Nessun DdT presente !"),
        .noLines = QStringLiteral("Nessuna riga di dettaglio nel DdT !"),
        .already = QStringLiteral("DdT già selezionato ed inserito !"),
        .reference = QStringLiteral("Rif. DdT n° "),
        .targets =
            {
                {.kindText = QStringLiteral("Fattura"),
                 .question = QStringLiteral(
                     "Inserisco il DdT selezionato nelle righe di dettaglio della Fattura attiva ?")},
            },
    };
    return kind;
}

// The pointers lead to the statics above: the caller must not delete them, and repeated calls give
// the same addresses.
QList<const SourceKind*> sourceKinds() {
    return {&quoteSource(), &orderSource(), &deliveryNoteSource()};
}

} // namespace imports
