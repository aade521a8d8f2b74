#pragma once

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

// Has every read of `table` go through a view that picks its rows by `held`, a test function that
// holds the reading (SlowRow, HeldStep); the saved queries over the table keep naming it, and its rows
// stay in the table renamed `kept`.
inline void holdTable(db::Database& database, const QString& table, const QString& kept,
                      const QString& held) {
    database.executeScript(QStringLiteral("PRAGMA legacy_alter_table=ON;"
                                          "ALTER TABLE [%1] RENAME TO [%2];"
                                          "PRAGMA legacy_alter_table=OFF;"
                                          "CREATE VIEW [%1] AS SELECT * FROM [%2] WHERE %3;")
                               .arg(table, kept, held));
}
// The customer payments register so, its rows in `pagamenti_tenuti`.
inline void holdCustomerPayments(db::Database& database, const QString& held) {
    holdTable(database, QStringLiteral("PagamentiClienti"), QStringLiteral("pagamenti_tenuti"), held);
}

// `w` shown and active, null when it is not.
inline QWidget* shownActive(QWidget* w) {
    if (!w) return nullptr;
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

// Folds the journal back into the file: {0, 0, 0} when nothing held any of it.
inline QList<qint64> foldedJournal(db::Database& database) {
    db::Statement st(database, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (!st.next()) return {};
    return {st.int64(0), st.int64(1), st.int64(2)};
}
