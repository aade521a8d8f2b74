#include "RowKeys.h"

#include "Caps.h"
#include "Database.h"
#include "PrivateCopy.h"
#include "SqlDialect.h"
#include "Statement.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace db {

namespace {

using caps::kFirstPage;
using caps::kKeyPage;
using caps::kRowBlock;
using caps::kSmallSet;

QString bracket(const QString& name) {
    return u'[' + name + u']';
}

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Reads done in its scope share one read transaction (one snapshot of the file), unless a
// transaction is open already. Nothing is written inside it.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& d) : m_db(d) {
        if (!d.inTransaction())
            m_open = sqlite3_exec(d.handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadTransaction() {
        if (m_open && m_db.inTransaction()) sqlite3_exec(m_db.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& m_db;
    bool m_open = false;
};

} // namespace

// A statement over the source's rows with its parameters bound; a "like" among them reads the
// column's index as a typed beginning does.
Statement preparedOver(Database& d, QString sql, QVariantList params) {
    useIndexForLike(sql, params);
    Statement st(d, sql);
    st.bindAll(params);
    return st;
}

void RowKeys::readAll() const {
    m_keys.clear();
    m_positionsValid = false;
    m_unknownKeys = 0;
    m_counted = true;
    m_started = true;
    if (m_copy) {
        for (int r = 0; r < m_copy->size(); ++r)
            m_keys.push_back(r + 1);
        return;
    }
    Statement st = preparedOver(m_db, m_plan->keySql, m_params);
    while (st.next())
        m_keys.push_back(st.int64(0));
    if (m_onStart) m_onStart();
}

void RowKeys::reset(std::shared_ptr<const SourcePlan> plan, const QVariantList& params,
                    const PrivateCopy* copy) {
    m_plan = std::move(plan);
    m_params = params;
    m_copy = copy;
    m_generation = m_db.generation();
    m_positionsCounted = 0;
    m_followsOrder = false;
    m_counted = true;
    if (m_copy || m_plan->keysAtOnce) {
        readAll();
        return;
    }
    m_followsOrder = true;
    // Nothing is read yet: the first ids when something needs them (start()), the last row straight
    // from the source when the set moves there first, a searched row likewise.
    m_keys.clear();
    m_unknownKeys = 0;
    m_counted = false;
    m_started = false;
    m_lastKey = -1;
}

// Reads the first page of ids; a set that holds more is counted when something asks how many rows
// it has, and the rest is read as needed. While the first row made current by opening is still the
// current one, it is settled now: there is none in an empty set.
void RowKeys::start() const {
    if (m_started) return;
    m_started = true;
    m_keys.clear();
    m_unknownKeys = 0;
    Statement st = preparedOver(m_db, m_plan->firstPage, m_params);
    while (st.next())
        m_keys.push_back(st.int64(0));
    m_counted = int(m_keys.size()) < kFirstPage;
    if (m_onStart) m_onStart();
}

void RowKeys::countAll(bool opening) const {
    if (!m_started && opening) {
        // A set counted before anything moved it is mostly about to be shown from its first row:
        // its first block of rows comes with their ids, and a set of fewer rows is counted by them.
        // A full block leaves its statement short of its end, which holds the file's snapshot: the
        // count is read in that same snapshot, and the statement goes on to the rest of a set of at
        // most kSmallSet rows. A bigger set reads no row past its first screen.
        m_started = true;
        m_keys.clear();
        m_unknownKeys = 0;
        Statement st = preparedOver(m_db, m_plan->rowsPage[0], m_params + QVariantList{kSmallSet + 1, 0});
        m_cache.freshen(m_db.generation());
        while (m_keys.size() < size_t(kRowBlock) && st.next()) {
            m_keys.push_back(st.int64(0));
            keep(m_keys.back(), st, 1);
        }
        m_counted = int(m_keys.size()) < kRowBlock;
        if (m_onStart) m_onStart();
        if (m_counted) return;
        countRest();
        if (int(m_keys.size()) <= kSmallSet)
            for (int at = kRowBlock; at < int(m_keys.size()) && st.next(); ++at)
                keepRowAt(at, st);
        return;
    }
    start();
    if (!m_counted) countRest();
}

void RowKeys::countRest() const {
    m_counted = true;
    int total = 0;
    if (const std::optional<qint64> kept = m_db.keptCount(m_plan->count, m_params)) {
        total = int(*kept);
    } else {
        Statement counter = preparedOver(m_db, m_plan->count, m_params);
        total = counter.next() ? int(counter.int64(0)) : 0;
        // A big count is kept for the next list over the same rows, with the state of the file it was
        // read in: taken while the count's statement still holds that snapshot. A small one costs
        // less to count again than to keep.
        if (total >= caps::kKeptCountRows) m_db.keepCount(m_plan->count, m_params, total, m_db.fileState());
    }
    if (total <= int(m_keys.size())) return;
    m_unknownKeys = total - int(m_keys.size());
    m_keys.resize(size_t(total), kUnknown);
}

void RowKeys::complete() const {
    if (!m_started || !m_counted || m_unknownKeys > 0) readAll();
}

bool RowKeys::beyondEnd(int pos) const {
    start();
    if (!m_counted && pos < int(m_keys.size())) return false;
    count(false);
    return pos >= int(m_keys.size());
}

void RowKeys::loadPage(int row) const {
    const int n = int(m_keys.size());
    const bool fromEnd = row >= n / 2;
    const int offset = ((fromEnd ? n - 1 - row : row) / kKeyPage) * kKeyPage;
    Statement st =
        preparedOver(m_db, m_plan->idsPage[fromEnd ? 1 : 0], m_params + QVariantList{kKeyPage, offset});
    int read = 0;
    for (; st.next(); ++read) {
        const int at = fromEnd ? n - 1 - offset - read : offset + read;
        if (at < 0 || at >= n) break;
        if (m_keys[size_t(at)] == kUnknown) --m_unknownKeys;
        m_keys[size_t(at)] = st.int64(0);
    }
    // The rows are no longer those that were counted: read them all again.
    if (m_keys[size_t(row)] == kUnknown) readAll();
}

qint64 RowKeys::at(int row) const {
    start();
    if (m_keys[size_t(row)] == kUnknown) loadPage(row);
    return row < int(m_keys.size()) ? m_keys[size_t(row)] : -1;
}

// Each read id's index in the set, built once while the ids stay as they are.
const QHash<qint64, int>& RowKeys::positions() const {
    if (!m_positionsValid) {
        m_positionOf.clear();
        m_positionOf.reserve(int(m_keys.size()));
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_positionOf.insert(m_keys[i], int(i));
        m_positionsValid = true;
    }
    return m_positionOf;
}

// The index of the row `id` among the ids read, -1 when it is not among them. A set whose ids are
// all read finds it in a map built once.
int RowKeys::indexOfKnown(qint64 id) const {
    if (m_counted && m_unknownKeys == 0 && m_keys.size() > size_t(caps::kWalkedIds)) {
        return positions().value(id, -1);
    }
    const auto it = std::find(m_keys.begin(), m_keys.end(), id);
    return it != m_keys.end() ? int(it - m_keys.begin()) : -1;
}

int RowKeys::positionOf(qint64 id) const {
    start();
    if (const int known = indexOfKnown(id); known >= 0) return known;
    count(false);
    if (m_unknownKeys == 0) return -1;
    if (m_generation == m_db.generation() && m_positionsCounted++ < caps::kCountedPositions) {
        // While the set lists the rows of its source, a row's place is the number of rows before it,
        // counted by SQLite on the order's index: one row reaches the layer, so a list that finds a
        // row at each key typed reads a screenful a key. Counting walks the index up to the row each
        // time: a set asked for many places reads all its ids once instead.
        QStringList conditions;
        QList<QVariantList> params;
        // The rows are counted on the side whose range has a lower bound only (the rows after the
        // row in an ascending order): SQLite walks such a range without comparing each entry with a
        // bound through the collation. The place is then the rows less those after it.
        bool countsAfter = false;
        if (m_plan->orderIsRowid) {
            conditions << QStringLiteral("%1.rowid < ?%2")
                              .arg(bracket(m_plan->table),
                                   m_plan->keyWhere.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" AND (%1)").arg(m_plan->keyWhere));
            params << (QVariantList{id} + m_params);
        } else {
            countsAfter = !m_plan->orderTerms.isEmpty() && !m_plan->orderTerms.first().descending;
            if (!rowsBeyond(id, !countsAfter, conditions, params)) conditions.clear();
        }
        int pos = conditions.isEmpty() ? -1 : 0;
        for (int i = 0; i < conditions.size(); ++i) {
            Statement st = preparedOver(
                m_db,
                QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(bracket(m_plan->table), conditions[i]),
                params[i]);
            pos += st.next() ? int(st.int64(0)) : 0;
        }
        if (countsAfter && pos >= 0) pos = int(m_keys.size()) - 1 - pos;
        if (pos >= 0 && pos < int(m_keys.size())) {
            qint64& key = m_keys[size_t(pos)];
            if (key == kUnknown) {
                key = id;
                --m_unknownKeys;
            }
            if (key == id) return pos;
        }
    }
    complete();
    return indexOfKnown(id);
}

// The id of the set's last row, read straight from the source in its order with its values; -1 when
// it holds none.
qint64 RowKeys::seekLast() const {
    Statement st = preparedOver(m_db, m_plan->rowsPage[1], m_params + QVariantList{1, 0});
    if (!st.next()) return -1;
    m_cache.freshen(m_db.generation());
    keep(st.int64(0), st, 1);
    return st.int64(0);
}

// The conditions that select the rows after (or before) the row `id` in the set's order, from the
// values of its order terms: every such row meets exactly one, and the rows meeting one come before
// those meeting the next. Each is equal to the row on the first terms and past it on the next one,
// so an index on the terms reads it as one range with nothing left to test row by row.
// False when the order cannot be followed from a row (terms by column number, names of the list).
bool RowKeys::rowsBeyond(qint64 id, bool before, QStringList& conditions, QList<QVariantList>& params) const {
    conditions.clear();
    params.clear();
    if (!m_followsOrder || m_plan->orderTerms.isEmpty()) return false;
    static const QRegularExpression columnNumber(QStringLiteral(R"(^\d+$)"));
    QStringList expressions;
    for (const OrderTerm& t : m_plan->orderTerms) {
        if (columnNumber.match(t.expression).hasMatch()) return false;
        expressions << t.expression;
    }
    QVector<QVariant> values;
    try {
        Statement st(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?")
                               .arg(expressions.join(QStringLiteral(", ")), bracket(m_plan->table)));
        st.bind(0, id);
        if (!st.next()) return false;
        for (int i = 0; i < expressions.size(); ++i)
            values << st.value(i);
    } catch (const DbError&) {
        return false;
    }
    // Past the row: equal on the first terms and past it on the next one, for some term. One
    // condition per way, each a plain range of an index on the order's terms, the nearest first.
    const QString where =
        m_plan->keyWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_plan->keyWhere);
    for (int i = int(m_plan->orderTerms.size()) - 1; i >= 0; --i) {
        QString equal;
        QVariantList equalValues;
        for (int j = 0; j < i; ++j) {
            equal += u'(' + expressions[j] + QStringLiteral(") IS ? AND ");
            equalValues << values[j];
        }
        const QString e = u'(' + expressions[i] + u')';
        const bool descending = m_plan->orderTerms[i].descending != before;
        const bool null = isNullValue(values[i]);
        const auto add = [&](const QString& condition, bool bindsValue) {
            conditions << equal + condition + where;
            QVariantList p = equalValues;
            if (bindsValue) p << values[i];
            params << p + m_params;
        };
        // Nulls come first going up, last going down.
        if (!descending) {
            add(null ? e + QStringLiteral(" IS NOT NULL") : e + QStringLiteral(" > ?"), !null);
        } else if (!null) {
            add(e + QStringLiteral(" < ?"), true);
            add(e + QStringLiteral(" IS NULL"), false);
        }
    }
    return true;
}

