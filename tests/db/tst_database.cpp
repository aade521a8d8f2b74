#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/Transaction.h"

#include <QProcess>
#include <QtTest>

using namespace db;

namespace {

// A small customer table with a counter, a unique index and the field kinds the windows use.
DatabasePtr customerDatabase() {
    DatabasePtr d = Database::create(QStringLiteral("ambrevo4.mdb"));
    d->executeScript(QStringLiteral(
        "CREATE TABLE [clienti] ([id cliente] INTEGER PRIMARY KEY AUTOINCREMENT, [nominativo] TEXT(30) COLLATE ITALIAN,"
        " [citta] TEXT(30) COLLATE ITALIAN, [fido] REAL, [ordini] INTEGER, [nato] DATETIME, [attivo] BOOLEAN);"
        "CREATE UNIQUE INDEX [ux_nominativo] ON [clienti]([nominativo]);"
        "INSERT INTO [clienti] ([nominativo],[citta],[fido],[ordini],[nato],[attivo]) VALUES"
        " ('ROSSI','CITTÀ',10.5,3,'2001-03-05',1), ('D''ANGELO','Roma',NULL,NULL,NULL,0),"
        " ('bianchi','città',2,1,'1999-12-31',1), ('50% *SCONTO*','Milano',0,0,NULL,0);"));
    return d;
}

int countRows(Database& d, const QString& table) { return d.scalar(QStringLiteral("select count(*) from ") + table).toInt(); }

} // namespace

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
    void browsingAndDelete();
    void sqlTextSources();
    void fieldConversions_data();
    void fieldConversions();
    void duplicateKeyChangesNothing();
    void missingTable();
    void dateLiteralSelectsTheRightDay();
    void transactionsAreAllOrNothing();
    void killedWriterLeavesNoTrace();
};

void TestDatabase::translation_data() {
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("date literal") << "Delete * from [DDT] where [data_fattura]>=#03/05/2001# and [data_fattura]<=#12/31/2001#"
                                  << "DELETE FROM [DDT] where [data_fattura]>='2001-03-05' and [data_fattura]<='2001-12-31'";
    QTest::newRow("booleans") << "select * from articoli where [inlire]=true and [articolocomposto]=false"
                              << "select * from articoli where [inlire]=1 and [articolocomposto]=0";
    QTest::newRow("quoted words stay") << "select * from t where [a]='true & #1/1/2001#' and [b]=\"x'y\""
                                       << "select * from t where [a]='true & #1/1/2001#' and [b]='x''y'";
    QTest::newRow("unnamed aggregate") << "Select sum([importo]) from pagamenticlienti where [tipo_documento]<>'FT'"
                                       << "Select sum([importo]) AS Expr1000 from pagamenticlienti where [tipo_documento]<>'FT'";
    QTest::newRow("named and plain columns") << "select [id cliente], count(*) as n, max([fido]), t.[x] from t"
                                             << "select [id cliente], count(*) as n, max([fido]) AS Expr1000, t.[x] from t";
    QTest::newRow("order desc without blank") << "select * from primanota order by [data_reg]desc"
                                              << "select * from primanota order by [data_reg]desc";
    QTest::newRow("concatenation") << "select [a] & ' ' & [b] as c from t" << "select [a] || ' ' || [b] as c from t";
}

void TestDatabase::translation() {
    QFETCH(QString, dialect);
    QFETCH(QString, sqlite);
    QCOMPARE(translateSql(dialect), sqlite);
}

void TestDatabase::likeMatcher_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("prefix") << "ROS*" << "rossi" << true;
    QTest::newRow("contains") << "*ang*" << "D'ANGELO" << true;
    QTest::newRow("apostrophe as ?") << "D?ANGELO" << "D'ANGELO" << true;
    QTest::newRow("whole text any case") << "città" << "CITTÀ" << true;
    QTest::newRow("accent is distinct") << "citta" << "città" << false;
    QTest::newRow("percent is literal") << "50%" << "50%" << true;
    QTest::newRow("percent is not a wildcard") << "5%" << "50" << false;
    QTest::newRow("underscore literal") << "a_b" << "axb" << false;
    QTest::newRow("digit") << "A#" << "A7" << true;
    QTest::newRow("digit refuses letter") << "A#" << "AB" << false;
    QTest::newRow("class") << "[a-c]x" << "Bx" << true;
    QTest::newRow("negated class") << "[!a-c]x" << "dx" << true;
    QTest::newRow("unbalanced bracket") << "a[b" << "a[b" << true;
    QTest::newRow("escaped star") << "[*]SCONTO" << "*SCONTO" << true;
    QTest::newRow("escaped star is literal") << "[*]SCONTO" << "xSCONTO" << false;
    QTest::newRow("backtracking") << "*a*b" << "xaxxab" << true;
    QTest::newRow("empty") << "" << "" << true;
}

