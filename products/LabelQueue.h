#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The labels waiting to be printed (`dastampareart`): each holds an article's code, description, VAT
// rate and the two prices of the list chosen when it was gathered.
namespace products {

inline const QString ChooseListMessage =
    QStringLiteral("Selezionare Listino 1,2,3,4,o 5 per l'inserimento !");

// 1 to 5 for "Listino 1" .. "Listino 5"; nothing for any other text.
std::optional<int> chosenList(const QString& selectorText);

// Appends a label for one article, or for every article in code order after the labels present (one
// transaction). Throw db::DbError on failure, writing nothing.
void addLabel(db::Database& database, qint64 articleId, int list);
void addAllLabels(db::Database& database, int list);
// Removes every label.
void clearLabels(db::Database& database);

} // namespace products
