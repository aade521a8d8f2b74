#include "StoredRows.h"

#include "platform/db/Recordset.h"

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
