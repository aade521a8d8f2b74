// A record set's row ids on their own: read in pages, a row's place and its neighbours worked out
// from the order's values, all as the plain ordered query lists the rows.
#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/db/RowKeys.h"
#include "platform/db/Statement.h"

#include <QtTest>

using namespace db;

class TestRowKeys : public QObject {
    Q_OBJECT
private slots:
    void followTheSourceOrder_data();
    void followTheSourceOrder();
};

void TestRowKeys::followTheSourceOrder_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("plain"); // the same rows in the same order, by a plain query
    QTest::newRow("table by id") << "t"
                                 << "SELECT id FROM t ORDER BY id";
    QTest::newRow("index order with Nulls and ties") << "select * from t order by [a] desc, [b]"
                                                     << "SELECT id FROM t ORDER BY a DESC, b, id";
    QTest::newRow("condition, order SQLite sorts") << "select * from t where [a] > 3 order by [c]"
                                                   << "SELECT id FROM t WHERE a > 3 ORDER BY c, id";
    // A select over a saved query of one table: both conditions, the rows its order leaves equal in
    // the saved query's order.
    QTest::newRow("select over a saved query")
        << "select * from v where [a] > 3 order by [a] desc"
        << "SELECT id FROM t WHERE c > 10 AND a > 3 ORDER BY a DESC, b, id";
}

void TestRowKeys::followTheSourceOrder() {
    QFETCH(QString, source);
    QFETCH(QString, plain);
    Scratch s;
    DatabasePtr d = Database::create(QStringLiteral("keys.mdb"));
    d->executeScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b TEXT, c INTEGER);"
                                    "CREATE INDEX t_ab ON t (a, b);"
                                    "CREATE VIEW v AS SELECT id, [a], b, c FROM t WHERE c > 10 ORDER BY b;"));
    // Enough rows for several pages of ids; every seventh row has no [a].
    Statement insert(*d, QStringLiteral("INSERT INTO t (a, b, c) VALUES (?, ?, ?)"));
    for (int i = 0; i < 700; ++i) {
        insert.reset();
        insert.bindAll(
            {i % 7 == 0 ? QVariant() : QVariant(i % 11), QStringLiteral("b%1").arg(i % 5), (i * 37) % 101});
        insert.exec();
    }
    QList<qint64> expected;
    for (Statement st(*d, plain); st.next();)
        expected << st.int64(0);

    RowCache cache;
    RowKeys keys(*d, cache);
    keys.reset(keptPlan(*d, source), {}, nullptr);
    keys.count(false);
    QCOMPARE(keys.size(), int(expected.size()));
    const int n = int(expected.size());
    for (const int row : {0, 1, 255, 256, 257, n / 2, n - 2, n - 1}) {
        QCOMPARE(keys.at(row), expected[row]);
        RowKeys fresh(*d, cache); // nothing read yet: the place comes from the order's values
        fresh.reset(keptPlan(*d, source), {}, nullptr);
        QCOMPARE(fresh.positionOf(expected[row]), row);
        const qint64 next = row + 1 < n ? expected[row + 1] : -1;
        const qint64 previous = row > 0 ? expected[row - 1] : -1;
        const qint64 after = fresh.neighbour(expected[row], false);
        if (after != -2) QCOMPARE(after, next); // -2: the order cannot be followed from a row
        const qint64 before = fresh.neighbour(expected[row], true);
        if (before != -2) QCOMPARE(before, previous);
    }
}

QTEST_GUILESS_MAIN(TestRowKeys)
#include "tst_rowkeys.moc"
