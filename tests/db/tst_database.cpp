/*
 * Checks the database layer from outside: each test builds a small database file, drives sets,
 * statements and transactions over it, and compares the outcome with a plain query or with fixed
 * values. Functions ending in _data supply the rows with which the slot of the same name is run.
 * The same executable also serves as the second process of the crash, permission and exit tests:
 * main looks for its own arguments first and hands over to writeAndWait or childJob instead of
 * running the tests. Parent and child talk through the child's standard output, so what the child
 * prints, and when it flushes it, is part of the test. A Scratch is declared before the first
 * DatabasePtr in a test, because the databases are created by a relative name.
 */
#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/RowEdit.h"
#include "platform/db/Transaction.h"
#include "platform/ui/RecordsetModel.h"
#include "schema/Schema.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <sqlite3.h>
#include <unistd.h>

#include <QProcess>
#include <QtTest>

using namespace db;

namespace {

// A small customer table with a counter, a unique index and the field kinds the windows use.
DatabasePtr customerDatabase() {
    // Created by a relative name, so it lands in the current folder; the callers hold a Scratch by
    // then.
    DatabasePtr d = Database::create(QStringLiteral("ambrevo4.mdb"));
    // The counter gives the rows ids 1 to 4 in the order written here, and many tests name rows by
    // those ids. Other facts they lean on: [fido] adds up to 10.5 + 2 + 0 = 12.5 because the Null
    // of D'ANGELO is skipped, and 'CITTÀ' and 'città' are one city under the ITALIAN collation,
    // which leaves three distinct cities in four rows. Changing a value here changes expected
    // results all over the tests.
    d->executeScript(QStringLiteral(
        "CREATE TABLE [clienti] ([id cliente] INTEGER PRIMARY KEY AUTOINCREMENT, [nominativo] TEXT(30) COLLATE ITALIAN,"
        " [citta] TEXT(30) COLLATE ITALIAN, [fido] REAL, [ordini] INTEGER, [nato] DATETIME, [attivo] BOOLEAN);"
        "CREATE UNIQUE INDEX [ux_nominativo] ON [clienti]([nominativo]);"
        "INSERT INTO [clienti] ([nominativo],[citta],[fido],[ordini],[nato],[attivo]) VALUES"
        " ('ROSSI','CITTÀ',10.5,3,'2001-03-05',1), ('D''ANGELO','Roma',NULL,NULL,NULL,0),"
        " ('bianchi','città',2,1,'1999-12-31',1), ('50% *SCONTO*','Milano',0,0,NULL,0);"));
    return d;
}

// The table name is joined to the SQL as it stands, so a name with a blank in it has to come with
// its brackets.
int countRows(Database& d, const QString& table) { return d.scalar(QStringLiteral("select count(*) from ") + table).toInt(); }

} // namespace

// Qt Test runs the private slots in the order declared here. Every test builds its own database,
// so none relies on rows left by the one before, and a single slot can be run by name. Q_OBJECT is
// what makes the slots discoverable, and it needs the moc include that ends the source.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void translation_data();
    void translation();
    void likeMatcher_data();
    void likeMatcher();
    void textRule();
    void fileNamesIgnoreCase();
    void notADatabaseIsRefused();
    void emptySet();
    void addNewKeepsCurrentRow();
    void findFirst();
    void refreshAfterWrites_data();
    void refreshAfterWrites();
    void browsingAndDelete();
    void sqlTextSources();
    void fieldConversions_data();
    void fieldConversions();
    void duplicateKeyChangesNothing();
    void missingTable();
    void reusedTextsReadTheirOwnRows();
    void dateLiteralSelectsTheRightDay();
    void transactionsAreAllOrNothing();
    void killedWriterLeavesNoTrace();
    void pendingEditFollowsTheSet_data();
    void pendingEditFollowsTheSet();
    void rowEditCancelsUnlessCommitted();
    void setsStayInStepAfterRollback_data();
    void setsStayInStepAfterRollback();
    void numberTooBigIsRefused_data();
    void numberTooBigIsRefused();
    void oneNumberText();
    void bigSetsReadTheirRowsInPages_data();
    void bigSetsReadTheirRowsInPages();
    void bigSetsFindAndMoveByRow_data();
    void bigSetsFindAndMoveByRow();
    void setsListTheRowsOfTheirOpening_data();
    void setsListTheRowsOfTheirOpening();
    void likeByIndexSelectsTheSameRows_data();
    void likeByIndexSelectsTheSameRows();
    void openingFailuresAreToldApart_data();
    void openingFailuresAreToldApart();
    void commitsSurviveKilledWriters();
    void normalExitLeavesEveryRowInTheFile();
};

// Each row is run as one query through translateSql and Statement. The expected text keeps column
// order and row order, so a query without an order by is also checked for the order in which its
// rows come.
void TestDatabase::translation_data() {
    QTest::addColumn<QString>("dialect"); // a query of the dialect on the customer fixture
    QTest::addColumn<QString>("result");  // its rows, each row's columns joined by "|", rows by ";"
    QTest::addColumn<int>("error");       // refused at translation or run: the number, else 0
    // Month first makes the lower bound 5 March 2001, the very day stored for ROSSI. Read day
    // first it would be 3 May and ROSSI would drop out. The rows with a Null date satisfy neither
    // comparison.
    QTest::newRow("date literal, month first") << "select [nominativo] from clienti where [nato]>=#03/05/2001# and [nato]<=#12/31/2001#" << "ROSSI" << 0;
    // 13 cannot be a month, so the literal is taken as 13 May. No row has that date, and the "0"
    // shows that the query was accepted and run rather than refused.
    QTest::newRow("date literal, day first when the month cannot be") << "select count(*) from clienti where [nato]=#13/05/2001#" << "0" << 0;
    // 31 fits the month in neither reading, so there is no date to fall back on and the text is
    // refused.
    QTest::newRow("impossible date literal") << "select count(*) from clienti where [nato]=#31/31/2001#" << "" << int(err::SyntaxError);
    // The word true has to match the 1 stored in the table; of the two active rows just bianchi,
    // born in 1999, lies before 2000.
    QTest::newRow("booleans") << "select [nominativo] from clienti where [attivo]=true and [nato]<#01/01/2000#" << "bianchi" << 0;
    // Inside quotes the words, the & and the date marks are plain text. Double quotes delimit text
    // as well, and there an apostrophe needs no doubling. The "|" in the result is the column
    // separator added by the test.
    QTest::newRow("quoted words stay") << "select 'true & #1/1/2001#', \"x'y\"" << "true & #1/1/2001#|x'y" << 0;
    QTest::newRow("unnamed aggregate") << "Select sum([fido]) from clienti where [citta]<>'Roma'" << "12.5" << 0;
    // A delete yields no rows, so the expected text is empty while the error stays 0.
    QTest::newRow("delete star") << "Delete * from clienti where [citta]='Roma'" << "" << 0;
    // The closing bracket ends the column name, so desc is recognised though no blank comes before
    // it; ids 4 to 1 give this order.
    QTest::newRow("order desc without blank") << "select [nominativo] from clienti order by [id cliente]desc" << "50% *SCONTO*;bianchi;D'ANGELO;ROSSI" << 0;
    // The Null [fido] of row 2 adds nothing, but the blank joined before it stays, hence the
    // trailing blank in the expected text.
    QTest::newRow("& reads Null as empty text") << "select [nominativo] & ' ' & [fido] from clienti where [id cliente]=2" << "D'ANGELO " << 0;
    // The product is worked out before the joining: 10.5 * 2 is 21, written without decimals.
    QTest::newRow("& with numbers") << "select [nominativo] & '-' & [fido]*2 from clienti where [id cliente]=1" << "ROSSI-21" << 0;
    // Row 2 has Null in both columns. One Null side reads as empty text, two give Null, so IsNull
    // answers 1.
    QTest::newRow("& of two Nulls is Null") << "select IsNull([fido] & [nato]) from clienti where [id cliente]=2" << "1" << 0;
    // "RO" from ROSSI and "TÀ" from CITTÀ: the functions count characters, not bytes, since À
    // takes two bytes in UTF-8.
    QTest::newRow("Left and Right") << "select Left([nominativo], 2) & Right([citta], 2) from clienti where [id cliente]=1" << "ROTÀ" << 0;
    // The word left is both a function and the start of a join; here it must stay a join. Each of
    // the four rows meets itself by id, which gives 4.
    QTest::newRow("left join still a join") << "select count(*) from clienti left join clienti as c2 on clienti.[id cliente]=c2.[id cliente]" << "4" << 0;
    // 7.9 becomes 8 first, and 8 mod 3 is 2. In the second column mod goes before the sum: 10 mod
    // 4 is 2, plus 1 is 3, where 10 mod 5 would give 0. The remainder of a negative number keeps
    // its sign, hence -1.
    QTest::newRow("mod rounds its operands") << "select 7.9 mod 3, 10 mod 4 + 1, -7 mod 3" << "2|3|-1" << 0;
    QTest::newRow("integer division") << "select 7.6 \\ 2, 1 + 9 \\ 2 * 1" << "4|5" << 0;
    // A plain distinct would fold the two spellings into one, since the column's collation holds
    // them equal; both have to be listed.
    QTest::newRow("DISTINCTROW keeps every row") << "select distinctrow [citta] from clienti where [citta] like 'c*'" << "CITTÀ;città" << 0;
    // The ! makes the next star a plain character and the last star remains a wildcard, so the
    // pattern means "50% *S" followed by any run. That fits '50% *SCONTO*' alone.
    QTest::newRow("like escape honoured") << "select count(*) from clienti where [nominativo] like '50% !*S*' escape '!'" << "1" << 0;
    // With its star made literal the pattern asks for the five characters ROSS*, which no row
    // holds; as a wildcard it would have found ROSSI.
    QTest::newRow("like escape makes * literal") << "select count(*) from clienti where [nominativo] like 'ROSS!*' escape '!'" << "0" << 0;
    // In SQLite the result of a function carries no collation of its own, so the comparison needs
    // the ITALIAN rule supplied to find both 'CITTÀ' and 'città'.
    QTest::newRow("= on an expression uses the collation") << "select count(*) from clienti where UCase([citta])='città'" << "2" << 0;
    // Digits sort before letters and case is ignored, so the lower-case bianchi comes ahead of
    // D'ANGELO.
    QTest::newRow("TOP") << "select top 2 [nominativo] from clienti order by [nominativo]" << "50% *SCONTO*;bianchi" << 0;
    // The limit has to apply to the inner select, which then yields id 4 alone. Applied to the
    // outer query it would leave all four ids in the list and a count of 4.
    QTest::newRow("TOP in a subquery") << "select count(*) from clienti where [id cliente] in (select top 1 [id cliente] from clienti order by [id cliente] desc)" << "1" << 0;
    QTest::newRow("TOP PERCENT refused") << "select top 10 percent * from clienti" << "" << int(err::SyntaxError);
    // Row 2 alone has a Null [fido]; the 0 of row 4 is a value and is not counted.
    QTest::newRow("IsNull") << "select count(*) from clienti where IsNull([fido])" << "1" << 0;
    // A number that is not negative gets a blank in the place of its sign, and the decimal mark is
    // a point.
    QTest::newRow("Str") << "select Str(12.5) & '|' & Str(-3)" << " 12.5|-3" << 0;
    // CCur keeps four decimals, so 1.23456 becomes 1.2346. CInt takes a half to the even
    // neighbour: 2.5 goes down to 2 and 3.5 up to 4.
    QTest::newRow("CCur and CInt") << "select CCur(1.23456), CInt(2.5), CInt(3.5)" << "1.2346|2|4" << 0;
    // A comma here, unlike Str above, which writes a point.
    QTest::newRow("CStr") << "select CStr(1234.5)" << "1234,5" << 0;
    QTest::newRow("unclosed text refused") << "select 'abc from clienti" << "" << int(err::SyntaxError);
}

