/*
 * Pins down, by worked values, how the money functions round, add VAT, format and parse amounts,
 * and how they write and read dates. Most checks are table driven: a slot ending in _data fills
 * the rows, then Qt Test runs the slot of the same name once per row. The tests share no data
 * members; their one common state is the default locale, set before the first of them runs. Two
 * tables feed the same VAT function, and formatted text is parsed back, so changing one rule can
 * fail several tests.
 */
#include "platform/money/Money.h"

#include <QLocale>
#include <QTest>

// Amounts and dates must come out the same whatever the machine's locale: the module
// pins the Italian one itself, so the tests run with an English default on purpose.
class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Names and column types tie the pairs together: rename a test without its _data slot, or
    // fetch a column under another name or type, and QFETCH fails.
    void integerRules_data();
    void integerRules();
    void priceWithVat_data();
    void priceWithVat();
    void roundHalfAway_data();
    void roundHalfAway();
    void receiptPriceWithVat_data();
    void receiptPriceWithVat();
    void formatNumber_data();
    void formatNumber();
    void formatPattern_data();
    void formatPattern();
    void parseNumber_data();
    void parseNumber();
    void parseDate_data();
    void parseDate();
    void dateAndTimeTexts();
    void lireEuro();
};

// Qt Test calls this once, ahead of the other slots, so the setting holds for all the rows.
void TestMoney::initTestCase() {
    // Separators opposite to the Italian ones: any use of the default locale shows.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMoney::integerRules_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("floorInt");
    QTest::addColumn<double>("towardZero");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("discounted");

    QTest::newRow("positive half") << 2.5 << 2.0 << 2.0 << 3.0 << 3.0;
    // Negative halves separate the rules: the floor gives -3, cutting toward zero gives -2, and
    // the discount rule also gives -2, as floor(x + 0.5) would. roundHalfAway takes the same -2.5
    // to -3, so the two are not interchangeable.
    QTest::newRow("negative half") << -2.5 << -3.0 << -2.0 << -2.0 << -2.0;
    QTest::newRow("small negative") << -0.2 << -1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("whole lire stay") << 1000.0 << 1000.0 << 1000.0 << 1000.0 << 1000.0;
    // VAT goes up where the discount goes to the nearest lira: 1520.4 becomes 1521 in one column
    // and 1520 in the other.
    QTest::newRow("under half") << 1520.4 << 1520.0 << 1520.0 << 1521.0 << 1520.0;
    // Only 0.005 over the whole lira, so VAT stays at 1520; a plain ceiling would give 1521.
    QTest::newRow("vat ignores under a cent") << 1520.005 << 1520.0 << 1520.0 << 1520.0 << 1520.0;
}

void TestMoney::integerRules() {
    QFETCH(double, x);
    QFETCH(double, floorInt);
    QFETCH(double, towardZero);
    QFETCH(double, vat);
    QFETCH(double, discounted);

    QCOMPARE(money::jetInt(x), floorInt);
    // Shares the floor column with jetInt: both must go down for negatives, unlike fix.
    QCOMPARE(money::truncated(x), floorInt);
    QCOMPARE(money::fix(x), towardZero);
    QCOMPARE(money::vatLire(x), vat);
    QCOMPARE(money::discountedLire(x), discounted);
}

void TestMoney::priceWithVat_data() {
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("inLire");
    QTest::addColumn<double>("gross");

    // The VAT is 400.2 lire, taken up to 401 before it joins the net. Rounding the gross of 2401.2
    // to the nearest lira would give 2401.
    QTest::newRow("lire vat rounded up") << 2001.0 << 20.0 << true << 2402.0;
    QTest::newRow("lire 1234") << 1234.0 << 20.0 << true << 1481.0;
    QTest::newRow("lire exempt") << 1000.0 << 0.0 << true << 1000.0;
    // The same rule in cents: VAT of 0.662 becomes 0.67, so 3.31 gives 3.98, where the nearest
    // cent to 3.972 would be 3.97.
    QTest::newRow("euro addend reaches the cent") << 3.31 << 20.0 << false << 3.98;
    QTest::newRow("euro 1,01") << 1.01 << 20.0 << false << 1.22;
    QTest::newRow("euro whole") << 10.0 << 20.0 << false << 12.0;
    // With no VAT to add, the net itself is still rounded to cents, half upward.
    QTest::newRow("euro exempt keeps two decimals") << 12.345 << 0.0 << false << 12.35;
}

