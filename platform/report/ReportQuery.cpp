/*
 * Turns a report's query definition into SQL and reads the rows it gives. The FROM text is split
 * into tables and aliases once, at construction, and the fields of a selection formula are then
 * looked up in that list and in the database's table information. The condition made from the
 * formula is joined to the query's own WHERE, and the whole text passes through
 * Database::translate before a RowReader runs it. The reader can be emptied in one go or a few
 * rows at a time, and it turns database errors into ReportError.
 */
#include "ReportQuery.h"

#include "ReportError.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/Statement.h"

namespace report {

namespace {

enum class FromTok { Name, Word, Comma, Other };

struct FromToken {
    FromTok kind;
    QString text; // a name without brackets; a word as written
};

// Spaces are dropped, so the parser can find an alias simply by looking at the next token or two.
QList<FromToken> tokenizeFrom(const QString& s) {
    QList<FromToken> out;
    for (const db::SqlToken& t : db::lexSql(s)) {
        switch (t.kind) {
        case db::SqlToken::Kind::Space:
            break;
        case db::SqlToken::Kind::Name:
            out << FromToken{FromTok::Name, t.value};
            break;
        case db::SqlToken::Kind::Word:
            out << FromToken{FromTok::Word, t.text};
            break;
        default:
            out << FromToken{t.isSymbol(u",") ? FromTok::Comma : FromTok::Other, t.text};
        }
    }
    return out;
}

// Words that can't be a table or an alias. Without this test "Orders INNER JOIN Items" would give
// Orders the alias "INNER". Bracketed names don't pass through here, so [Left] still counts as a
// name.
bool isKeyword(const QString& word) {
    static const QStringList keywords = {
        QStringLiteral("inner"), QStringLiteral("left"),    QStringLiteral("right"), QStringLiteral("full"),
        QStringLiteral("outer"), QStringLiteral("cross"),   QStringLiteral("join"),  QStringLiteral("on"),
        QStringLiteral("as"),    QStringLiteral("natural"), QStringLiteral("using"), QStringLiteral("where")};
    return keywords.contains(word.toLower());
}

bool isName(const FromToken& t) {
    return t.kind == FromTok::Name || (t.kind == FromTok::Word && !isKeyword(t.text));
}

QString bracketed(const QString& name) {
    return u'[' + name + u']';
}

} // namespace

ReportQuery::ReportQuery(db::Database& database, const QueryDef& query)
    : m_db(database), m_query(query), m_tables(tablesOf(query.from)) {}

// Walks the tokens with two flags and needs no full SQL grammar. "Orders AS o INNER JOIN Items i
// ON o.id = i.id" gives Orders/o and Items/i: after ON no table is expected, so the names in the
// condition are passed over.
QList<TableRef> ReportQuery::tablesOf(const QString& from) {
    const QList<FromToken> tokens = tokenizeFrom(from);
    QList<TableRef> out;
    bool expectTable = true;
    bool inCondition = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const FromToken& t = tokens.at(i);
        const QString lower = t.kind == FromTok::Word ? t.text.toLower() : QString();
        if (lower == u"join") {
            expectTable = true;
            inCondition = false;
        } else if (lower == u"on") {
            inCondition = true;
        } else if (t.kind == FromTok::Comma) {
            // Inside an ON condition a comma may separate function arguments, so it doesn't
            // announce a table there.
            if (!inCondition) expectTable = true;
        } else if (expectTable && isName(t)) {
            TableRef ref{t.text, {}};
            if (i + 2 < tokens.size() && tokens.at(i + 1).kind == FromTok::Word &&
                tokens.at(i + 1).text.compare(QLatin1String("as"), Qt::CaseInsensitive) == 0 &&
                isName(tokens.at(i + 2))) {
                ref.alias = tokens.at(i + 2).text;
                i += 2;
            } else if (i + 1 < tokens.size() && isName(tokens.at(i + 1))) {
                ref.alias = tokens.at(i + 1).text;
                i += 1;
            }
            out << ref;
            expectTable = false;
        }
    }
    return out;
}

