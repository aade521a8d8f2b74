#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;

// A prepared SQLite statement. Every value goes in as a bound parameter. The text is taken as
// SQLite SQL as it stands: use Database::translate() first for dialect texts. The statement comes
// from the connection's kept statements when one of the same text is there, and goes back to them
// when it ends.
class Statement {
public:
    Statement(Database& db, const QString& sqliteSql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    // A statement that writes only the connection's temporary tables (see Database::createTemporary):
    // running it tells no record set, since nothing of the file changes.
    static Statement temporary(Database& db, const QString& sqliteSql);

    // Binds positional parameters (1-based in SQLite; here from index 0 of the list).
    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const QVariantList& values);

    // Steps once: true while a row is available.
    bool next();
    // Runs to completion (for statements without rows); returns the number of rows changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const; // declared type of a column taken straight from a table, else ""
    QVariant value(int i) const;         // the stored value, Null as an invalid QVariant
    qint64 int64(int i) const;
    bool isNull(int i) const;
    // The stored value as SQLite holds it, for a reader that keeps many rows without a QVariant each:
    // its type, then its number, or its bytes (a text's UTF-8, a blob's), valid until the next step.
    struct Cell {
        enum class Type { Null, Integer, Real, Text, Blob } type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    Cell cell(int i) const;

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    void check(int rc) const;
    Database* m_db;
    QByteArray m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_stepped = false; // stepped since it was prepared or reset
    bool m_tellsWrites = true; // a write is told to the connection's listeners and caches
};

} // namespace db