void TestMoney::priceWithVat() {
    QFETCH(double, net);
    QFETCH(double, rate);
    QFETCH(bool, inLire);
    QFETCH(double, gross);
    QCOMPARE(money::priceWithVat(net, rate, inLire), gross);
}

void TestMoney::roundHalfAway_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");

    // Each of these lies just below the half in binary; half-to-even or binary rounding
    // would go down.
    QTest::newRow("1,005") << 1.005 << 2 << 1.01;
    // 11.625 is exact in binary, so this row tests the direction of a true tie: half-to-even would
    // give 11.62.
    QTest::newRow("11,625") << 11.625 << 2 << 11.63;
    // The product is computed here rather than written as 0.525, so the input carries the error of
    // the multiplication.
    QTest::newRow("cost 0,35 + 50 %") << 0.35 * (1 + 50 / 100.0) << 2 << 0.53;
    QTest::newRow("negative 1,005") << -1.005 << 2 << -1.01;
    QTest::newRow("-2,5 to units") << -2.5 << 0 << -3.0;
    QTest::newRow("2,5 to units") << 2.5 << 0 << 3.0;
    QTest::newRow("carry into units") << 999.995 << 2 << 1000.0;
    QTest::newRow("below half stays") << 0.0049 << 2 << 0.0;
    QTest::newRow("large amount") << 123456789.125 << 2 << 123456789.13;
    // Negative decimals round to the left of the point: 1250 is 12.5 hundreds, which goes to 13.
    QTest::newRow("to hundreds") << 1250.0 << -2 << 1300.0;
    // A sixteenth digit just below the half makes the half at 15 digits: up, not down.
    QTest::newRow("1,004999999999999") << 1.004999999999999 << 2 << 1.01;
    QTest::newRow("lire 1234,4999999999998") << 1234.4999999999998 << 0 << 1235.0;
    // Counterpart of the rows above: here the digits below the half fit within fifteen, so they
    // count and the result goes down.
    QTest::newRow("fifteenth digit below half") << 1.00499999999999 << 2 << 1.0;
    // Rounding must be done in one step: going through -7.445 first would end at -7.45.
    QTest::newRow("negative, clear of the half") << -7.4449 << 2 << -7.44;
}

void TestMoney::roundHalfAway() {
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, expected);

    QCOMPARE(money::roundHalfAway(x, decimals), expected);
}

void TestMoney::receiptPriceWithVat_data() {
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("inLire");
    QTest::addColumn<double>("expected");

    // The VAT of one unit goes up to a whole lira or cent unless it passes it by less than a hundredth.
    QTest::newRow("Lire 999 at 4") << 999.0 << 4.0 << true << 1039.0;
    // VAT is exactly 500 lire, so nothing may be added; an unconditional extra lira would give
    // 3001.
    QTest::newRow("Lire 2500 at 20, exact") << 2500.0 << 20.0 << true << 3000.0;
    QTest::newRow("Lire 1001 at 20") << 1001.0 << 20.0 << true << 1202.0;
    QTest::newRow("Lire 12345 at 10") << 12345.0 << 10.0 << true << 13580.0;
    QTest::newRow("Lire exempt") << 5000.0 << 0.0 << true << 5000.0;
    QTest::newRow("Euro 7,49 at 20") << 7.49 << 20.0 << false << 8.99;
    QTest::newRow("Euro 0,99 at 4") << 0.99 << 4.0 << false << 1.03;
    // VAT of 2.002 is 200.2 cents, which goes up to 201: 10.01 + 2.01 = 12.02.
    QTest::newRow("Euro 10,01 at 20") << 10.01 << 20.0 << false << 12.02;
    QTest::newRow("Euro 12,31 at 20") << 12.31 << 20.0 << false << 14.78;
    QTest::newRow("Euro 1,25 at 10") << 1.25 << 10.0 << false << 1.38;
    QTest::newRow("Euro exempt keeps cents") << 3.99 << 0.0 << false << 3.99;
    QTest::newRow("Euro exempt 12,345") << 12.345 << 0.0 << false << 12.35;
}

void TestMoney::receiptPriceWithVat() {
    QFETCH(double, net);
    QFETCH(double, rate);
    QFETCH(bool, inLire);
    QFETCH(double, expected);

    // Same function as in the priceWithVat test, so a change to its rounding has to satisfy both
    // tables.
    QCOMPARE(money::priceWithVat(net, rate, inLire), expected);
}

