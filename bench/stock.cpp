// The stock lists: the inventory value, the under-stock list for every supplier and for one, and the
// inventory of one supplier.
#include "Bench.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "products/StockLists.h"

namespace bench {

namespace {

// The generated articles carry no minimum stock: give them one, so that about one in ten is below it.
void fillMinimumStocks(db::Database& d) {
    if (d.scalar(QStringLiteral("select count(*) from articoli where subscorta is not null")).toInt() > 0)
        return;
    db::Transaction tx(d);
    d.executeScript(QStringLiteral("UPDATE articoli SET subscorta = ([id articolo] * 7) % 100;"));
    tx.commit();
}

} // namespace

void stockOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    fillMinimumStocks(*d);
    const QString supplier = QStringLiteral("FORNITORE 17");

    b.compare(
        "inventory: value of the stock in Euro", 9, [&] { (void)products::inventoryValue(*d); },
        [&] {
            rawRows(*d,
                    QStringLiteral("SELECT total(costoeuro * esistenza) FROM articoli WHERE esistenza > 0"));
        });
    b.compare(
        "inventory: articles of one supplier, first screen", 9,
        [&] {
            const products::InventorySelection s = products::inventoryBySupplier(supplier);
            db::Recordset rs(d, s.source.sql, s.source.params);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(*d, QStringLiteral("SELECT * FROM articoli WHERE fornitore = ? ORDER BY codice"),
                         {supplier});
        });
    b.compare(
        "under-stock list: every supplier, first screen", 9,
        [&] {
            const products::Source s = products::underStockSource(products::AllSuppliers);
            db::Recordset rs(d, s.sql, s.params);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(
                *d, QStringLiteral("SELECT [id articolo], codice, descrizione, costo, costoeuro, esistenza, "
                                   "subscorta, fornitore, categoria, unita FROM articoli WHERE "
                                   "ifnull(esistenza, 0) < ifnull(subscorta, 0) ORDER BY codice"));
        });
    b.compare(
        "under-stock list: one supplier, first screen", 9,
        [&] {
            const products::Source s = products::underStockSource(supplier);
            db::Recordset rs(d, s.sql, s.params);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(
                *d,
                QStringLiteral("SELECT [id articolo], codice, descrizione, costo, costoeuro, esistenza, "
                               "subscorta, fornitore, categoria, unita FROM articoli WHERE "
                               "ifnull(esistenza, 0) < ifnull(subscorta, 0) AND fornitore = ? "
                               "ORDER BY fornitore"),
                {supplier});
        });
}

} // namespace bench
