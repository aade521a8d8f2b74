/*
 * Gets a record set's rows in place and stands the set on its first row. Rows read over another
 * connection come as a ReadRows from readRows(), which touches no set; open() moves them into the
 * set's cache and key list, and continueWith() may later lengthen that list. analyse() instead
 * plans and reads over the set's own connection. Both ways share holdCopy() for sources without a
 * keyset, and openAtFirstRow() must come after the keys are in place, because it asks them whether
 * the set is empty.
 */
#include "SetOpening.h"

#include "Caps.h"
#include "PrivateCopy.h"
#include "Recordset.h"
#include "SourcePlan.h"
#include "Statement.h"

#include <QMetaMethod>
#include <algorithm>

namespace db {

ReadRows SetOpening::readRows(Database& connection, const QString& source, const QVariantList& params,
                              const std::function<bool()>& stopped,
                              const std::function<void(const ReadRows&)>& firstRows) {
    ReadRows rows;
    rows.plan = keptPlan(connection, source);
    const SourcePlan& plan = *rows.plan;
    if (!plan.keyset) {
        Statement st = preparedOver(connection, plan.sql, params);
        PrivateCopy copy(connection);
        copy.read(st);
        rows.copied = true;
        rows.columns = copy.columns();
        rows.rows = copy.takeRows();
        return rows;
    }
    if (plan.keysAtOnce) {
        // Ids in the order of the index that finds them: no page of rows follows that order.
        Statement ids = preparedOver(connection, plan.keySql, params);
        // The stop test comes before each step, so a stopped read returns a shortened list that
        // looks like a whole one; the caller has to know that it stopped.
        while (!stopped() && ids.next())
            rows.ids.push_back(ids.int64(0));
        return rows;
    }
    // The first rows with their values first, then every id: both in the one read transaction the
    // caller holds, so they are the same rows.
    Statement first = preparedOver(connection, plan.rowsPage[0], params + QVariantList{caps::kRowBlock, 0});
    while (!stopped() && first.next()) {
        RowCache::Row values;
        // Column 0 of the page is the row id, so plan column i is read at i + 1: a statement of
        // four columns gives n = 3 values.
        const int n = std::min(int(plan.columns.size()), first.columnCount() - 1);
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.push_back(values::fromRow(plan.columns[i], first, i + 1));
        rows.first.emplace_back(first.int64(0), std::move(values));
    }
    for (const auto& [id, values] : rows.first)
        rows.ids.push_back(id);
    // A page short of a full block is the whole list, so its ids serve as they are and firstRows
    // is not called.
    if (int(rows.first.size()) < caps::kRowBlock) return rows;
    if (firstRows && !stopped()) firstRows(rows);
    // keySql lists from the first row again, so keeping the page's ids would list those rows
    // twice.
    rows.ids.clear();
    Statement ids = preparedOver(connection, plan.keySql, params);
    while (!stopped() && ids.next())
        rows.ids.push_back(ids.int64(0));
    return rows;
}

void SetOpening::open(const QString& source, const QVariantList& params, ReadRows rows, quint64 generation) {
    Recordset& s = m_set;
    s.cancelUpdate();
    s.m_source = source;
    s.m_params = params;
    s.m_copy.reset();
    s.m_cache.clear();
    s.m_plan = std::move(rows.plan);
    if (rows.copied) {
        auto copy = std::make_unique<PrivateCopy>(*s.m_db);
        copy->adopt(std::move(rows.columns), std::move(rows.rows));
        holdCopy(std::move(copy));
        // The keys take a bare pointer to the copy, so holdCopy() must have given it to the set
        // first.
        s.m_keys.reset(s.m_plan, s.m_params, s.m_copy.get());
        s.m_sourceRead = true;
        openAtFirstRow();
        return;
    }
    s.m_columns = s.m_plan->columns;
    s.m_fieldIndex = s.m_plan->fieldIndex;
    s.m_cache.freshen(generation);
    for (auto& [id, values] : rows.first)
        s.m_cache.keep(id, std::move(values));
    s.m_keys.adopt(s.m_plan, s.m_params, std::move(rows.ids), generation);
    s.m_sourceRead = true;
    openAtFirstRow();
}

// Plans are compared by pointer: the first rows and the whole list of one readRows() call share
// one plan object. Every test precedes the move of rows.ids, so a refusal leaves `rows` intact.
bool SetOpening::continueWith(ReadRows& rows, quint64 generation) {
    Recordset& s = m_set;
    if (!s.m_open || s.m_copy || rows.copied || rows.plan != s.m_plan ||
        s.m_keys.generation() != generation || s.m_db->generation() != generation ||
        !s.m_keys.continuedBy(rows.ids))
        return false;
    const int before = s.m_keys.size();
    // A current row found past the first rows is shown where it is in the whole list.
    const bool beyond =
        s.hasCurrent() && (s.m_current.pos == CurrentRow::kUnknownPos || s.m_current.pos >= before);
    // Announced before the keys change, with indexes counted from 0: 100 rows listed and 250 read
    // announce 100 to 249.
    emit s.rowsAboutToBeAppended(before, int(rows.ids.size()) - 1);
    s.m_keys.continueWith(std::move(rows.ids));
    emit s.rowsAppended();
    if (beyond) emit s.currentChanged(s.absolutePosition());
    return true;
}

// A set on a private copy answers false even when nothing was written since.
bool SetOpening::holdsItsRows() const {
    const Recordset& s = m_set;
    return s.m_open && s.m_sourceRead && s.m_plan && s.m_plan->keyset && !s.m_copy &&
           s.m_keys.generation() == s.m_db->generation();
}

void SetOpening::close() {
    Recordset& s = m_set;
    s.cancelUpdate();
    s.m_open = false;
    s.m_sourceRead = false;
    s.m_cache.clear();
    s.m_copy.reset();
    s.m_current = CurrentRow();
    s.m_current.pos = -1;
    s.m_current.bof = s.m_current.eof = true;
    emit s.reset();
}

// Leaves the keys and the open flag alone; listing the rows and openAtFirstRow() remain to be done
// after it.
void SetOpening::analyse() {
    Recordset& s = m_set;
    s.m_copy.reset();
    s.m_plan.reset();
    s.m_columns.clear();
    s.m_fieldIndex.clear();
    s.m_plan = keptPlan(*s.m_db, s.m_source);
    if (s.m_plan->keyset) {
        s.m_columns = s.m_plan->columns;
        s.m_fieldIndex = s.m_plan->fieldIndex;
        return;
    }
    // Anything else (joins, grouping) is read once, in the query's order, into a private copy.
    Statement st = preparedOver(*s.m_db, s.m_plan->sql, s.m_params);
    auto copy = std::make_unique<PrivateCopy>(*s.m_db);
    copy->read(st);
    holdCopy(std::move(copy));
}

void SetOpening::holdCopy(std::unique_ptr<PrivateCopy> copy) {
    Recordset& s = m_set;
    // The columns are taken while `copy` still owns the object; after the move below it is null.
    s.m_columns = copy->columns();
    QStringList names;
    for (const Column& c : s.m_columns)
        names << c.name;
    s.m_fieldIndex = indexOfNames(names);
    s.m_copy = std::move(copy);
}

void SetOpening::openAtFirstRow() {
    Recordset& s = m_set;
    s.m_open = true;
    s.m_keys.forgetPositions();
    s.m_current.deleted = false;
    s.m_noMatch = false;
    s.m_current.key = -1;
    s.m_current.fromEnd = -1;
    // The first row is current; until the set is started that is provisional (it may hold none).
    s.m_current.atStart = false;
    if (s.m_keys.started() && s.m_keys.empty()) {
        s.m_current.pos = -1;
        s.m_current.bof = s.m_current.eof = true;
    } else {
        s.m_current.pos = 0;
        s.m_current.bof = s.m_current.eof = false;
        // Keys not started yet cannot tell an empty set, so position 0 is marked for settleStart()
        // to confirm.
        s.m_current.atStart = !s.m_keys.started();
    }
    emit s.reset();
    if (s.isSignalConnected(QMetaMethod::fromSignal(&Recordset::currentChanged)))
        emit s.currentChanged(s.absolutePosition());
}

void SetOpening::settleStart() {
    CurrentRow& current = m_set.m_current;
    // Clearing the flag makes a second call do nothing, so a current row moved to later is not
    // reset.
    if (!current.atStart) return;
    current.atStart = false;
    if (m_set.m_keys.empty()) {
        current.pos = -1;
        current.bof = current.eof = true;
    }
}

} // namespace db