void TestMoney::formatNumber_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("grouping");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1,005") << 1.005 << 2 << true << "1,01";
    QTest::newRow("11,625") << 11.625 << 2 << true << "11,63";
    QTest::newRow("cost 0,35 + 50 %") << 0.35 * (1 + 50 / 100.0) << 2 << true << "0,53";
    QTest::newRow("thousands") << 1234.5 << 2 << true << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << 2 << true << "1.234.567,89";
    QTest::newRow("no grouping") << 1234567.891 << 2 << false << "1234567,89";
    QTest::newRow("three digits no dot") << 123.0 << 0 << true << "123";
    QTest::newRow("negative lire") << -1234.5 << 0 << true << "-1.235";
    QTest::newRow("negative half") << -0.5 << 2 << true << "-0,50";
    QTest::newRow("zero") << 0.0 << 2 << true << "0,00";
    QTest::newRow("negative zero") << -0.0 << 2 << true << "0,00";
    // The sign is decided after rounding: -0.004 becomes zero and must not show as "-0,00".
    QTest::newRow("rounds to zero") << -0.004 << 2 << true << "0,00";
    // Grouping has to follow rounding, because the carry lengthens the integer part from six
    // digits to seven.
    QTest::newRow("carry adds a group") << 999999.995 << 2 << true << "1.000.000,00";
}

void TestMoney::formatNumber() {
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(bool, grouping);
    QFETCH(QString, expected);

    const QString text = money::formatNumber(x, decimals, grouping);
    QCOMPARE(text, expected);
    // What is shown reads back as the rounded value.
    QCOMPARE(money::parseNumber(text), std::optional<double>(money::roundHalfAway(x, decimals)));
}

void TestMoney::formatPattern_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Patterns use the comma for grouping and the point for decimals; the output swaps them to the
    // Italian signs.
    QTest::newRow("#,##0.00") << 1234.5 << "#,##0.00"
                              << "1.234,50";
    QTest::newRow("##,##0.00") << 1234567.125 << "##,##0.00"
                               << "1.234.567,13";
    QTest::newRow("#,##0.00 small") << 0.5 << "#,##0.00"
                                    << "0,50";
    QTest::newRow("0.00") << 1234.5 << "0.00"
                          << "1234,50";
    QTest::newRow("#0.00") << 11.625 << "#0.00"
                           << "11,63";
    QTest::newRow("0.000") << 2.0005 << "0.000"
                           << "2,001";
    QTest::newRow("#,##0") << 1234567.5 << "#,##0"
                           << "1.234.568";
    QTest::newRow("###0") << 1234.4 << "###0"
                          << "1234";
    QTest::newRow("0") << -2.5 << "0"
                       << "-3";
    QTest::newRow("negative to zero") << -0.001 << "#,##0.00"
                                      << "0,00";
    // The minus goes before the literal text, and the point in "L." must not be taken for the
    // decimal point.
    QTest::newRow("literal text kept") << -1500.0 << "L. #,##0"
                                       << "-L. 1.500";
    QTest::newRow("text after the number") << 12.5 << "#,##0.00 EUR"
                                           << "12,50 EUR";
    QTest::newRow("starts with its point") << 0.5 << ".00"
                                           << ",50";
    // A # asks for no digit, so the zero before the comma is left out while the sign stays.
    QTest::newRow("no integer digit asked") << -0.25 << "#.00"
                                            << "-,25";
    // Zeros pad the number to five digits first, then the dot is placed, so it falls among the
    // padding.
    QTest::newRow("zeros asked, grouped") << 12.0 << "00,000"
                                          << "00.012";
    // The pattern sets a minimum of integer digits, not a maximum: all five are kept.
    QTest::newRow("more digits than the pattern") << 98765.4321 << "#0.0"
                                                  << "98765,4";
}

void TestMoney::formatPattern() {
    QFETCH(double, x);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(money::formatPattern(x, pattern), expected);
}

