/*
 * Keeps read rows by id and counts their changes, so that a remembered row pointer expires with
 * them.
 */
#include "RowCache.h"

#include "Caps.h"

namespace db {

void RowCache::freshen(quint64 generation) {
    if (m_generation != generation || m_rows.size() > caps::kCachedRows) {
        clear();
        m_generation = generation;
    }
}

void RowCache::clear() {
    m_rows.clear();
    ++m_epoch;
}

const RowCache::Row* RowCache::find(qint64 id) const {
    const auto it = m_rows.constFind(id);
    return it == m_rows.constEnd() ? nullptr : &it.value();
}

const RowCache::Row& RowCache::keep(qint64 id, Row values) {
    // Even replacing a row counts as a change, since the insert may leave m_hotValues pointing at
    // stale storage.
    ++m_epoch;
    return m_rows.insert(id, std::move(values)).value();
}

void RowCache::setHot(int row, const Row& values) const {
    m_hotValues = &values;
    m_hotRow = row;
    m_hotEpoch = m_epoch;
}

} // namespace db
