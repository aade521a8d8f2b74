#include "Recordset.h"

#include "Caps.h"
#include "FieldValues.h"
#include "SourcePlan.h"
#include "SqlDialect.h"
#include "Statement.h"
#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QMetaMethod>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace db {

namespace {

std::atomic<int> g_snapshotSerial{0};

QString bracket(const QString& name) {
    return u'[' + name + u']';
}

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

constexpr qint64 kUnknownKey = std::numeric_limits<qint64>::min();
constexpr int kUnknownPos = std::numeric_limits<int>::min();
using caps::kFirstPage;
using caps::kKeyPage;
using caps::kRowBlock;
using caps::kSmallSet;

// Reads done in its scope share one read transaction (one snapshot of the file), unless a
// transaction is open already. Nothing is written inside it.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& d) : m_db(d) {
        if (!d.inTransaction()) m_open = sqlite3_exec(d.handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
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

Recordset::Recordset(DatabasePtr db, QObject* parent) : QObject(parent), m_db(std::move(db)) {
    m_rollbackListener = m_db->addRollbackListener([this] { resync(); });
    m_writeListener = m_db->addWriteListener([this] { completeKeys(); });
}

Recordset::Recordset(DatabasePtr db, const QString& source, const QVariantList& params, QObject* parent)
    : Recordset(std::move(db), parent) {
    setRecordSource(source, params);
    refresh();
}

Recordset::~Recordset() {
    m_db->removeRollbackListener(m_rollbackListener);
    m_db->removeWriteListener(m_writeListener);
    try {
        dropSnapshot();
    } catch (...) {
    }
}

void Recordset::setRecordSource(const QString& source, const QVariantList& params) {
    cancelPending();
    m_source = source;
    m_params = params;
    m_sourceRead = false;
}

void Recordset::dropSnapshot() {
    if (m_snapshot.isEmpty()) return;
    const QString name = m_snapshot;
    m_snapshot.clear();
    m_db->dropTemporary(name);
}

void Recordset::analyse() {
    dropSnapshot();
    m_keyset = false;
    m_inMemory = false;
    m_rows.clear();
    m_table.clear();
    m_columns.clear();
    m_fieldIndex.clear();
    m_plan = keptPlan(*m_db, m_source);
    const SourcePlan& plan = *m_plan;
    if (plan.keyset) {
        m_keyset = true;
        m_table = plan.table;
        m_selectList = plan.selectList;
        m_keyWhere = plan.keyWhere;
        m_keyOrder = plan.keyOrder;
        m_keysAtOnce = plan.keysAtOnce;
        m_keySql = plan.keySql;
        m_columns = plan.columns;
        m_fieldIndex = plan.fieldIndex;
        return;
    }

    // Anything else (joins, grouping) is read once, in the query's order, into a private copy held in
    // memory; a search copies it into a temporary table the first time it needs SQL on it.
    Statement st = prepared(plan.sql, m_params);
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) {
        Column c;
        c.name = st.columnName(i);
        for (int n = 1; names.contains(c.name, Qt::CaseInsensitive); ++n)
            c.name = QStringLiteral("%1_%2").arg(st.columnName(i)).arg(n);
        names << c.name;
        c.kind = kindOfDeclaredType(st.columnDeclType(i));
        m_columns.push_back(c);
    }
    m_fieldIndex = indexOfNames(names);
    m_rows.clear();
    while (st.next()) {
        QVector<QVariant> row;
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row.push_back(st.value(i));
        m_rows.push_back(row);
    }
    m_inMemory = true;
    m_selectList = QStringLiteral("*");
}

void Recordset::materialise() {
    if (!m_inMemory || !m_snapshot.isEmpty()) return;
    const QString name = QStringLiteral("_rs_%1").arg(++g_snapshotSerial);
    QStringList defs, columns, marks{QStringLiteral("?")};
    for (const Column& c : m_columns) {
        const bool text = c.kind == FieldKind::Text || c.kind == FieldKind::Memo || c.kind == FieldKind::Any;
        defs << QStringLiteral("%1 %2").arg(bracket(c.name),
                                            text ? QStringLiteral("COLLATE ITALIAN") : QString());
        columns << bracket(c.name);
        marks << QStringLiteral("?");
    }
    m_db->createTemporary(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, defs.join(u',')));
    m_snapshot = name;
    Statement fill = Statement::temporary(*m_db, QStringLiteral("INSERT INTO temp.%1 (rowid, %2) VALUES (%3)")
                              .arg(name, columns.join(u','), marks.join(u',')));
    for (int r = 0; r < m_rows.size(); ++r) {
        fill.reset();
        QVariantList values{qlonglong(r + 1)};
        for (const QVariant& v : m_rows[r])
            values << v;
        fill.bindAll(values);
        fill.exec();
    }
    m_table = m_snapshot;
}