void TestMoney::parseNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::newRow("grouped with decimals") << "1.234,50" << true << 1234.5;
    QTest::newRow("two groups") << "1.234.567" << true << 1234567.0;
    QTest::newRow("comma decimals") << "12,5" << true << 12.5;
    QTest::newRow("plain digits") << "1234" << true << 1234.0;
    QTest::newRow("blanks around") << " 12,5 " << true << 12.5;
    QTest::newRow("negative") << "-1.234,5" << true << -1234.5;
    QTest::newRow("plus sign") << "+7" << true << 7.0;
    QTest::newRow("no integer digits") << ",5" << true << 0.5;
    QTest::newRow("negative zero") << "-0,00" << true << 0.0;

    // In the rejected rows the value column is only a filler; the test compares it just for valid
    // texts.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("double comma") << "1,,5" << false << 0.0;
    // A dot only separates groups of three digits, so "1.5" is refused rather than read as 1.5 or
    // 15.
    QTest::newRow("dot as decimal point") << "1.5" << false << 0.0;
    QTest::newRow("short group") << "1.23,4" << false << 0.0;
    QTest::newRow("long first group") << "1234.567" << false << 0.0;
    QTest::newRow("dot after decimals") << "1,234.5" << false << 0.0;
    QTest::newRow("letter") << "12a" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("comma alone") << "," << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    // A comma needs digits after it, though not before it: ",5" above is accepted.
    QTest::newRow("trailing comma") << "12," << false << 0.0;
    QTest::newRow("inner blank") << "1 234" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
}

void TestMoney::parseNumber() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const std::optional<double> parsed = money::parseNumber(text);
    // QCOMPARE leaves the function on failure, so the dereference below is reached only when a
    // value is present.
    QCOMPARE(parsed.has_value(), valid);
    QCOMPARE(money::isNumber(text), valid);
    if (valid) {
        QCOMPARE(*parsed, value);
        // QCOMPARE treats -0.0 and 0.0 as equal, so the sign bit is checked apart: "-0,00" must
        // give a positive zero.
        QVERIFY(!std::signbit(*parsed) || value < 0);
    }
}

void TestMoney::parseDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    // Day and month are both valid either way round, so a swap would show as 3 May instead of 5
    // March.
    QTest::newRow("day first") << "05/03/2001" << QDate(2001, 3, 5);
    QTest::newRow("leap day") << "29/02/2000" << QDate(2000, 2, 29);
    // An invalid QDate stands for "must be refused", which lets one column carry both the verdict
    // and the date.
    QTest::newRow("no 31 February") << "31/02/2001" << QDate();
    QTest::newRow("no 29 February") << "29/02/2001" << QDate();
    QTest::newRow("month 13") << "01/13/2001" << QDate();
    QTest::newRow("single digits") << "5/3/2001" << QDate();
    QTest::newRow("two-digit year") << "05/03/01" << QDate();
    QTest::newRow("dashes") << "05-03-2001" << QDate();
    QTest::newRow("letters") << "aa/03/2001" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestMoney::parseDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    const std::optional<QDate> parsed = money::parseDate(text);
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed) QCOMPARE(*parsed, expected);
}

void TestMoney::dateAndTimeTexts() {
    const QDate date(2001, 3, 5);
    QCOMPARE(money::formatDate(date), QStringLiteral("05/03/2001"));
    // The literal puts the month first, unlike the displayed date, so the two texts cannot replace
    // each other.
    QCOMPARE(money::jetDateLiteral(date), QStringLiteral("#03/05/2001#"));
    QCOMPARE(money::isoDate(date), QStringLiteral("2001-03-05"));
    QCOMPARE(money::formatTime(QTime(9, 5)), QStringLiteral("09.05"));
    QCOMPARE(money::parseDate(money::formatDate(date)), std::optional<QDate>(date));

    // Null dates and times give empty text. QTime() is null, which differs from midnight, QTime(0,
    // 0).
    QVERIFY(money::formatDate(QDate()).isEmpty());
    QVERIFY(money::isoDate(QDate()).isEmpty());
    QVERIFY(money::formatTime(QTime()).isEmpty());

    QCOMPARE(money::italian().language(), QLocale::Italian);
}

void TestMoney::lireEuro() {
    // The rate is lire per euro: going to euro divides by it, going to lire multiplies, so 2 euro
    // make 3872.54 lire.
    const double rate = 1936.27;
    QCOMPARE(money::lireToEuro(1936.27, rate), std::optional<double>(1.0));
    QCOMPARE(money::euroToLire(2.0, rate), std::optional<double>(3872.54));
    QVERIFY(!money::lireToEuro(1000.0, 0.0).has_value());
    // A zero rate gives no value in this direction too, although multiplying by it would yield a
    // plain 0.
    QVERIFY(!money::euroToLire(1.0, 0.0).has_value());
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include that follows
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
