/*
 * Reads stored data back in a form that can be compared: storedRows goes through a Recordset,
 * fileSnapshot through statements over sqlite_master and then over each table found there, with
 * storedText turning every value into text.
 */
#include "StoredRows.h"

#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

QList<QVariantMap> storedRows(const db::DatabasePtr& db, const QString& sql, const QVariantList& params) {
    QList<QVariantMap> rows;
    db::Recordset set(db, sql, params);
    set.refresh();
    for (int i = 0; i < set.recordCount(); ++i) {
        set.setAbsolutePosition(i);
        QVariantMap row;
        for (const QString& f : set.fieldNames())
            row.insert(f, set.field(f));
        rows << row;
    }
    return rows;
}

QString storedText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QStringLiteral("NULL");
    // QString::number writes at most six significant digits, so 0.1 + 0.2 gives 0.3.
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble());
    return value.toString();
}

QStringList fileSnapshot(db::Database& d) {
    QStringList out;
    QStringList tables;
    db::Statement master(d, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (master.next()) {
        out << master.value(0).toString() + u' ' + master.value(1).toString() + u' ' +
                   master.value(2).toString();
        // Only tables have rows to read afterwards; indexes, views and triggers add just their
        // definition.
        if (master.value(0).toString() == QLatin1String("table")) tables << master.value(1).toString();
    }
    for (const QString& t : tables) {
        // The counters' table is kept in no particular order.
        const QString order =
            t == QLatin1String("sqlite_sequence") ? QStringLiteral("name") : QStringLiteral("rowid");
        // The brackets quote the table name, so one with a blank in it still parses. A row comes
        // out as name:field|field.
        db::Statement rows(d, QStringLiteral("SELECT * FROM [%1] ORDER BY %2").arg(t, order));
        while (rows.next()) {
            QStringList fields;
            for (int i = 0; i < rows.columnCount(); ++i)
                fields << storedText(rows.value(i));
            out << t + u':' + fields.join(u'|');
        }
    }
    return out;
}