// The id of the row after (or before) the row `id` in the set's order: -1 past the end, -2 when the
// order cannot be followed from a row.
qint64 RowKeys::neighbour(qint64 id, bool before) const {
    QStringList conditions;
    QList<QVariantList> params;
    if (!rowsBeyond(id, before, conditions, params)) return -2;
    for (int i = 0; i < conditions.size(); ++i) {
        Statement st = preparedOver(
            m_db,
            QStringLiteral("SELECT %1.rowid FROM %1 WHERE %2 %3 LIMIT 1")
                .arg(bracket(m_plan->table), conditions[i], before ? m_plan->reverseOrder : m_plan->keyOrder),
            params[i]);
        if (st.next()) return st.int64(0);
    }
    return -1;
}

RowCache::Row RowKeys::fetchRow(qint64 rowId) const {
    if (m_copy) return m_copy->row(rowId);
    const QVector<Column>& columns = m_plan->columns;
    Statement st(m_db, m_plan->fetchRow);
    st.bind(0, rowId);
    QVector<QVariant> row;
    if (st.next()) {
        row.reserve(columns.size());
        for (int i = 0; i < columns.size() && i < st.columnCount(); ++i)
            row.push_back(values::fromRow(columns[i], st, i));
    }
    return row;
}

// Caches the values of the row `id` the statement stands on, its columns from `firstColumn` on.
const RowCache::Row& RowKeys::keep(qint64 id, const Statement& st, int firstColumn) const {
    QVector<QVariant> values;
    const QVector<Column>& columns = m_plan->columns;
    const int n = std::min(int(columns.size()), st.columnCount() - firstColumn);
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.push_back(values::fromRow(columns[i], st, i + firstColumn));
    return m_cache.keep(id, std::move(values));
}

