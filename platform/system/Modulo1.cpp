/*
 * Holds the values shared for the whole run and two helpers that vet the rate and rework search
 * text.
 */
#include "platform/system/Modulo1.h"

#include <cmath>

namespace Modulo1 {

int risposta = 0;
QVariant ricerca;
QString testoinput;
QString formula;
double valoreeuro = 0;

std::optional<double> usableEuroRate() {
    // NaN fails the comparison and is refused here; isfinite stops infinity.
    if (!(valoreeuro > 0) || !std::isfinite(valoreeuro)) return std::nullopt;
    return valoreeuro;
}

QString SostituisciApici(const QVariant& text) {
    QString result = text.toString();
    result.replace(u'\'', u'?');
    return result;
}

} // namespace Modulo1
