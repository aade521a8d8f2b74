/*
 * Carries one prepared statement through its life: taken from the connection by its text or
 * prepared anew, bound, stepped, read, and given back when the object ends. Stepping is where the
 * connection takes part: it is asked for a stop before each row, told before a write begins and
 * after it completes, and made to raise the engine's errors. Parameters are bound before the first
 * step, and column values are read after a step that returned true.
 */
#include "Statement.h"

#include "Database.h"

#include <QDate>
#include <QDateTime>
#include <sqlite3.h>

namespace db {

Statement::Statement(Database& db, const QString& sqliteSql) : m_db(&db), m_sql(sqliteSql.toUtf8()) {
    db.stopAnswer().check();
    // The UTF-8 text is the key under which statements are kept, so two texts that differ by one
    // blank are prepared separately.
    m_stmt = db.takeStatement(m_sql);
    if (m_stmt) return;
    // The persistent flag tells SQLite that the statement will live long and be used again, as a
    // kept one is.
    const int rc = sqlite3_prepare_v3(db.handle(), m_sql.constData(), int(m_sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        // Raised last: a constructor that throws gets no destructor call, so nothing may be left
        // to release.
        db.raise(rc, sqliteSql);
    }
}

Statement::~Statement() {
    if (m_stmt) m_db->keepStatement(m_sql, m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_sql(std::move(other.m_sql)), m_stmt(other.m_stmt), m_stepped(other.m_stepped),
      m_tellsWrites(other.m_tellsWrites) {
    // Leaves the source without a statement, so that its destructor does not hand the same one
    // back a second time.
    other.m_stmt = nullptr;
}

Statement Statement::temporary(Database& db, const QString& sqliteSql) {
    Statement st(db, sqliteSql);
    // Early enough, since the flag is first read when the statement is stepped.
    st.m_tellsWrites = false;
    return st;
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) m_db->raise(rc);
}

Statement& Statement::bind(int index, const QVariant& value) {
    const int i = index + 1;
    if (!m_stmt) return *this;
    // Comes before the switch on types: a null value that still carries a type, such as a null
    // QString, is stored as NULL and not as an empty text.
    if (!value.isValid() || value.isNull()) {
        check(sqlite3_bind_null(m_stmt, i));
        return *this;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        check(sqlite3_bind_int(m_stmt, i, value.toBool() ? 1 : 0));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        check(sqlite3_bind_int64(m_stmt, i, value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(m_stmt, i, value.toDouble()));
        break;
    case QMetaType::QDate: {
        const QByteArray t = value.toDate().toString(Qt::ISODate).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because the bytes are gone at
        // the end of this block.
        check(sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT));
        break;
    }
    case QMetaType::QDateTime: {
        // A blank between date and time and no milliseconds: the same form that the SQL function
        // now() gives, so the two compare as texts.
        const QByteArray t = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        check(sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT));
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        check(sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT));
        break;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        check(sqlite3_bind_text(m_stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    }
    }
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        bind(i, values.at(i));
    return *this;
}

bool Statement::next() {
    // A connection told to stop reads no further row.
    if (m_db->stopAnswer().asked()) {
        // Reset before the check throws, so that the interrupted statement is not left open
        // halfway through its rows.
        sqlite3_reset(m_stmt);
        m_stepped = false;
        m_db->stopAnswer().check();
    }
    if (!m_stepped) {
        // Set before the first step so that a write is announced once for a run, however many rows
        // it returns.
        m_stepped = true;
        if (m_tellsWrites && !sqlite3_stmt_readonly(m_stmt)) m_db->aboutToWrite();
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_db->noteRowRead();
        return true;
    }
    if (rc == SQLITE_DONE) {
        // Told only at the end: a write that returns rows and is not read to its last one does not
        // reach this call.
        if (m_tellsWrites && !sqlite3_stmt_readonly(m_stmt)) m_db->touch();
        return false;
    }
    sqlite3_reset(m_stmt);
    // The next call starts a new run and announces its write again.
    m_stepped = false;
    m_db->raise(rc);
}

int Statement::exec() {
    while (next()) {
    }
    // SQLite keeps this count per connection, and only insert, update and delete set it: after
    // another kind of statement it is still the count of an earlier one.
    return sqlite3_changes(m_db->handle());
}

void Statement::reset() {
    m_stepped = false;
    sqlite3_reset(m_stmt);
    // Resetting alone keeps the bound values; once cleared, a parameter not bound again reads as
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Statement::columnDeclType(int i) const {
    const char* t = sqlite3_column_decltype(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant Statement::value(int i) const {
    // Follows the type of the stored value, not the column's declared type, so a date bound as
    // text comes back as a string.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

qint64 Statement::int64(int i) const {
    return sqlite3_column_int64(m_stmt, i);
}

bool Statement::isNull(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

Statement::Cell Statement::cell(int i) const {
    // The program uses a connection from one thread only: the value is read in one call to the
    // statement, not one for its type and more for its parts, each taking the connection's lock.
    sqlite3_value* value = sqlite3_column_value(m_stmt, i);
    Cell cell;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        cell.type = Cell::Type::Integer;
        cell.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.type = Cell::Type::Real;
        cell.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT: {
        cell.type = Cell::Type::Text;
        // The text first, then its length: asking for the bytes after the text counts them as read.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // A view of SQLite's own memory, not a copy.
        cell.bytes = QByteArrayView(text, sqlite3_value_bytes(value));
        break;
    }
    case SQLITE_BLOB: {
        cell.type = Cell::Type::Blob;
        const auto* blob = static_cast<const char*>(sqlite3_value_blob(value));
        cell.bytes = QByteArrayView(blob, sqlite3_value_bytes(value));
        break;
    }
    default:
        break;
    }
    return cell;
}

} // namespace db
