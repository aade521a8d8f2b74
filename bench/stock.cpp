// The stock lists: the inventory value, the under-stock list for every supplier and for one, and the
// inventory of one supplier. Plainly, an under-stock list's first page and its count are read in one
// pass, as the count and the page apart, or (a short list) as one statement reading every row,
// whichever is fastest on the data.
#include "Bench.h"
#include "Screen.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "products/StockLists.h"

namespace bench {

namespace {

// The generated articles carry a minimum stock of 0, so none is under it: give them one, so that
// about one in ten is below it.
void fillMinimumStocks(db::Database& d) {
    if (d.scalar(QStringLiteral("select count(*) from articoli where subscorta > 0")).toInt() > 0) return;
    db::Transaction tx(d);
    d.executeScript(QStringLiteral("UPDATE articoli SET subscorta = ([id articolo] * 7) % 100;"));
    tx.commit();
}

// The plain first page of the under-stock articles, `rest` following their condition: the fastest of
// the page with its count in one pass, the count and the page apart, and every row read (its count
// the rows read).
std::function<void()> underStockPlain(db::Database& d, const QString& rest, const QVariantList& params) {
    const QString columns =
        QStringLiteral("SELECT [id articolo], codice, descrizione, costo, costoeuro, esistenza, "
                       "subscorta, fornitore, categoria, unita");
    const QString from =
        QStringLiteral(" FROM articoli WHERE ifnull(esistenza, 0) < ifnull(subscorta, 0) ") + rest;
    const QString onePass =
        columns + QStringLiteral(", count(*) OVER ()") + from + QStringLiteral(" LIMIT 40");
    const QString page = columns + from;
    return fastest({[&d, onePass, params] { rawRows(d, onePass, params); },
                    [&d, page, params] { rawScreenful(d, page, params); },
                    [&d, page, params] { rawRows(d, page, params); }});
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
    // Each list as the window reads it, warm and on the file dropped from the page cache (" cold").
    const auto underStock = [&](const QString& name, const QString& which, const QString& rest,
                                const QVariantList& params) {
        const auto ours = [&] {
            const products::Source s = products::underStockSource(which);
            db::Recordset rs(d, s.sql, s.params);
            readRows(rs, 0, 40);
        };
        const std::function<void()> plain = underStockPlain(*d, rest, params);
        b.compare(name, 9, ours, plain);
        compareCold(b, name + QStringLiteral(" cold"), 5, ours, plain);
    };
    underStock(QStringLiteral("under-stock list: every supplier, first screen"), products::AllSuppliers,
               QStringLiteral("ORDER BY codice"), {});
    underStock(QStringLiteral("under-stock list: one supplier, first screen"), supplier,
               QStringLiteral("AND fornitore = ? ORDER BY fornitore"), {supplier});
    // The set reads its first rows, then counts the supplier's under-stock articles in a statement of
    // its own: two walks over the supplier's rows of the index, testing each row's stock; the plain
    // side counts in the same walk (count(*) OVER ()).
    b.holdToOwnAim(QStringLiteral("under-stock list: one supplier, first screen"), kWindowMs,
                   QStringLiteral("the set counts in a second walk over the supplier's rows; the plain "
                                  "side counts in the walk that reads them"));
}

} // namespace bench
