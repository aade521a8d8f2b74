#include "Recordset.h"

#include "FieldValues.h"
#include "SetOpening.h"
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

QString bracket(const QString& name) {
    return u'[' + name + u']';
}

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

constexpr int kUnknownPos = CurrentRow::kUnknownPos;

} // namespace

Recordset::Recordset(DatabasePtr db, QObject* parent)
    : RecordsetSignals(parent), m_db(std::move(db)), m_keys(*m_db, m_cache) {
    m_keys.onStart([this] { SetOpening(*this).settleStart(); });
    m_rollbackListener = m_db->addRollbackListener([this] { resync(); });
    m_writeListener = m_db->addWriteListener([this] {
        if (m_open) m_keys.complete();
    });
}

Recordset::Recordset(DatabasePtr db, const QString& source, const QVariantList& params, QObject* parent)
    : Recordset(std::move(db), parent) {
    setRecordSource(source, params);
    refresh();
}

Recordset::~Recordset() {
    m_db->removeRollbackListener(m_rollbackListener);
    m_db->removeWriteListener(m_writeListener);
}

void Recordset::setRecordSource(const QString& source, const QVariantList& params) {
    cancelUpdate(); // a pending addNew()/edit() writes nothing
    m_source = source;
    m_params = params;
    m_sourceRead = false;
}

void Recordset::refresh() {
    cancelUpdate();
    // A set over one table that has read its source since anything was last written through the
    // connection holds the source's rows still: it keeps its ids, its count and the rows it has read
    // (a window refreshed as it is activated reads nothing again). Any write, a rollback or another
    // source reads afresh.
    SetOpening opening(*this);
    if (!opening.holdsItsRows()) {
        m_open = false;
        m_cache.clear();
        opening.analyse();
        m_keys.reset(m_plan, m_params, m_copy.get());
        m_sourceRead = true;
    }
    opening.openAtFirstRow();
}

int Recordset::recordCount() const {
    if (!m_open) return 0;
    m_keys.count(m_current.atStart);
    return m_keys.size();
}

bool Recordset::bof() const {
    if (m_current.atStart) m_keys.start();
    return m_current.bof;
}

bool Recordset::eof() const {
    if (m_current.atStart) m_keys.start();
    return m_current.eof;
}

bool Recordset::isEmpty() const {
    if (!m_open) return true;
    if (!m_keys.started() && !m_copy && m_keys.generation() == m_db->generation()) {
        // A set just opened is asked whether it holds a row mostly to show its last one (as a
        // document window opens on a year's last document): the answer comes from reading that
        // row, which moveLast() then finds read.
        if (m_keys.last(true) >= 0) return false;
        m_keys.setEmpty();
        return true;
    }
    m_keys.start();
    if (!m_keys.empty()) return false;
    return recordCount() == 0;
}

bool Recordset::hasCurrent() const {
    if (m_current.atStart) m_keys.start();
    if (!m_open || m_current.bof || m_current.eof || m_current.deleted) return false;
    if (m_current.pos == kUnknownPos) return true;
    return m_current.pos >= 0 && !m_keys.beyondEnd(m_current.pos);
}

int Recordset::position() const {
    if (m_current.pos != kUnknownPos) return m_current.pos;
    const int pos =
        m_current.fromEnd >= 0 ? recordCount() - 1 - m_current.fromEnd : m_keys.positionOf(m_current.key);
    m_current.pos = std::max(pos, 0);
    return m_current.pos;
}

int Recordset::absolutePosition() const {
    return hasCurrent() ? position() : -1;
}

qint64 Recordset::currentRowId() const {
    if (!hasCurrent()) return -1;
    return m_current.pos == kUnknownPos ? m_current.key : m_keys.at(m_current.pos);
}

qint64 Recordset::rowIdAt(int row) const {
    return row >= 0 && row < recordCount() ? m_keys.at(row) : -1;
}

void Recordset::setPosition(int pos) {
    cancelUpdate();
    m_current.atStart = false;
    m_current.deleted = false;
    m_current.key = -1;
    m_current.fromEnd = -1;
    m_current.pos = pos;
    m_current.bof = pos < 0;
    m_current.eof = !m_current.bof && m_keys.beyondEnd(pos);
    if (m_current.bof) m_current.pos = -1;
    if (m_current.eof) m_current.pos = recordCount();
    emit currentChanged(absolutePosition());
}

