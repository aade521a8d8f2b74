#include "products/Repricing.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "products/PriceRule.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace products {

namespace {

// A stored cost as a number, the way a value read from the table converts: a missing cost is 0,
// a text that is not a number too.
double costArgument(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value))
            .toDouble();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value))
            .toDouble();
    default:
        return 0;
    }
}

// The repricing's two prices as SQL functions of (cost, markup), so that one UPDATE reprices the
// whole table with the rules of PriceRule: repricelire (truncated) and repriceeuro (to the cent).
void lireFunction(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_result_double(context, truncatedLirePrice(costArgument(args[0]), sqlite3_value_double(args[1])));
}

void euroFunction(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_result_double(context,
                          listPrice(costArgument(args[0]), sqlite3_value_double(args[1]), Currency::Euro));
}

// Registers the two functions on the connection unless they are there already: registering again
// would expire every prepared statement of the connection.
void ensurePriceFunctions(db::Database& database) {
    db::Statement known(database, QStringLiteral("SELECT count(*) FROM pragma_function_list "
                                                 "WHERE name IN ('repricelire', 'repriceeuro')"));
    if (known.next() && known.int64(0) == 2) return;
    sqlite3* handle = database.handle();
    struct Function {
        const char* name;
        void (*body)(sqlite3_context*, int, sqlite3_value**);
    };
    for (const Function& f : {Function{"repricelire", lireFunction}, Function{"repriceeuro", euroFunction}}) {
        const int rc = sqlite3_create_function_v2(handle, f.name, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  nullptr, f.body, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) database.raise(rc, QString::fromLatin1(f.name));
    }
}

} // namespace

void repriceList(db::Database& database, int list, long long markup) {
    Q_ASSERT(list >= 1 && list <= 5);
    ensurePriceFunctions(database);
    const QString k = QString::number(list);
    db::Transaction transaction(database);
    db::Statement articles(database, QStringLiteral("UPDATE [articoli] SET [ric%1] = ?1, "
                                                    "[pre%1] = repricelire([costo], ?1), "
                                                    "[euro%1] = repriceeuro([costoeuro], ?1), [man%1] = 0")
                                         .arg(k));
    articles.bind(0, qlonglong(markup));
    articles.exec();
    database.execute(QStringLiteral("UPDATE [Numerazioni] SET [ricarico%1] = ?").arg(list - 1),
                     {qlonglong(markup)});
    transaction.commit();
}

} // namespace products