void TestDatabase::translation() {
    QFETCH(QString, dialect);
    QFETCH(QString, result);
    QFETCH(int, error);
    Scratch s;
    DatabasePtr d = customerDatabase();
    // Translation and running share one try block, because a row may expect its error from either
    // stage.
    try {
        Statement st(*d, translateSql(dialect));
        QStringList rows;
        while (st.next()) {
            QStringList cols;
            // A Null column comes out of toString as empty text, so in the joined result it cannot
            // be told from an empty string.
            for (int i = 0; i < st.columnCount(); ++i) cols << st.value(i).toString();
            rows << cols.join(u'|');
        }
        // Getting here means nothing was refused, so a row that expects an error number fails on
        // this comparison.
        QCOMPARE(0, error);
        QCOMPARE(rows.join(u';'), result);
    } catch (const DbError& e) {
        // For a row that expects success this reports the text of the error instead of a bare
        // number.
        QVERIFY2(error != 0, qPrintable(e.text()));
        QCOMPARE(e.number(), error);
    }
    // The unnamed computed column is read as Expr1000.
    Recordset sum(d, "Select sum([fido]) from clienti");
    // Runs after every data row, on the same database as the query above. It holds after the
    // "delete star" row too: that removes just the Roma customer, whose [fido] is Null, and 10.5 +
    // 2 + 0 is still 12.5.
    QCOMPARE(sum.field("expr1000").toDouble(), 12.5);
}

// The matcher is called directly here, with no database. The rows pin down which characters are
// special (*, ?, #, brackets) and which are plain text although SQL treats them as wildcards (%
// and _).
void TestDatabase::likeMatcher_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("prefix") << "ROS*" << "rossi" << true;
    QTest::newRow("contains") << "*ang*" << "D'ANGELO" << true;
    // ? stands for exactly one character, whatever it is; findFirst below uses this to search for
    // names with an apostrophe.
    QTest::newRow("apostrophe as ?") << "D?ANGELO" << "D'ANGELO" << true;
    QTest::newRow("whole text any case") << "città" << "CITTÀ" << true;
    QTest::newRow("accent is distinct") << "citta" << "città" << false;
    QTest::newRow("percent is literal") << "50%" << "50%" << true;
    // If % were a wildcard, "5%" would accept "50".
    QTest::newRow("percent is not a wildcard") << "5%" << "50" << false;
    QTest::newRow("underscore literal") << "a_b" << "axb" << false;
    QTest::newRow("digit") << "A#" << "A7" << true;
    QTest::newRow("digit refuses letter") << "A#" << "AB" << false;
    // Case is ignored inside a class as well: B lies in a-c.
    QTest::newRow("class") << "[a-c]x" << "Bx" << true;
    QTest::newRow("negated class") << "[!a-c]x" << "dx" << true;
    // A bracket that is never closed counts as an ordinary character.
    QTest::newRow("unbalanced bracket") << "a[b" << "a[b" << true;
    QTest::newRow("escaped star") << "[*]SCONTO" << "*SCONTO" << true;
    QTest::newRow("escaped star is literal") << "[*]SCONTO" << "xSCONTO" << false;
    // The text between a star and the next letter is not known in advance: after the first a, the
    // matcher has to pass over "xxa" before it meets the closing b.
    QTest::newRow("backtracking") << "*a*b" << "xaxxab" << true;
    QTest::newRow("word, accents and case") << "*caffè OTTONE*" << "Moka CAFFÈ ottone 3 tazze" << true;
    QTest::newRow("word, accent is distinct") << "*caffe*" << "MOKA CAFFÈ" << false;
    QTest::newRow("word at the end") << "*tazze*" << "moka 3 tazze" << true;
    // Every character of the text agrees with the start of the word, yet the word goes on; the
    // text running out has to mean no match.
    QTest::newRow("word longer than the text") << "*tazzone*" << "tazz" << false;
    QTest::newRow("word in an empty text") << "*a*" << "" << false;
    QTest::newRow("empty") << "" << "" << true;
}

void TestDatabase::likeMatcher() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(likeMatch(pattern, text), matches);
    // Whatever the text holds, its literal form matches it. The interesting rows are those with
    // special characters in the text, such as "*SCONTO" and "a[b", and the empty one.
    QCOMPARE(likeMatch(likeLiteral(text), text), true);
}

void TestDatabase::textRule() {
    // Letter case is ignored for accented letters too; an accent makes two texts different.
    QCOMPARE(compareText(QStringLiteral("CITTÀ"), QStringLiteral("città")), 0);
    QVERIFY(compareText(QStringLiteral("citta"), QStringLiteral("città")) != 0);
    Scratch s;
    DatabasePtr d = customerDatabase();
    // Sorted with accented letters beside their base letters, whatever the case.
    Statement st(*d, QStringLiteral("SELECT v FROM (SELECT 'cittb' v UNION ALL SELECT 'CITTÀ' UNION ALL SELECT 'citta'"
                                    " UNION ALL SELECT 'Citz' UNION ALL SELECT 'bianco') ORDER BY v COLLATE ITALIAN"));
    QStringList order;
    while (st.next()) order << st.value(0).toString();
    // An accent decides only between texts otherwise alike: citta, then CITTÀ, then cittb, whose
    // last letter is later. Citz comes last because z follows t at the fourth letter. A byte order
    // would have put the capitals first.
    QCOMPARE(order, QStringList({"bianco", "citta", "CITTÀ", "cittb", "Citz"}));
    // The comparison takes the collation declared for [citta], so it finds 'CITTÀ' and 'città'.
    QCOMPARE(d->scalar("select count(*) from clienti where [citta]='CITTÀ'").toInt(), 2);
}

void TestDatabase::fileNamesIgnoreCase() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    // The pointers are compared: opening under another spelling has to return the connection
    // already open, not a second one to the same file.
    QCOMPARE(Database::open("AMBREVO4.MDB").get(), d.get());
    QCOMPARE(Database::open("Ambrevo4.mdb").get(), d.get());
    // Table names follow the same rule as file names, and the brackets around a name are optional
    // for tables and fields alike.
    Recordset a(d, "CLIENTI"), b(d, "[Clienti]");
    QCOMPARE(a.recordCount(), 4);
    QCOMPARE(b.field("NOMINATIVO").toString(), "ROSSI");
    QCOMPARE(b.field("[Nominativo]").toString(), "ROSSI");
    try {
        // Opening does not create. A missing name has to end in an error, not in a new empty
        // database.
        Database::open("nessuno.mdb");
        QFAIL("a missing file must be refused");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), err::FileNotFound);
    }
}

void TestDatabase::notADatabaseIsRefused() {
    Scratch s;
    QFile f(s.file("ambrevo4.mdb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 15 characters 400 times make 6000 bytes, well beyond the 100-byte header of an SQLite file,
    // so the refusal is about the content and not about a file that is too short.
    f.write(QByteArray("Standard Jet DB").repeated(400));
    // Closed so that the bytes have reached the file before the database layer reads it.
    f.close();
    try {
        Database::open("ambrevo4.mdb");
        QFAIL("a file that is not a database must be refused");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), err::FileNotDatabase);
    }
}

void TestDatabase::emptySet() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "select * from clienti where [nominativo] like ?", {"NESSUNO*"});
    QCOMPARE(rs.recordCount(), 0);
    // An empty set is at both ends at once and has no current row; reading a field or asking for
    // the last row throws rather than giving an empty value.
    QVERIFY(rs.bof());
    QVERIFY(rs.eof());
    QVERIFY(!rs.hasCurrent());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field("nominativo"));
    QVERIFY_THROWS_EXCEPTION(DbError, rs.moveLast());
}

void TestDatabase::addNewKeepsCurrentRow() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "clienti");
    // Moved off the first row, so that staying on the current row can be told from going back to
    // the start.
    rs.moveNext();
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    rs.addNew();
    rs.setField("nominativo", "VERDI");
    // A decimal typed the Italian way; it is read back below as the number 12.5.
    rs.setField("fido", "12,5");
    rs.update();
    // The update ends the new row without stepping onto it. The row counts at once and stands at
    // the end of the set.
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    QCOMPARE(rs.recordCount(), 5);
    rs.moveLast();
    QCOMPARE(rs.field("nominativo").toString(), "VERDI");
    QCOMPARE(rs.field("fido").toDouble(), 12.5);
    // The counter value is readable through the set straight after the insert, before any refresh:
    // four rows existed, so this is 5.
    QCOMPARE(rs.field("id cliente").toLongLong(), 5);
    // A re-read lists the rows in the order they were added: the last one is the newest.
    rs.refresh();
    // A refresh goes back to the first row.
    QCOMPARE(rs.field("id cliente").toLongLong(), 1);
    rs.moveLast();
    QCOMPARE(rs.field("id cliente").toLongLong(), 5);
    // A deleted counter is never given again.
    rs.deleteRow();
    rs.addNew();
    rs.setField("nominativo", "NERI");
    rs.update();
    rs.refresh();
    rs.moveLast();
    // Six, though row 5 was deleted: AUTOINCREMENT keeps the highest id ever given, while a plain
    // INTEGER PRIMARY KEY would have given 5 again.
    QCOMPARE(rs.field("id cliente").toLongLong(), 6);
}