const RowCache::Row& RowKeys::row(int row, bool screenful) const {
    m_cache.freshen(m_db.generation());
    if (screenful && !m_copy && m_plan->keyset && !m_plan->keysAtOnce && m_counted) {
        // A view reading a row whose id is not known yet, or whose values are not read and the next
        // row's id not known either, reads the rows from it on, ids and values in one statement.
        const qint64 key = m_keys[size_t(row)];
        const int next = std::min(row + 1, int(m_keys.size()) - 1);
        if (key == kUnknown || (m_keys[size_t(next)] == kUnknown && !m_cache.contains(key)))
            readRowsPage(row);
    }
    const qint64 id = at(row);
    const RowCache::Row* values = m_cache.find(id);
    if (!values) {
        fetchBlock(row);
        values = m_cache.find(id);
    }
    return values ? *values : m_cache.keep(id, fetchRow(id));
}

const RowCache::Row& RowKeys::rowById(qint64 id) const {
    m_cache.freshen(m_db.generation());
    const RowCache::Row* values = m_cache.find(id);
    return values ? *values : m_cache.keep(id, fetchRow(id));
}

// Reads the ids and values of the rows from `row` on, a block of them, in one statement: from the
// set's start, or backwards from its end for a row in its second half. Only while the set still
// lists the rows of its source (nothing written since its ids were read).
void RowKeys::readRowsPage(int row) const {
    const int n = int(m_keys.size());
    if (m_generation != m_db.generation() || row < 0 || row >= n) return;
    const int last = std::min(row + kRowBlock, n) - 1;
    if (!m_plan->sorted && row > kRowBlock && last < n - 1 - kRowBlock &&
        m_keys[size_t(row - 1)] != kUnknown) {
        // The rows after a known one (as after a search) are read from its order values through the
        // order's index, not by stepping over every row before them.
        QStringList conditions;
        QList<QVariantList> values;
        if (rowsBeyond(m_keys[size_t(row - 1)], false, conditions, values)) {
            int at = row;
            for (int c = 0; c < conditions.size() && at <= last; ++c) {
                Statement st = preparedOver(
                    m_db,
                    QStringLiteral("SELECT %1.rowid, %2 FROM %1 WHERE %3 %4 LIMIT ?")
                        .arg(bracket(m_plan->table), m_plan->selectList, conditions[c], m_plan->keyOrder),
                    values[c] + QVariantList{last - at + 1});
                for (; at <= last && st.next(); ++at)
                    keepRowAt(at, st);
            }
            return;
        }
    }
    const bool fromEnd = row >= n / 2;
    Statement st = preparedOver(m_db, m_plan->rowsPage[fromEnd ? 1 : 0],
                                m_params + QVariantList{last - row + 1, fromEnd ? n - 1 - last : row});
    for (int i = 0; st.next(); ++i) {
        const int at = fromEnd ? last - i : row + i;
        if (at < row || at > last) break;
        keepRowAt(at, st);
    }
}

