/*
 * Fills and empties the table of labels to print by copying rows from the articles, so a later
 * price change leaves waiting labels as they are. Both ways of adding share one statement and
 * differ in its last clause.
 */
#include "products/LabelQueue.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace products {

namespace {

// Column names cannot be bound as parameters, so the list number goes into the text: list 3 reads
// [pre3] and [euro3].
QString insertLabels(int list, const QString& where) {
    return QStringLiteral(
               "INSERT INTO [dastampareart] ([codice], [descrizione], [iva], [prezzolire], [prezzoeuro]) "
               "SELECT [codice], [descrizione], [iva], [pre%1], [euro%1] FROM [articoli] %2")
        .arg(list)
        .arg(where);
}

} // namespace

// The match is exact, so "Listino 6" or "listino 2" gives nothing.
std::optional<int> chosenList(const QString& selectorText) {
    for (int k = 1; k <= 5; ++k)
        if (selectorText == QStringLiteral("Listino %1").arg(k)) return k;
    return std::nullopt;
}

void addLabel(db::Database& database, qint64 articleId, int list) {
    Q_ASSERT(list >= 1 && list <= 5);
    database.execute(insertLabels(list, QStringLiteral("WHERE [id articolo] = ?")), {articleId});
}

void addAllLabels(db::Database& database, int list) {
    Q_ASSERT(list >= 1 && list <= 5);
    db::Transaction transaction(database);
    database.execute(insertLabels(list, QStringLiteral("ORDER BY [codice]")));
    transaction.commit();
}

void clearLabels(db::Database& database) {
    database.execute(QStringLiteral("DELETE FROM [dastampareart]"));
}

} // namespace products
