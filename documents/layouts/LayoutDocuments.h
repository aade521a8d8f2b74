#pragma once

#include <QList>
#include <QString>

namespace layouts {

// One of the four documents whose print layout lives in formati.mdb. The document's name is the key
// that joins its layout table and its voice catalog everywhere; no table name ever comes from a
// control's text.
struct LayoutDocument {
    QString name;        // as the editor shows it: "DdT", "Fattura", "Fattura immediata", "Ricevuta Fiscale"
    QString layoutTable; // "ddt_fmt", ...
    QString catalog;     // "DDT", "Fattura", "Fatturaimm", "Ricevuta"
    bool takesEuroTotal; // the catalog may receive the voice "Totale in Euro"
};

// The four documents in the order of the editor's toolbar.
const QList<LayoutDocument>& layoutDocuments();
// The document of that exact name (letter case included), or nullptr.
const LayoutDocument* layoutDocument(const QString& name);

// The voice the editor adds to a catalog on request, and its source key.
inline const QString EuroTotalVoice = QStringLiteral("Totale in Euro");
inline const QString EuroTotalKey = QStringLiteral("nessuno");

} // namespace layouts