void TestDatabase::findFirst() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "select * from clienti order by [nominativo]");
    QCOMPARE(rs.field("nominativo").toString(), "50% *SCONTO*");
    // The typed apostrophe becomes "?" and still finds the name.
    QVERIFY(rs.findFirst("[nominativo] like ?", {QString("D'ANGELO").replace('\'', '?')}));
    // The pattern is "D?ANGELO", with the apostrophe of the name met by the single-character
    // wildcard.
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    QVERIFY(!rs.noMatch());
    // No match leaves the current row where it was.
    QVERIFY(!rs.findFirst("[nominativo] like ?", {"ZETA*"}));
    QVERIFY(rs.noMatch());
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    // The first match in the set's order, not in the table's.
    QVERIFY(rs.findFirst("[citta] = ?", {"città"}));
    // Both ROSSI (id 1) and bianchi (id 3) live there. By name bianchi comes first, so the search
    // follows the set's order and not the ids.
    QCOMPARE(rs.field("nominativo").toString(), "bianchi");
    // "*" typed by the user matches any run; made literal it matches only itself.
    QVERIFY(rs.findFirst("[nominativo] like ?", {"*"}));
    // The set stood on bianchi, at position 1. Landing on 0 shows that a search begins at the
    // first row and not after the current one.
    QCOMPARE(rs.absolutePosition(), 0);
    // Without its last star the literal text is shorter than the name and must not match; with it,
    // on the next line, it does, case aside.
    QVERIFY(!rs.findFirst("[nominativo] like ?", {likeLiteral("50% *SCONTO")}));
    QVERIFY(rs.findFirst("[nominativo] like ?", {likeLiteral("50% *sconto*")}));
}

void TestDatabase::refreshAfterWrites_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("names");
    const QStringList before = {"50% *SCONTO*", "bianchi", "D'ANGELO", "ROSSI"};
    // An empty text stands for no write at all.
    QTest::newRow("nothing written") << QString() << before;
    QTest::newRow("insert") << "insert into clienti (nominativo) values ('ALFIERI')"
                            << QStringList{"50% *SCONTO*", "ALFIERI", "bianchi", "D'ANGELO", "ROSSI"};
    QTest::newRow("update") << "update clienti set nominativo = 'ZANZI' where nominativo = 'bianchi'"
                            << QStringList{"50% *SCONTO*", "D'ANGELO", "ROSSI", "ZANZI"};
    QTest::newRow("delete") << "delete from clienti where nominativo = 'ROSSI'"
                            << QStringList{"50% *SCONTO*", "bianchi", "D'ANGELO"};
    // Not SQL but a key word: refreshAfterWrites answers it by deleting every row in a transaction
    // and undoing that.
    QTest::newRow("rolled back") << "rollback" << before;
}

// A set read, counted and moved, then re-read after a write made elsewhere on the connection: it
// lists the rows as they are now, from the first, with their values as they are now.
void TestDatabase::refreshAfterWrites() {
    QFETCH(QString, write);
    QFETCH(QStringList, names);
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "select * from clienti order by [nominativo]");
    QCOMPARE(rs.recordCount(), 4);
    // Every name is read before the write, so a value kept from this first reading would show up
    // in the list compared below.
    for (int r = 0; r < 4; ++r)
        (void)rs.valueAt(r, rs.fieldIndex("nominativo"));
    // Left on the last row, so that the refresh has somewhere to come back from.
    rs.moveLast();
    if (write == "rollback") {
        Transaction tx(*d);
        d->execute("delete from clienti");
        tx.rollback();
    } else if (!write.isEmpty()) {
        d->execute(write);
    }
    rs.refresh();
    // The set is back on its first row, which may be another row than before: after the "update"
    // case the second name is D'ANGELO, since bianchi has become ZANZI.
    QCOMPARE(rs.absolutePosition(), 0);
    QStringList listed;
    for (int r = 0; r < rs.recordCount(); ++r)
        listed << rs.valueAt(r, rs.fieldIndex("nominativo")).toString();
    QCOMPARE(listed, names);
    QCOMPARE(rs.field("nominativo").toString(), names.first());
}

void TestDatabase::browsingAndDelete() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "clienti");
    // One step back from the first row leads to the position before it, and one step forward from
    // there returns to the first row. The far end works the same way a few lines below.
    rs.movePrevious();
    QVERIFY(rs.bof());
    rs.moveNext();
    QCOMPARE(rs.field("nominativo").toString(), "ROSSI");
    rs.moveLast();
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.movePrevious();
    QCOMPARE(rs.field("nominativo").toString(), "50% *SCONTO*");
    rs.refresh();
    rs.moveNext();
    rs.deleteRow();
    // After a delete the set stands on no row, and fields cannot be read until it moves. The next
    // move reaches the row that followed the deleted one: D'ANGELO had id 2, so it is bianchi.
    QVERIFY(!rs.hasCurrent());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field("nominativo"));
    rs.moveNext();
    QCOMPARE(rs.field("nominativo").toString(), "bianchi");
    // A row deleted through the set leaves its count at once, without a refresh.
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(countRows(*d, "clienti"), 3);
}

void TestDatabase::sqlTextSources() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    // The active rows are ROSSI and bianchi, so the sum is 10.5 + 2.
    Recordset sum(d, "Select sum([fido]) from clienti where [attivo]=true");
    QCOMPARE(sum.field("expr1000").toDouble(), 12.5);
    // A computed row stands for no single table row, so the set is read-only and addNew throws.
    QVERIFY(!sum.updatable());
    QVERIFY_THROWS_EXCEPTION(DbError, sum.addNew());

    Recordset desc(d, "select * from clienti order by [id cliente]desc");
    QCOMPARE(desc.field("nominativo").toString(), "50% *SCONTO*");
    QVERIFY(desc.updatable());
    // In descending order the current row is id 4, and the edit has to land on that row; the query
    // by id below confirms it without using the set.
    desc.edit();
    desc.setField("citta", "Torino");
    desc.update();
    QCOMPARE(d->scalar("select [citta] from clienti where [id cliente]=4").toString(), "Torino");

    // A saved query over one table lists the rows of its select in its order; it cannot be written.
    d->executeScript("CREATE VIEW [attivi] AS SELECT [nominativo], [citta] FROM [clienti] WHERE [attivo] <> 0 "
                     "ORDER BY [nominativo] DESC");
    QStringList expected;
    for (Statement st(*d, "SELECT [nominativo] FROM [attivi]"); st.next();)
        expected << st.value(0).toString();
    // With fewer than two names any order would pass the comparison below.
    QVERIFY(expected.size() > 1);
    Recordset view(d, "Attivi");
    QStringList listed;
    for (int r = 0; r < view.recordCount(); ++r)
        listed << view.valueAt(r, view.fieldIndex("nominativo")).toString();
    QCOMPARE(listed, expected);
    QVERIFY(!view.updatable());
    QVERIFY_THROWS_EXCEPTION(DbError, view.edit());
    QVERIFY_THROWS_EXCEPTION(DbError, view.addNew());
    QVERIFY_THROWS_EXCEPTION(DbError, view.deleteRow());
    // The three refused calls left the table as it was.
    QCOMPARE(countRows(*d, "clienti"), 4);

    // Rows written elsewhere show after a Refresh; the set's order is the one it was read in.
    Recordset grouped(d, "select [citta], count(*) as n from clienti group by [citta] order by [citta]");
    // Three groups for four rows, because CITTÀ and città fall together.
    QCOMPARE(grouped.recordCount(), 3);
    QVERIFY(grouped.findFirst("[citta]=?", {"CITTÀ"}));
    QCOMPARE(grouped.field("n").toInt(), 2);
    d->execute("Delete * from clienti where [citta]=?", {"Roma"});
    grouped.refresh();
    // D'ANGELO was the one customer in Roma, so that group disappears with him.
    QCOMPARE(grouped.recordCount(), 2);
}

// The [read] column works in three ways: a value is what must be read back, an invalid QVariant
// means that Null is read back, and the text "refused" means that setField has to throw.
void TestDatabase::fieldConversions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("read"); // invalid: refused with 3421
    // In typed text the point groups thousands and the comma marks the decimals, so this is
    // 1234.5.
    QTest::newRow("italian decimal") << "fido" << QVariant("1.234,50") << QVariant(1234.5);
    QTest::newRow("empty text is Null") << "fido" << QVariant("") << QVariant();
    QTest::newRow("not a number") << "fido" << QVariant("12a") << QVariant(QVariant::fromValue(QString("refused")));
    QTest::newRow("double comma") << "ordini" << QVariant("1,,5") << QVariant(QVariant::fromValue(QString("refused")));
    QTest::newRow("integer from text") << "ordini" << QVariant("42") << QVariant(qlonglong(42));
    // Typed dates are day first, so this is 5 March; the # literals in SQL text are month first.
    QTest::newRow("date text") << "nato" << QVariant("05/03/2001") << QVariant(QDate(2001, 3, 5));
    QTest::newRow("impossible date") << "nato" << QVariant("31/02/2001") << QVariant(QVariant::fromValue(QString("refused")));
    QTest::newRow("boolean") << "attivo" << QVariant(true) << QVariant(true);
    // A number stored in a text field is written with a comma.
    QTest::newRow("number into text") << "citta" << QVariant(12.5) << QVariant("12,5");
    QTest::newRow("Sì is True") << "attivo" << QVariant("Sì") << QVariant(true);
    QTest::newRow("SI is True") << "attivo" << QVariant("SI") << QVariant(true);
    QTest::newRow("No is False") << "attivo" << QVariant("No") << QVariant(false);
    // The column is declared TEXT(30); 31 characters are one too many, and the value is refused
    // rather than cut.
    QTest::newRow("text too long") << "citta" << QVariant(QString(31, 'x')) << QVariant(QVariant::fromValue(QString("refused")));
}

void TestDatabase::fieldConversions() {
    QFETCH(QString, field);
    QFETCH(QVariant, written);
    QFETCH(QVariant, read);
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "clienti");
    const QVariant before = rs.field(field);
    rs.edit();
    // "number into text" also expects a text, so the type alone would not tell the marker from a
    // real value.
    const bool refused = read.typeId() == QMetaType::QString && read.toString() == "refused";
    if (refused) {
        // The refusal comes from setField, before any update, and leaves the field unchanged in
        // the table.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setField(field, written));
        rs.cancelUpdate();
        rs.refresh();
        QCOMPARE(rs.field(field), before);
        return;
    }
    rs.setField(field, written);
    rs.update();
    // Read again from the table, so the comparison sees what was stored and not what was typed.
    rs.refresh();
    QCOMPARE(rs.field(field), read);
}

