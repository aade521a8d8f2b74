// The record set's row cache on its own: what it keeps, and what makes it forget.
#include "platform/db/Caps.h"
#include "platform/db/RowCache.h"

#include <QtTest>

using namespace db;

class TestRowCache : public QObject {
    Q_OBJECT
private slots:
    void forgetsOnWriteAndWhenFull();
    void hotRowLastsWhileNothingChanges();
};

void TestRowCache::forgetsOnWriteAndWhenFull() {
    RowCache cache;
    cache.freshen(7);
    cache.keep(1, {QVariant(QStringLiteral("uno"))});
    cache.freshen(7);
    QVERIFY(cache.find(1));
    QCOMPARE(cache.find(1)->value(0).toString(), QStringLiteral("uno"));
    cache.freshen(8); // something was written through the connection
    QVERIFY(!cache.find(1));

    for (qint64 id = 0; id <= caps::kCachedRows; ++id)
        cache.keep(id, {QVariant(id)});
    cache.freshen(8);
    QVERIFY(!cache.contains(0));
    QVERIFY(!cache.contains(caps::kCachedRows));
}

void TestRowCache::hotRowLastsWhileNothingChanges() {
    RowCache cache;
    cache.freshen(1);
    const RowCache::Row& row = cache.keep(5, {QVariant(1), QVariant(2)});
    cache.setHot(0, row);
    QVERIFY(cache.hot(0, 1));
    QCOMPARE(cache.hot(0, 1)->value(1), QVariant(2));
    QVERIFY(!cache.hot(1, 1)); // another row of the set
    QVERIFY(!cache.hot(0, 2)); // a write since
    cache.keep(6, {QVariant(3)});
    QVERIFY(!cache.hot(0, 1)); // the cache changed: the kept row may have moved
}

QTEST_GUILESS_MAIN(TestRowCache)
#include "tst_rowcache.moc"
