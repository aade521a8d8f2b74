#pragma once

#include <QString>
#include <array>
#include <variant>

namespace db {
class Recordset;
}

// Prices set by hand: one currency typed, the other converted at the Lire-per-Euro rate; a list
// whose price is set this way no longer follows its markup.
namespace products {

inline const QString InvalidValueMessage = QStringLiteral("Inserire un valore valido !");

// The converted text, or the refusal to show: "Inserire un valore valido !" for text that is not a
// number, the bad-rate message when the rate is 0.
struct Refusal {
    QString message;
};
using Conversion = std::variant<QString, Refusal>;
// Lire (whole) to Euro, "#########0.00".
Conversion euroTextOfLire(const QString& lire, double rate);
// Euro to whole Lire, "########0".
Conversion lireTextOfEuro(const QString& euro, double rate);

struct ManualPrice {
    QString lire;
    QString euro;
};

// Writes into the current row of `articles`, in one update, the lists whose Lire text differs from
// the one shown before (`shownLire`): markup 0, the two prices, manual flag on. Nothing is written
// and false returned when a list to write holds text that is not a number. Throws db::DbError when
// the update fails.
bool storeManualPrices(db::Recordset& articles, const std::array<QString, 5>& shownLire,
                       const std::array<ManualPrice, 5>& typed);

// The price lists window's twenty price fields of one article, as its boxes hold them.
struct PriceListBoxes {
    std::array<QString, 5> markup;
    std::array<QString, 5> lire;
    std::array<QString, 5> euro;
    std::array<bool, 5> manual{};
};

// Writes the twenty fields into the current row of `articles` in one update: markups, Lire prices
// (whole Lire), Euro prices (to the cent) and manual flags; an empty box stores 0. Nothing is written
// and false returned when a box holds text that is not a number. Throws db::DbError when the update
// fails.
bool storePriceLists(db::Recordset& articles, const PriceListBoxes& boxes);

} // namespace products