void TestDatabase::duplicateKeyChangesNothing() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "clienti");
    rs.addNew();
    rs.setField("nominativo", "rossi"); // the unique index ignores letter case
    try {
        // The duplicate is found on writing: setField accepts the name, update refuses it.
        rs.update();
        QFAIL("a duplicate must be refused");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), err::DuplicateKey);
    }
    // The refused row is still pending and has to be dropped; neither the table nor the set has
    // grown.
    rs.cancelUpdate();
    QCOMPARE(countRows(*d, "clienti"), 4);
    QCOMPARE(rs.recordCount(), 4);
}

void TestDatabase::missingTable() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    // The same error is expected whether the source is a bare table name or a select.
    for (const QString& source : {QString("Versione"), QString("select * from versione")}) {
        try {
            Recordset rs(d, source);
            QFAIL("a missing table must be reported");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), err::MissingTable);
        }
    }
}

// A text run again, or twice at once, reads its own rows each time, also after the table was made
// again with other columns and after a run that failed.
void TestDatabase::reusedTextsReadTheirOwnRows() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    const QString byName = "select [nominativo] from clienti order by [nominativo]";
    // The outer statement is still being stepped while the inner one runs the same text, so the
    // two must not share one position.
    Statement outer(*d, Database::translate(byName));
    QStringList pairs;
    while (outer.next()) {
        Statement inner(*d, Database::translate(byName));
        QVERIFY(inner.next());
        pairs << outer.value(0).toString() + u'/' + inner.value(0).toString();
    }
    // The left names advance while the right one stays the first: each inner run starts from the
    // beginning and leaves the outer one where it was.
    QCOMPARE(pairs.join(u';'), "50% *SCONTO*/50% *SCONTO*;bianchi/50% *SCONTO*;D'ANGELO/50% *SCONTO*;ROSSI/50% *SCONTO*");

    const QString insert = "insert into clienti ([id cliente], [nominativo]) values (?, ?)";
    // Fails because id 1 is taken. The same text then runs again with other values, so nothing of
    // the failed run, neither its values nor its error, may stay behind.
    QVERIFY_THROWS_EXCEPTION(DbError, d->execute(insert, {1, "DOPPIO"}));
    QCOMPARE(d->execute(insert, {9, "NUOVO"}), 1);
    QCOMPARE(d->scalar("select [nominativo] from clienti where [id cliente]=9").toString(), "NUOVO");

    const QString source = "select * from clienti where [id cliente] > ? order by [id cliente]";
    // Ids 2, 3, 4 and 9. The set is a temporary, gone by the end of this statement and so no
    // longer reading when the table is dropped.
    QCOMPARE(Recordset(d, source, {1}).recordCount(), 4);
    d->execute("drop table clienti");
    d->execute("create table clienti ([id cliente] INTEGER PRIMARY KEY, [sigla] TEXT(5))");
    d->execute("insert into clienti values (7, 'AB')");
    // Same text, another table behind it: the columns have to be those of the new table, not the
    // ones known from the first run.
    Recordset again(d, source, {1});
    QCOMPARE(again.fieldNames(), QStringList({"id cliente", "sigla"}));
    QCOMPARE(again.recordCount(), 1);
    QCOMPARE(again.field("sigla").toString(), "AB");
}

void TestDatabase::dateLiteralSelectsTheRightDay() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "select * from clienti where [nato]=#03/05/2001#");
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.field("nato").toDate(), QDate(2001, 3, 5));
    // Month gives a plain number, so the text is "3/2001" with no leading zero.
    QCOMPARE(d->scalar("select Month([nato]) & '/' & Year([nato]) from clienti where [id cliente]=1").toString(), "3/2001");
}

void TestDatabase::transactionsAreAllOrNothing() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    try {
        Transaction tx(*d);
        d->execute("Delete * from clienti where [id cliente]=?", {1});
        // The unique index ignores case, so BIANCHI collides with bianchi. The exception skips the
        // commit, and the guard, leaving its block, takes back the delete before it as well: four
        // rows remain.
        d->execute("insert into clienti ([nominativo]) values (?)", {"BIANCHI"}); // duplicate: fails
        tx.commit();
    } catch (const DbError& e) {
        QCOMPARE(e.number(), err::DuplicateKey);
    }
    QCOMPARE(countRows(*d, "clienti"), 4);
    {
        Transaction outer(*d);
        d->execute("Delete * from clienti where [id cliente]=?", {1});
        {
            Transaction inner(*d);
            d->execute("Delete * from clienti where [id cliente]=?", {2});
        } // inner rolled back
        // The inner guard ended without a commit and undid just its own delete, so committing the
        // outer one removes row 1 and keeps row 2.
        outer.commit();
    }
    QCOMPARE(countRows(*d, "clienti"), 3);
    QCOMPARE(d->scalar("select count(*) from clienti where [id cliente]=2").toInt(), 1);
    {
        Transaction outer(*d);
        {
            Transaction inner(*d);
            d->execute("Delete * from clienti where [id cliente]=?", {3});
            inner.commit();
        }
    } // the outer guard rolled back: what the inner one committed is undone, the transaction ended
    QCOMPARE(d->scalar("select count(*) from clienti where [id cliente]=3").toInt(), 1);
    // With the outer guard gone no transaction stays open on the connection, whatever the inner
    // one did.
    QVERIFY(!d->inTransaction());
}

void TestDatabase::killedWriterLeavesNoTrace() {
    Scratch s;
    {
        DatabasePtr d = customerDatabase();
    }
    // The pointer went with the block above; this also closes the connection, so that the child
    // works on a file this process does not hold.
    Database::closeAll();
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--write-and-wait", s.path()});
    child.start();
    QVERIFY(child.waitForStarted());
    // The child prints its line after the last insert, so from here on its transaction is open
    // with every write made and none committed.
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("writing"));
    // A kill leaves the child no time to roll back: no destructor runs, and undoing the half-done
    // write is left to the next opening of the file.
    child.kill();
    child.waitForFinished();
    DatabasePtr d = Database::open("ambrevo4.mdb");
    // Row 1 is back and none of the 500 added rows is there.
    QCOMPARE(countRows(*d, "clienti"), 4);
    QCOMPARE(d->scalar("select [nominativo] from clienti where [id cliente]=1").toString(), "ROSSI");
}

namespace {

// Ids 1, 2 and 3 hold A, B and C. The name column has no unique index, so tests may write any
// letter.
DatabasePtr lettersDatabase() {
    DatabasePtr d = Database::create(QStringLiteral("ambrevo4.mdb"));
    d->executeScript(QStringLiteral("CREATE TABLE [t] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [nome] TEXT(20) COLLATE ITALIAN);"
                                    "INSERT INTO [t] ([nome]) VALUES ('A'), ('B'), ('C');"));
    return d;
}

// Read with a statement of its own and by id, so the answer does not depend on any set that is
// open on the table.
QString tableRows(Database& d) {
    QStringList names;
    Statement st(d, QStringLiteral("SELECT [nome] FROM [t] ORDER BY [id]"));
    while (st.next()) names << st.value(0).toString();
    return names.join(u',');
}

// What a set shows, row by row, without moving it.
QString setRows(const Recordset& rs) {
    QStringList names;
    for (int r = 0; r < rs.recordCount(); ++r) names << rs.valueAt(r, rs.fieldIndex("nome")).toString();
    return names.join(u',');
}

} // namespace

// The rows spell out one rule: a pending edit belongs to the row it was begun on. Whatever moves
// the set, searches it, reads it again or deletes the row drops the edit without writing it, and
// the update that follows is refused.
void TestDatabase::pendingEditFollowsTheSet_data() {
    QTest::addColumn<QString>("steps"); // run on a set over A,B,C; only the last step may fail
    QTest::addColumn<int>("error");     // of the last step, 0 for none
    QTest::addColumn<QString>("rows");  // the table afterwards
    QTest::newRow("edit, update") << "edit;set X;update" << 0 << "X,B,C";
    QTest::newRow("edit, move next, update") << "edit;set X;next;update" << err::NotInEditMode << "A,B,C";
    QTest::newRow("edit, move previous, update") << "next;edit;set X;prev;update" << err::NotInEditMode << "A,B,C";
    QTest::newRow("edit, move last, update") << "edit;set X;last;update" << err::NotInEditMode << "A,B,C";
    QTest::newRow("edit, find, update") << "edit;set X;find C;update" << err::NotInEditMode << "A,B,C";
    // A search that finds nothing leaves the current row in place but still drops the edit.
    QTest::newRow("edit, failed find, update") << "edit;set X;find Z;update" << err::NotInEditMode << "A,B,C";
    QTest::newRow("edit, refresh, update") << "edit;set X;refresh;update" << err::NotInEditMode << "A,B,C";
    // Right after the delete there is no current row, and that is what the update reports. In the
    // next case the set has moved on to C, so the missing edit is reported instead.
    QTest::newRow("edit, delete, update") << "edit;set X;delete;update" << err::NoCurrentRecord << "B,C";
    QTest::newRow("edit, delete, next, update") << "edit;set X;delete;next;update" << err::NotInEditMode << "B,C";
    QTest::newRow("edit last, delete, update at EOF") << "last;edit;set X;delete;next;update" << err::NoCurrentRecord << "A,B";
    QTest::newRow("add new, move, update") << "addnew;set X;next;update" << err::NotInEditMode << "A,B,C";
    QTest::newRow("add new, refresh, update") << "addnew;set X;refresh;update" << err::NotInEditMode << "A,B,C";
    QTest::newRow("add new, update") << "next;addnew;set X;update" << 0 << "A,B,C,X";
    // The row vanished through a statement outside the set. The update has to say so rather than
    // end quietly with nothing written.
    QTest::newRow("edit a row deleted elsewhere") << "next;edit;set X;gone B;update" << err::RecordDeleted << "A,C";
    QTest::newRow("delete a row deleted elsewhere") << "next;gone B;delete" << err::RecordDeleted << "A,C";
    QTest::newRow("delete at EOF") << "last;next;delete" << err::NoCurrentRecord << "A,B,C";
    // No edit is pending here either, yet the missing row is what is reported.
    QTest::newRow("update at EOF") << "last;next;update" << err::NoCurrentRecord << "A,B,C";
}

