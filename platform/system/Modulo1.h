#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The variables every window shares for the whole run, and the shared procedure that makes a
// search text safe for a like criterion. The print error handler lives with the report engine
// (report::GestioneErroreStampa).
namespace Modulo1 {

extern int risposta;       // scratch: the last answer code, loop counter or started task
extern QVariant ricerca;   // scratch: the text a search looks for
extern QString testoinput; // the text confirmed in an input box, "" on cancel
extern QString formula;    // the selection formula being built for a report
extern double valoreeuro;  // Lire for one Euro

// The refusal of a conversion between Lire and Euro while the rate cannot be used.
inline const QString kInvalidRateMessage =
    QStringLiteral("Cambio Lire/Euro non valido: verificare la Configurazione !");

// valoreeuro when a conversion may divide by it; nothing while it is 0, negative or not a finite number.
std::optional<double> usableEuroRate();

// Every apostrophe becomes the one-character wildcard "?": D'ANGELO gives D?ANGELO, which a like
// criterion still matches against the stored apostrophe.
QString SostituisciApici(const QVariant& text);

} // namespace Modulo1
