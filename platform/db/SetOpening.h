#pragma once

#include "FieldValues.h"
#include "RowCache.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {

class Database;
class PrivateCopy;
class Recordset;
struct SourcePlan;

// The rows a set lists, read over another connection (a read aside) in one read transaction: over
// one table, every id in the set's order and the values of its first rows; any other source (joins,
// grouping), every row.
struct ReadRows {
    std::shared_ptr<const SourcePlan> plan; // the source planned over the connection that read them
    std::vector<qint64> ids;
    std::vector<std::pair<qint64, RowCache::Row>> first;
    bool copied = false; // a source read once: its columns and rows
    QVector<Column> columns;
    QVector<QVector<QVariant>> rows;
};

// How a record set comes to hold its source's rows and opens on them. Over the set's own connection
// (Recordset::refresh()), its source is planned and, when not over one table, read once into a
// private copy. Aside (a window's list read off the program's thread), readRows() reads them over
// another connection, while the set shows no row (close()), and open() has the set list them on the
// program's thread. Either way the set then stands on its first row.
class SetOpening {
public:
    explicit SetOpening(Recordset& set) : m_set(set) {}

    // Plans `source` and reads, over `connection` (on any thread, in the read transaction it holds),
    // the rows a set opened on it lists; stops early, handing back what it read, when `stopped` says
    // so. Raises the source's errors. When more ids follow its first rows, `firstRows` (if given) is
    // handed those rows before the rest of the ids is read: a set opened on them shows its first
    // screen, the beginning of the list the whole read gives.
    static ReadRows readRows(Database& connection, const QString& source, const QVariantList& params,
                             const std::function<bool()>& stopped,
                             const std::function<void(const ReadRows&)>& firstRows = {});
    // Opens the set on `source` with its rows read elsewhere (readRows) when the set's connection stood
    // at `generation`: the set lists those rows, as a set refreshed then would, and the first one is
    // current. Values of rows written since are read again.
    void open(const QString& source, const QVariantList& params, ReadRows rows, quint64 generation);
    // Lists the whole of `rows` after the set was opened on their first rows alone (readRows' first
    // rows, read with them when the connection stood at `generation`): the rows listed stay where they
    // are, the current one and an edit under way included, and the others follow them. False, taking
    // nothing, when the set no longer lists those first rows alone (moved to another source, a row
    // written, added or removed since).
    bool continueWith(ReadRows& rows, quint64 generation);
    // Whether refresh() would read nothing: the set holds its source's rows, nothing having been
    // written through the connection since it read them.
    bool holdsItsRows() const;
    // The set shows no row until it is opened again (refresh(), open()); what it read is forgotten.
    void close();

    // Plans the set's source over its connection; a source not over one table is read once, in its
    // order, into a private copy.
    void analyse();
    // Makes the set's first row current. Until the set's ids are started that is provisional: the set
    // may hold none, which settleStart() says once they are.
    void openAtFirstRow();
    void settleStart();

private:
    void holdCopy(std::unique_ptr<PrivateCopy> copy);

    Recordset& m_set;
};

} // namespace db