void TestDatabase::pendingEditFollowsTheSet() {
    QFETCH(QString, steps);
    QFETCH(int, error);
    QFETCH(QString, rows);
    Scratch s;
    DatabasePtr d = lettersDatabase();
    // Held by pointer so that the set can be closed before the table is looked at.
    auto rs = std::make_unique<Recordset>(d, "t");
    const QStringList list = steps.split(u';');
    for (int i = 0; i < list.size(); ++i) {
        // A step is a word and, after a blank, its argument: "gone B" gives "gone" and "B", while
        // "update" gives an empty argument.
        const QString step = list[i].section(u' ', 0, 0);
        const QString arg = list[i].section(u' ', 1);
        const bool last = i == list.size() - 1;
        try {
            if (step == "edit") rs->edit();
            else if (step == "addnew") rs->addNew();
            else if (step == "set") rs->setField("nome", arg);
            else if (step == "update") rs->update();
            else if (step == "next") rs->moveNext();
            else if (step == "prev") rs->movePrevious();
            else if (step == "last") rs->moveLast();
            else if (step == "find") rs->findFirst("[nome] like ?", {arg});
            else if (step == "refresh") rs->refresh();
            else if (step == "delete") rs->deleteRow();
            else if (step == "gone") d->execute("Delete * from [t] where [nome]=?", {arg});
            else QFAIL(qPrintable("unknown step " + step));
            // Reached when the step did not throw, so a last step that should have failed is
            // caught here.
            if (last) QCOMPARE(0, error);
        } catch (const DbError& e) {
            // An error before the last step means that the sequence itself did not work, and must
            // not be taken for the expected one.
            if (!last) QFAIL(qPrintable(QString("step %1 failed: %2").arg(list[i], e.text())));
            QCOMPARE(e.number(), error);
        }
    }
    rs.reset(); // closing the set writes nothing either
    QCOMPARE(tableRows(*d), rows);
}

void TestDatabase::rowEditCancelsUnlessCommitted() {
    Scratch s;
    DatabasePtr d = lettersDatabase();
    Recordset rs(d, "t");
    {
        // The guard starts the edit when built and cancels it when the block ends without a
        // commit; the mode is back to None and an update finds nothing to write.
        RowEdit row(rs);
        row->setField("nome", "X");
    }
    QCOMPARE(rs.editMode(), Recordset::EditMode::None);
    QVERIFY_THROWS_EXCEPTION(DbError, rs.update());
    {
        RowEdit row(rs, RowEdit::Kind::AddNew);
        row->setField("nome", "Y");
    }
    QCOMPARE(tableRows(*d), "A,B,C");
    {
        RowEdit row(rs);
        row->setField("nome", "Z");
        row.commit();
    }
    {
        RowEdit row(rs, RowEdit::Kind::AddNew);
        row->setField("nome", "D");
        row.commit();
    }
    // Z took the place of A and D was added. The X and Y of the two guards that were not committed
    // appear nowhere.
    QCOMPARE(tableRows(*d), "Z,B,C,D");
    QCOMPARE(rs.recordCount(), 4);
}

// Each case changes the table in another way inside a transaction that is then rolled back. The
// sets over it have to end up listing A, B and C with no refresh asked of them afterwards.
void TestDatabase::setsStayInStepAfterRollback_data() {
    QTest::addColumn<QString>("write"); // what the rolled-back transaction does
    QTest::newRow("rows added through the set") << "addnew";
    QTest::newRow("rows added by a statement") << "insert";
    QTest::newRow("row deleted through the set") << "delete";
    QTest::newRow("row deleted by a statement") << "gone";
    QTest::newRow("set opened inside") << "reopen";
}

void TestDatabase::setsStayInStepAfterRollback() {
    QFETCH(QString, write);
    Scratch s;
    DatabasePtr d = lettersDatabase();
    Recordset rs(d, "t");
    // A second set with its own order over the same table; it is not the one that writes, but the
    // rollback concerns it as well.
    Recordset sorted(d, "select * from t order by [nome] desc");
    {
        // Never committed, so the end of this block rolls back whatever the chosen case has done.
        Transaction tx(*d);
        if (write == "addnew") {
            for (const char* name : {"X", "Y"}) {
                rs.addNew();
                rs.setField("nome", name);
                rs.update();
            }
        } else if (write == "insert") {
            d->execute("insert into [t] ([nome]) values ('X')");
        } else if (write == "delete") {
            rs.moveNext();
            rs.deleteRow();
        } else if (write == "gone") {
            d->execute("Delete * from [t] where [nome]='B'");
        } else if (write == "reopen") {
            d->execute("Delete * from [t] where [nome]='A'");
            d->execute("insert into [t] ([nome]) values ('X')");
            // Read again inside the transaction, both sets hold X and lack A until the rollback,
            // so they have to give up rows that never came to exist and take back one that did.
            rs.refresh();
            sorted.refresh();
        }
    }
    QCOMPARE(setRows(rs), "A,B,C");
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(setRows(sorted), "C,B,A");
    rs.moveLast();
    QCOMPARE(rs.text("nome"), "C");
    // The set is still usable for writing: the new row lands in the table after C.
    rs.addNew();
    rs.setField("nome", "D");
    rs.update();
    QCOMPARE(tableRows(*d), "A,B,C,D");
}

void TestDatabase::numberTooBigIsRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("written");
    QTest::newRow("twenty nines") << "ordini" << QVariant("99999999999999999999");
    // 2147483647 is the largest 32-bit integer and this is one more; two rows below is the value
    // one under the smallest.
    QTest::newRow("past a long") << "ordini" << QVariant("2147483648");
    QTest::newRow("double past a long") << "ordini" << QVariant(1e12);
    QTest::newRow("below a long") << "ordini" << QVariant(-2147483649.0);
    // [fido] takes real numbers, so its limit is another one: infinity is refused with the same
    // error.
    QTest::newRow("infinite") << "fido" << QVariant(qInf());
}

void TestDatabase::numberTooBigIsRefused() {
    QFETCH(QString, field);
    QFETCH(QVariant, written);
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "clienti");
    rs.edit();
    // Both calls are inside the block, so it does not matter which of them notices the overflow.
    try {
        rs.setField(field, written);
        rs.update();
        QFAIL("the number must be refused");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), err::NumericOverflow);
    }
    rs.cancelUpdate();
    // The row still has the values of the fixture, 3 and 10.5.
    QCOMPARE(d->scalar("select [ordini] from clienti where [id cliente]=1").toInt(), 3);
    QCOMPARE(d->scalar("select [fido] from clienti where [id cliente]=1").toDouble(), 10.5);
    // The largest value that fits is stored as it is.
    rs.edit();
    // The points group thousands, so this is 2147483647, the limit itself, and it is accepted.
    rs.setField("ordini", "2.147.483.647");
    rs.update();
    QCOMPARE(d->scalar("select [ordini] from clienti where [id cliente]=1").toLongLong(), 2147483647LL);
}

void TestDatabase::oneNumberText() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    d->execute("update clienti set [fido]=1234.5, [nato]='2001-05-13 08:05:09' where [id cliente]=1");
    // The same number reaches the user by three roads: the text of a field, CStr inside the query
    // and the display text of the list model. All have to write it alike.
    Recordset rs(d, "select [fido], [nato], CStr([fido]) as testo from clienti where [id cliente]=1");
    QCOMPARE(rs.text("fido"), "1234,5");
    QCOMPARE(rs.text("testo"), "1234,5");
    QCOMPARE(ui::RecordsetModel::displayText(rs.field("fido"), {}), "1234,5");
    // Day first, with points between hours, minutes and seconds.
    QCOMPARE(rs.text("nato"), "13/05/2001 08.05.09");
    QCOMPARE(ui::RecordsetModel::displayText(rs.field("nato"), {}), "13/05/2001 08.05.09");
    // Written into a text field, the number reads the same way.
    Recordset card(d, "clienti");
    card.edit();
    card.setField("citta", 1234.5);
    card.update();
    QCOMPARE(card.text("citta"), "1234,5");
}

// Each source is opened as a set and compared with a plain query that lists the same rows. The
// added rowid settles ties, so the expected order is complete even where many rows share a group.
void TestDatabase::bigSetsReadTheirRowsInPages_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("order"); // the same rows by a plain query
    QTest::newRow("table") << "grande" << "select [nome] from grande order by rowid";
    QTest::newRow("by text, descending")
        << "select * from grande order by [gruppo] desc, [nome]" << "select [nome] from grande order by [gruppo] desc, [nome], rowid";
    QTest::newRow("condition and order") << "select * from grande where [gruppo] like 'b*' order by [gruppo]desc"
                                         << "select [nome] from grande where [gruppo] like 'b*' order by [gruppo] desc, rowid";
    QTest::newRow("condition, rows in added order") << "select * from grande where [numero] >= 100"
                                                    << "select [nome] from grande where [numero] >= 100 order by rowid";
}

void TestDatabase::bigSetsReadTheirRowsInPages() {
    QFETCH(QString, source);
    QFETCH(QString, order);
    Scratch s;
    DatabasePtr d = Database::create("ambrevo4.mdb");
    d->executeScript("CREATE TABLE [grande] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [nome] TEXT COLLATE ITALIAN,"
                     " [gruppo] TEXT COLLATE ITALIAN, [numero] INTEGER)");
    {
        // One transaction around all the inserts: a commit for each of the 3000 rows would make
        // the test far slower.
        Transaction tx(*d);
        // Names run from N0000 to N2999 without repeats. Groups are the letters a to e, small for
        // even i and capital for odd i, so sorting has to ignore case. 7919 shares no factor with
        // 3000, so [numero] takes each value from 0 to 2999 once in scattered order: 0, 1919, 838
        // and so on.
        for (int i = 0; i < 3000; ++i)
            d->execute("insert into [grande] ([nome], [gruppo], [numero]) values (?, ?, ?)",
                       {QString("N%1").arg(i, 4, 10, QChar('0')), QString(QChar(char16_t(i % 2 ? 'A' + i % 5 : 'a' + i % 5))),
                        (i * 7919) % 3000});
        tx.commit();
    }
    QStringList expected;
    for (Statement st(*d, translateSql(order)); st.next();) expected << st.value(0).toString();
    const int total = int(expected.size());
    // Reads a row by its place and leaves the current row alone.
    auto nameAt = [&](const Recordset& rs, int row) { return rs.valueAt(row, rs.fieldIndex("nome")).toString(); };
    {
        // From the end, then from the middle, then from the start.
        Recordset rs(d, source);
        QCOMPARE(rs.recordCount(), expected.size());
        rs.moveLast();
        QCOMPARE(rs.text("nome"), expected.last());
        rs.movePrevious();
        QCOMPARE(rs.text("nome"), expected.at(expected.size() - 2));
        // The places jump back and forth instead of running upwards, so rows are asked for that
        // the previous request did not bring near.
        for (int row : {total / 2, total / 3, 3, total - 300, 0})
            QCOMPARE(nameAt(rs, row), expected.at(row));
        // A search lands on the first match in the set's order.
        const QString wanted = expected.at(expected.size() * 2 / 3);
        // A set nothing has been read from yet, so the search cannot lean on rows already fetched.
        Recordset fresh(d, source);
        QVERIFY(fresh.findFirst("[nome] like ?", {wanted}));
        QCOMPARE(fresh.absolutePosition(), expected.indexOf(wanted));
        QVERIFY(!fresh.findFirst("[nome] = ?", {"nessuno"}));
        // The failed search leaves the set on the row found before.
        QCOMPARE(fresh.absolutePosition(), expected.indexOf(wanted));
    }
    {
        // A write anywhere leaves the set listing the rows it was opened on.
        Recordset rs(d, source);
        (void)nameAt(rs, 5);
        // A third of the way in, so there are rows on both sides of the gap to check.
        const int gone = total / 3;
        d->execute("Delete * from [grande] where [nome] = ?", {expected.at(gone)});
        rs.addNew();
        rs.setField("nome", "nuovo");
        rs.setField("gruppo", "b");
        // With group "b" and this number the new row meets the condition of every source, though a
        // sorted set would place it elsewhere than at the end.
        rs.setField("numero", 2999);
        rs.update();
        // The added row counts and the one deleted by a statement still does, hence one more than
        // at the opening.
        QCOMPARE(rs.recordCount(), expected.size() + 1);
        // The rows around the gap keep their places: nothing moves up to fill it.
        for (int row : {0, gone - 1, gone + 1, total - 1})
            QCOMPARE(nameAt(rs, row), expected.at(row));
        QVERIFY(nameAt(rs, gone).isEmpty()); // deleted elsewhere
        QCOMPARE(nameAt(rs, expected.size()), "nuovo");
    }
}