void TestDatabase::likeMatcher() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(likeMatch(pattern, text), matches);
    QCOMPARE(likeMatch(likeLiteral(text), text), true);
}

void TestDatabase::textRule() {
    QCOMPARE(compareText(QStringLiteral("CITTÀ"), QStringLiteral("città")), 0);
    QVERIFY(compareText(QStringLiteral("citta"), QStringLiteral("città")) != 0);
    Scratch s;
    DatabasePtr d = customerDatabase();
    // Sorted with accented letters beside their base letters, whatever the case.
    Statement st(*d, QStringLiteral("SELECT v FROM (SELECT 'cittb' v UNION ALL SELECT 'CITTÀ' UNION ALL SELECT 'citta'"
                                    " UNION ALL SELECT 'Citz' UNION ALL SELECT 'bianco') ORDER BY v COLLATE ITALIAN"));
    QStringList order;
    while (st.next()) order << st.value(0).toString();
    QCOMPARE(order, QStringList({"bianco", "citta", "CITTÀ", "cittb", "Citz"}));
    QCOMPARE(d->scalar("select count(*) from clienti where [citta]='CITTÀ'").toInt(), 2);
}

void TestDatabase::fileNamesIgnoreCase() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    QCOMPARE(Database::open("AMBREVO4.MDB").get(), d.get());
    QCOMPARE(Database::open("Ambrevo4.mdb").get(), d.get());
    Recordset a(d, "CLIENTI"), b(d, "[Clienti]");
    QCOMPARE(a.recordCount(), 4);
    QCOMPARE(b.field("NOMINATIVO").toString(), "ROSSI");
    QCOMPARE(b.field("[Nominativo]").toString(), "ROSSI");
    try {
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
    f.write(QByteArray("Standard Jet DB").repeated(400));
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
    rs.moveNext();
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    rs.addNew();
    rs.setField("nominativo", "VERDI");
    rs.setField("fido", "12,5");
    rs.update();
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    QCOMPARE(rs.recordCount(), 5);
    rs.moveLast();
    QCOMPARE(rs.field("nominativo").toString(), "VERDI");
    QCOMPARE(rs.field("fido").toDouble(), 12.5);
    QCOMPARE(rs.field("id cliente").toLongLong(), 5);
    // A re-read lists the rows in the order they were added: the last one is the newest.
    rs.refresh();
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
    QCOMPARE(rs.field("id cliente").toLongLong(), 6);
}

void TestDatabase::findFirst() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "select * from clienti order by [nominativo]");
    QCOMPARE(rs.field("nominativo").toString(), "50% *SCONTO*");
    // The typed apostrophe becomes "?" and still finds the name.
    QVERIFY(rs.findFirst("[nominativo] like ?", {QString("D'ANGELO").replace('\'', '?')}));
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    QVERIFY(!rs.noMatch());
    // No match leaves the current row where it was.
    QVERIFY(!rs.findFirst("[nominativo] like ?", {"ZETA*"}));
    QVERIFY(rs.noMatch());
    QCOMPARE(rs.field("nominativo").toString(), "D'ANGELO");
    // The first match in the set's order, not in the table's.
    QVERIFY(rs.findFirst("[citta] = ?", {"città"}));
    QCOMPARE(rs.field("nominativo").toString(), "bianchi");
    // "*" typed by the user matches any run; made literal it matches only itself.
    QVERIFY(rs.findFirst("[nominativo] like ?", {"*"}));
    QCOMPARE(rs.absolutePosition(), 0);
    QVERIFY(!rs.findFirst("[nominativo] like ?", {likeLiteral("50% *SCONTO")}));
    QVERIFY(rs.findFirst("[nominativo] like ?", {likeLiteral("50% *sconto*")}));
}

void TestDatabase::browsingAndDelete() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "clienti");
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
    QVERIFY(!rs.hasCurrent());
    QVERIFY_THROWS_EXCEPTION(DbError, rs.field("nominativo"));
    rs.moveNext();
    QCOMPARE(rs.field("nominativo").toString(), "bianchi");
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(countRows(*d, "clienti"), 3);
}

