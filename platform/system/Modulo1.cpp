#include "platform/system/Modulo1.h"

namespace Modulo1 {

int risposta = 0;
QVariant ricerca;
QString testoinput;
QString formula;
double valoreeuro = 0;

QString SostituisciApici(const QVariant& text) {
    QString result = text.toString();
    result.replace(u'\'', u'?');
    return result;
}

} // namespace Modulo1
