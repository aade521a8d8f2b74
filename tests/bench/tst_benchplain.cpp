/*
 * Runs the program's own routines and the benchmark's plain queries on the same rows and compares
 * what they give. The register totals and the turnover only read, so both sides work on one
 * database; repricing writes, so its results are wiped between the two runs; the purge deletes, so
 * the plain side gets a copy of the file. Several tests also check that the seeded rows produce
 * something, because two empty answers would agree as well.
 */
#include "Scratch.h"

#include "bench/PlainQueries.h"

#include "accounts/RegisterSums.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "products/Repricing.h"
#include "reports/Purge.h"
#include "reports/Turnover.h"
#include "schema/Schema.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <memory>

// The benchmark's plain queries give the program's answer: the same totals to the cent, the same
// prices, the same rows left.
class TestBenchPlain : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Declared after the scratch object so that it is destroyed first, the same order cleanup
    // follows.
    db::DatabasePtr m_db;

    // Adds one customer payment, with amount going to [Importo] and due to [da riscuotere]. An
    // empty QVariant leaves the column NULL, which is how the missing amounts and dates are made.
    // The values are bound in the order of the columns, not of the parameters.
    void payment(const QString& type, bool lire, const QVariant& amount, const QVariant& due,
                 const QVariant& date, int year) {
        m_db->execute(
            QStringLiteral("INSERT INTO [PagamentiClienti] ([id_paziente], [nominativo], [tipo_documento], "
                           "[data_documento], [anno], [inlire], [Importo], [da riscuotere]) "
                           "VALUES (1, 'Rossi', ?, ?, ?, ?, ?, ?)"),
            {type, date, year, lire, amount, due});
    }
    // Sums of doubles can differ in their last bits when rows are added in another order, so
    // totals are compared as whole cents: 20.25 becomes 2025 and -0.05 becomes -5.
    static qint64 cents(double v) { return std::llround(v * 100); }
    // Every row of every table of the file, in row order.
    static QStringList everyRow(db::Database& d) {
        QStringList out;
        QStringList tables;
        // The name filter leaves out SQLite's internal tables, such as sqlite_sequence.
        for (db::Statement st(
                 d, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                   "LIKE 'sqlite%' ORDER BY name"));
             st.next();)
            tables << st.value(0).toString();
        for (const QString& t : tables)
            for (db::Statement st(d, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(t));
                 st.next();) {
                // The table name leads the row, so equal values in two tables still give different
                // strings. A NULL and an empty text both come out empty and cannot be told apart
                // here.
                QStringList row{t};
                for (int c = 0; c < st.columnCount(); ++c)
                    row << st.value(c).toString();
                out << row.join(u'|');
            }
        return out;
    }

