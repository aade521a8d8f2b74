/*
 * Holds a query's result as raw values and converts a row only when row() asks for it. read() or
 * adopt() must supply the columns and rows before table() is called, since the temporary table is
 * filled once and later calls just return its name. A row's id is its index plus one, both in
 * row() and as the table's rowid.
 */
#include "PrivateCopy.h"

#include "Database.h"
#include "Statement.h"

#include <QStringList>
#include <atomic>

namespace db {

namespace {

// Shared by the whole process, so two copies on one connection get different table names.
std::atomic<int> g_copySerial{0};

QString bracket(const QString& name) {
    return u'[' + name + u']';
}

} // namespace

PrivateCopy::~PrivateCopy() {
    if (m_table.isEmpty()) return;
    // An exception leaving a destructor would end the program; a table that could not be dropped
    // still disappears when its connection closes.
    try {
        m_db.dropTemporary(m_table);
    } catch (...) {
    }
}

void PrivateCopy::read(Statement& st) {
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i) {
        Column c;
        c.name = st.columnName(i);
        // SQLite ignores case in column names, so "Code", "code", "CODE" become "Code", "code_1",
        // "CODE_2".
        for (int n = 1; names.contains(c.name, Qt::CaseInsensitive); ++n)
            c.name = QStringLiteral("%1_%2").arg(st.columnName(i)).arg(n);
        names << c.name;
        c.kind = kindOfDeclaredType(st.columnDeclType(i));
        m_columns.push_back(c);
    }
    while (st.next()) {
        QVector<QVariant> row;
        row.reserve(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row.push_back(st.value(i));
        m_rows.push_back(row);
    }
}

void PrivateCopy::adopt(QVector<Column> columns, QVector<QVector<QVariant>> rows) {
    m_columns = std::move(columns);
    m_rows = std::move(rows);
}

QVector<QVariant> PrivateCopy::row(qint64 id) const {
    QVector<QVariant> row;
    if (id < 1 || id > m_rows.size()) return row;
    const QVector<QVariant>& raw = m_rows[int(id - 1)];
    row.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        row.push_back(values::forRead(m_columns[i], raw.value(i)));
    return row;
}

QString PrivateCopy::table() {
    if (!m_table.isEmpty()) return QStringLiteral("temp.") + m_table;
    const QString name = QStringLiteral("_rs_%1").arg(++g_copySerial);
    // The first mark is for the rowid: two columns need three marks.
    QStringList defs, columns, marks{QStringLiteral("?")};
    for (const Column& c : m_columns) {
        const bool text = c.kind == FieldKind::Text || c.kind == FieldKind::Memo || c.kind == FieldKind::Any;
        // No type is declared, so SQLite applies no affinity and keeps values as they are bound.
        defs << QStringLiteral("%1 %2").arg(bracket(c.name),
                                            text ? QStringLiteral("COLLATE ITALIAN") : QString());
        columns << bracket(c.name);
        marks << QStringLiteral("?");
    }
    m_db.createTemporary(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, defs.join(u',')));
    // Set before filling, so the destructor drops the table even if an insert throws.
    m_table = name;
    Statement fill = Statement::temporary(m_db, QStringLiteral("INSERT INTO temp.%1 (rowid, %2) VALUES (%3)")
                                                    .arg(name, columns.join(u','), marks.join(u',')));
    for (int r = 0; r < m_rows.size(); ++r) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        fill.reset();
        QVariantList values{qlonglong(r + 1)};
        for (const QVariant& v : m_rows[r])
            values << v;
        fill.bindAll(values);
        fill.exec();
    }
    return QStringLiteral("temp.") + m_table;
}

} // namespace db