// The table has an index on [nome], 500 different names with several rows each, and Nulls among
// the groups. All names start with N0, so the plain query for the like 'N0*' source needs no
// condition, just the order of that index.
void TestDatabase::bigSetsFindAndMoveByRow_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("order"); // the same rows by a plain query
    QTest::newRow("table") << "grande" << "select [nome] from grande order by rowid";
    QTest::newRow("by name, duplicates")
        << "select * from grande order by [nome]" << "select [nome] from grande order by [nome], rowid";
    QTest::newRow("condition, descending")
        << "select * from grande where [gruppo] like 'b*' order by [gruppo] desc, [nome] desc"
        << "select [nome] from grande where [gruppo] like 'b*' order by [gruppo] desc, [nome] desc, rowid";
    // Nulls come first going up, last going down.
    QTest::newRow("with nulls") << "select * from grande order by [gruppo], [nome]"
                                << "select [nome] from grande order by [gruppo], [nome], rowid";
    QTest::newRow("with nulls, descending") << "select * from grande order by [gruppo] desc, [nome] desc"
                                            << "select [nome] from grande order by [gruppo] desc, [nome] desc, rowid";
    // A condition without an order lists its rows in the order of the index that finds them.
    QTest::newRow("condition by an index, no order")
        << "select * from grande where [nome] like 'N0*'" << "select [nome] from grande order by [nome], rowid";
    QTest::newRow("range of an index, no order") << "select * from grande where [nome] >= 'N0100'"
                                                 << "select [nome] from grande where [nome] >= 'N0100' order by [nome], rowid";
}

// Each word is matched by name in the test and picks one call made on the set before rows change
// elsewhere.
void TestDatabase::setsListTheRowsOfTheirOpening_data() {
    QTest::addColumn<QString>("first"); // what is asked of the set before rows are written elsewhere
    QTest::newRow("nothing") << "";
    QTest::newRow("whether empty") << "isEmpty";
    QTest::newRow("last row") << "moveLast";
    QTest::newRow("search without match") << "findFirst";
    QTest::newRow("count") << "recordCount";
}

// A set lists the rows its source held when it was opened, whatever it was asked first: rows
// written afterwards through the connection (one that sorts first, the last one deleted) change
// neither its count nor its ends until it is refreshed.
void TestDatabase::setsListTheRowsOfTheirOpening() {
    QFETCH(QString, first);
    Scratch s;
    DatabasePtr d = Database::create("ambrevo4.mdb");
    d->executeScript("CREATE TABLE [grande] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [nome] TEXT COLLATE ITALIAN);"
                     "CREATE INDEX [ix_nome] ON [grande]([nome])");
    {
        Transaction tx(*d);
        for (int i = 0; i < 500; ++i)
            d->execute("insert into [grande] ([nome]) values (?)", {QString("N%1").arg(i, 4, 10, QChar('0'))});
        tx.commit();
    }
    Recordset rs(d, "select * from grande order by [nome]");
    if (first == "isEmpty") QVERIFY(!rs.isEmpty());
    if (first == "moveLast") rs.moveLast();
    // A search without a match has to look through the whole set.
    if (first == "findFirst") QVERIFY(!rs.findFirst("[nome] = ?", {"X"}));
    if (first == "recordCount") QCOMPARE(rs.recordCount(), 500);
    // A0000 sorts before every other name and N0499 was the last one, so a set reading its rows
    // late would show another first row, another last row or another count.
    d->execute("insert into [grande] ([nome]) values (?)", {"A0000"});
    d->execute("delete from [grande] where [nome] = ?", {"N0499"});
    // After moveLast the set stands on the row just deleted, so its name cannot be asked for in
    // that case.
    if (first.isEmpty() || first == "findFirst" || first == "recordCount") QCOMPARE(rs.text("nome"), "N0000");
    // Still 500: the deleted row keeps its place and the new one is not listed.
    QCOMPARE(rs.recordCount(), 500);
    rs.moveLast();
    QVERIFY_THROWS_EXCEPTION(DbError, rs.text("nome")); // the last row, deleted elsewhere
    rs.movePrevious();
    QCOMPARE(rs.text("nome"), "N0498");
    rs.moveFirst();
    QCOMPARE(rs.text("nome"), "N0000");
    rs.refresh();
    // 500 again, but with A0000 in and N0499 out, as the two ends below show.
    QCOMPARE(rs.recordCount(), 500);
    QCOMPARE(rs.text("nome"), "A0000");
    rs.moveLast();
    QCOMPARE(rs.text("nome"), "N0498");
    // An empty source: every way of asking finds no row.
    Recordset none(d, "select * from grande where [nome] = 'X' order by [nome]");
    QVERIFY(none.isEmpty());
    QVERIFY(none.bof() && none.eof());
    // An empty set refuses moveLast, as in emptySet, also when its source is sorted by an index.
    QVERIFY_THROWS_EXCEPTION(DbError, none.moveLast());
}

