#pragma once

#include "FieldValues.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <memory>

namespace db {

class Database;

// One term of an ORDER BY: its expression and direction.
struct OrderTerm {
    QString expression;
    bool descending = false;
};

// What opening a record set's source needs that depends on its text and the schema alone. The
// connection keeps it until its schema changes, so a window opening the same source again neither
// splits its text nor asks SQLite for its columns again.
//
// A source over one table (a table name, or "select ... from table [where ...] [order by ...]") is
// a keyset: its rows are listed by id in the source's order and read by id; any other source (joins,
// grouping) is read once as `sql` says.
struct SourcePlan {
    bool keyset = false;
    QString sql; // the SQLite text of a source read once (joins, grouping)
    QString table, selectList, keyWhere, keyOrder, reverseOrder, keySql;
    bool keysAtOnce = false; // ids read all at once (a LIMIT; a condition found by several indexes)
    bool orderIsRowid = false;
    bool readOnly = false;       // a saved query: its rows cannot be written through the set
    bool sorted = false;         // no index gives the order: SQLite sorts to give it
    QList<OrderTerm> orderTerms; // keyOrder's terms, the row id last
    QVector<Column> columns;
    QHash<QString, int> fieldIndex; // field name as spelt and case-folded -> column
    // The statements over the source's rows, its own "?" parameters first.
    QString firstPage;   // its first caps::kFirstPage ids
    QString count;       // how many rows it holds
    QString idsPage[2];  // ids from an offset (LIMIT ? OFFSET ?), in its order and backwards
    QString rowsPage[2]; // ids and values, likewise
    QString fetchRow;    // the values of one row by id
    QString fetchBlock;  // the values of caps::kRowBlock rows by id
};

// Plans the source (a table or saved-query name, or an SQL text of the dialect) on the database as
// its schema stands; raises 3078 when the name is neither a table nor a saved query.
std::shared_ptr<const SourcePlan> planSource(Database& d, const QString& source);
// The plan the connection keeps for the source, made and kept when it has none.
std::shared_ptr<const SourcePlan> keptPlan(Database& d, const QString& source);
// Field name as spelt and case-folded -> column; the first of two equal names wins.
QHash<QString, int> indexOfNames(const QStringList& names);

} // namespace db
