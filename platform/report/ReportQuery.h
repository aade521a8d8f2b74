#pragma once

#include "ReportDefinition.h"
#include "ReportTable.h"
#include "SelectionFormula.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace report {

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

  private:
    db::Database& m_db;
    QueryDef m_query;
    QList<TableRef> m_tables;
};

} // namespace report
