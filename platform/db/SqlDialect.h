#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariantList>

namespace db {

// Turns an SQL text of the application's dialect into SQLite's:
// - "#mm/dd/yyyy#" (with an optional time) becomes the stored form 'yyyy-mm-dd';
// - "..." string literals become '...'; [bracketed names] stay;
// - true/false become 1/0, "&" concatenates, "Mod" is the remainder, DISTINCTROW is DISTINCT;
// - "Delete * from" is "DELETE FROM";
// - an unnamed computed column of the outer select list is named Expr1000, Expr1001, ...
// like patterns keep "*" and "?": the registered like operator reads them.
QString translateSql(const QString& dialectSql);

// Lets an index serve the like conditions of an SQLite text whose pattern is a bound parameter:
// "column like ?" with a pattern without wildcards becomes "column = ?"; with a literal prefix it
// becomes a range of the column under its collation, the like kept as the last filter. The
// parameters are rewritten to match. The rows selected are the same.
void useIndexForLike(QString& sqliteSql, QVariantList& params);

// The text with string literals and bracketed names replaced by 'x' of the same length, so that
// keywords are looked for only where they are SQL.
QString maskQuoted(const QString& sql);

// Where `keyword` (matched at a word start, its pattern giving its own end) first stands outside
// parentheses in a masked text, at or after `from`; -1 when it does not.
int findTopLevel(const QString& masked, const QRegularExpression& keyword, int from = 0);

} // namespace db
