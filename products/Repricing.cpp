#include "products/Repricing.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "products/PriceRule.h"

#include <QVariant>
#include <vector>

namespace products {

void repriceList(db::Database& database, int list, long long markup) {
    Q_ASSERT(list >= 1 && list <= 5);
    const QString k = QString::number(list);
    db::Transaction transaction(database);
    struct Costs {
        qint64 id;
        double lire;
        double euro;
    };
    std::vector<Costs> costs;
    {
        db::Statement articles(database,
                               QStringLiteral("SELECT [id articolo], [costo], [costoeuro] FROM [articoli]"));
        while (articles.next()) // a missing cost reads as 0
            costs.push_back({articles.int64(0), articles.value(1).toDouble(), articles.value(2).toDouble()});
    }
    db::Statement store(database,
                        QStringLiteral("UPDATE [articoli] SET [ric%1] = ?, [pre%1] = ?, [euro%1] = ?, "
                                       "[man%1] = 0 WHERE [id articolo] = ?")
                            .arg(k));
    const double p = double(markup);
    for (const Costs& article : costs) {
        store.reset();
        store.bindAll({qlonglong(markup), truncatedLirePrice(article.lire, p),
                       listPrice(article.euro, p, Currency::Euro), article.id});
        store.exec();
    }
    database.touch();
    database.execute(QStringLiteral("UPDATE [Numerazioni] SET [ricarico%1] = ?").arg(list - 1),
                     {qlonglong(markup)});
    transaction.commit();
}

} // namespace products
