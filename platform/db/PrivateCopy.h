#pragma once

#include "FieldValues.h"

#include <QString>
#include <QVector>

namespace db {

class Database;
class Statement;

// The rows of a source read once (joins, grouping), in the query's order: held in memory as read,
// and copied into a temporary table of the connection the first time a search needs SQL on them.
// The rows are numbered 1..n in that order.
class PrivateCopy {
public:
    explicit PrivateCopy(Database& d) : m_db(d) {}
    ~PrivateCopy(); // drops the temporary table
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // Reads every row of the statement; a second column of the same name is called "name_1".
    void read(Statement& st);
    // Holds the rows another copy read (over another connection), given by takeRows().
    void adopt(QVector<Column> columns, QVector<QVector<QVariant>> rows);
    QVector<QVector<QVariant>> takeRows() { return std::move(m_rows); }
    const QVector<Column>& columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }
    // The row numbered `id` as its fields read it; empty when there is none.
    QVector<QVariant> row(qint64 id) const;
    // The name of the temporary table holding the rows ("temp.name"), made on first use.
    QString table();

private:
    Database& m_db;
    QVector<Column> m_columns;
    QVector<QVector<QVariant>> m_rows;
    QString m_table;
};

} // namespace db
