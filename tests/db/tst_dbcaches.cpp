// The caches of the data layer follow the schema: after a change of it, ANALYZE included, a record
// set opened again reads as a plain query does, never by a plan or statement kept from before.
#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QtTest>

using namespace db;

class TestDbCaches : public QObject {
    Q_OBJECT
private slots:
    void keptPlansFollowTheSchema_data();
    void keptPlansFollowTheSchema();
};

void TestDbCaches::keptPlansFollowTheSchema_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("change"); // run through the connection
    QTest::addColumn<QString>("plain");  // the rows' ids as the plain query lists them
    // Without statistics SQLite finds a=1 AND b=1 through the index on b (rows 3, 2, 1 by d); the
    // statistics show the one on a to be the better (rows 1, 2, 3 by c).
    QTest::newRow("ANALYZE changes the index a condition is read by")
        << "select * from t where [a] = 1 and [b] = 1"
        << "ANALYZE"
        << "SELECT id FROM t WHERE a = 1 AND b = 1";
    QTest::newRow("a new column") << "t"
                                  << "ALTER TABLE t ADD COLUMN e INTEGER"
                                  << "SELECT id FROM t ORDER BY id";
}

void TestDbCaches::keptPlansFollowTheSchema() {
    QFETCH(QString, source);
    QFETCH(QString, change);
    QFETCH(QString, plain);
    Scratch s;
    DatabasePtr d = Database::create(QStringLiteral("caches.mdb"));
    d->executeScript(
        QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER, c INTEGER, "
                       "d INTEGER);"
                       "CREATE INDEX t_ac ON t (a, c); CREATE INDEX t_bd ON t (b, d);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                       "INSERT INTO t (a, b, c, d) SELECT CASE WHEN i <= 3 THEN 1 ELSE i END, "
                       "CASE WHEN i <= 190 THEN 1 ELSE i END, i, 1000 - i FROM n;"));
    const auto idsOf = [](const Recordset& rs) {
        QList<qint64> ids;
        for (int r = 0; r < rs.recordCount(); ++r)
            ids << rs.rowIdAt(r);
        return ids;
    };
    const auto plainIds = [&] {
        QList<qint64> ids;
        for (Statement st(*d, plain); st.next();)
            ids << st.int64(0);
        return ids;
    };
    QCOMPARE(idsOf(Recordset(d, source)), plainIds()); // the plan is kept from here on

    d->execute(change);
    Recordset after(d, source);
    QCOMPARE(idsOf(after), plainIds());
    Statement columns(*d, QStringLiteral("SELECT * FROM t"));
    QCOMPARE(after.fieldCount(), columns.columnCount());
}

QTEST_GUILESS_MAIN(TestDbCaches)
#include "tst_dbcaches.moc"
