#pragma once

#include "Database.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace db {

struct SourcePlan;

// Reads what counting a record source reads (the range of the index that finds its rows), a slice
// of rows per step, and the values of its first block of rows, so that a list opened on the source
// afterwards counts it and shows its first rows from memory: the connection's page cache keeps the
// pages read, the file's mapped pages stay mapped. Each step is one statement of its own; nothing is
// written and no snapshot is held between steps. A slice skips the rows read before it (OFFSET),
// from memory by then: the last slices of 100,000 rows take a few milliseconds. The rows counted are
// kept as the source's count when nothing was written to the file from the first slice to the last.
class CountWarmUp {
public:
    static constexpr int kSliceRows = 10000;

    CountWarmUp(DatabasePtr db, QString source, QVariantList params = {});
    // Reads the rows of the statement `select` (a SELECT without LIMIT) instead, a slice per step:
    // what a statement over the same rows and columns (a year's sums, say) reads.
    static CountWarmUp rows(DatabasePtr db, QString select, QVariantList params = {});

    // Reads the next slice; false once the source has been read to its end (or cannot be read: the
    // list that opens on it says why, not this).
    bool step();

private:
    DatabasePtr m_db;
    QString m_source;
    QVariantList m_params;
    QString m_slice; // the rows read, LIMIT ? OFFSET ?
    QString m_count; // the count the list runs, kept with the rows counted when nothing was written meanwhile
    Database::FileState m_seen;
    qint64 m_counted = 0;
    int m_offset = 0;
    bool m_done = false;
};

} // namespace db
