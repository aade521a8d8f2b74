#pragma once

#include <QtGlobal>
#include <limits>

namespace db {

// Where a record set stands. The current row is known by its index, or, after findFirst or moveLast
// on a big set, by its id alone (pos is kUnknownPos) until something asks for its index.
struct CurrentRow {
    static constexpr int kUnknownPos = std::numeric_limits<int>::min();

    int pos = -1;         // the current row's index, kUnknownPos while known by `key` alone
    qint64 key = -1;      // its id while its index is unknown
    int fromEnd = -1;     // rows after it when known, else -1
    bool bof = true;      // before the first row
    bool eof = true;      // past the last row
    bool atStart = false; // the first row, made so by opening the set before its ids are read
    bool deleted = false; // deleted through the set: no current row until a move or refresh
};

} // namespace db