// Makes the row `id` current without working out its index (worked out when asked for).
void Recordset::setCurrentKey(qint64 id, int fromEnd) {
    cancelUpdate();
    m_current.atStart = false;
    m_current.deleted = false;
    m_current.pos = kUnknownPos;
    m_current.key = id;
    m_current.fromEnd = fromEnd;
    m_current.bof = m_current.eof = false;
    if (isSignalConnected(QMetaMethod::fromSignal(&Recordset::currentChanged)))
        emit currentChanged(absolutePosition());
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
    cancelUpdate();
    m_keys.start();
    if (m_keys.empty()) noCurrent();
    setPosition(0);
}

void Recordset::moveLast() {
    cancelUpdate();
    if (!m_keys.counted() && !m_copy && m_keys.generation() == m_db->generation()) {
        // A set not yet counted: the last row by its id, its index when something asks for it.
        const qint64 id = m_keys.last(false);
        if (id >= 0) {
            setCurrentKey(id, 0);
            return;
        }
    }
    m_keys.start();
    if (m_keys.empty()) noCurrent();
    setPosition(recordCount() - 1);
}

void Recordset::moveNext() {
    cancelUpdate();
    if (eof()) noCurrent();
    if (m_current.deleted) {
        setPosition(m_current.pos);
        return;
    }
    if (m_current.pos == kUnknownPos && moveByKey(false)) return;
    setPosition(position() + 1);
}

void Recordset::movePrevious() {
    cancelUpdate();
    if (bof()) noCurrent();
    if (m_current.pos == kUnknownPos && moveByKey(true)) return;
    setPosition(position() - 1);
}

// From a row known by its id to the next (previous) one, found by the values of the order terms,
// while the set still lists the rows of its source. False when the move must go by position.
bool Recordset::moveByKey(bool back) {
    if (m_keys.generation() != m_db->generation()) return false;
    if (!back && m_current.fromEnd == 0) {
        setPosition(recordCount());
        return true;
    }
    const qint64 id = m_keys.neighbour(m_current.key, back);
    if (id == -2) return false;
    if (id == -1) {
        setPosition(back ? -1 : recordCount());
        return true;
    }
    setCurrentKey(id, m_current.fromEnd < 0 ? -1 : m_current.fromEnd + (back ? 1 : -1));
    return true;
}

