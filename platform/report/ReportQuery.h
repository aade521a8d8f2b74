#pragma once

#include "ReportDefinition.h"
#include "ReportTable.h"
#include "SelectionFormula.h"

#include <QList>
#include <QString>
#include <memory>

namespace db {
class Database;
class Statement;
} // namespace db

namespace report {

// The rows of a query read into a table a batch at a time, the statement kept open between batches:
// a long list's first pages are laid out from its first rows while the others are still to be read.
class RowReader {
  public:
    // Prepares the query (SQLite SQL) with its values bound; throws ReportError 20599 when the database
    // refuses it.
    RowReader(db::Database& database, const QString& sqliteSql, const QVariantList& params);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // The names of the query's columns, for the table the rows go into.
    const QStringList& columns() const { return m_columns; }
    // Reads up to `rows` further rows (every one left: 0) into `table`; true once the last is read,
    // when the statement goes back to its connection. Throws ReportError 20599 when a row cannot be
    // read (a damaged file).
    bool read(ReportTable& table, int rows = 0);
    bool done() const { return !m_statement; }

  private:
    std::unique_ptr<db::Statement> m_statement;
    QStringList m_columns;
};

// A table named in a FROM clause, with the alias it goes by there (empty when none).
struct TableRef {
    QString name;
    QString alias;
    QString reference() const { return alias.isEmpty() ? name : alias; }
};

// Runs a report's data source: the definition's select, from, where and order, plus the condition
// of a selection formula, translated from the application's dialect and with every value bound.
class ReportQuery {
  public:
    ReportQuery(db::Database& database, const QueryDef& query);

    // The tables of a FROM clause ("a INNER JOIN [b c] AS x ON ..." gives a and b c as x).
    static QList<TableRef> tablesOf(const QString& from);

    // The column reference "[table].[field]" for {table.field} of a selection formula; throws
    // ReportError 20515 when the FROM clause has no such table or the table no such field.
    QString resolveField(const QString& table, const QString& field) const;
    // The condition of a selection formula over this query's tables.
    SqlCondition condition(const QString& formula) const;

    // The full SQL text that fetch() runs, still in the dialect.
    QString sql(const SqlCondition& extra = {}) const;
    // Reads the rows; throws ReportError 20599 when the database refuses the query.
    ReportTable fetch(const SqlCondition& extra = {}) const;
    // The rows, to be read a batch at a time over `connection` (another connection to the same file);
    // throws ReportError 20599 when the database refuses the query.
    std::unique_ptr<RowReader> reader(db::Database& connection, const SqlCondition& extra = {}) const;

  private:
    db::Database& m_db;
    QueryDef m_query;
    QList<TableRef> m_tables;
};

} // namespace report
