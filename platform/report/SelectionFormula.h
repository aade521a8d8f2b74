#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

namespace report {

// A WHERE condition for SQLite with its "?" parameters, in order.
struct SqlCondition {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Turns {table.field} into the column reference the SQL uses (for example "[clienti].[id cliente]"),
// or throws ReportError 20515 when the report does not read that field.
using FieldResolver = std::function<QString(const QString& table, const QString& field)>;

// A report's selection formula, in the report language the windows write:
//
//   {clienti.id cliente}=12
//   {articoli.fornitore}like'D?ANGELO'
//   {primanota.anno}=2001 and {primanota.mese}=3
//   {fattura.anno}=2001 and Month ({Fattura.Data_fattura})=3
//
// Operands: {table.field}, numbers, 'text' and "text" (a doubled quote stands for itself), true,
// false, Month(...), Year(...), Day(...) and Date(year, month, day). Operators: = <> < > <= >=, like
// (with * any run of characters and ? any one character, letter case ignored), and, or, not and
// parentheses. Every literal becomes a bound parameter; any other character is an error, so the text
// of a formula never reaches the SQL.
class SelectionFormula {
  public:
    // Throws ReportError 20515 when the formula cannot be read or names a field the report lacks.
    // A blank formula gives an empty condition.
    static SqlCondition toSql(const QString& formula, const FieldResolver& resolveField);
};

} // namespace report
