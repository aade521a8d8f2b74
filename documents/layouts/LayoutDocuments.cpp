/*
 * Holds a fixed table of the documents that have a print layout, built at the first call, and
 * finds an entry by name. The pointers handed out lead into that table, so they stay valid while
 * the program runs.
 */
#include "documents/layouts/LayoutDocuments.h"

namespace layouts {

const QList<LayoutDocument>& layoutDocuments() {
    static const QList<LayoutDocument> documents = {
        {.name = QStringLiteral("DdT"),
         .layoutTable = QStringLiteral("ddt_fmt"),
         .catalog = QStringLiteral("DDT"),
         .takesEuroTotal = false},
        {.name = QStringLiteral("Fattura"),
         .layoutTable = QStringLiteral("fattura_fmt"),
         .catalog = QStringLiteral("Fattura"),
         .takesEuroTotal = true},
        {.name = QStringLiteral("Fattura immediata"),
         .layoutTable = QStringLiteral("fatturaimm_fmt"),
         .catalog = QStringLiteral("Fatturaimm"),
         .takesEuroTotal = true},
        {.name = QStringLiteral("Ricevuta Fiscale"),
         .layoutTable = QStringLiteral("ricevuta_fmt"),
         .catalog = QStringLiteral("Ricevuta"),
         .takesEuroTotal = true},
    };
    return documents;
}

// The match is exact, case included: "Fattura immediata" is found, while "Fattura Immediata", as
// the invoice type is spelled, gives null.
const LayoutDocument* layoutDocument(const QString& name) {
    for (const LayoutDocument& d : layoutDocuments())
        if (d.name == name) return &d;
    return nullptr;
}

} // namespace layouts
