// The conversions between what a field stores and what windows read and write, on their own.
#include "platform/db/DbError.h"
#include "platform/db/FieldValues.h"

#include <QDate>
#include <QtTest>

// Checks the conversions of field values without opening a database. Each _data function fills a
// table, and Qt Test runs the function of the same name once per row of it. One table sends a
// value through forStore() and what that gives through forRead(), or expects a DbError with a
// given number; the other checks the parsing of typed numbers alone. Column has to be known to the
// meta-type system because it travels as a column of the first table.
Q_DECLARE_METATYPE(db::Column)

using namespace db;

namespace {

// The declared type matters only through setIntegerRange(), which derives from it the limits the
// column accepts; width is the longest text a Text field takes.
Column field(FieldKind kind, const QString& declType = {}, int width = 0) {
    Column c;
    c.name = QStringLiteral("campo");
    c.kind = kind;
    c.width = width;
    values::setIntegerRange(c, declType);
    return c;
}

} // namespace

class TestFieldValues : public QObject {
    Q_OBJECT
private slots:
    void storeAndReadBack_data();
    void storeAndReadBack();
    void numberText_data();
    void numberText();
};

void TestFieldValues::storeAndReadBack_data() {
    QTest::addColumn<Column>("column");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("stored"); // what the file holds
    QTest::addColumn<QVariant>("read");   // what a window reads back
    QTest::addColumn<int>("error");       // refused: the engine's number, nothing stored

    const Column real = field(FieldKind::Real);
    const Column integer = field(FieldKind::Integer, QStringLiteral("INTEGER"));
    const Column byte = field(FieldKind::Integer, QStringLiteral("BYTE"));
    const Column date = field(FieldKind::Date);
    const Column flag = field(FieldKind::Boolean);
    const Column text = field(FieldKind::Text, {}, 5);
    QTest::newRow("italian decimal text")
        << real << QVariant("1.234,5") << QVariant(1234.5) << QVariant(1234.5) << 0;
    QTest::newRow("blank text is Null") << real << QVariant("  ") << QVariant() << QVariant() << 0;
    QTest::newRow("text not a number")
        << real << QVariant("12a") << QVariant() << QVariant() << int(err::TypeMismatch);
    // A tie goes to the even neighbour, so 2.5 gives 2 where rounding half up would give 3.
    QTest::newRow("integer rounds half to even")
        << integer << QVariant(2.5) << QVariant(qlonglong(2)) << QVariant(qlonglong(2)) << 0;
    QTest::newRow("byte out of range")
        << byte << QVariant(256) << QVariant() << QVariant() << int(err::NumericOverflow);
    // Both numbers could be a month, so the row tells the orders apart: read month first, the text
    // would be 3 May.
    QTest::newRow("day-first date text")
        << date << QVariant("05/03/2001") << QVariant("2001-03-05") << QVariant(QDate(2001, 3, 5)) << 0;
    QTest::newRow("impossible date") << date << QVariant("31/02/2001") << QVariant() << QVariant()
                                     << int(err::TypeMismatch);
    QTest::newRow("Sì is True") << flag << QVariant("Sì") << QVariant(1) << QVariant(true) << 0;
    // Unlike the Real column above, where blank text becomes Null, a Boolean stores 0 here.
    QTest::newRow("empty text is False") << flag << QVariant("") << QVariant(0) << QVariant(false) << 0;
    QTest::newRow("not a boolean") << flag << QVariant("forse") << QVariant() << QVariant()
                                   << int(err::TypeMismatch);
    QTest::newRow("number into text, the Italian way")
        << text << QVariant(12.5) << QVariant("12,5") << QVariant("12,5") << 0;
    // Six characters against the width of 5: the text is refused, not cut.
    QTest::newRow("text too long") << text << QVariant("abcdef") << QVariant() << QVariant()
                                   << int(err::FieldTooSmall);
}

void TestFieldValues::storeAndReadBack() {
    QFETCH(Column, column);
    QFETCH(QVariant, written);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, read);
    QFETCH(int, error);
    try {
        const QVariant s = values::forStore(column, written);
        // Reached only when nothing was thrown, so a row that expects a refusal fails here.
        QCOMPARE(error, 0);
        QCOMPARE(s, stored);
        QCOMPARE(values::forRead(column, s), read);
    } catch (const DbError& e) {
        // A refusal in a row that expects 0 fails here; stored and read are not compared for
        // refused rows.
        QCOMPARE(e.number(), error);
    }
}

void TestFieldValues::numberText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("comma decimal") << "12,5" << true << QVariant(12.5);
    QTest::newRow("thousands") << " 1.000 " << true << QVariant(1000.0);
    QTest::newRow("blank is Null") << " " << true << QVariant();
    QTest::newRow("two commas") << "1,,5" << false << QVariant();
    QTest::newRow("letters") << "dodici" << false << QVariant();
}

void TestFieldValues::numberText() {
    QFETCH(QString, typed);
    QFETCH(bool, isNumber);
    QFETCH(QVariant, value);
    // An empty optional means the text is no number, while an optional holding a null QVariant
    // means it was blank, which is accepted as Null.
    const std::optional<QVariant> n = values::numberText(typed);
    QCOMPARE(n.has_value(), isNumber);
    if (n) QCOMPARE(*n, value);
}

QTEST_GUILESS_MAIN(TestFieldValues)
#include "tst_fieldvalues.moc"