// Notes the id of the row at `at` the statement stands on (its first column) and keeps its values.
void RowKeys::keepRowAt(int at, const Statement& st) const {
    const qint64 id = st.int64(0);
    qint64& key = m_keys[size_t(at)];
    if (key == kUnknown) {
        key = id;
        --m_unknownKeys;
    }
    keep(id, st, 1);
}

// Reads the block of rows around `row` that is not cached yet, in one statement and one read
// transaction. Rows missing from the table are left out (they read as deleted).
void RowKeys::fetchBlock(int row) const {
    if (m_copy) return;
    const int first = row; // the rows from it on, as a list scrolls
    const int end = std::min(first + kRowBlock, int(m_keys.size()));
    ReadTransaction read(m_db);
    QVariantList ids;
    for (int r = first; r < end && r < int(m_keys.size()); ++r) {
        const qint64 id = at(r); // reads the page of ids the block needs in the same transaction
        if (!m_cache.contains(id)) ids << id;
    }
    if (ids.size() < 2) return;
    Statement st(m_db, m_plan->fetchBlock);
    for (int i = 0; i < kRowBlock; ++i)
        st.bind(i, ids.value(i, ids.first()));
    while (st.next())
        keep(st.int64(0), st, 1);
}

void RowKeys::setEmpty() const {
    m_keys.clear();
    m_unknownKeys = 0;
    m_started = m_counted = true;
    if (m_onStart) m_onStart();
}

qint64 RowKeys::last(bool remember) const {
    if (m_lastKey >= 0) return m_lastKey;
    const qint64 id = seekLast();
    if (remember) m_lastKey = id;
    return id;
}

void RowKeys::append(qint64 id) {
    m_keys.push_back(id);
    if (m_positionsValid) m_positionOf.insert(id, int(m_keys.size()) - 1);
}

void RowKeys::removeAt(int row) {
    m_keys.erase(m_keys.begin() + row);
    m_positionsValid = false;
}

} // namespace db