// A statement over the source's rows with its parameters bound; a "like" among them reads the
// column's index as a typed beginning does.
Statement Recordset::prepared(QString sql, QVariantList params) const {
    useIndexForLike(sql, params);
    Statement st(*m_db, sql);
    st.bindAll(params);
    return st;
}

void Recordset::readAllKeys() const {
    m_keys.clear();
    m_positionsValid = false;
    m_unknownKeys = 0;
    m_counted = true;
    m_started = true;
    if (m_inMemory) {
        for (int r = 0; r < m_rows.size(); ++r)
            m_keys.push_back(r + 1);
        return;
    }
    Statement st = prepared(m_keySql, m_snapshot.isEmpty() ? m_params : QVariantList());
    while (st.next())
        m_keys.push_back(st.int64(0));
    settleStart();
}

void Recordset::readKeys() {
    m_keysGeneration = m_db->generation();
    m_positionsCounted = 0;
    m_reverseOrder.clear();
    m_orderTerms.clear();
    m_orderIsRowid = false;
    m_counted = true;
    if (m_inMemory || m_keysAtOnce) {
        readAllKeys();
        return;
    }
    m_reverseOrder = m_plan->reverseOrder;
    m_orderTerms = m_plan->orderTerms;
    m_orderIsRowid = m_plan->orderIsRowid;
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
void Recordset::start() const {
    if (m_started) return;
    m_started = true;
    m_keys.clear();
    m_unknownKeys = 0;
    Statement st = prepared(m_plan->firstPage, m_params);
    while (st.next())
        m_keys.push_back(st.int64(0));
    m_counted = int(m_keys.size()) < kFirstPage;
    settleStart();
}

void Recordset::settleStart() const {
    if (!m_atStart) return;
    m_atStart = false;
    if (m_keys.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
    }
}

void Recordset::countKeys() const {
    std::optional<ReadTransaction> read;
    if (!m_started && m_atStart) {
        // A set counted before anything moved it is mostly about to be shown from its first row:
        // its first block of rows comes with their ids, and a set of fewer rows is counted by them.
        // A set of more goes on in the same read: its ids up to kSmallSet, then the values of the
        // rows past the block, or its count.
        m_started = true;
        m_keys.clear();
        m_unknownKeys = 0;
        {
            Statement st = prepared(m_plan->rowsPage[0], m_params + QVariantList{kSmallSet, 0});
            m_cache.freshen(m_db->generation());
            while (st.next()) {
                m_keys.push_back(st.int64(0));
                if (m_keys.size() <= size_t(kRowBlock))
                    keepRow(m_keys.back(), st, 1);
                else if (!read)
                    read.emplace(*m_db);
            }
        }
        m_counted = int(m_keys.size()) < kSmallSet;
        settleStart();
        if (m_counted && m_keys.size() > size_t(kRowBlock)) fetchBlock(kRowBlock);
    }
    start();
    if (m_counted) return;
    m_counted = true;
    Statement counter = prepared(m_plan->count, m_params);
    const int total = counter.next() ? int(counter.int64(0)) : 0;
    if (total <= int(m_keys.size())) return;
    m_unknownKeys = total - int(m_keys.size());
    m_keys.resize(size_t(total), kUnknownKey);
}

void Recordset::completeKeys() const {
    if (!m_started || !m_counted || m_unknownKeys > 0) readAllKeys();
}

bool Recordset::beyondEnd(int pos) const {
    start();
    if (!m_counted && pos < int(m_keys.size())) return false;
    return pos >= recordCount();
}

void Recordset::loadPage(int row) const {
    const int n = int(m_keys.size());
    const bool fromEnd = row >= n / 2;
    const int offset = ((fromEnd ? n - 1 - row : row) / kKeyPage) * kKeyPage;
    Statement st = prepared(m_plan->idsPage[fromEnd ? 1 : 0], m_params + QVariantList{kKeyPage, offset});
    int read = 0;
    for (; st.next(); ++read) {
        const int at = fromEnd ? n - 1 - offset - read : offset + read;
        if (at < 0 || at >= n) break;
        if (m_keys[size_t(at)] == kUnknownKey) --m_unknownKeys;
        m_keys[size_t(at)] = st.int64(0);
    }
    // The rows are no longer those that were counted: read them all again.
    if (m_keys[size_t(row)] == kUnknownKey) readAllKeys();
}

qint64 Recordset::keyAt(int row) const {
    start();
    if (m_keys[size_t(row)] == kUnknownKey) loadPage(row);
    return row < int(m_keys.size()) ? m_keys[size_t(row)] : -1;
}

// Each read id's index in the set, built once while the ids stay as they are.
const QHash<qint64, int>& Recordset::positions() const {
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
int Recordset::indexOfKnown(qint64 id) const {
    if (m_counted && m_unknownKeys == 0 && m_keys.size() > size_t(caps::kWalkedIds)) {
        return positions().value(id, -1);
    }
    const auto it = std::find(m_keys.begin(), m_keys.end(), id);
    return it != m_keys.end() ? int(it - m_keys.begin()) : -1;
}

int Recordset::positionOfKey(qint64 id) const {
    start();
    if (const int known = indexOfKnown(id); known >= 0) return known;
    countKeys();
    if (m_unknownKeys == 0) return -1;
    if (m_keysGeneration == m_db->generation() && m_positionsCounted++ == 0) {
        // While the set lists the rows of its source, a row's place is the number of rows before it.
        // Counting reads the rows before it each time: a set asked again reads all its ids instead.
        QStringList conditions;
        QList<QVariantList> params;
        if (m_orderIsRowid) {
            conditions << QStringLiteral("%1.rowid < ?%2").arg(
                bracket(m_table), m_keyWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_keyWhere));
            params << (QVariantList{id} + m_params);
        } else if (!rowsBeyond(id, true, conditions, params)) {
            conditions.clear();
        }
        int pos = conditions.isEmpty() ? -1 : 0;
        for (int i = 0; i < conditions.size(); ++i) {
            Statement st =
                prepared(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(bracket(m_table), conditions[i]),
                         params[i]);
            pos += st.next() ? int(st.int64(0)) : 0;
        }
        if (pos >= 0 && pos < int(m_keys.size())) {
            qint64& key = m_keys[size_t(pos)];
            if (key == kUnknownKey) {
                key = id;
                --m_unknownKeys;
            }
            if (key == id) return pos;
        }
    }
    completeKeys();
    return indexOfKnown(id);
}

void Recordset::refresh() {
    cancelPending();
    // A set over one table that has read its source since anything was last written through the
    // connection holds the source's rows still: it keeps its ids, its count and the rows it has read
    // (a window refreshed as it is activated reads nothing again). Any write, a rollback or another
    // source reads afresh.
    const bool unchanged =
        m_open && m_sourceRead && m_keyset && !m_inMemory && m_keysGeneration == m_db->generation();
    if (!unchanged) {
        m_open = false;
        m_cache.clear();
        analyse();
        readKeys();
        m_sourceRead = true;
    }
    m_open = true;
    m_positionsValid = false;
    m_currentDeleted = false;
    m_noMatch = false;
    m_currentKey = -1;
    m_currentFromEnd = -1;
    // The first row is current; until the set is started that is provisional (it may hold none).
    m_atStart = false;
    if (m_started && m_keys.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
    } else {
        m_pos = 0;
        m_bof = m_eof = false;
        m_atStart = !m_started;
    }
    emit reset();
    if (isSignalConnected(QMetaMethod::fromSignal(&Recordset::currentChanged)))
        emit currentChanged(absolutePosition());
}

int Recordset::recordCount() const {
    countKeys();
    return int(m_keys.size());
}

bool Recordset::bof() const {
    if (m_atStart) start();
    return m_bof;
}

bool Recordset::eof() const {
    if (m_atStart) start();
    return m_eof;
}

bool Recordset::isEmpty() const {
    if (!m_started && !m_inMemory && m_keysGeneration == m_db->generation()) {
        // A set just opened is asked whether it holds a row mostly to show its last one (as a
        // document window opens on a year's last document): the answer comes from reading that
        // row, which moveLast() then finds read.
        if (m_lastKey < 0) m_lastKey = seekLast();
        if (m_lastKey >= 0) return false;
        m_keys.clear();
        m_unknownKeys = 0;
        m_started = m_counted = true;
        settleStart();
        return true;
    }
    start();
    if (!m_keys.empty()) return false;
    return recordCount() == 0;
}

bool Recordset::hasCurrent() const {
    if (m_atStart) start();
    if (!m_open || m_bof || m_eof || m_currentDeleted) return false;
    if (m_pos == kUnknownPos) return true;
    return m_pos >= 0 && !beyondEnd(m_pos);
}

int Recordset::position() const {
    if (m_pos != kUnknownPos) return m_pos;
    const int pos = m_currentFromEnd >= 0 ? recordCount() - 1 - m_currentFromEnd : positionOfKey(m_currentKey);
    m_pos = std::max(pos, 0);
    return m_pos;
}

int Recordset::absolutePosition() const {
    return hasCurrent() ? position() : -1;
}

qint64 Recordset::currentRowId() const {
    if (!hasCurrent()) return -1;
    return m_pos == kUnknownPos ? m_currentKey : keyAt(m_pos);
}

qint64 Recordset::rowIdAt(int row) const {
    return row >= 0 && row < recordCount() ? keyAt(row) : -1;
}

void Recordset::setPosition(int pos) {
    cancelPending();
    m_atStart = false;
    m_currentDeleted = false;
    m_currentKey = -1;
    m_currentFromEnd = -1;
    m_pos = pos;
    m_bof = pos < 0;
    m_eof = !m_bof && beyondEnd(pos);
    if (m_bof) m_pos = -1;
    if (m_eof) m_pos = recordCount();
    emit currentChanged(absolutePosition());
}

// Makes the row `id` current without working out its index (worked out when asked for).
void Recordset::setCurrentKey(qint64 id, int fromEnd) {
    cancelPending();
    m_atStart = false;
    m_currentDeleted = false;
    m_pos = kUnknownPos;
    m_currentKey = id;
    m_currentFromEnd = fromEnd;
    m_bof = m_eof = false;
    if (isSignalConnected(QMetaMethod::fromSignal(&Recordset::currentChanged)))
        emit currentChanged(absolutePosition());
}

// The id of the set's last row, read straight from the source in its order with its values; -1 when
// it holds none.
qint64 Recordset::seekLast() const {
    Statement st = prepared(m_plan->rowsPage[1], m_params + QVariantList{1, 0});
    if (!st.next()) return -1;
    m_cache.freshen(m_db->generation());
    keepRow(st.int64(0), st, 1);
    return st.int64(0);
}

// The conditions that select the rows after (or before) the row `id` in the set's order, from the
// values of its order terms: every such row meets exactly one, and the rows meeting one come before
// those meeting the next. Each is equal to the row on the first terms and past it on the next one,
// so an index on the terms reads it as one range with nothing left to test row by row.
// False when the order cannot be followed from a row (terms by column number, names of the list).
bool Recordset::rowsBeyond(qint64 id, bool before, QStringList& conditions, QList<QVariantList>& params) const {
    conditions.clear();
    params.clear();
    if (m_orderTerms.isEmpty() || m_inMemory || !m_snapshot.isEmpty()) return false;
    static const QRegularExpression columnNumber(QStringLiteral(R"(^\d+$)"));
    QStringList expressions;
    for (const OrderTerm& t : m_orderTerms) {
        if (columnNumber.match(t.expression).hasMatch()) return false;
        expressions << t.expression;
    }
    QVector<QVariant> values;
    try {
        Statement st(*m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %2.rowid = ?")
                                .arg(expressions.join(QStringLiteral(", ")), bracket(m_table)));
        st.bind(0, id);
        if (!st.next()) return false;
        for (int i = 0; i < expressions.size(); ++i)
            values << st.value(i);
    } catch (const DbError&) {
        return false;
    }
    // Past the row: equal on the first terms and past it on the next one, for some term. One
    // condition per way, each a plain range of an index on the order's terms, the nearest first.
    const QString where = m_keyWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_keyWhere);
    for (int i = int(m_orderTerms.size()) - 1; i >= 0; --i) {
        QString equal;
        QVariantList equalValues;
        for (int j = 0; j < i; ++j) {
            equal += u'(' + expressions[j] + QStringLiteral(") IS ? AND ");
            equalValues << values[j];
        }
        const QString e = u'(' + expressions[i] + u')';
        const bool descending = m_orderTerms[i].descending != before;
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
qint64 Recordset::neighbourKey(qint64 id, bool before) const {
    QStringList conditions;
    QList<QVariantList> params;
    if (!rowsBeyond(id, before, conditions, params)) return -2;
    for (int i = 0; i < conditions.size(); ++i) {
        Statement st = prepared(QStringLiteral("SELECT %1.rowid FROM %1 WHERE %2 %3 LIMIT 1")
                                    .arg(bracket(m_table), conditions[i], before ? m_reverseOrder : m_keyOrder),
                                params[i]);
        if (st.next()) return st.int64(0);
    }
    return -1;
}

void Recordset::setAbsolutePosition(int row) {
    if (row < 0 || row >= recordCount())
        throw DbError(err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
    if (hasCurrent() && row == position()) return;
    setPosition(row);
}

static void deletedElsewhere() {
    throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
}

static void noCurrent() {
    throw DbError(err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
}

void Recordset::moveFirst() {
    cancelPending();
    start();
    if (m_keys.empty()) noCurrent();
    setPosition(0);
}

void Recordset::moveLast() {
    cancelPending();
    if (!m_counted && !m_inMemory && m_keysGeneration == m_db->generation()) {
        // A set not yet counted: the last row by its id, its index when something asks for it.
        const qint64 id = m_lastKey >= 0 ? m_lastKey : seekLast();
        if (id >= 0) {
            setCurrentKey(id, 0);
            return;
        }
    }
    start();
    if (m_keys.empty()) noCurrent();
    setPosition(recordCount() - 1);
}

void Recordset::moveNext() {
    cancelPending();
    if (eof()) noCurrent();
    if (m_currentDeleted) {
        setPosition(m_pos);
        return;
    }
    if (m_pos == kUnknownPos && moveByKey(false)) return;
    setPosition(position() + 1);
}

void Recordset::movePrevious() {
    cancelPending();
    if (bof()) noCurrent();
    if (m_pos == kUnknownPos && moveByKey(true)) return;
    setPosition(position() - 1);
}

// From a row known by its id to the next (previous) one, found by the values of the order terms,
// while the set still lists the rows of its source. False when the move must go by position.
bool Recordset::moveByKey(bool back) {
    if (m_keysGeneration != m_db->generation()) return false;
    if (!back && m_currentFromEnd == 0) {
        setPosition(recordCount());
        return true;
    }
    const qint64 id = neighbourKey(m_currentKey, back);
    if (id == -2) return false;
    if (id == -1) {
        setPosition(back ? -1 : recordCount());
        return true;
    }
    setCurrentKey(id, m_currentFromEnd < 0 ? -1 : m_currentFromEnd + (back ? 1 : -1));
    return true;
}

bool Recordset::findFirst(const QString& criteria, const QVariantList& params) {
    cancelPending();
    const QString condition = Database::translate(criteria);
    if (m_keyset && !m_keysAtOnce) {
        // One ordered query for the first match in the set's order, with its values.
        QString sql = QStringLiteral("SELECT %1.rowid, %2 FROM %1 WHERE (%3)%4 %5 LIMIT 1")
                          .arg(bracket(m_table), m_selectList, condition,
                               m_keyWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_keyWhere),
                               m_keyOrder);
        Statement st = prepared(sql, params + m_params);
        const bool found = st.next();
        const qint64 id = found ? st.int64(0) : -1;
        if (found) {
            m_cache.freshen(m_db->generation());
            keepRow(id, st, 1);
        }
        if (found && m_keysGeneration == m_db->generation()) {
            // Nothing was written since the set was read: the row is one of the set. Its index is
            // known when its id is among those read; otherwise it is worked out when asked for.
            m_noMatch = false;
            if (const int known = indexOfKnown(id); known >= 0)
                setPosition(known);
            else
                setCurrentKey(id, -1);
            return true;
        }
        const int pos = found ? positionOfKey(id) : -1;
        if (pos >= 0) {
            m_noMatch = false;
            setPosition(pos);
            return true;
        }
        // Unless rows changed since the set was read (a row of the set may no longer meet the source's
        // condition, a new one may meet it), the answer is final.
        if (!found && m_keysGeneration == m_db->generation()) {
            m_noMatch = true;
            return false;
        }
    }
    materialise();
    Statement st = prepared(
        QStringLiteral("SELECT %1.rowid FROM %1 WHERE (%2)")
            .arg(m_snapshot.isEmpty() ? bracket(m_table) : QStringLiteral("temp.") + m_snapshot, condition),
        params);
    completeKeys();
    const QHash<qint64, int>& positionOf = positions();
    int best = -1;
    while (st.next()) {
        const auto it = positionOf.constFind(st.int64(0));
        if (it != positionOf.constEnd() && (best < 0 || it.value() < best)) {
            best = it.value();
            if (best == 0) break;
        }
    }
    m_noMatch = best < 0;
    if (!m_noMatch) setPosition(best);
    return !m_noMatch;
}

QStringList Recordset::fieldNames() const {
    QStringList names;
    for (const Column& c : m_columns)
        names << c.name;
    return names;
}

int Recordset::fieldIndex(const QString& name) const {
    // Names spelt as the source spells them are found at once; others are trimmed, unbracketed and
    // folded first.
    if (const auto it = m_fieldIndex.constFind(name); it != m_fieldIndex.constEnd()) return it.value();
    QString n = name.trimmed();
    if (n.startsWith(u'[') && n.endsWith(u']')) n = n.mid(1, n.size() - 2);
    return m_fieldIndex.value(n.toCaseFolded(), -1);
}

FieldKind Recordset::fieldKind(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].kind : FieldKind::Any;
}

QVector<QVariant> Recordset::fetchRow(qint64 rowId) const {
    if (m_inMemory) {
        QVector<QVariant> row;
        if (rowId < 1 || rowId > m_rows.size()) return row;
        const QVector<QVariant>& raw = m_rows[int(rowId - 1)];
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row.push_back(values::forRead(m_columns[i], raw.value(i)));
        return row;
    }
    Statement st(*m_db, m_plan->fetchRow);
    st.bind(0, rowId);
    QVector<QVariant> row;
    if (st.next()) {
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size() && i < st.columnCount(); ++i)
            row.push_back(values::fromRow(m_columns[i], st, i));
    }
    return row;
}

// Caches the values of the row `id` the statement stands on, its columns from `firstColumn` on.
const QVector<QVariant>& Recordset::keepRow(qint64 id, const Statement& st, int firstColumn) const {
    QVector<QVariant> values;
    const int n = std::min(int(m_columns.size()), st.columnCount() - firstColumn);
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.push_back(values::fromRow(m_columns[i], st, i + firstColumn));
    return m_cache.keep(id, std::move(values));
}

const QVector<QVariant>& Recordset::cachedRow(int row, bool screenful) const {
    m_cache.freshen(m_db->generation());
    if (screenful && m_keyset && !m_keysAtOnce && m_counted) {
        // A view reading a row whose id is not known yet, or whose values are not read and the next
        // row's id not known either, reads the rows from it on, ids and values in one statement.
        const qint64 key = m_keys[size_t(row)];
        const int next = std::min(row + 1, int(m_keys.size()) - 1);
        if (key == kUnknownKey || (m_keys[size_t(next)] == kUnknownKey && !m_cache.contains(key)))
            readRowsPage(row);
    }
    const qint64 id = keyAt(row);
    const RowCache::Row* values = m_cache.find(id);
    if (!values) {
        fetchBlock(row);
        values = m_cache.find(id);
    }
    return values ? *values : m_cache.keep(id, fetchRow(id));
}

const QVector<QVariant>& Recordset::cachedKey(qint64 id) const {
    m_cache.freshen(m_db->generation());
    const RowCache::Row* values = m_cache.find(id);
    return values ? *values : m_cache.keep(id, fetchRow(id));
}

// Reads the ids and values of the rows from `row` on, a block of them, in one statement: from the
// set's start, or backwards from its end for a row in its second half. Only while the set still
// lists the rows of its source (nothing written since its ids were read).
void Recordset::readRowsPage(int row) const {
    const int n = int(m_keys.size());
    if (m_keysGeneration != m_db->generation() || row < 0 || row >= n) return;
    const int last = std::min(row + kRowBlock, n) - 1;
    if (!m_plan->sorted && row > kRowBlock && last < n - 1 - kRowBlock && m_keys[size_t(row - 1)] != kUnknownKey) {
        // The rows after a known one (as after a search) are read from its order values through the
        // order's index, not by stepping over every row before them.
        QStringList conditions;
        QList<QVariantList> values;
        if (rowsBeyond(m_keys[size_t(row - 1)], false, conditions, values)) {
            int at = row;
            for (int c = 0; c < conditions.size() && at <= last; ++c) {
                Statement st = prepared(QStringLiteral("SELECT %1.rowid, %2 FROM %1 WHERE %3 %4 LIMIT ?")
                                            .arg(bracket(m_table), m_selectList, conditions[c], m_keyOrder),
                                        values[c] + QVariantList{last - at + 1});
                for (; at <= last && st.next(); ++at)
                    keepRowAt(at, st);
            }
            return;
        }
    }
    const bool fromEnd = row >= n / 2;
    Statement st = prepared(m_plan->rowsPage[fromEnd ? 1 : 0],
                            m_params + QVariantList{last - row + 1, fromEnd ? n - 1 - last : row});
    for (int i = 0; st.next(); ++i) {
        const int at = fromEnd ? last - i : row + i;
        if (at < row || at > last) break;
        keepRowAt(at, st);
    }
}

// Notes the id of the row at `at` the statement stands on (its first column) and keeps its values.
void Recordset::keepRowAt(int at, const Statement& st) const {
    const qint64 id = st.int64(0);
    qint64& key = m_keys[size_t(at)];
    if (key == kUnknownKey) {
        key = id;
        --m_unknownKeys;
    }
    keepRow(id, st, 1);
}

// Reads the block of rows around `row` that is not cached yet, in one statement and one read
// transaction. Rows missing from the table are left out (they read as deleted).
void Recordset::fetchBlock(int row) const {
    if (m_inMemory) return;
    const int first = row; // the rows from it on, as a list scrolls
    const int end = std::min(first + kRowBlock, int(m_keys.size()));
    ReadTransaction read(*m_db);
    QVariantList ids;
    for (int r = first; r < end && r < int(m_keys.size()); ++r) {
        const qint64 id = keyAt(r); // reads the page of ids the block needs in the same transaction
        if (!m_cache.contains(id)) ids << id;
    }
    if (ids.size() < 2) return;
    Statement st(*m_db, m_plan->fetchBlock);
    for (int i = 0; i < kRowBlock; ++i)
        st.bind(i, ids.value(i, ids.first()));
    while (st.next())
        keepRow(st.int64(0), st, 1);
}

void Recordset::requireCurrent() const {
    if (m_currentDeleted) throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
    if (!hasCurrent()) noCurrent();
}

QVariant Recordset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(err::FieldNotFound,
                      QStringLiteral("Elemento non trovato in questo insieme: %1").arg(name));
    if (m_editMode != EditMode::None) return m_buffer[i];
    requireCurrent();
    const QVector<QVariant>& row = m_pos == kUnknownPos ? cachedKey(m_currentKey) : cachedRow(m_pos);
    if (row.isEmpty()) throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
    return row.value(i);
}

