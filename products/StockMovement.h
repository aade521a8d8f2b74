#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Recordset;
}

// The stock arithmetic of one load or unload: the stock register's eleven boxes are the working copy
// of the current article; a movement turns their values into new ones, which go back into the boxes
// and then into the article record with the lists not set by hand re-priced.
namespace products {

// The register's eleven boxes by meaning; `Text1(i)` of the register holds index i.
enum class StockBox {
    Carico = 0,
    Scarico = 1,
    CostoEuro = 2,
    Costo = 3,
    Costo2 = 4,
    CostoEuro2 = 5,
    TotaleEuro = 6,
    Totale = 7,
    ValoreCarico = 8,
    ValoreCaricoEuro = 9,
    Esistenza = 10,
};
inline constexpr int StockBoxCount = 11;
using StockBoxTexts = std::array<QString, StockBoxCount>;

struct StockFigures {
    double carico = 0;
    double scarico = 0;
    double esistenza = 0;
    double costo = 0;     // average cost in Lire, whole
    double costoEuro = 0; // average cost in Euro, to the cent
    double costo2 = 0;    // the cost kept when no new average is computed
    double costoEuro2 = 0;
    double valoreCarico = 0;
    double valoreCaricoEuro = 0;
    double totale = 0;
    double totaleEuro = 0;
};

// What the entry dialog holds: quantity loaded, its prices in Lire and Euro, quantity unloaded.
struct Movement {
    double quantity = 0;
    double priceLire = 0;
    double priceEuro = 0;
    double unload = 0;
};

// The text shown for a field when the current row changes: the plain number, no rounding.
QString plainStockText(double value);
// A stock quantity as shown after a movement: "###,##0.000", or "###,##0" for a whole number.
QString quantityText(double quantity);

// The boxes as a row change fills them from the current row of `articles` (a missing value shows 0).
StockBoxTexts stockBoxesOf(const db::Recordset& articles);

// Reads the boxes (plain or formatted Italian numbers; an empty box counts as 0). Nothing when a
// box holds text that is not a number.
std::optional<StockFigures> readStockBoxes(const StockBoxTexts& boxes);
// Reads the dialog's four boxes (load quantity, Lire price, Euro price, unload quantity) the same way.
std::optional<Movement> readMovement(const QString& quantity, const QString& lire, const QString& euro,
                                     const QString& unload);

// The new figures after the movement, in order: loaded quantity and values, unloaded quantity,
// the weighted average cost (a negative stock counts as none; no stock after the movement keeps
// the cost), the stock on hand and its value. Quantities keep three decimals.
StockFigures applyMovement(const StockFigures& start, const Movement& movement);
// The boxes' texts after a movement.
StockBoxTexts stockBoxTexts(const StockFigures& figures);

// Writes the figures of the boxes into the current row of `articles` in one update, with the lists
// whose manual flag is off re-priced from the cost by their markup. Throws db::DbError on failure.
void storeMovement(db::Recordset& articles, const StockFigures& figures);

// Clears the loaded, unloaded and stock quantities and values of the current row; the costs stay.
void resetStock(db::Recordset& articles);

} // namespace products
