// A record set's row ids on their own: read in pages, a row's place and its neighbours worked out
// from the order's values, all as the plain ordered query lists the rows.
#include "Scratch.h"
#include "platform/db/CountWarmUp.h"
#include "platform/db/Database.h"
#include "platform/db/RowKeys.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QtTest>
#include <sqlite3.h>

using namespace db;

namespace {

// Adds a row of 2026 to the table t of the file, through a connection of its own, as another program
// does.
bool addRowAsAnotherProgram(const QString& path) {
    sqlite3* other = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(other);
        return false;
    }
    const int written =
        sqlite3_exec(other, "INSERT INTO t (a, b) VALUES ('2026', 1000)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    return written == SQLITE_OK;
}

// A new file with the table t: a year as text in [a], a number in [b], an index over both.
DatabasePtr yearTable(const QString& file) {
    DatabasePtr d = Database::create(file);
    d->executeScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER);"
                                    "CREATE INDEX t_ab ON t (a, b);"));
    return d;
}

} // namespace

class TestRowKeys : public QObject {
    Q_OBJECT
private slots:
    void followTheSourceOrder_data();
    void followTheSourceOrder();
    void countWarmUpReadsToTheEndHoldingNothing_data();
    void countWarmUpReadsToTheEndHoldingNothing();
    void keptCountGivesWayToEveryWrite_data();
    void keptCountGivesWayToEveryWrite();
};

void TestRowKeys::followTheSourceOrder_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("plain"); // the same rows in the same order, by a plain query
    QTest::newRow("table by id") << "t"
                                 << "SELECT id FROM t ORDER BY id";
    QTest::newRow("index order with Nulls and ties") << "select * from t order by [a] desc, [b]"
                                                     << "SELECT id FROM t ORDER BY a DESC, b, id";
    QTest::newRow("rising index order with Nulls and ties") << "select * from t order by [a], [b] desc"
                                                            << "SELECT id FROM t ORDER BY a, b DESC, id";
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

void TestRowKeys::countWarmUpReadsToTheEndHoldingNothing_data() {
    QTest::addColumn<bool>("rows");
    QTest::newRow("a list's count") << false;
    QTest::newRow("a statement's rows") << true;
}

// The warm-up of a list's count (or of a statement's rows) reads the source to its end a slice per step,
// holds no snapshot between steps (a row another program writes meanwhile is counted by the list opened after
// it), and a source that cannot be read ends it quietly.
void TestRowKeys::countWarmUpReadsToTheEndHoldingNothing() {
    QFETCH(bool, rows);
    Scratch s;
    DatabasePtr d = yearTable(QStringLiteral("warm.mdb"));
    const int matching = CountWarmUp::kSliceRows * 2 + CountWarmUp::kSliceRows / 2;
    Statement insert(*d, QStringLiteral("INSERT INTO t (a, b) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL "
                                        "SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                        "SELECT CASE WHEN i < ? THEN '2026' ELSE '2025' END, i % 97 FROM n"));
    insert.bindAll({matching + 3000, matching});
    insert.exec();
    const QString source = QStringLiteral("select * from t where [a] like ? order by [a], [b]");
    const QVariantList year{QStringLiteral("2026")};
    CountWarmUp warm = rows ? CountWarmUp::rows(d, QStringLiteral("SELECT a, b FROM t WHERE a = ?"), year)
                            : CountWarmUp(d, source, year);
    QVERIFY(warm.step());

    QVERIFY(addRowAsAnotherProgram(d->path()));

    int steps = 1;
    while (warm.step())
        QVERIFY(++steps < 10);
    QVERIFY(!warm.step());

    RowCache cache;
    RowKeys keys(*d, cache);
    keys.reset(keptPlan(*d, source), year, nullptr);
    keys.count(false);
    QCOMPARE(keys.size(), matching + 1);

    CountWarmUp missing =
        rows ? CountWarmUp::rows(d, QStringLiteral("SELECT a FROM nowhere WHERE a = ?"), year)
             : CountWarmUp(d, QStringLiteral("select * from nowhere where [a] = ?"), year);
    QVERIFY(!missing.step());
}

void TestRowKeys::keptCountGivesWayToEveryWrite_data() {
    QTest::addColumn<QString>("writer");
    QTest::newRow("this connection") << "this";
    QTest::newRow("another program") << "other";
    QTest::newRow("this connection, rolled back") << "rolled back";
}

// The count the warm-up (or a list opened before) kept is a list's count only while nothing has been
// written to the file: a row added afterwards, through this connection or by another program, is
// counted by the next list; a write rolled back leaves the count it had.
void TestRowKeys::keptCountGivesWayToEveryWrite() {
    QFETCH(QString, writer);
    Scratch s;
    DatabasePtr d = yearTable(QStringLiteral("kept.mdb"));
    const int matching = CountWarmUp::kSliceRows + 500;
    Statement insert(*d, QStringLiteral("INSERT INTO t (a, b) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL "
                                        "SELECT i + 1 FROM n WHERE i + 1 < ?) SELECT '2026', i % 97 FROM n"));
    insert.bindAll({matching});
    insert.exec();
    const QString source = QStringLiteral("select * from t where [a] = ? order by [a], [b]");
    const QVariantList year{QStringLiteral("2026")};
    const auto countOfNewList = [&] {
        RowCache cache;
        RowKeys keys(*d, cache);
        keys.reset(keptPlan(*d, source), year, nullptr);
        keys.count(false);
        return keys.size();
    };
    const auto write = [&] {
        if (writer == u"other") {
            QVERIFY(addRowAsAnotherProgram(d->path()));
            return;
        }
        Transaction t(*d);
        d->execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('2026', 1000)"));
        if (writer == u"this") t.commit();
    };
    const int added = writer == u"rolled back" ? 0 : 1;

    CountWarmUp warm(d, source, year);
    while (warm.step()) {
    }
    QCOMPARE(countOfNewList(), matching); // kept by the warm-up
    write();
    QCOMPARE(countOfNewList(), matching + added);
    QCOMPARE(countOfNewList(), matching + added); // kept by the list before
    write();
    QCOMPARE(countOfNewList(), matching + 2 * added);
}

QTEST_GUILESS_MAIN(TestRowKeys)
#include "tst_rowkeys.moc"