QString Recordset::text(const QString& name) const {
    const QVariant v = field(name);
    if (isNullValue(v)) return {};
    if (v.typeId() == QMetaType::QDate) return money::formatDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return money::dateTimeText(v.toDateTime());
    if (v.typeId() == QMetaType::Double) return money::numberText(v.toDouble());
    return v.toString();
}

double Recordset::number(const QString& name) const {
    const QVariant v = field(name);
    if (isNullValue(v)) return 0;
    if (v.typeId() == QMetaType::QString) return money::parseNumber(v.toString()).value_or(0);
    return v.toDouble();
}

bool Recordset::isNull(const QString& name) const {
    return isNullValue(field(name));
}

QVariant Recordset::valueAt(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_columns.size()) return {};
    // A view reads a row's values one after the other: the row last read is kept at hand while the
    // cache holds it unchanged.
    const RowCache::Row* values = m_cache.hot(row, m_db->generation());
    if (!values) {
        values = &cachedRow(row, true);
        m_cache.setHot(row, *values);
    }
    return column < values->size() ? (*values)[column] : QVariant();
}

void Recordset::setField(const QString& name, const QVariant& value) {
    if (m_editMode == EditMode::None)
        throw DbError(err::NotInEditMode, QStringLiteral("Aggiornamento senza AddNew o Edit."));
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(err::FieldNotFound,
                      QStringLiteral("Elemento non trovato in questo insieme: %1").arg(name));
    const Column& c = m_columns[i];
    if (c.tableColumn < 0)
        throw DbError(err::ReadOnly, QStringLiteral("Il campo '%1' non può essere aggiornato.").arg(c.name));
    m_buffer[i] = values::forRead(c, values::forStore(c, value));
    m_dirty[i] = true;
}

