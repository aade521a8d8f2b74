#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace reports {

// One DELETE of the purge: the option that runs it, the table, the date field it selects by and,
// where a table holds several kinds of document, the kind it keeps to ("" for every kind).
struct PurgeStatement {
    int option;
    QString table;
    QString dateField;
    QString kindField;
    QString kind;
};

// The purge's statements in the order they run.
const QList<PurgeStatement>& purgeStatements();

// The options' captions, by option ("Bolla / DdT", "Fattura", ...).
const QStringList& purgeOptionNames();

// The windows that show or edit the rows a purge deletes, closed before it starts, in this order.
const QStringList& purgeWindows();

// Where the purge tells the step it begins: its text, the steps done and their number.
using PurgeStep = std::function<void(const QString& text, int done, int total)>;

// Deletes, for every ticked option, the rows whose date lies from `from` to `to`, both days whole.
// Everything runs in one transaction: on any failure nothing is deleted and the DbError goes on to
// the caller, its text naming the table. Each statement, and the totals worked out afresh at the
// end, is told to `step` as it begins.
void purge(db::Database& database, const QSet<int>& options, const QDate& from, const QDate& to,
           const PurgeStep& step = {});

} // namespace reports
