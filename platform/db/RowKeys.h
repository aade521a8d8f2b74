#pragma once

#include "RowCache.h"
#include "SourcePlan.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace db {

class Database;
class PrivateCopy;
class Statement;

// A statement over a source's rows with its parameters bound; a "like" among them reads the
// column's index as a typed beginning does.
Statement preparedOver(Database& d, QString sql, QVariantList params);

// The row ids of a record set in its order, and reading the rows' values by them into the set's row
// cache. A big set reads its ids in pages as moves and the view need them (unknown ids hold
// kUnknown) and finishes reading before anything is written; until it is counted it holds only its
// first page. A row's place, and the row after or before one, are worked out from the values of the
// order's terms while the set still lists the rows of its source (nothing written since its ids were
// read): a place is counted from the nearest row placed so far, or from the set's start or end. A
// source read once (a private copy) lists its rows 1..n.
class RowKeys {
public:
    static constexpr qint64 kUnknown = std::numeric_limits<qint64>::min();

    RowKeys(Database& d, RowCache& cache) : m_db(d), m_cache(cache) {}

    // Called once the first page of ids is read (the set knows then whether it holds a row).
    void onStart(std::function<void()> settle) { m_onStart = std::move(settle); }
    // Lists the rows of the plan's source anew: nothing read yet for a big set, all of them for a
    // private copy (not null) or a source whose ids are read at once.
    void reset(std::shared_ptr<const SourcePlan> plan, const QVariantList& params, const PrivateCopy* copy);
    void readAll() const;
    // Lists `ids`, the plan's rows read elsewhere when the connection stood at `generation`.
    void adopt(std::shared_ptr<const SourcePlan> plan, const QVariantList& params, std::vector<qint64> ids,
               quint64 generation);
    // Whether `ids` begin with every id the set lists and hold more: the rest of a list of which the
    // set holds the first rows, read at once.
    bool continuedBy(const std::vector<qint64>& ids) const;
    // Lists `ids` (continuedBy() holds): the rows listed keep their places, the others follow.
    void continueWith(std::vector<qint64> ids);
    void start() const;
    // Counts the set; `opening` while the first row made current by opening it is still current:
    // its first rows are read with their ids then.
    void count(bool opening) const {
        if (!m_started || !m_counted) countAll(opening);
    }
    // Reads every id not read yet (before anything is written).
    void complete() const;
    // An empty set, known so without reading its ids.
    void setEmpty() const;

    bool started() const { return m_started; }
    bool counted() const { return m_counted; }
    bool empty() const { return m_keys.empty(); }
    int size() const { return int(m_keys.size()); }
    quint64 generation() const { return m_generation; }
    bool beyondEnd(int pos) const;
    qint64 at(int row) const;
    const QHash<qint64, int>& positions() const;
    int indexOfKnown(qint64 id) const;
    int positionOf(qint64 id) const;
    // The last row's id (reading its values), -1 in an empty set; `remember` keeps it for moveLast.
    qint64 last(bool remember) const;
    // The id of the row after (or before) the row `id` in the set's order: -1 past the end, -2 when
    // the order cannot be followed from a row.
    qint64 neighbour(qint64 id, bool before) const;
    void append(qint64 id);
    void removeAt(int row);
    void forgetPositions() const {
        m_positionsValid = false;
        m_placed.clear();
    }

    // The values of the row at `row` (`screenful` when a view reads it, so that the rows after it
    // come along) or of the row `id`; empty when the row is gone.
    const RowCache::Row& row(int row, bool screenful = false) const;
    const RowCache::Row& rowById(qint64 id) const;
    // Caches the values of the row `id` the statement stands on, its columns from `firstColumn` on.
    const RowCache::Row& keep(qint64 id, const Statement& st, int firstColumn) const;

private:
    void countAll(bool opening) const;
    // Counts the rows beyond those read.
    void countRest() const;
    void loadPage(int row) const;
    qint64 seekLast() const;
    bool rowsBeyond(qint64 id, bool before, QStringList& conditions, QList<QVariantList>& params) const;
    bool orderValues(qint64 id, QVector<QVariant>& values) const;
    // One way a term can be past a value: its test, and what it binds (the value, or nothing).
    struct TermWay {
        QString test;
        enum Kind { Compares, Null, NotNull } kind;
    };
    QList<TermWay> waysPast(int term, const QVariant& value, bool before) const;
    QString equalBefore(int term, const QVector<QVariant>& values, QVariantList& params) const;
    QString keyWhere() const;
    void conditionsBeyond(const QVector<QVariant>& values, bool before, QStringList& conditions,
                          QList<QVariantList>& params) const;
    bool conditionsBetween(qint64 fromId, const QVector<QVariant>* from, const QVector<QVariant>* to,
                           QStringList& conditions, QList<QVariantList>& params) const;
    int countedPosition(qint64 id) const;
    int countWithin(const QStringList& conditions, const QList<QVariantList>& params, int limit) const;
    // Notes `id` at `at`, in the count of unknown ids and in the map of positions.
    void setKey(int at, qint64 id) const;
    RowCache::Row fetchRow(qint64 rowId) const;
    void fetchBlock(int row) const;
    void readRowsPage(int row) const;
    void keepRowAt(int at, const Statement& st) const;

    Database& m_db;
    RowCache& m_cache;
    std::shared_ptr<const SourcePlan> m_plan;
    QVariantList m_params;
    const PrivateCopy* m_copy = nullptr;
    std::function<void()> m_onStart;
    bool m_followsOrder = false; // ids read in pages, rows found from the order's values
    quint64 m_generation = 0;    // the database's generation when the ids were read
    mutable std::vector<qint64> m_keys;
    mutable int m_unknownKeys = 0;
    mutable bool m_counted = true;
    mutable bool m_started = true;
    mutable qint64 m_lastKey = -1; // the last row's id, when read before start() and nothing written since
    mutable int m_positionsCounted = 0;      // positions worked out by counting since the ids were read
    mutable QHash<qint64, int> m_positionOf; // each read id's index, see positions()
    mutable bool m_positionsValid = false;
    mutable std::map<int, qint64> m_placed; // the rows whose places were counted: index, id
};

} // namespace db
