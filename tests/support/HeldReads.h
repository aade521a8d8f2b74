#pragma once

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

// Has every read of the customer payments register go through a view that picks its rows by `held`,
// a test function that holds the reading (SlowRow, HeldStep); the saved queries over the register keep
// naming it, and the rows stay in the table `pagamenti_tenuti`.
inline void holdCustomerPayments(db::Database& database, const QString& held) {
    database.executeScript(QStringLiteral("PRAGMA legacy_alter_table=ON;"
                                          "ALTER TABLE PagamentiClienti RENAME TO pagamenti_tenuti;"
                                          "PRAGMA legacy_alter_table=OFF;"
                                          "CREATE VIEW PagamentiClienti AS SELECT * FROM pagamenti_tenuti "
                                          "WHERE ") +
                           held + u';');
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