// Searches and moves on a set too big to be read at once, over rows with gaps (deleted rows) and
// repeated names: the row found, its position and the rows around it are those of the source's order.
void TestDatabase::bigSetsFindAndMoveByRow() {
    QFETCH(QString, source);
    QFETCH(QString, order);
    Scratch s;
    DatabasePtr d = Database::create("ambrevo4.mdb");
    d->executeScript("CREATE TABLE [grande] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [nome] TEXT COLLATE ITALIAN,"
                     " [gruppo] TEXT COLLATE ITALIAN, [numero] INTEGER); CREATE INDEX [ix_nome] ON [grande]([nome])");
    {
        Transaction tx(*d);
        // 37 shares no factor with 500, so every name comes three times, at i, i + 500 and i +
        // 1000. Every eleventh row has no group; the others hold B, b or a, of which the first two
        // are equal under the collation.
        for (int i = 0; i < 1500; ++i)
            d->execute("insert into [grande] ([nome], [gruppo], [numero]) values (?, ?, ?)",
                       {QString("N%1").arg((i * 37) % 500, 4, 10, QChar('0')),
                        i % 11 ? QVariant(QString(QChar(char16_t(i % 3 == 0 ? 'B' : i % 3 == 1 ? 'b' : 'a')))) : QVariant(),
                        i});
        // Leaves a gap at every seventh id. The three rows of one name have different remainders
        // by 7, so at most one of them goes and each name keeps two rows or more.
        d->execute("Delete * from [grande] where [numero] mod 7 = 3");
        tx.commit();
    }
    QStringList names;
    QList<qint64> ids;
    QVariantList groups;
    // The replace puts the row id and the group into the same plain query, so the three lists are
    // filled in one pass and the same index in each means the same row.
    for (Statement st(*d, translateSql(order.replace("select [nome]", "select [nome], rowid, [gruppo]"))); st.next();) {
        names << st.value(0).toString();
        ids << st.int64(1);
        groups << st.value(2);
    }
    // A name held by several rows, first met past the first page of ids.
    QString wanted;
    int at = -1;
    // Starts two thirds of the way in and takes the first name whose first row lies beyond place
    // 300 and which has a further row after it. [at] is the place of that first row, not the k at
    // which the name was met.
    for (int k = int(names.size()) * 2 / 3; k < names.size() && !(at > 300 && names.lastIndexOf(wanted) > at); ++k)
        at = int(names.indexOf(wanted = names.at(k)));
    // If the fixture held no such name, the blocks below would prove nothing, so the test stops
    // here.
    QVERIFY(at > 300 && names.lastIndexOf(wanted) > at);
    const auto idOf = [&](const Recordset& rs) { return rs.currentRowId(); };
    // Looks at no more than six places, and leaves out those with fewer than 60 rows after them,
    // which the inner loop needs.
    for (int k = 50, tried = 0; k + 60 < ids.size() && tried < 6; ++k) {
        // Found where the group changes (into or out of its nulls too): the position, the neighbours
        // and the rows after it are those of the source's order.
        if (groups.at(k) == groups.at(k + 1)) continue;
        ++tried;
        Recordset rs(d, source);
        QVERIFY(rs.findFirst("[id] = ?", {ids.at(k)}));
        QCOMPARE(rs.absolutePosition(), k);
        for (int r = k; r < k + 60; ++r)
            QCOMPARE(rs.rowIdAt(r), ids.at(r));
        // A fresh set, moved right after the search without its position being asked for first, so
        // the neighbour has to be found from the row itself.
        Recordset moved(d, source);
        QVERIFY(moved.findFirst("[id] = ?", {ids.at(k)}));
        moved.moveNext();
        QCOMPARE(idOf(moved), ids.at(k + 1));
        // The same step in the other direction, from the row after the change of group back to the
        // one before it.
        QVERIFY(moved.findFirst("[id] = ?", {ids.at(k + 1)}));
        moved.movePrevious();
        QCOMPARE(idOf(moved), ids.at(k));
    }
    {
        // Rows found one after another in one set, far apart, next to one found before, in no
        // order, by id and by a name several rows hold: each place is counted from the places found
        // before it, and is the source's.
        Recordset rs(d, source);
        const int n = int(ids.size());
        for (int j = 0; j < 30; ++j) {
            // The multiplication scatters the places over the set, so one search may land far
            // before or far after the previous one.
            const int k = int((qint64(j) * 7919) % n);
            // The row, the one after it and the one two before it, held within the set at both
            // ends.
            for (const int r : {k, std::min(k + 1, n - 1), std::max(k - 2, 0)}) {
                QVERIFY(rs.findFirst("[id] = ?", {ids.at(r)}));
                QCOMPARE(rs.absolutePosition(), r);
            }
            QVERIFY(rs.findFirst("[nome] = ?", {names.at(k)}));
            // Several rows may hold the name; the search has to stop at the first in the set's
            // order, wherever the previous search ended.
            QCOMPARE(rs.absolutePosition(), names.indexOf(names.at(k)));
        }
    }
    {
        // Found, then moved from: the neighbours in the set's order.
        Recordset rs(d, source);
        QVERIFY(rs.findFirst("[nome] = ?", {wanted}));
        QCOMPARE(idOf(rs), ids.at(at));
        rs.moveNext();
        QCOMPARE(idOf(rs), ids.at(at + 1));
        // Two steps back from place at + 1 lead to at - 1, passing over the row found.
        rs.movePrevious();
        rs.movePrevious();
        QCOMPARE(idOf(rs), ids.at(at - 1));
        QCOMPARE(rs.absolutePosition(), at - 1);
        // The count is asked for after the moves and must not be affected by where the set stands.
        QCOMPARE(rs.recordCount(), names.size());
    }
    {
        // Found, then asked for its position.
        Recordset rs(d, source);
        // Without wildcards like accepts just the whole name, so it has to find the same row as
        // the = search.
        QVERIFY(rs.findFirst("[nome] like ?", {wanted}));
        QCOMPARE(rs.absolutePosition(), at);
        QCOMPARE(rs.text("nome"), wanted);
        // The list then shows the rows from it on: those of the source's order, ids included.
        for (int r = at; r < at + 100 && r < names.size(); ++r) {
            QCOMPARE(rs.valueAt(r, rs.fieldIndex("nome")).toString(), names.at(r));
            QCOMPARE(rs.rowIdAt(r), ids.at(r));
        }
    }
    {
        // Opened on the last row: its position, the end after it, and back.
        Recordset rs(d, source);
        rs.moveLast();
        // The row is checked before its position is asked for: reaching the end and counting up to
        // it are tested separately.
        QCOMPARE(idOf(rs), ids.last());
        rs.movePrevious();
        QCOMPARE(idOf(rs), ids.at(ids.size() - 2));
        rs.moveLast();
        QCOMPARE(rs.absolutePosition(), ids.size() - 1);
        rs.moveNext();
        // One step beyond the last row is the end, and one step back returns to the last row.
        QVERIFY(rs.eof());
        rs.movePrevious();
        QCOMPARE(idOf(rs), ids.last());
    }
    {
        // Found, then edited: the write lands on the row found, and the set still lists its rows.
        Recordset rs(d, source);
        QVERIFY(rs.findFirst("[nome] = ?", {wanted}));
        rs.edit();
        rs.setField("numero", -1);
        rs.update();
        // The other rows have numbers from 0 to 1499, so -1 identifies the row that was edited and
        // its id tells whether it was the one found.
        QCOMPARE(d->scalar("select [id] from grande where [numero] = -1").toLongLong(), ids.at(at));
        // No source sorts by [numero], so the edited row keeps its place.
        QCOMPARE(rs.absolutePosition(), at);
        QCOMPARE(rs.recordCount(), names.size());
        // Found, then deleted: the next move reaches the row after it.
        QVERIFY(rs.findFirst("[nome] = ? and [numero] <> -1", {wanted}));
        // The search above leaves out the edited row by its -1, so the first row left is the next
        // one with the same name.
        const int second = int(names.indexOf(wanted, at + 1));
        QCOMPARE(idOf(rs), ids.at(second));
        rs.deleteRow();
        QVERIFY(!rs.hasCurrent());
        rs.moveNext();
        // The move after the delete goes to the row that followed, neither skipping it nor
        // returning to the first row.
        QCOMPARE(idOf(rs), ids.at(second + 1));
        QCOMPARE(d->scalar("select count(*) from grande where [id] = ?", {ids.at(second)}).toInt(), 0);
    }
    {
        // A row added joins the end; the current row stays.
        Recordset last(d, source);
        last.moveLast();
        last.addNew();
        last.setField("nome", "ZZZ");
        last.setField("gruppo", "b");
        last.update();
        // Adding has not moved the set. ZZZ then follows the last row even in a descending set,
        // where a refresh would list it elsewhere.
        QCOMPARE(idOf(last), ids.last());
        last.moveNext();
        QCOMPARE(last.text("nome"), "ZZZ");
    }
    {
        // Emptiness answered without counting: a big set, a set whose rows were all deleted after it
        // opened (deleted rows stay in it as holes until refreshed), a set with no row.
        Recordset full(d, source);
        QVERIFY(!full.isEmpty());
        // The highest number in the table is 1499, so nothing meets this condition.
        Recordset none(d, "select * from grande where [numero] > 100000");
        QVERIFY(none.isEmpty());
        d->execute("Delete * from [grande]");
        // Asks just that the two answers agree on a set opened before its rows were deleted; after
        // the refresh the set has to be empty.
        QCOMPARE(full.isEmpty(), full.recordCount() == 0);
        full.refresh();
        QVERIFY(full.isEmpty());
    }
}

void TestDatabase::likeByIndexSelectsTheSameRows_data() {
    QTest::addColumn<QString>("pattern");
    // The patterns cover whole words, prefixes, accents, a word in the middle, digits for the
    // numeric columns and the empty text. Each serves as the name of its test row as well as its
    // value.
    for (const char* p : {"rossi", "ROSS*", "città*", "CITTÀ", "citta*", "d?angelo", "50% [*]*", "*o*", "b*", "B*", "5*", "Ù*", "zz*", "1*", "3*", "1", "6*", ""})
        QTest::newRow(p) << QString::fromUtf8(p);
}

void TestDatabase::likeByIndexSelectsTheSameRows() {
    QFETCH(QString, pattern);
    Scratch s;
    DatabasePtr d = customerDatabase();
    // The same names in a column compared byte by byte, to show that the rewriting keeps the like's rule.
    d->executeScript("CREATE TABLE [grezzi] ([n] TEXT); CREATE INDEX [ix_n] ON [grezzi]([n]);"
                     "CREATE INDEX [ix_citta] ON [clienti]([citta]);"
                     "INSERT INTO [grezzi] SELECT [nominativo] FROM [clienti]; INSERT INTO [grezzi] SELECT [citta] FROM [clienti];"
                     "INSERT INTO [clienti] ([nominativo], [citta]) VALUES ('Ùltimo', 'cittadella'), ('rossini', 'Città Nuova');");
    // Each source filters one column: two with the ITALIAN collation, one compared by bytes, then
    // two numeric ones.
    for (const QString& source : {QString("select [nominativo] from clienti where [nominativo] like ?"),
                                  QString("select [citta] from clienti where [citta] like ?"),
                                  QString("select [n] from grezzi where [n] like ?"),
                                  // Numbers are matched by the text they are written with.
                                  QString("select [ordini] from clienti where [ordini] like ?"),
                                  QString("select [id cliente] from clienti where [id cliente] like ?")}) {
        Recordset rs(d, source, {pattern});
        // What must be selected is worked out without the query's own like: every row is read and
        // put to likeMatch. Nulls are left out beforehand, because like never holds for them.
        QStringList expected;
        // Cutting the text at " where " leaves the select without its condition; rowid order makes
        // the first expected value the first in the table.
        Statement all(*d, translateSql(source.section(" where ", 0, 0) + " order by rowid"));
        while (all.next())
            if (!all.value(0).isNull() && likeMatch(pattern, all.value(0).toString()))
                expected << all.value(0).toString();
        // Counts are compared and not the lists, since a condition answered from an index may give
        // the rows in another order.
        QCOMPARE(rs.recordCount(), expected.size());
        Recordset fresh(d, source.section(" where ", 0, 0));
        // Takes what stands between the first pair of brackets: "select [n] from grezzi ..." gives
        // "n".
        const QString column = source.section('[', 1, 1).section(']', 0, 0);
        // The same pattern used as a search over the whole table: it has to succeed exactly when
        // some row was expected, and to stop at the first of them.
        QCOMPARE(fresh.findFirst(QString("[%1] like ?").arg(column), {pattern}), !expected.isEmpty());
        if (!expected.isEmpty()) QCOMPARE(fresh.text(column), expected.first());
    }
}

// The child of openingFailuresAreToldApart and of the kill loop: runs one job in `folder`.
static int childJob(const QString& job, const QString& folder);