private slots:
    // Runs before each test and each data row, so turnover starts from a fresh database for Euro
    // and again for Lire.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
    }
    void cleanup() {
        m_db.reset();
        m_scratch.reset();
    }

    // Owed amounts above and below 0, settled ones, missing ones, of every kind and currency.
    void registerTotals() {
        // The index (i * 7 + k) % 9 spreads these over the six pairs of type and currency, three
        // to a pair. The first pair, FT in Lire, takes indexes 0, 8 and 7, which are 1200000, 0
        // and -0.05; FT in Euro takes 3, 2 and 1, which are 150.5, -300 and 0.
        const double amounts[] = {1200000, 0, -300, 150.5, 0, 20.25, 0.1, -0.05, 0};
        int i = 0;
        for (const char* type : {"FT", "RF", "NC"})
            for (const bool lire : {true, false})
                for (int k = 0; k < 3; ++k, ++i)
                    payment(QString::fromLatin1(type), lire, 1, amounts[(i * 7 + k) % 9],
                            QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("FT"), false, 1, QVariant(), QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("NC"), true, 1, 75.75, QStringLiteral("2004-01-01"), 2004);
        const accounts::RegisterTotals ours = accounts::registerTotals(m_db, accounts::CustomerQueries);
        const bench::plain::RegisterTotals plain = bench::plain::registerTotals(*m_db);
        QCOMPARE(cents(plain.lire), cents(ours.lire));
        QCOMPARE(cents(plain.lireNc), cents(ours.lireNc));
        QCOMPARE(cents(plain.euro), cents(ours.euro));
        QCOMPARE(cents(plain.euroNc), cents(ours.euroNc));
        // Guards against a comparison of zeros: a seed whose amounts cancel out in one of the four
        // totals would prove nothing about it.
        QVERIFY(ours.lire != 0 && ours.lireNc != 0 && ours.euro != 0 && ours.euroNc != 0);
    }

    // The program's totals read only what is owed, and a missing currency counts as Euro.
    void registerTotalsOfTheProgram() {
        payment(QStringLiteral("FT"), false, 1, 100.25, QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("RF"), false, 1, -0.25, QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("RF"), false, 1, 0, QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("FT"), true, 1, 5000, QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("NC"), true, 1, -1000, QStringLiteral("2004-01-01"), 2004);
        payment(QStringLiteral("NC"), false, 1, 3, QStringLiteral("2004-01-01"), 2004);
        m_db->execute(
            QStringLiteral("INSERT INTO [PagamentiClienti] ([tipo_documento], [inlire], [da riscuotere]) "
                           "VALUES ('FT', NULL, 10), ('NC', NULL, 2), ('FT', NULL, 0)"));
        const accounts::RegisterTotals t = accounts::registerTotals(m_db, accounts::CustomerQueries);
        // FT and RF share a total while NC has its own. Here 100.25 - 0.25 + 0 and the 10 without
        // a currency make 110.00, or 11000 cents; the Euro credit notes are 3 + 2, or 500 cents.
        // Negative amounts are summed as they are, as the -1000 in Lire shows.
        QCOMPARE(cents(t.euro), 11000);
        QCOMPARE(cents(t.lire), 500000);
        QCOMPARE(cents(t.lireNc), -100000);
        QCOMPARE(cents(t.euroNc), 500);
    }

    void turnover_data() {
        QTest::addColumn<bool>("lire");
        QTest::newRow("Euro") << false;
        QTest::newRow("Lire") << true;
    }
    // Several documents a day, times of day, documents of the year dated outside it or not at all,
    // of the next year dated in it, credit notes, missing amounts, the other currency.
    void turnover() {
        QFETCH(bool, lire);
        // Amounts are whole multiples of this, thousands in Lire and cents in Euro. For n = 1 the
        // formula below gives 38 units: 38000 Lire or 0.38 Euro.
        const double unit = lire ? 1000 : 0.01;
        int n = 0;
        // The uneven step visits months 1, 3, 4, 6, 7, 9, 10 and 12, leaving gaps so that months
        // without payments are compared too.
        for (int month = 1; month <= 12; month += (month % 3) + 1)
            for (int day = 1; day <= 28; day += 9)
                for (int k = 0; k < 3; ++k, ++n)
                    payment(k == 2 && day == 10 ? QStringLiteral("NC") : QStringLiteral("FT"), lire,
                            (n * 37 % 1000 + 1) * unit, 0,
                            QStringLiteral("2003-%1-%2%3")
                                .arg(month, 2, 10, QLatin1Char('0'))
                                .arg(day, 2, 10, QLatin1Char('0'))
                                .arg(k == 1 ? QStringLiteral(" 10:30:00") : QString()),
                            2003);
        payment(QStringLiteral("FT"), lire, 7 * unit, 0, QStringLiteral("2002-12-31"), 2003);
        payment(QStringLiteral("FT"), lire, 9 * unit, 0, QVariant(), 2003);
        payment(QStringLiteral("FT"), lire, 11 * unit, 0, QStringLiteral("2003-06-30"), 2004);
        payment(QStringLiteral("FT"), lire, QVariant(), 0, QStringLiteral("2003-08-08"), 2003);
        payment(QStringLiteral("FT"), !lire, 13 * unit, 0, QStringLiteral("2003-03-03"), 2003);

        const auto ours = reports::computeTurnover(*m_db, 2003, lire);
        QVERIFY(ours);
        const bench::plain::Turnover plain = bench::plain::turnover(*m_db, 2003, lire);
        // The plain query leaves a month without a total NULL where the program gives a formatted
        // zero, so NULL is matched to that text.
        const QString empty = lire ? QStringLiteral("0") : QStringLiteral("0.00");
        int filled = 0;
        for (int m = 0; m < 12; ++m) {
            filled += !plain.months[m].isNull();
            QCOMPARE(plain.months[m].isNull() ? empty : money::formatAmount(plain.months[m].toDouble(), lire),
                     ours->months[m]);
        }
        // Both kinds of month must occur, or one branch of the comparison above would go untested.
        QVERIFY(filled > 4 && filled < 12);
        QCOMPARE(money::formatAmount(plain.total.toDouble(), lire), ours->total);
    }

    // Every Euro cost the bench's articles draw, with its Lire cost; list 2 repriced by 35%.
    void repricing() {
        // One transaction holds the 50000 inserts, which would otherwise each be committed on
        // their own.
        db::Transaction tx(*m_db);
        db::Statement add(
            *m_db,
            QStringLiteral("INSERT INTO [articoli] ([codice], [costo], [costoeuro]) VALUES (?, ?, ?)"));
        for (int k = 0; k < 50000; ++k) {
            // Costs run from 0.50 to 500.49 in steps of a cent. The Lire cost is rounded to a
            // whole number: 0.50 gives 968.135, stored as 968.
            const double euro = 0.5 + k / 100.0;
            add.reset();
            add.bindAll({QStringLiteral("A%1").arg(k), std::round(euro * 1936.27), euro});
            add.exec();
        }
        tx.commit();
        // Reads list 2 in article order, so that the same index means the same article in both
        // runs.
        const auto prices = [&] {
            QList<std::array<QVariant, 4>> out;
            for (db::Statement st(*m_db,
                                  QStringLiteral("SELECT [pre2], [euro2], [ric2], [man2] FROM [articoli] "
                                                 "ORDER BY [id articolo]"));
                 st.next();)
                out.push_back({st.value(0), st.value(1), st.value(2), st.value(3)});
            return out;
        };
        products::repriceList(*m_db, 2, 35);
        const auto ours = prices();
        // Kept now because the reset below overwrites it before the plain script runs.
        const QVariant oursDefault = m_db->scalar(QStringLiteral("SELECT [ricarico1] FROM [Numerazioni]"));
        // Both runs use the same rows. Wiping the program's results keeps the plain script from
        // passing on prices it did not write itself.
        m_db->execute(
            QStringLiteral("UPDATE [articoli] SET [pre2] = NULL, [euro2] = NULL, [ric2] = NULL, [man2] = 1"));
        m_db->execute(QStringLiteral("UPDATE [Numerazioni] SET [ricarico1] = 0"));
        m_db->executeScript(bench::plain::repricing(2, 35));
        const auto plain = prices();
        QCOMPARE(plain.size(), ours.size());
        // Prices must match exactly as doubles, with no rounding to cents. A NULL reads as 0 here,
        // so NULL and 0 count as equal. The sizes were compared first, which keeps plain[i] within
        // range.
        for (qsizetype i = 0; i < ours.size(); ++i)
            for (int c = 0; c < 4; ++c)
                if (plain[i][c].toDouble() != ours[i][c].toDouble())
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3, the program %4")
                                         .arg(i)
                                         .arg(c)
                                         .arg(plain[i][c].toString(), ours[i][c].toString())));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT [ricarico1] FROM [Numerazioni]")).toDouble(),
                 oursDefault.toDouble());
    }

    // A file with rows of the purged year and of the years around it in every table the purge reads;
    // the program's purge on it and the plain purge on a copy leave the same rows.
    void purge() {
        for (const int year : {2003, 2004, 2005}) {
            const QString date = QStringLiteral("%1-06-15").arg(year);
            for (const char* header : {"fattura", "ricevuta"}) {
                const QString lines = QLatin1String(header) == QLatin1String("fattura")
                                          ? QStringLiteral("fattura_voci")
                                          : QStringLiteral("ricevuta_voci");
                m_db->execute(
                    QStringLiteral("INSERT INTO [%1] ([fattura_n], [anno_fattura], [data_fattura], [inlire]) "
                                   "VALUES (1, ?, ?, 0)")
                        .arg(QLatin1String(header)),
                    {year, date});
                // The header just added is taken to have the highest id, and its three lines are
                // tied to it by that id.
                const qint64 id =
                    m_db->scalar(
                            QStringLiteral("SELECT max([id fattura]) FROM [%1]").arg(QLatin1String(header)))
                        .toLongLong();
                for (int a = 1; a <= 3; ++a)
                    m_db->execute(
                        QStringLiteral(
                            "INSERT INTO [%1] ([id fattura], [codice], [articolo], [qtà], [importo], "
                            "[rifarticolo]) VALUES (?, ?, 'Vite', ?, ?, ?)")
                            .arg(lines),
                        {id, QStringLiteral("A%1").arg(a), a + year % 10, a * 2.5, a});
            }
            for (const char* t : {"ddt", "preventivi", "ordcli", "ordifor"})
                m_db->execute(
                    QStringLiteral(
                        "INSERT INTO [%1] ([fattura_n], [anno_fattura], [data_fattura]) VALUES (1, ?, ?)")
                        .arg(QLatin1String(t)),
                    {year, date});
            for (const char* type : {"FT", "RF", "NC"}) {
                payment(QString::fromLatin1(type), false, 10, 5, date, year);
                m_db->execute(
                    QStringLiteral(
                        "INSERT INTO [Primanota] ([data_reg], [data doc], [tipo]) VALUES (?, ?, ?)"),
                    {date, date, QString::fromLatin1(type)});
            }
            m_db->execute(
                QStringLiteral("INSERT INTO [PagamentiFornitori] ([data], [tipo_doc]) VALUES (?, 'FT')"),
                {date});
            m_db->execute(QStringLiteral("INSERT INTO [bollette] ([data], [anno]) VALUES (?, ?)"),
                          {date, year});
            m_db->execute(QStringLiteral("INSERT INTO [movimenti] ([data], [anno]) VALUES (?, ?)"),
                          {date, year});
        }
        (void)m_db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // Only the main database file is copied, so the checkpoint above must first move the pages
        // still in the write-ahead log into it; otherwise recent rows could be absent from the
        // copy. QFile::copy does not overwrite, so the name must be free.
        QVERIFY(QFile::copy(m_db->path(), m_scratch->file(QStringLiteral("copia.mdb"))));
        db::DatabasePtr copy = db::Database::open(QStringLiteral("copia.mdb"));
        const QStringList before = everyRow(*m_db);

        // The program takes the period as two dates and the plain purge takes the year, so the
        // dates must span the whole of 2004 for the two to mean the same.
        reports::purge(*m_db, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, QDate(2004, 1, 1), QDate(2004, 12, 31));
        bench::plain::purgeYear(*copy, 2004);
        const QStringList ours = everyRow(*m_db);
        QCOMPARE(everyRow(*copy), ours);
        // Equal results alone would also come from two purges that delete nothing, so rows must
        // have gone, none mentioning 2004 may remain, and some of 2005 must survive. The filter
        // looks for the digits anywhere in a row, so a seeded value that happens to contain 2004
        // in a row of another year would fail the test.
        QVERIFY(ours.size() < before.size());
        QVERIFY(ours.filter(QStringLiteral("2004")).isEmpty());
        QVERIFY(!ours.filter(QStringLiteral("2005")).isEmpty());
    }
};

QTEST_MAIN(TestBenchPlain)
#include "tst_benchplain.moc"
