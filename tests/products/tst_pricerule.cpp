/*
 * Checks the arithmetic that turns an article's cost and a markup into a price, the conversion
 * between Lire and Euro, and the pass that reprices one price list for every article. The first
 * two are plain functions fed from data tables; the pass runs on a real database, so articles are
 * inserted, repriceList is called and the columns are read back. init opens a fresh database for
 * each row of each test and cleanup drops it, so no case sees the articles of another. The single
 * price rounds Lire, while the pass cuts them: 999 at 15% is 1149 in one and 1148 in the other.
 */
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "products/PriceRule.h"
#include "products/Repricing.h"
#include "schema/Schema.h"

#include <QTest>

using products::Currency;

class TestPriceRule : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Lists 1 and 2 are seeded with prices, markups and manual marks that no case computes, so a
    // column written by mistake, or left alone by mistake, shows up in the comparison. The costs
    // are variants so that a case can store them as null. The new id is read back as the greatest
    // one in the table.
    qint64 article(const QString& code, const QVariant& cost, const QVariant& costEuro) {
        m_db->execute(
            QStringLiteral("INSERT INTO articoli (codice, descrizione, costo, costoeuro, pre1, euro1, ric1, "
                           "man1, pre2, euro2, ric2, man2) VALUES (?, 'X', ?, ?, 111, 1.11, 11, true, "
                           "222, 2.22, 22, true)"),
            {code, cost, costEuro});
        return m_db->scalar(QStringLiteral("SELECT max([id articolo]) FROM articoli")).toLongLong();
    }
    QVariant value(qint64 id, const QString& field) {
        return m_db->scalar(QStringLiteral("SELECT [%1] FROM articoli WHERE [id articolo] = ?").arg(field),
                            {id});
    }

