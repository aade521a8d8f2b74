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
    forgetPositions();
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

void RowKeys::adopt(std::shared_ptr<const SourcePlan> plan, const QVariantList& params,
                    std::vector<qint64> ids, quint64 generation) {
    m_plan = std::move(plan);
    m_params = params;
    m_copy = nullptr;
    m_generation = generation;
    m_positionsCounted = 0;
    // Rows are found from the order's values only while the file holds the rows the ids were read
    // from: not once anything has been written since.
    m_followsOrder = !m_plan->keysAtOnce && generation == m_db.generation();
    m_keys = std::move(ids);
    forgetPositions();
    m_unknownKeys = 0;
    m_counted = true;
    m_started = true;
    m_lastKey = -1;
    if (m_onStart) m_onStart();
}

bool RowKeys::continuedBy(const std::vector<qint64>& ids) const {
    return !m_copy && m_started && m_counted && m_unknownKeys == 0 && ids.size() > m_keys.size() &&
           std::equal(m_keys.begin(), m_keys.end(), ids.begin());
}

void RowKeys::continueWith(std::vector<qint64> ids) {
    m_keys = std::move(ids);
    forgetPositions();
    m_lastKey = -1;
}

// Reads the first page of ids; a set that holds more is counted when something asks how many rows
// it has, and the rest is read as needed. While the first row made current by opening is still the
// current one, it is settled now: there is none in an empty set.
void RowKeys::start() const {
    if (m_started) return;
    m_started = true;
    m_keys.clear();
    forgetPositions();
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
        forgetPositions();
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
        setKey(at, st.int64(0));
    }
    // The rows are no longer those that were counted: read them all again.
    if (m_keys[size_t(row)] == kUnknown) readAll();
}

qint64 RowKeys::at(int row) const {
    start();
    if (m_keys[size_t(row)] == kUnknown) loadPage(row);
    return row < int(m_keys.size()) ? m_keys[size_t(row)] : -1;
}

// Each read id's index in the set, built once while the ids stay in their places and kept as more
// are read.
const QHash<qint64, int>& RowKeys::positions() const {
    if (!m_positionsValid) {
        m_positionOf.clear();
        m_positionOf.reserve(int(m_keys.size()) - m_unknownKeys);
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] != kUnknown) m_positionOf.insert(m_keys[i], int(i));
        m_positionsValid = true;
    }
    return m_positionOf;
}

void RowKeys::setKey(int at, qint64 id) const {
    qint64& key = m_keys[size_t(at)];
    if (key == id) return;
    if (key == kUnknown) {
        --m_unknownKeys;
    } else if (m_positionsValid) {
        if (const auto it = m_positionOf.constFind(key); it != m_positionOf.constEnd() && it.value() == at)
            m_positionOf.erase(it);
    }
    key = id;
    if (m_positionsValid) m_positionOf.insert(id, at);
}

// The index of the row `id` among the ids read, -1 when it is not among them. A big set finds it in
// a map built once, never by walking its ids: a search looks its row up at every key typed.
int RowKeys::indexOfKnown(qint64 id) const {
    if (m_keys.size() > size_t(caps::kWalkedIds)) return positions().value(id, -1);
    const auto it = std::find(m_keys.begin(), m_keys.end(), id);
    return it != m_keys.end() ? int(it - m_keys.begin()) : -1;
}

int RowKeys::positionOf(qint64 id) const {
    start();
    if (const int known = indexOfKnown(id); known >= 0) return known;
    count(false);
    if (m_unknownKeys == 0) return -1;
    if (m_generation == m_db.generation() && m_positionsCounted++ < caps::kCountedPositions) {
        // While the set lists the rows of its source, a row's place is counted by SQLite on the
        // order's index (one row reaches the layer), so a list that finds a row at each key typed
        // reads a screenful a key; a set asked for many places reads all its ids once instead.
        const int pos = countedPosition(id);
        if (pos >= 0 && pos < int(m_keys.size())) {
            if (m_keys[size_t(pos)] == kUnknown) setKey(pos, id);
            if (m_keys[size_t(pos)] == id) {
                m_placed.emplace(pos, id);
                return pos;
            }
        }
    }
    complete();
    return indexOfKnown(id);
}