namespace {

// Runs this test program as a child doing `job`; as root the child drops to nobody so that
// file permissions count.
QProcess* startChild(const QString& job, const QString& folder, bool unprivileged = false) {
    // The caller owns the process; the tests put it into a unique_ptr at once.
    auto* child = new QProcess;
    // The permission bits do not hold root back, so as root the read-only cases would simply
    // succeed.
    if (unprivileged && ::geteuid() == 0) {
        child->setProgram(QStringLiteral("setpriv"));
        child->setArguments({"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                             "--child", job, folder});
    } else {
        child->setProgram(QCoreApplication::applicationFilePath());
        child->setArguments({"--child", job, folder});
    }
    // The tests read the child's answer from standard output, so messages on its error channel
    // must not be mixed into it.
    child->setProcessChannelMode(QProcess::SeparateChannels);
    // Returns without waiting: the child may not be running yet when the caller gets it.
    child->start();
    return child;
}

// A file that cannot be opened gives the same empty bytes as an empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// An empty message marks the case that must succeed. The others name a part of the Italian text
// the user is to see, different for each cause.
void TestDatabase::openingFailuresAreToldApart_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message"); // a piece of the message; "" when opening succeeds
    QTest::newRow("missing: created") << "missing" << "";
    QTest::newRow("not a database") << "garbage" << "non è un database del programma o è danneggiato";
    QTest::newRow("locked by another program") << "locked" << "è bloccato da un altro programma";
    QTest::newRow("read-only file") << "readonly-file" << "è di sola lettura: il programma non può registrarvi";
    QTest::newRow("read-only folder") << "readonly-folder" << "La cartella";
}

void TestDatabase::openingFailuresAreToldApart() {
    QFETCH(QString, state);
    QFETCH(QString, message);
    Scratch s;
    // A folder of its own, so that its permissions can be taken away without touching the scratch
    // folder itself.
    const QString folder = s.file("dati");
    QDir().mkpath(folder);
    const QString file = folder + "/ambrevo4.mdb";
    // The remaining states need a real database. It is made in the scratch folder, closed, and
    // moved into place afterwards.
    if (state != "missing" && state != "garbage") {
        DatabasePtr d = lettersDatabase();
        Database::closeAll();
        QVERIFY(QFile::rename(s.file("ambrevo4.mdb"), file));
    }
    if (state == "garbage") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Questo non è un database, ma una lettera.\n").repeated(200));
    }
    // Read before the other program locks the file: closing any handle of it drops this process's locks.
    const QByteArray before = fileBytes(file);
    // The other program: a connection of its own that holds the file exclusively.
    sqlite3* other = nullptr;
    if (state == "locked") {
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
        // The exclusive mode, the open transaction and the unfinished insert keep the file locked
        // until this connection is closed, after the child has ended.
        QCOMPARE(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO [t] ([nome]) VALUES ('Z');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    // A child running as another user has to be able to pass through the scratch folder to reach
    // the file.
    QFile::setPermissions(s.path(), QFile::permissions(s.path()) | QFile::ExeOther | QFile::ReadOther);
    // In Qt's permission flags each hex digit is one class of users: 7 is read, write and execute,
    // 6 is read and write.
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
    if (state == "readonly-file") QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
    if (state == "readonly-folder") {
        // The file stays writable and just the folder is closed. SQLite needs to create its
        // journal beside the database, so a folder that cannot be written stops the writing as
        // well.
        QFile::setPermissions(file, QFile::Permissions(0x6666));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }
    const bool needsUser = state.startsWith("readonly");
    // As root and without setpriv the child would keep root's rights, and these two states could
    // not be shown.
    if (needsUser && ::geteuid() == 0 && QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("running as root without setpriv: file permissions cannot be shown");
    std::unique_ptr<QProcess> child(startChild("open", folder, needsUser));
    QVERIFY(child->waitForFinished(30000));
    const QString out = QString::fromUtf8(child->readAllStandardOutput()).trimmed();
    // Closing without a commit also discards the inserted Z, which is why the bytes can still be
    // compared with those read before.
    if (other) sqlite3_close(other);
    // Given back before the checks, because a failed check leaves the test at once.
    QFile::setPermissions(folder, QFile::Permissions(0x7777));
    if (message.isEmpty()) {
        QCOMPARE(out, QString("aperto"));
        // The child has really created the database, and not an empty file.
        QVERIFY(QFileInfo(file).size() > 0);
        return;
    }
    QVERIFY2(out.contains(message), qPrintable(out));
    // A message about the folder has to name the file; the other messages carry its full path as
    // the user's system writes it.
    QVERIFY2(out.contains(state == "readonly-folder" ? QString("ambrevo4.mdb") : QDir::toNativeSeparators(file)),
             qPrintable(out));
    // Italian only: no text of the engine's own.
    for (const char* english : {"file is not", "unable", "locked", "readonly", "attempt to"})
        QVERIFY2(!out.contains(QLatin1String(english)), qPrintable(out));
    // The word for a damaged file may appear for the garbage file and for no other cause: a locked
    // or read-only database must not be called damaged.
    QCOMPARE(out.contains("danneggiato"), state == "garbage");
    // A failed opening leaves the file byte for byte as it was.
    QCOMPARE(fileBytes(file), before);
}

void TestDatabase::commitsSurviveKilledWriters() {
    Scratch s;
    const QString folder = s.path();
    // A fixed seed, so every run draws the same series of waits.
    QRandomGenerator random(20260517);
    qint64 lastSeen = 0;
    // All rounds work on the one file, so each writer starts from what the killed one before it
    // left.
    for (int round = 0; round < 12; ++round) {
        std::unique_ptr<QProcess> child(startChild("commit-loop", folder));
        QVERIFY(child->waitForStarted());
        // The first output is the first number committed by this child; before that there would be
        // nothing to compare.
        QVERIFY(child->waitForReadyRead(20000));
        // Between 30 and 149 milliseconds, so the kill falls at different moments of a
        // transaction.
        QThread::msleep(30 + random.bounded(120));
        child->kill();
        child->waitForFinished();
        const QList<QByteArray> lines = child->readAllStandardOutput().split('\n');
        // The last line that is not blank counts, since the numbers grow from line to line.
        qint64 committed = 0;
        for (const QByteArray& line : lines)
            if (!line.trimmed().isEmpty()) committed = line.trimmed().toLongLong();
        DatabasePtr d = Database::open("ambrevo4.mdb");
        QCOMPARE(d->scalar("PRAGMA integrity_check").toString(), "ok");
        // Every transaction rewrites every row with its number: all rows carry one number, at least
        // the last one the writer saw committed.
        QCOMPARE(d->scalar("select count(*) from [giri]").toInt(), 300);
        // A transaction applied in part would leave rows with the old number beside rows with the
        // new one.
        QCOMPARE(d->scalar("select count(distinct [giro]) from [giri]").toInt(), 1);
        const qint64 stored = d->scalar("select max([giro]) from [giri]").toLongLong();
        // The stored number may be ahead of the printed one, because the child can be killed after
        // its commit and before its print. It may not be behind it, nor behind the previous round.
        QVERIFY2(stored >= committed && stored >= lastSeen,
                 qPrintable(QString("round %1: stored %2, committed %3").arg(round).arg(stored).arg(committed)));
        lastSeen = stored;
        // Closed before the next child starts writing to the same file.
        Database::closeAll();
    }
}

void TestDatabase::normalExitLeavesEveryRowInTheFile() {
    Scratch s;
    std::unique_ptr<QProcess> child(startChild("write-and-exit", s.path()));
    QVERIFY(child->waitForFinished(30000));
    // The child came to its end by itself and returned from its job, unlike the killed ones above.
    QCOMPARE(child->exitCode(), 0);
    // Users back up by copying the one file: the copy alone holds every committed row.
    QDir().mkpath(s.file("copia"));
    QVERIFY(QFile::copy(s.file("ambrevo4.mdb"), s.file("copia/ambrevo4.mdb")));
    // The database is opened by its relative name, so the current folder decides that the copy is
    // the one read.
    QDir::setCurrent(s.file("copia"));
    DatabasePtr d = Database::open("ambrevo4.mdb");
    // The three letters of the fixture and five batches of 100 rows.
    QCOMPARE(d->scalar("select count(*) from [t]").toInt(), 3 + 500);
    QDir::setCurrent(s.path());
}

// The child of killedWriterLeavesNoTrace: half of a multi-row write, then it waits to be killed.
static int writeAndWait(const QString& folder) {
    // The database is named relatively here as well, so the child first moves to the folder given
    // by its parent.
    QDir::setCurrent(folder);
    DatabasePtr d = Database::open("ambrevo4.mdb");
    Transaction tx(*d);
    d->execute("Delete * from clienti where [id cliente]=?", {1});
    for (int i = 0; i < 500; ++i) d->execute("insert into clienti ([nominativo]) values (?)", {QString("N%1").arg(i)});
    // Printed after the last write and before any commit: the parent kills on reading this line,
    // so its place decides what the test proves.
    fputs("writing\n", stdout);
    // Output to a pipe is buffered, and without the flush the parent would wait in vain.
    fflush(stdout);
    // Long enough for the kill to arrive; the commit below is reached only when it does not.
    QThread::sleep(60);
    tx.commit();
    return 0;
}

// Does one job for the parent and reports on standard output. "open" returns 0 even when opening
// fails, because the text printed is the answer; "commit-loop" has no end of its own and runs
// until it is killed.
static int childJob(const QString& job, const QString& folder) {
    QDir::setCurrent(folder);
    if (job == "open") {
        try {
            // Success and failure both end up as one text: "aperto", or the message of the error,
            // which the parent searches for the expected words.
            schema::openAmbrevo();
            fputs("aperto\n", stdout);
        } catch (const DbError& e) {
            fputs(e.text().toUtf8().constData(), stdout);
        }
        return 0;
    }
    if (job == "write-and-exit") {
        DatabasePtr d = lettersDatabase();
        // A set left open to the end, as a window may leave one.
        new Recordset(d, "t");
        // Five separate commits, so the file has been written several times while the set opened
        // above is still there.
        for (int batch = 0; batch < 5; ++batch) {
            Transaction tx(*d);
            for (int i = 0; i < 100; ++i) d->execute("insert into [t] ([nome]) values (?)", {QString("N%1").arg(i)});
            tx.commit();
        }
        // Leaves through main as a normal program does, with the set never destroyed; the rows
        // must be in the file all the same.
        return 0;
    }
    if (job == "commit-loop") {
        // The first child finds no file and creates it, the later ones open what is there.
        DatabasePtr d = Database::resolve("ambrevo4.mdb").isEmpty() ? Database::create("ambrevo4.mdb")
                                                                     : Database::open("ambrevo4.mdb");
        // Journaling turned off shows what the test guards against.
        if (qEnvironmentVariableIsSet("AMBREVO_TEST_JOURNAL_OFF")) d->executeScript("PRAGMA journal_mode=OFF");
        // The table and its rows are made in one transaction, so a child killed during it leaves
        // no table behind and the next one makes it again.
        if (!d->hasTable("giri")) {
            Transaction tx(*d);
            d->executeScript("CREATE TABLE [giri] ([id] INTEGER PRIMARY KEY AUTOINCREMENT, [giro] INTEGER, [testo] TEXT)");
            for (int i = 0; i < 300; ++i)
                d->execute("insert into [giri] ([giro], [testo]) values (0, ?)", {QString(1000, QChar(char16_t('a' + i % 26)))});
            tx.commit();
        }
        // Goes on from the number stored last, so the numbers also grow from one child to the
        // next.
        qint64 round = d->scalar("select max([giro]) from [giri]").toLongLong();
        for (;;) {
            ++round;
            Transaction tx(*d);
            // Rewrites all 300 rows, about 300,000 characters, in one statement: large enough to
            // touch many pages, so a kill can fall in the middle of the writing.
            d->execute("update [giri] set [giro]=?, [testo]=? ", {round, QString(1000, QChar(char16_t('a' + round % 26)))});
            // The commit comes before the print, so every number the parent reads belongs to a
            // finished transaction. The other way round it could read one that was never stored.
            tx.commit();
            fprintf(stdout, "%lld\n", round);
            // Sent line by line; numbers left in the buffer would be lost with the kill.
            fflush(stdout);
        }
    }
    // Reached for a job name that is none of the three.
    return 1;
}

int main(int argc, char** argv) {
    // Comes first because both the tests and the child jobs use Qt, and the tests ask the
    // application for its own path to start themselves again.
    QCoreApplication app(argc, argv);
    // The number of arguments is checked before argv[1] is looked at. Any other command line goes
    // on to the tests below with its arguments untouched, so the usual Qt Test options work.
    if (argc == 3 && QByteArray(argv[1]) == "--write-and-wait") return writeAndWait(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return childJob(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestDatabase t;
    // The result is the number of failed tests, so the program ends with 0 when all have passed.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_database.moc"
