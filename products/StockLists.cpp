/*
 * Builds the queries, captions and report formula for the under-stock list and the inventory, and
 * reads and words the inventory value. Values chosen by the user travel as bound parameters beside
 * the SQL text. The report formula has no parameters, so there the name is quoted instead.
 * Supplier names pass through supplierKey before being compared, so that the list and the report
 * look for the same shortened name.
 */
#include "products/StockLists.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <QVariant>

namespace products {

QString supplierKey(const QString& name) {
    return name.left(30);
}

// The comparison with AllSuppliers is exact and case-sensitive: "tutti" would be looked up as a
// supplier's name.
Source underStockSource(const QString& comboText) {
    if (comboText == AllSuppliers) return {.sql = QStringLiteral("Sottoscorta"), .params = {}};
    return {.sql = QStringLiteral("Select * from [sottoscorta] where [fornitore] = ? order by [fornitore]"),
            .params = {supplierKey(comboText)}};
}

// Apostrophes are doubled so that they do not end the quoted string: L'Arco gives
// {articoli.fornitore} = 'L''Arco'. The name is shortened first, so the 30 characters are counted
// on the real name and a doubled pair is never split.
QString underStockFormula(const QString& comboText) {
    if (comboText == AllSuppliers) return {};
    QString name = supplierKey(comboText);
    name.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("{articoli.fornitore} = '") + name + u'\'';
}

InventorySelection inventorySelection(InventoryBound bound, qint64 n) {
    struct Criterion {
        const char* condition;
        const char* caption;
    };
    // The rows are indexed by the value of InventoryBound, so their order must follow the enum.
    // All has no row and has to be handled before the lookup.
    static const Criterion Criteria[] = {
        {"[esistenza] >= ?", "Archivio Articoli con esistenza > "},
        {"[esistenza] <= ?", "Archivio Articoli con esistenza < "},
        {"[costo] >= ?", "Archivio Articoli con costo > "},
        {"[costo] <= ?", "Archivio Articoli con costo < "},
        {"[iva] = ?", "Archivio Articoli con aliquota = "},
    };
    if (bound == InventoryBound::All)
        return {.source = {.sql = QStringLiteral("Select * from Articoli order by [Codice]"), .params = {}},
                .caption = QStringLiteral("Archivio Articoli completo")};
    const Criterion& c = Criteria[int(bound)];
    // Only fixed text from the table joins the SQL. VatEqual with 20 gives the condition [iva] = ?
    // with 20 as its parameter, and a caption ending in "aliquota = 20".
    return {.source = {.sql = QStringLiteral("Select * from Articoli where ") + QLatin1String(c.condition) +
                              QStringLiteral(" order by [Codice]"),
                       .params = {n}},
            .caption = QLatin1String(c.caption) + QString::number(n)};
}

// The query uses the shortened name, while the caption shows it in full.
InventorySelection inventoryBySupplier(const QString& name) {
    return {
        .source = {.sql = QStringLiteral("Select * from Articoli where [fornitore] = ? order by [Codice]"),
                   .params = {supplierKey(name)}},
        .caption = QStringLiteral("Archivio Articoli del Fornitore ") + name};
}

InventorySelection inventoryByCategory(const QString& category) {
    return {
        .source = {.sql = QStringLiteral("Select * from Articoli where [categoria] = ? order by [Codice]"),
                   .params = {category}},
        .caption = QStringLiteral("Archivio Articoli Categoria ") + category};
}

// A null value is kept apart from 0, so the message can leave the amount out instead of showing a
// zero.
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