// The place of the row `id`, counted by SQLite on the order's index from the nearest rows placed
// before it and after it (the set's start and end when there are none): the rows between one of them
// and it, counted from both sides, a short stretch and then half the gap each, so that the index is
// walked little farther than the nearer of the two. Counting from the start each time would walk the order's
// index up to the row at every key typed, longer the more rows the set holds. -1 when the order cannot be
// followed from a row.
int RowKeys::countedPosition(qint64 id) const {
    QVector<QVariant> target;
    if (!orderValues(id, target)) return -1;
    const int n = int(m_keys.size());
    std::vector<std::pair<int, qint64>> placed;
    placed.reserve(m_placed.size());
    for (const auto& [at, key] : m_placed)
        if (at < n && m_keys[size_t(at)] == key) placed.emplace_back(at, key);
    // The last row placed before the row, found by halving: each step reads one row by its id.
    QStringList before;
    QList<QVariantList> beforeParams;
    conditionsBeyond(target, true, before, beforeParams);
    if (!placed.empty() && before.isEmpty()) {
        placed = {{-1, -1}, placed.front()}; // nothing comes before the row
    } else if (!placed.empty()) {
        QVariantList params{QVariant()};
        for (const QVariantList& p : beforeParams)
            params += p;
        Statement isBefore(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %1.rowid = ? AND ((%2))")
                                     .arg(bracket(m_plan->table), before.join(QStringLiteral(") OR ("))));
        int low = -1, high = int(placed.size());
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            params[0] = placed[size_t(middle)].second;
            isBefore.reset();
            isBefore.bindAll(params);
            (isBefore.next() ? low : high) = middle;
        }
        placed = {low >= 0 ? placed[size_t(low)] : std::pair<int, qint64>{-1, -1},
                  high < int(placed.size()) ? placed[size_t(high)] : std::pair<int, qint64>{n, -1}};
    } else {
        placed = {{-1, -1}, {n, -1}};
    }
    const auto [lowAt, lowId] = placed[0];
    const auto [highAt, highId] = placed[1];
    if (highId == id) return highAt;
    QVector<QVariant> lowValues, highValues;
    if ((lowId >= 0 && !orderValues(lowId, lowValues)) || (highId >= 0 && !orderValues(highId, highValues)))
        return -1;
    const QVector<QVariant>* low = lowId >= 0 ? &lowValues : nullptr;
    const QVector<QVariant>* high = highId >= 0 ? &highValues : nullptr;
    QStringList fromLow, toHigh;
    QList<QVariantList> fromLowParams, toHighParams;
    if (!conditionsBetween(lowId, low, &target, fromLow, fromLowParams) ||
        !conditionsBetween(id, &target, high, toHigh, toHighParams))
        return -1;
    // With no row placed yet, the rows after the row are counted: a range with a lower bound only,
    // which SQLite walks without comparing each entry with a bound through the collation.
    if (!low && !high) {
        const int after = countWithin(toHigh, toHighParams, n + 1);
        return after <= n - 1 ? n - 1 - after : -1;
    }
    // A short stretch each way first (a row typed next to one found before), then half the gap each
    // way, which the row lies within on one side or the other.
    const int gap = highAt - lowAt - 1;
    for (const int limit : {std::min(caps::kKeyPage, gap + 1), gap / 2 + 1, n + 1}) {
        if (const int after = countWithin(fromLow, fromLowParams, limit); after < limit)
            return lowAt + 1 + after;
        if (const int before = countWithin(toHigh, toHighParams, limit); before < limit)
            return highAt - 1 - before;
    }
    return -1;
}

// How many rows meet one of the conditions, at most `limit`.
int RowKeys::countWithin(const QStringList& conditions, const QList<QVariantList>& params, int limit) const {
    int counted = 0;
    for (int i = 0; i < conditions.size() && counted < limit; ++i) {
        Statement st = preparedOver(m_db,
                                    QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT ?)")
                                        .arg(bracket(m_plan->table), conditions[i]),
                                    params[i] + QVariantList{limit - counted});
        counted += st.next() ? int(st.int64(0)) : 0;
    }
    return counted;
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
    QVector<QVariant> values;
    if (!orderValues(id, values)) return false;
    conditionsBeyond(values, before, conditions, params);
    return true;
}

// The values of the order's terms of the row `id`; false when the order cannot be followed from a
// row (terms by column number, names of the list) or the row is gone.
bool RowKeys::orderValues(qint64 id, QVector<QVariant>& values) const {
    values.clear();
    if (!m_followsOrder || m_plan->orderTerms.isEmpty()) return false;
    static const QRegularExpression columnNumber(QStringLiteral(R"(^\d+$)"));
    QStringList expressions;
    for (const OrderTerm& t : m_plan->orderTerms) {
        if (columnNumber.match(t.expression).hasMatch()) return false;
        expressions << t.expression;
    }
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
    return true;
}