private slots:
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
    }
    void cleanup() {
        // Reverse of init: the database handle goes first, then the scratch object that was set up
        // before it was opened.
        m_db.reset();
        m_scratch.reset();
    }

    void listPrice_data() {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("markup");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<double>("price");
        QTest::newRow("lire rounds up the half") << 999.0 << 15.0 << true << 1149.0;
        QTest::newRow("euro to the cent") << 10.0 << 30.0 << false << 13.0;
        QTest::newRow("markup 0 lire") << 1234.0 << 0.0 << true << 1234.0;
        QTest::newRow("markup 0 euro") << 2.3 << 0.0 << false << 2.3;
        // 49956 at 20% is 59947.2, which goes down to 59947; 19363 at 30%, two rows further on, is
        // 25171.9 and goes up to 25172.
        QTest::newRow("lire from 25,80 euro") << 49956.0 << 20.0 << true << 59947.0;
        QTest::newRow("euro 25,80") << 25.8 << 20.0 << false << 30.96;
        QTest::newRow("lire 19363 at 30") << 19363.0 << 30.0 << true << 25172.0;
        // 2.3 at 35% is 3.105 on paper, a value with no exact binary form, and it must still go up
        // to 3.11.
        QTest::newRow("euro half on a binary edge") << 2.3 << 35.0 << false << 3.11;
        QTest::newRow("zero cost") << 0.0 << 40.0 << false << 0.0;
    }
    void listPrice() {
        QFETCH(double, cost);
        QFETCH(double, markup);
        QFETCH(bool, lire);
        QFETCH(double, price);
        QCOMPARE(products::listPrice(cost, markup, lire ? Currency::Lire : Currency::Euro), price);
    }

    void costsInTheOtherCurrency_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("fromEuro");
        QTest::addColumn<QString>("shown");
        QTest::newRow("25,80 euro") << 25.8 << true << "49956";
        QTest::newRow("10 euro") << 10.0 << true << "19363";
        // 968 / 1936.27 is 0.49993, shown as ",50": the Euro text has two decimals and no zero
        // before the comma.
        QTest::newRow("968 lire") << 968.0 << false << ",50";
        QTest::newRow("500 lire") << 500.0 << false << ",26";
        QTest::newRow("0 lire") << 0.0 << false << ",00";
        QTest::newRow("1000000 lire") << 1000000.0 << false << "516,46";
    }
    void costsInTheOtherCurrency() {
        QFETCH(double, amount);
        QFETCH(bool, fromEuro);
        QFETCH(QString, shown);
        const double rate = 1936.27;
        if (fromEuro)
            QCOMPARE(products::lireText(*products::lireFromEuro(amount, rate)), shown);
        else
            QCOMPARE(products::euroCostText(*products::euroFromLire(amount, rate)), shown);
        // A rate of 0 gives an empty result in both directions instead of a division, so a caller
        // has to test the result before dereferencing it.
        QVERIFY(!products::lireFromEuro(amount, 0));
        QVERIFY(!products::euroFromLire(amount, 0));
    }

    void storedRate_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("rate"); // 0: none
        QTest::newRow("italian") << "1936,27" << 1936.27;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("not a number") << "1,,2" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void storedRate() {
        QFETCH(QString, stored);
        QFETCH(double, rate);
        m_db->execute(QStringLiteral("UPDATE configura SET euro = ?"), {stored});
        // The rate is stored as text with a decimal comma. value_or turns an absent rate into 0,
        // which is what the rows with a zero or unreadable text expect.
        const auto read = products::storedEuroRate(*m_db);
        QCOMPARE(read.value_or(0), rate);
    }

    // One list of every article follows the costs again; the other lists keep their prices.
    void repricingOneList_data() {
        QTest::addColumn<QVariant>("cost");
        QTest::addColumn<QVariant>("costEuro");
        QTest::addColumn<int>("markup");
        QTest::addColumn<double>("lire");
        QTest::addColumn<double>("euro");
        // 1234 at 35% is 1665.9: the Lire are cut to 1665, while the Euro price of 3.105 is
        // rounded to 3.11.
        QTest::newRow("35% truncates lire") << QVariant(1234.0) << QVariant(2.3) << 35 << 1665.0 << 3.11;
        // On paper 402 at 150% is exactly 1005. The expected 1004 pins the whole part of the
        // floating-point result, so rearranging the formula can change it.
        QTest::newRow("150% whole part as computed")
            << QVariant(402.0) << QVariant(0.52) << 150 << 1004.0 << 1.3;
        QTest::newRow("999 at 15") << QVariant(999.0) << QVariant(0.52) << 15 << 1148.0 << 0.6;
        QTest::newRow("10,01 at 15") << QVariant(1000.0) << QVariant(10.01) << 15 << 1150.0 << 11.51;
        QTest::newRow("1,05 at 50") << QVariant(0.0) << QVariant(1.05) << 50 << 0.0 << 1.58;
        QTest::newRow("missing costs") << QVariant() << QVariant() << 20 << 0.0 << 0.0;
        QTest::newRow("at 0") << QVariant(999.0) << QVariant(1.005) << 0 << 999.0 << 1.01;
        QTest::newRow("beyond 32 bits") << QVariant(3e9) << QVariant(1.0) << 1000 << 33e9 << 11.0;
    }
    void repricingOneList() {
        QFETCH(QVariant, cost);
        QFETCH(QVariant, costEuro);
        QFETCH(int, markup);
        QFETCH(double, lire);
        QFETCH(double, euro);
        const qint64 id = article(QStringLiteral("A1"), cost, costEuro);
        products::repriceList(*m_db, 2, markup);
        QCOMPARE(value(id, QStringLiteral("pre2")).toDouble(), lire);
        QCOMPARE(value(id, QStringLiteral("euro2")).toDouble(), euro);
        QCOMPARE(value(id, QStringLiteral("ric2")).toInt(), markup);
        QCOMPARE(value(id, QStringLiteral("man2")).toInt(), 0);
        QCOMPARE(value(id, QStringLiteral("pre1")).toDouble(), 111.0);
        QCOMPARE(value(id, QStringLiteral("man1")).toInt(), 1);
        // List n keeps its default markup in ricarico(n-1), so repricing list 2 writes ricarico1
        // and must leave ricarico0 alone.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ricarico1 FROM Numerazioni")).toInt(), markup);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ricarico0 FROM Numerazioni")).toInt(), 0);
    }

    void repricingWithoutArticlesStoresTheMarkup() {
        products::repriceList(*m_db, 5, 1000);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ricarico4 FROM Numerazioni")).toInt(), 1000);
    }

    // A row that cannot be written undoes the whole pass: no article and no markup changes.
    void repricingFailureChangesNothing() {
        const qint64 first = article(QStringLiteral("A1"), 1000.0, 1.0);
        const qint64 second = article(QStringLiteral("A2"), 2000.0, 2.0);
        // The trigger refuses A2 only, so A1 can be written within the same pass. RAISE(ABORT)
        // takes back just the statement that hit it; whatever other statements of the pass wrote
        // returns only if they all share one transaction.
        m_db->executeScript(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON articoli WHEN old.codice = 'A2' "
                           "BEGIN SELECT RAISE(ABORT, 'locked'); END;"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, products::repriceList(*m_db, 2, 50));
        QCOMPARE(value(first, QStringLiteral("pre2")).toDouble(), 222.0);
        QCOMPARE(value(first, QStringLiteral("man2")).toInt(), 1);
        QCOMPARE(value(second, QStringLiteral("pre2")).toDouble(), 222.0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ricarico1 FROM Numerazioni")).toInt(), 0);
    }
};

QTEST_MAIN(TestPriceRule)
#include "tst_pricerule.moc"