bool Recordset::updatable() const {
    return m_keyset && !m_plan->readOnly;
}

void Recordset::addNew() {
    if (!updatable() || !m_open)
        throw DbError(err::ReadOnly,
                      QStringLiteral("Impossibile aggiornare: l'insieme di record è di sola lettura."));
    m_editMode = EditMode::AddNew;
    m_buffer = QVector<QVariant>(m_columns.size());
    m_dirty = QVector<bool>(m_columns.size(), false);
}

void Recordset::edit() {
    if (!updatable())
        throw DbError(err::ReadOnly,
                      QStringLiteral("Impossibile aggiornare: l'insieme di record è di sola lettura."));
    requireCurrent();
    const QVector<QVariant>& row = m_pos == kUnknownPos ? cachedKey(m_currentKey) : cachedRow(m_pos);
    if (row.isEmpty()) throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
    m_buffer = row;
    m_dirty = QVector<bool>(m_columns.size(), false);
    m_editMode = EditMode::Edit;
    m_editRowId = currentRowId();
}

void Recordset::cancelPending() {
    if (m_editMode != EditMode::None) cancelUpdate();
}

void Recordset::resync() {
    if (!m_open) return;
    cancelPending();
    const qint64 current = currentRowId();
    const bool deleted = m_currentDeleted;
    const int oldPos = m_pos == kUnknownPos ? 0 : m_pos;
    m_currentKey = -1;
    m_currentFromEnd = -1;
    m_cache.clear();
    if (m_inMemory) {
        // A private copy read inside the rolled-back transaction may show what it undid: read it again.
        analyse();
    }
    readKeys();
    completeKeys();
    m_positionsValid = false;
    int pos = -1;
    for (size_t i = 0; current >= 0 && i < m_keys.size(); ++i)
        if (m_keys[i] == current) {
            pos = int(i);
            break;
        }
    emit reset();
    if (pos >= 0) {
        m_pos = pos;
        m_bof = m_eof = false;
        m_currentDeleted = false;
    } else if (m_keys.empty()) {
        m_pos = -1;
        m_bof = m_eof = true;
        m_currentDeleted = false;
    } else {
        // The current row went with the rollback (or was already deleted): no current row until a move.
        m_pos = std::min<int>(std::max(oldPos, 0), recordCount());
        m_currentDeleted = current >= 0 || deleted;
    }
    emit currentChanged(absolutePosition());
}