// The ways a row's term `term` can be past the value `value` (before it when `before`), one range of an
// index on the term each. Nulls come first going up, last going down; the row id, the last term, is
// never null.
QList<RowKeys::TermWay> RowKeys::waysPast(int term, const QVariant& value, bool before) const {
    const QString e = u'(' + m_plan->orderTerms[term].expression + u')';
    const bool descending = m_plan->orderTerms[term].descending != before;
    if (isNullValue(value)) {
        if (descending) return {};
        return {{e + QStringLiteral(" IS NOT NULL"), TermWay::NotNull}};
    }
    if (!descending) return {{e + QStringLiteral(" > ?"), TermWay::Compares}};
    QList<TermWay> ways{{e + QStringLiteral(" < ?"), TermWay::Compares}};
    if (term < int(m_plan->orderTerms.size()) - 1)
        ways.push_back({e + QStringLiteral(" IS NULL"), TermWay::Null});
    return ways;
}

// The rows equal to `values` on the terms before `term`: the text that tests it, its values in `params`.
QString RowKeys::equalBefore(int term, const QVector<QVariant>& values, QVariantList& params) const {
    QString equal;
    for (int j = 0; j < term; ++j) {
        equal += u'(' + m_plan->orderTerms[j].expression + QStringLiteral(") IS ? AND ");
        params << values[j];
    }
    return equal;
}

// The conditions past the row of the order values `values`: equal on the first terms and past it on
// the next one, for some term. One condition per way, each a plain range of an index on the order's
// terms, the nearest first.
void RowKeys::conditionsBeyond(const QVector<QVariant>& values, bool before, QStringList& conditions,
                               QList<QVariantList>& params) const {
    conditions.clear();
    params.clear();
    for (int i = int(m_plan->orderTerms.size()) - 1; i >= 0; --i)
        for (const TermWay& way : waysPast(i, values[i], before)) {
            QVariantList p;
            conditions << equalBefore(i, values, p) + way.test + keyWhere();
            if (way.kind == TermWay::Compares) p << values[i];
            params << p + m_params;
        }
}

QString RowKeys::keyWhere() const {
    return m_plan->keyWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_plan->keyWhere);
}

// The conditions that select the rows after the row `fromId` (its order values `from`) and before the
// row of the order values `to`; either may be the set's start or end (none). Rows equal to both on the
// first terms, past `from` on the next one and short of `to` on it, or equal to `from` there and past
// it on a later term, or equal to `to` there and short of it on a later term: each one range of an
// index on the order's terms. Which terms are equal is asked of SQLite, under each term's collation.
bool RowKeys::conditionsBetween(qint64 fromId, const QVector<QVariant>* from, const QVector<QVariant>* to,
                                QStringList& conditions, QList<QVariantList>& params) const {
    if (!from) {
        conditionsBeyond(*to, true, conditions, params);
        return true;
    }
    if (!to) {
        conditionsBeyond(*from, false, conditions, params);
        return true;
    }
    conditions.clear();
    params.clear();
    const int terms = int(m_plan->orderTerms.size());
    QStringList tests;
    for (const OrderTerm& t : m_plan->orderTerms)
        tests << u'(' + t.expression + QStringLiteral(") IS ?");
    int shared = 0;
    try {
        Statement st(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?")
                               .arg(tests.join(QStringLiteral(", ")), bracket(m_plan->table)));
        st.bindAll(QVariantList(to->begin(), to->end()) + QVariantList{fromId});
        if (!st.next()) return false;
        while (shared < terms && st.int64(shared) != 0)
            ++shared;
    } catch (const DbError&) {
        return false;
    }
    if (shared == terms) return true; // the same row: none between
    const auto add = [&](int term, const QVector<QVariant>& values, bool before) {
        for (const TermWay& way : waysPast(term, values[term], before)) {
            QVariantList p;
            conditions << equalBefore(term, values, p) + way.test + keyWhere();
            if (way.kind == TermWay::Compares) p << values[term];
            params << p + m_params;
        }
    };
    for (int i = terms - 1; i > shared; --i) {
        add(i, *from, false);
        add(i, *to, true);
    }
    // On the first term that differs: past `from` and short of `to`. A null on one side and a value
    // on the other select nothing together.
    for (const TermWay& past : waysPast(shared, (*from)[shared], false))
        for (const TermWay& shortOf : waysPast(shared, (*to)[shared], true)) {
            if ((past.kind == TermWay::Null) != (shortOf.kind == TermWay::Null)) continue;
            QVariantList p;
            QString test = equalBefore(shared, *from, p);
            if (past.kind == TermWay::Null) {
                test += past.test;
            } else {
                test += past.test + QStringLiteral(" AND ") + shortOf.test;
                if (past.kind == TermWay::Compares) p << (*from)[shared];
                if (shortOf.kind == TermWay::Compares) p << (*to)[shared];
            }
            conditions << test + keyWhere();
            params << p + m_params;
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
    setKey(at, id);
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
    forgetPositions();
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
    forgetPositions();
}

} // namespace db
