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

// The value in Euro of the stock on hand; nothing when there is no value to show.
std::optional<double> inventoryValue(db::Database& database);
// The inventory value message: "VALORE Inventario in EURO : " and the amount.
QString inventoryValueMessage(std::optional<double> value);

} // namespace products