void Recordset::cancelUpdate() {
    m_editMode = EditMode::None;
    m_editRowId = -1;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::update() {
    if (m_editMode == EditMode::None) {
        if (!hasCurrent()) noCurrent();
        throw DbError(err::NotInEditMode, QStringLiteral("Aggiornamento senza AddNew o Edit."));
    }
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_dirty[i]) continue;
        names << bracket(m_columns[i].name);
        marks << QStringLiteral("?");
        values << values::forStore(m_columns[i], m_buffer[i]);
    }
    if (m_editMode == EditMode::AddNew) {
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(m_table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(bracket(m_table), names.join(u','), marks.join(u','));
        Statement st(*m_db, sql);
        st.bindAll(values);
        st.exec();
        m_db->touch();
        const qint64 id = sqlite3_last_insert_rowid(m_db->handle());
        if (hasCurrent()) (void)position(); // the current row's index, before the set grows
        emit rowAboutToBeAppended(recordCount());
        m_keys.push_back(id);
        if (m_positionsValid) m_positionOf.insert(id, int(m_keys.size()) - 1);
        m_lastModified = id;
        cancelUpdate();
        if (m_eof && !m_bof) m_pos = recordCount(); // EOF stays past the (new) last row
        emit rowAppended(recordCount() - 1);
        return;
    }
    const qint64 id = m_editRowId;
    if (!hasCurrent() || currentRowId() != id) noCurrent(); // cannot happen: every move cancels the edit
    if (names.isEmpty()) {
        // Nothing changed, but the row must still exist for the update to succeed.
        Statement probe(*m_db, QStringLiteral("SELECT 1 FROM %1 WHERE rowid=?").arg(bracket(m_table)));
        probe.bind(0, id);
        if (!probe.next()) deletedElsewhere();
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral("=?");
        Statement st(*m_db,
                     QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(bracket(m_table), sets.join(u',')));
        values << id;
        st.bindAll(values);
        const int changed = st.exec();
        m_db->touch();
        if (changed == 0) deletedElsewhere();
    }
    m_lastModified = id;
    cancelUpdate();
    emit rowChanged(position());
}

void Recordset::deleteRow() {
    cancelPending();
    if (!updatable())
        throw DbError(err::ReadOnly,
                      QStringLiteral("Impossibile aggiornare: l'insieme di record è di sola lettura."));
    requireCurrent();
    const int removed = position();
    const qint64 id = keyAt(removed);
    Statement st(*m_db, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(bracket(m_table)));
    st.bind(0, id);
    const int changed = st.exec();
    m_db->touch();
    if (changed == 0) deletedElsewhere();
    emit rowAboutToBeRemoved(removed);
    m_keys.erase(m_keys.begin() + removed);
    m_positionsValid = false;
    m_currentDeleted = true;
    emit rowRemoved(removed);
}

} // namespace db