// Aliases are tried on every table before any real name: with "A AS B, B AS C", the name B means
// table A, as it does in SQL. Case is ignored and the first match wins.
QString ReportQuery::resolveField(const QString& table, const QString& field) const {
    const TableRef* found = nullptr;
    for (const TableRef& ref : m_tables) {
        if (!ref.alias.isEmpty() && ref.alias.compare(table, Qt::CaseInsensitive) == 0) {
            found = &ref;
            break;
        }
    }
    if (!found) {
        for (const TableRef& ref : m_tables) {
            if (ref.name.compare(table, Qt::CaseInsensitive) == 0) {
                found = &ref;
                break;
            }
        }
    }
    if (!found)
        throw ReportError(err::FormulaError,
                          QStringLiteral("La tabella %1 non è letta da questa stampa").arg(table));
    const db::TableInfo* info = m_db.tableInfo(found->name);
    // A table the database doesn't know ends as column -1 too, so the throw below also keeps the
    // null info from being used.
    const int column = info ? info->indexOf(field) : -1;
    if (column < 0)
        throw ReportError(err::FormulaError, QStringLiteral("Campo {%1.%2} sconosciuto").arg(table, field));
    return bracketed(found->reference()) + u'.' + bracketed(info->columns.at(column).name);
}

SqlCondition ReportQuery::condition(const QString& formula) const {
    return SelectionFormula::toSql(
        formula, [this](const QString& table, const QString& field) { return resolveField(table, field); });
}

QString ReportQuery::sql(const SqlCondition& extra) const {
    QString text = QStringLiteral("SELECT ") + m_query.select + QStringLiteral(" FROM ") + m_query.from;
    const QString fixed = m_query.where.trimmed();
    // Both sides need their parentheses because AND binds tighter than OR: "a OR b" joined bare to
    // "c" would mean "a OR (b AND c)".
    if (!fixed.isEmpty() && !extra.isEmpty())
        text += QStringLiteral(" WHERE (") + fixed + QStringLiteral(") AND (") + extra.sql + u')';
    else if (!fixed.isEmpty())
        text += QStringLiteral(" WHERE ") + fixed;
    else if (!extra.isEmpty())
        text += QStringLiteral(" WHERE ") + extra.sql;
    if (!m_query.orderBy.trimmed().isEmpty()) text += QStringLiteral(" ORDER BY ") + m_query.orderBy;
    return text;
}

ReportTable ReportQuery::fetch(const SqlCondition& extra) const {
    RowReader rows(m_db, db::Database::translate(sql(extra)), extra.params);
    ReportTable table(rows.columns());
    rows.read(table);
    return table;
}

// The rows are read through the connection given here, while the formula's fields are looked up
// through m_db.
std::unique_ptr<RowReader> ReportQuery::reader(db::Database& connection, const SqlCondition& extra) const {
    return std::make_unique<RowReader>(connection, db::Database::translate(sql(extra)), extra.params);
}

RowReader::RowReader(db::Database& database, const QString& sqliteSql, const QVariantList& params) {
    try {
        m_statement = std::make_unique<db::Statement>(database, sqliteSql);
        m_statement->bindAll(params);
        // The column names are taken before any row is read, so a table can be built even when the
        // result is empty.
        for (int i = 0; i < m_statement->columnCount(); ++i)
            m_columns << m_statement->columnName(i);
    } catch (const db::DbError& e) {
        throw ReportError(err::DatabaseError, e.text()); // the data layer's text names the file
    }
}

RowReader::~RowReader() = default;

// Appends up to `rows` rows, or all that remain when it is 0 or less, and returns true once the
// end has been met. With 100 rows read 50 at a time, the second call still returns false; the
// third adds nothing and returns true.
bool RowReader::read(ReportTable& table, int rows) {
    if (!m_statement) return true;
    const int count = int(m_columns.size());
    try {
        for (int n = 0; rows <= 0 || n < rows; ++n) {
            if (!m_statement->next()) {
                m_statement.reset();
                return true;
            }
            for (int i = 0; i < count; ++i) {
                const db::Statement::Cell cell = m_statement->cell(i);
                switch (cell.type) {
                case db::Statement::Cell::Type::Integer:
                    table.appendInteger(cell.integer);
                    break;
                case db::Statement::Cell::Type::Real:
                    table.appendReal(cell.real);
                    break;
                case db::Statement::Cell::Type::Text:
                    table.appendText(cell.bytes);
                    break;
                case db::Statement::Cell::Type::Blob:
                    // This constructor copies the bytes, so the value doesn't depend on the
                    // statement's buffer, which SQLite may reuse at the next row.
                    table.appendOther(QByteArray(cell.bytes.data(), cell.bytes.size()));
                    break;
                case db::Statement::Cell::Type::Null:
                    table.appendNull();
                    break;
                }
            }
        }
        return false;
    } catch (const db::DbError& e) {
        // Rows appended before the error stay in the table. With the statement gone, a later call
        // returns true at once, so the exception is the only sign that the rows are incomplete.
        m_statement.reset();
        throw ReportError(err::DatabaseError, e.text());
    }
}

} // namespace report