void TestDatabase::sqlTextSources() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset sum(d, "Select sum([fido]) from clienti where [attivo]=true");
    QCOMPARE(sum.field("expr1000").toDouble(), 12.5);
    QVERIFY(!sum.updatable());
    QVERIFY_THROWS_EXCEPTION(DbError, sum.addNew());

    Recordset desc(d, "select * from clienti order by [id cliente]desc");
    QCOMPARE(desc.field("nominativo").toString(), "50% *SCONTO*");
    QVERIFY(desc.updatable());
    desc.edit();
    desc.setField("citta", "Torino");
    desc.update();
    QCOMPARE(d->scalar("select [citta] from clienti where [id cliente]=4").toString(), "Torino");

    // Rows written elsewhere show after a Refresh; the set's order is the one it was read in.
    Recordset grouped(d, "select [citta], count(*) as n from clienti group by [citta] order by [citta]");
    QCOMPARE(grouped.recordCount(), 3);
    QVERIFY(grouped.findFirst("[citta]=?", {"CITTÀ"}));
    QCOMPARE(grouped.field("n").toInt(), 2);
    d->execute("Delete * from clienti where [citta]=?", {"Roma"});
    grouped.refresh();
    QCOMPARE(grouped.recordCount(), 2);
}

void TestDatabase::fieldConversions_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("read"); // invalid: refused with 3421
    QTest::newRow("italian decimal") << "fido" << QVariant("1.234,50") << QVariant(1234.5);
    QTest::newRow("empty text is Null") << "fido" << QVariant("") << QVariant();
    QTest::newRow("not a number") << "fido" << QVariant("12a") << QVariant(QVariant::fromValue(QString("refused")));
    QTest::newRow("double comma") << "ordini" << QVariant("1,,5") << QVariant(QVariant::fromValue(QString("refused")));
    QTest::newRow("integer from text") << "ordini" << QVariant("42") << QVariant(qlonglong(42));
    QTest::newRow("date text") << "nato" << QVariant("05/03/2001") << QVariant(QDate(2001, 3, 5));
    QTest::newRow("impossible date") << "nato" << QVariant("31/02/2001") << QVariant(QVariant::fromValue(QString("refused")));
    QTest::newRow("boolean") << "attivo" << QVariant(true) << QVariant(true);
    QTest::newRow("number into text") << "citta" << QVariant(12.5) << QVariant("12,5");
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
    const bool refused = read.typeId() == QMetaType::QString && read.toString() == "refused";
    if (refused) {
        QVERIFY_THROWS_EXCEPTION(DbError, rs.setField(field, written));
        rs.cancelUpdate();
        rs.refresh();
        QCOMPARE(rs.field(field), before);
        return;
    }
    rs.setField(field, written);
    rs.update();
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
        rs.update();
        QFAIL("a duplicate must be refused");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), err::DuplicateKey);
    }
    rs.cancelUpdate();
    QCOMPARE(countRows(*d, "clienti"), 4);
    QCOMPARE(rs.recordCount(), 4);
}

void TestDatabase::missingTable() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    for (const QString& source : {QString("Versione"), QString("select * from versione")}) {
        try {
            Recordset rs(d, source);
            QFAIL("a missing table must be reported");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), err::MissingTable);
        }
    }
}

void TestDatabase::dateLiteralSelectsTheRightDay() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    Recordset rs(d, "select * from clienti where [nato]=#03/05/2001#");
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.field("nato").toDate(), QDate(2001, 3, 5));
    QCOMPARE(d->scalar("select Month([nato]) & '/' & Year([nato]) from clienti where [id cliente]=1").toString(), "3/2001");
}

void TestDatabase::transactionsAreAllOrNothing() {
    Scratch s;
    DatabasePtr d = customerDatabase();
    try {
        Transaction tx(*d);
        d->execute("Delete * from clienti where [id cliente]=?", {1});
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
        outer.commit();
    }
    QCOMPARE(countRows(*d, "clienti"), 3);
    QCOMPARE(d->scalar("select count(*) from clienti where [id cliente]=2").toInt(), 1);
}

void TestDatabase::killedWriterLeavesNoTrace() {
    Scratch s;
    {
        DatabasePtr d = customerDatabase();
    }
    Database::closeAll();
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--write-and-wait", s.path()});
    child.start();
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("writing"));
    child.kill();
    child.waitForFinished();
    DatabasePtr d = Database::open("ambrevo4.mdb");
    QCOMPARE(countRows(*d, "clienti"), 4);
    QCOMPARE(d->scalar("select [nominativo] from clienti where [id cliente]=1").toString(), "ROSSI");
}

// The child of killedWriterLeavesNoTrace: half of a multi-row write, then it waits to be killed.
static int writeAndWait(const QString& folder) {
    QDir::setCurrent(folder);
    DatabasePtr d = Database::open("ambrevo4.mdb");
    Transaction tx(*d);
    d->execute("Delete * from clienti where [id cliente]=?", {1});
    for (int i = 0; i < 500; ++i) d->execute("insert into clienti ([nominativo]) values (?)", {QString("N%1").arg(i)});
    fputs("writing\n", stdout);
    fflush(stdout);
    QThread::sleep(60);
    tx.commit();
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write-and-wait") return writeAndWait(QString::fromLocal8Bit(argv[2]));
    TestDatabase t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_database.moc"
