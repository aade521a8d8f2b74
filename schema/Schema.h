#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace schema {

// The two database files of the application.
inline const QString kAmbrevoFile = QStringLiteral("ambrevo4.mdb");
inline const QString kFormatiFile = QStringLiteral("formati.mdb");

// Tables that only the version upgrade creates in an existing database, so that an old file
// still shows the upgrade what it lacks.
QStringList upgradeOwnedTables();

// Opens the file by bare name from the working folder. A missing file is created with the whole
// schema and the single rows the program expects; an existing file gets the tables, indexes and
// saved queries it lacks (never those of upgradeOwnedTables()), and no data is dropped or rewritten.
// Throws db::DbError when the file cannot be opened or is not a database.
db::DatabasePtr openAmbrevo(const QString& fileName = kAmbrevoFile);
db::DatabasePtr openFormati(const QString& fileName = kFormatiFile);

// The SQL statements of one schema ("ambrevo4" or "formati"), in order, ready for SQLite:
// every text column compares with the application's text rule.
QStringList statements(const QString& which);

// Brings `db` up to the schema `which` as described above; `fresh` runs every statement.
void apply(db::Database& db, const QString& which, bool fresh);

} // namespace schema
