#pragma once

#include <QHash>
#include <QVariant>
#include <QVector>

namespace db {

// The values of the rows a record set has read, by row id, for one generation of its database: a
// write through the connection forgets them all, and so does passing caps::kCachedRows rows.
// The row a view read last is kept at hand while the cache holds it unchanged.
class RowCache {
public:
    using Row = QVector<QVariant>;

    // Forgets every row when the database moved past the generation they were read in, or when the
    // cache is full.
    void freshen(quint64 generation);
    void clear();
    const Row* find(qint64 id) const;
    bool contains(qint64 id) const { return m_rows.contains(id); }
    const Row& keep(qint64 id, Row values);

    // The row `row` of the set a view read last, nullptr when the cache changed since.
    const Row* hot(int row, quint64 generation) const {
        return row == m_hotRow && m_hotEpoch == m_epoch && m_generation == generation ? m_hotValues : nullptr;
    }
    void setHot(int row, const Row& values) const;

private:
    QHash<qint64, Row> m_rows;
    quint64 m_generation = 0;
    quint64 m_epoch = 0; // changes whenever the rows do
    mutable int m_hotRow = -1;
    mutable quint64 m_hotEpoch = 0;
    mutable const Row* m_hotValues = nullptr;
};

} // namespace db
