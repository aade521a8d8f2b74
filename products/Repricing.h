#pragma once

namespace db {
class Database;
}

namespace products {

// Applies markup `markup` (percent, at least 0) to price list `list` (1 to 5) of every article:
// its markup, its Lire price (truncated), its Euro price (rounded to the cent) and its manual flag
// (cleared), each currency from its own cost, a missing cost counting as 0; then stores the markup
// as the list's default (`ricarico0` .. `ricarico4` of `Numerazioni`). All in one transaction: on
// failure a db::DbError is thrown and nothing is written.
void repriceList(db::Database& database, int list, long long markup);

} // namespace products
