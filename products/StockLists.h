#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// The queries behind the under-stock list and the inventory value.
namespace products {

// The under-stock combo's text that stands for every supplier.
inline const QString AllSuppliers = QStringLiteral("Tutti");

// The part of a supplier's name that an article keeps.
QString supplierKey(const QString& name);

// The under-stock rows for the combo's text: every one for "Tutti", else the articles of that
// supplier (name matched literally, whatever the case), by supplier.
struct Source {
    QString sql;
    QVariantList params;
};
Source underStockSource(const QString& comboText);

// The report's selection for the combo's text: empty for "Tutti", else the articles whose supplier
// is that name, given as a quoted string of the formula language.
QString underStockFormula(const QString& comboText);

// The inventory's bounding options `Option1(i)`; `All` lists every article.
enum class InventoryBound {
    StockAtLeast = 0,
    StockAtMost = 1,
    CostAtLeast = 2,
    CostAtMost = 3,
    VatEqual = 4,
    All = 5
};

// What the inventory lists, always by code, and the caption its grid shows.
struct InventorySelection {
    Source source;
    QString caption;
};
// The articles within the bound `n` (the number is bound, never spliced).
InventorySelection inventorySelection(InventoryBound bound, qint64 n);
// The articles of a supplier: those keeping the first 30 characters of its name, whatever the case.
InventorySelection inventoryBySupplier(const QString& name);
InventorySelection inventoryByCategory(const QString& category);

// The value in Euro of the stock on hand; nothing when there is no value to show.
std::optional<double> inventoryValue(db::Database& database);
// The inventory value message: "VALORE Inventario in EURO : " and the amount.
QString inventoryValueMessage(std::optional<double> value);

} // namespace products