bool Recordset::findFirst(const QString& criteria, const QVariantList& params) {
    cancelUpdate();
    const QString condition = Database::translate(criteria);
    if (m_plan && m_plan->keyset && !m_plan->keysAtOnce) {
        // One ordered query for the first match in the set's order, with its values.
        const SourcePlan& plan = *m_plan;
        QString sql =
            QStringLiteral("SELECT %1.rowid, %2 FROM %1 WHERE (%3)%4 %5 LIMIT 1")
                .arg(bracket(plan.table), plan.selectList, condition,
                     plan.keyWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(plan.keyWhere),
                     plan.keyOrder);
        Statement st = preparedOver(*m_db, sql, params + m_params);
        const bool found = st.next();
        const qint64 id = found ? st.int64(0) : -1;
        if (found) {
            m_cache.freshen(m_db->generation());
            m_keys.keep(id, st, 1);
        }
        if (found && m_keys.generation() == m_db->generation()) {
            // Nothing was written since the set was read: the row is one of the set. Its index is
            // known when its id is among those read; otherwise it is worked out when asked for.
            m_noMatch = false;
            if (const int known = m_keys.indexOfKnown(id); known >= 0)
                setPosition(known);
            else
                setCurrentKey(id, -1);
            return true;
        }
        const int pos = found ? m_keys.positionOf(id) : -1;
        if (pos >= 0) {
            m_noMatch = false;
            setPosition(pos);
            return true;
        }
        // Unless rows changed since the set was read (a row of the set may no longer meet the source's
        // condition, a new one may meet it), the answer is final.
        if (!found && m_keys.generation() == m_db->generation()) {
            m_noMatch = true;
            return false;
        }
    }
    const QString table = m_copy ? m_copy->table() : bracket(m_plan ? m_plan->table : QString());
    Statement st = preparedOver(
        *m_db, QStringLiteral("SELECT %1.rowid FROM %1 WHERE (%2)").arg(table, condition), params);
    m_keys.complete();
    const QHash<qint64, int>& positionOf = m_keys.positions();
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

const RowCache::Row& Recordset::currentValues() const {
    if (m_current.deleted) throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
    if (!hasCurrent()) noCurrent();
    const RowCache::Row& row =
        m_current.pos == kUnknownPos ? m_keys.rowById(m_current.key) : m_keys.row(m_current.pos);
    if (row.isEmpty()) throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
    return row;
}

QVariant Recordset::field(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(err::FieldNotFound,
                      QStringLiteral("Elemento non trovato in questo insieme: %1").arg(name));
    if (m_editMode != EditMode::None) return m_buffer[i];
    const RowCache::Row& row = currentValues();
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
        values = &m_keys.row(row, true);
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
    return m_plan && m_plan->keyset && !m_plan->readOnly;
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
    const RowCache::Row& row = currentValues();
    m_buffer = row;
    m_dirty = QVector<bool>(m_columns.size(), false);
    m_editMode = EditMode::Edit;
    m_editRowId = currentRowId();
}

void Recordset::resync() {
    if (!m_open) return;
    cancelUpdate();
    const qint64 current = currentRowId();
    const bool deleted = m_current.deleted;
    const int oldPos = m_current.pos == kUnknownPos ? 0 : m_current.pos;
    m_current.key = -1;
    m_current.fromEnd = -1;
    m_cache.clear();
    if (m_copy) {
        // A private copy read inside the rolled-back transaction may show what it undid: read it again.
        SetOpening(*this).analyse();
    }
    m_keys.reset(m_plan, m_params, m_copy.get());
    m_keys.complete();
    int pos = -1;
    if (current >= 0) pos = m_keys.indexOfKnown(current);
    emit reset();
    if (pos >= 0) {
        m_current.pos = pos;
        m_current.bof = m_current.eof = false;
        m_current.deleted = false;
    } else if (m_keys.empty()) {
        m_current.pos = -1;
        m_current.bof = m_current.eof = true;
        m_current.deleted = false;
    } else {
        // The current row went with the rollback (or was already deleted): no current row until a move.
        m_current.pos = std::min<int>(std::max(oldPos, 0), recordCount());
        m_current.deleted = current >= 0 || deleted;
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
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(m_plan->table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(bracket(m_plan->table), names.join(u','), marks.join(u','));
        Statement st(*m_db, sql);
        st.bindAll(values);
        st.exec();
        m_db->touch();
        const qint64 id = sqlite3_last_insert_rowid(m_db->handle());
        if (hasCurrent()) (void)position(); // the current row's index, before the set grows
        emit rowAboutToBeAppended(recordCount());
        m_keys.append(id);
        m_lastModified = id;
        cancelUpdate();
        if (m_current.eof && !m_current.bof)
            m_current.pos = recordCount(); // EOF stays past the (new) last row
        emit rowAppended(recordCount() - 1);
        return;
    }
    const qint64 id = m_editRowId;
    if (!hasCurrent() || currentRowId() != id) noCurrent(); // cannot happen: every move cancels the edit
    if (names.isEmpty()) {
        // Nothing changed, but the row must still exist for the update to succeed.
        Statement probe(*m_db, QStringLiteral("SELECT 1 FROM %1 WHERE rowid=?").arg(bracket(m_plan->table)));
        probe.bind(0, id);
        if (!probe.next()) deletedElsewhere();
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral("=?");
        Statement st(
            *m_db,
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(bracket(m_plan->table), sets.join(u',')));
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
    cancelUpdate();
    if (!updatable())
        throw DbError(err::ReadOnly,
                      QStringLiteral("Impossibile aggiornare: l'insieme di record è di sola lettura."));
    if (m_current.deleted) throw DbError(err::RecordDeleted, QStringLiteral("Il record è stato eliminato."));
    if (!hasCurrent()) noCurrent();
    const int removed = position();
    const qint64 id = m_keys.at(removed);
    Statement st(*m_db, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(bracket(m_plan->table)));
    st.bind(0, id);
    const int changed = st.exec();
    m_db->touch();
    if (changed == 0) deletedElsewhere();
    emit rowAboutToBeRemoved(removed);
    m_keys.removeAt(removed);
    m_current.deleted = true;
    emit rowRemoved(removed);
}

} // namespace db
