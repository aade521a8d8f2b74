#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

// How a list price follows from a cost and a markup, and how a cost in one currency gives the cost
// in the other. Every window that prices articles or converts their costs goes through here.
namespace products {

enum class Currency { Lire, Euro };

// The text shown when the Lire-per-Euro rate cannot be used for a conversion.
inline const QString BadRateMessage =
    QStringLiteral("Cambio Lire/Euro non valido: verificare la Configurazione !");

// cost + markup × (cost / 100), evaluated in that order, then rounded half away from zero:
// to a whole Lira, or to the cent for Euro.
double listPrice(double cost, double markup, Currency currency);

// The repricing's Lire price: the same formula with the whole part taken (rounded down) instead
// of rounding, kept in 64 bits.
double truncatedLirePrice(double cost, double markup);

// A cost in Euro as whole Lire (rounded), and a cost in Lire as Euro to the cent (rounded).
// Nothing when the rate is 0.
std::optional<double> lireFromEuro(double euro, double rate);
std::optional<double> euroFromLire(double lire, double rate);

// Lire as typed in a cost field ("########0"); a Euro cost as the entry dialog writes it
// ("#########.00": ",50" below one Euro).
QString lireText(double lire);
QString euroCostText(double euro);

// The two prices the price lists window shows for list `list` (1 to 5) once its markup is known:
// Lire "#########0", Euro "#########0.00", for list 5 the Euro price in a stored number's plain form
// ("6,5"). The costs are texts of boxes, an empty one counting as 0; nothing when one is not a
// number.
struct ListPriceTexts {
    QString lire;
    QString euro;
};
std::optional<ListPriceTexts> listPriceTexts(const QString& costLire, const QString& costEuro, double markup,
                                             int list);

// The Lire-per-Euro rate the settings hold (`configura`.`euro`); nothing when it is missing, is not
// a number or is 0.
std::optional<double> storedEuroRate(db::Database& database);

} // namespace products
