#include "products/StockLists.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <QVariant>

namespace products {

QString supplierKey(const QString& name) {
    return name.left(30);
}

Source underStockSource(const QString& comboText) {
    if (comboText == AllSuppliers) return {.sql = QStringLiteral("Sottoscorta"), .params = {}};
    return {.sql = QStringLiteral("Select * from [sottoscorta] where [fornitore] = ? order by [fornitore]"),
            .params = {supplierKey(comboText)}};
}

QString underStockFormula(const QString& comboText) {
    if (comboText == AllSuppliers) return {};
    QString name = supplierKey(comboText);
    name.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("{articoli.fornitore} = '") + name + u'\'';
}

std::optional<double> inventoryValue(db::Database& database) {
    const QVariant value = database.scalar(QStringLiteral("Select [prezzoeuro] from [Valoreinventario]"));
    if (value.isNull()) return std::nullopt;
    return value.toDouble();
}

QString inventoryValueMessage(std::optional<double> value) {
    QString text = QStringLiteral("VALORE Inventario in EURO : ");
    if (value) text += money::formatPattern(*value, QStringLiteral("###,###,###,##0.00"));
    return text + QStringLiteral("       \n");
}

} // namespace products
