/*
 * Tests the upgrade of an ambrevo4.mdb database from the 4.1.3 layout to 4.1.4, both through
 * DatabaseUpgrade and through the aggiorna window. Helpers build an old file, optionally with the
 * leftovers of an interrupted run; the tests then run the upgrade and compare rows, version and
 * table layout, or compare file snapshots where nothing may change. One test starts this same
 * executable as a child process, lets it stop at a chosen step and kills it, which is why main
 * looks at its arguments before starting the test run. A Scratch has to come before any database,
 * since the file is opened by a fixed name.
 */
#include "Scratch.h"
#include "StoredRows.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"
#include "shell/DatabaseUpgrade.h"
#include "shell/aggiorna.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QtTest>

using shell::DatabaseUpgrade;

namespace {

// The components table as the 4.1.3 layout had it: no key, narrower texts, Null allowed everywhere.
const char* kOldComponents =
    "CREATE TABLE [articoli_famiglia] ([ID Suo] INTEGER, [ID Articolo] INTEGER, [Codice] TEXT(15),"
    " [Descrizione] TEXT(50), [Unità] TEXT(3), [Qtà] REAL, [Rifarticolo] REAL);"
    "INSERT INTO [articoli_famiglia] VALUES (3, 100, 'VITE', 'Vite M4', 'PZ', 4, 12);"
    "INSERT INTO [articoli_famiglia] VALUES (7, 100, NULL, 'Dado', 'PZ', NULL, 0);"
    "INSERT INTO [articoli_famiglia] VALUES (12, 101, 'ROND', NULL, NULL, 2.5, NULL);"
    "INSERT INTO [articoli_famiglia] VALUES (15, NULL, 'X', 'senza articolo', 'NR', 1, 5);";
// Kept apart so that a test can choose whether to include it. The Null id can be stored only
// because the old [ID Suo] is a plain column; as an INTEGER PRIMARY KEY it would be given a number
// on insert.
const char* kComponentWithoutId =
    "INSERT INTO [articoli_famiglia] VALUES (NULL, 101, 'SENZAID', 'riga senza id', 'PZ', 1, 0);";

// The same components after the upgrade, empty fields turned into 0 or "".
const QStringList kUpgraded{"3|100|VITE|Vite M4|PZ|4|12", "7|100||Dado|PZ|0|0", "12|101|ROND|||2.5|0",
                            "15|0|X|senza articolo|NR|1|5"};
// A component that had no id takes the next one.
const QString kRenumbered = QStringLiteral("16|101|SENZAID|riga senza id|PZ|1|0");

// The rebuilt table's form, also used for the copy table an interrupted run leaves behind.
QString newComponents(const QString& table) {
    // AUTOINCREMENT makes SQLite remember the highest id ever given, which counterNeverReusesIds
    // depends on.
    return QStringLiteral(
               "CREATE TABLE [%1] ([ID Suo] INTEGER PRIMARY KEY AUTOINCREMENT, [ID Articolo] INTEGER,"
               " [Codice] TEXT(18), [Descrizione] TEXT(250), [Unità] TEXT(3), [Qtà] REAL,"
               " [Rifarticolo] REAL);")
        .arg(table);
}

// Copies rows the way the step-by-step upgrade did, empty fields turned into 0 or "".
QString copyRows(const QString& from, const QString& to, int limit) {
    // Rows go in rowid order, so a limit of 2 copies the components with ids 3 and 7, and 99
    // covers the whole table. A Null id would become 0 here, so the row without an id must stay
    // outside the limit or out of the table: it is inserted fifth, and the one test that has it
    // copies two rows.
    return QStringLiteral(
               "INSERT INTO [%2] SELECT ifnull([ID Suo],0), ifnull([ID Articolo],0), ifnull([Codice],''),"
               " ifnull([Descrizione],''), ifnull([Unità],''), ifnull([Qtà],0), ifnull([Rifarticolo],0)"
               " FROM [%1] ORDER BY rowid LIMIT %3;")
        .arg(from, to)
        .arg(limit);
}

// An ambrevo4.mdb of the old layout: `version` is the stored number, "none" for no version table,
// "norow" for a table without a row, "null" for a row without a number.
db::DatabasePtr oldDatabase(const QString& version, bool withComponentWithoutId = false) {
    // Creates the file in the current directory and leaves it there after the returned pointer is
    // released; some callers need only the file.
    db::DatabasePtr d = db::Database::create(schema::kAmbrevoFile);
    d->executeScript(QString::fromUtf8(kOldComponents));
    if (withComponentWithoutId) d->executeScript(QString::fromUtf8(kComponentWithoutId));
    // "none" skips the table, "norow" creates it and inserts nothing, "null" inserts a row with a
    // Null number, and any other text is stored exactly as given, trailing blanks included.
    if (version != QLatin1String("none"))
        d->executeScript(
            "CREATE TABLE [Versione] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [numero] TEXT(10));");
    if (version == QLatin1String("null"))
        d->executeScript("INSERT INTO [Versione] ([numero]) VALUES (NULL);");
    else if (version != QLatin1String("none") && version != QLatin1String("norow"))
        d->execute("insert into [Versione] ([numero]) values (?)", {version});
    return d;
}

// Turns each component into one line of seven fields joined by bars, sorted by id, to match the
// form of kUpgraded. Empty texts stay visible as adjacent bars, as in 12|101|ROND|||2.5|0.
QStringList components(db::Database& d) {
    db::Statement st(d,
                     "SELECT [ID Suo], [ID Articolo], [Codice], [Descrizione], [Unità], [Qtà], [Rifarticolo]"
                     " FROM [articoli_famiglia] ORDER BY [ID Suo]");
    QStringList rows;
    while (st.next()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << storedText(st.value(i));
        rows << fields.join(u'|');
    }
    return rows;
}

int versionRows(db::Database& d) {
    return d.scalar("select count(*) from [Versione]").toInt();
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row, so the messages the window tests count come from their own row
    // alone.
    void init() { ui::Messages::startScript(); }
    void cleanup() { ui::Messages::stopScript(); }

    void detectsOldVersion_data();
    void detectsOldVersion();
    void upgradesOldDatabase_data();
    void upgradesOldDatabase();
    void counterNeverReusesIds();
    void newDatabaseNeedsNoUpgrade();
    void completesInterruptedRun_data();
    void completesInterruptedRun();
    void failureLeavesDatabaseAsItWas();
    void killedUpgradeLosesNothing_data();
    void killedUpgradeLosesNothing();

    void windowConfirmUpgradesAndCloses();
    void windowFailureStaysOpen();
    void windowLeaveWithoutUpgrade_data();
    void windowLeaveWithoutUpgrade();
};

void TestUpgrade::detectsOldVersion_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("needed");
    QTest::newRow("current") << "4.1.4" << false;
    QTest::newRow("previous") << "4.1.3" << true;
    // The stored number is compared exactly: a trailing blank is enough to make the upgrade
    // necessary.
    QTest::newRow("trailing blank") << "4.1.4 " << true;
    QTest::newRow("no number") << "null" << true;
    QTest::newRow("no row") << "norow" << true;
    QTest::newRow("no table") << "none" << true;
}

void TestUpgrade::detectsOldVersion() {
    QFETCH(QString, version);
    QFETCH(bool, needed);
    Scratch s;
    db::DatabasePtr d = oldDatabase(version);
    QCOMPARE(DatabaseUpgrade::needed(*d), needed);
    // storedVersion tells two cases apart: without the table it holds no value, while a table with
    // no row or a Null number gives "0". Dereference it only when the table is known to exist.
    if (version == QLatin1String("none")) QVERIFY(!DatabaseUpgrade::storedVersion(*d));
    if (version == QLatin1String("null") || version == QLatin1String("norow"))
        QCOMPARE(*DatabaseUpgrade::storedVersion(*d), QStringLiteral("0"));
}

void TestUpgrade::upgradesOldDatabase_data() {
    QTest::addColumn<QString>("version");
    QTest::newRow("4.1.3") << "4.1.3";
    QTest::newRow("no version table") << "none";
    QTest::newRow("version table without a row") << "norow";
    QTest::newRow("version without a number") << "null";
}

void TestUpgrade::upgradesOldDatabase() {
    QFETCH(QString, version);
    Scratch s;
    db::DatabasePtr d = oldDatabase(version, true);
    DatabaseUpgrade(*d).run();

    // The highest id in the old table is 15, so the component without one becomes 16, while the
    // others keep their ids, because other data may refer to them.
    QCOMPARE(components(*d), kUpgraded + QStringList{kRenumbered});
    QCOMPARE(*DatabaseUpgrade::storedVersion(*d), QStringLiteral("4.1.4"));
    // There must be exactly one version row whether the run began with a row to change, an empty
    // table or no table at all.
    QCOMPARE(versionRows(*d), 1);
    QVERIFY(!DatabaseUpgrade::needed(*d));
    QVERIFY(!d->hasTable("Articoli_famiglia2"));

    const db::TableInfo* table = d->tableInfo("articoli_famiglia");
    QVERIFY(table);
    QCOMPARE(table->columns.size(), 7);
    QVERIFY(table->columns.at(table->indexOf("ID Suo")).primaryKey);
    QCOMPARE(table->columns.at(table->indexOf("Codice")).width, 18);
    QCOMPARE(table->columns.at(table->indexOf("Descrizione")).width, 250);
    // Text compares the application's way in the rebuilt table too.
    QCOMPARE(d->scalar("select count(*) from [articoli_famiglia] where [codice]='vite'").toInt(), 1);

    // Upgrading an up-to-date file again changes nothing.
    const QStringList before = fileSnapshot(*d);
    DatabaseUpgrade(*d).run();
    QCOMPARE(fileSnapshot(*d), before);
}

// A component deleted before the upgrade must not lend its id to a new one afterwards.
void TestUpgrade::counterNeverReusesIds() {
    Scratch s;
    db::DatabasePtr d = db::Database::create(schema::kAmbrevoFile);
    // The table already has the new form but there is no version table, so the upgrade still has
    // work to do on a table with a live id counter.
    d->executeScript(newComponents("articoli_famiglia"));
    // Gives ids 1 to 40. Deleting those above 5 leaves five rows while the counter stays at 40, so
    // the next insert must get 41 and bring the count to 6. A counter derived from the surviving
    // rows would hand out 6 again.
    for (int i = 0; i < 40; ++i)
        d->execute("insert into [articoli_famiglia] ([Codice]) values (?)", {i});
    d->execute("Delete * from [articoli_famiglia] where [ID Suo]>?", {5});
    DatabaseUpgrade(*d).run();
    d->execute("insert into [articoli_famiglia] ([Codice]) values ('NUOVO')");
    QCOMPARE(d->scalar("select max([ID Suo]) from [articoli_famiglia]").toInt(), 41);
    QCOMPARE(d->scalar("select count(*) from [articoli_famiglia]").toInt(), 6);
}

void TestUpgrade::newDatabaseNeedsNoUpgrade() {
    {
        // The inner block ends this database and its Scratch before the second half sets up an old
        // file under the same name.
        Scratch s;
        db::DatabasePtr d = schema::openAmbrevo();
        QVERIFY(!DatabaseUpgrade::needed(*d));
        const db::TableInfo* table = d->tableInfo("articoli_famiglia");
        QVERIFY(table);
        QVERIFY(table->columns.at(table->indexOf("ID Suo")).primaryKey);
    }
    // An old file opened by the schema keeps its old components table for the upgrade to rebuild.
    Scratch s;
    // Only the file matters here, so the returned pointer is dropped; closeAll then makes
    // openAmbrevo start from the file and not from a connection left open.
    oldDatabase("none");
    db::Database::closeAll();
    db::DatabasePtr d = schema::openAmbrevo();
    QVERIFY(DatabaseUpgrade::needed(*d));
    QVERIFY(!d->tableInfo("articoli_famiglia")->columns.at(0).primaryKey);
}

// The states a step-by-step run leaves when it stops between or inside its steps.
void TestUpgrade::completesInterruptedRun_data() {
    QTest::addColumn<QString>("leftover");
    const QString copy = newComponents("Articoli_famiglia2");
    QTest::newRow("copy table created") << copy;
    // The copy holds ids 3 and 7 while the old table still has all four, so the old table must be
    // the source. A copy table that merely exists does not prove that the copying finished.
    QTest::newRow("copy half done") << copy + copyRows("articoli_famiglia", "Articoli_famiglia2", 2);
    QTest::newRow("copy done") << copy + copyRows("articoli_famiglia", "Articoli_famiglia2", 99);
    const QString oldDropped =
        copy + copyRows("articoli_famiglia", "Articoli_famiglia2", 99) + "DROP TABLE [articoli_famiglia];";
    // From this state on the old table is gone and the copy is the only complete set of
    // components.
    QTest::newRow("old table deleted") << oldDropped;
    // The capital A makes no difference: SQLite ignores case in table names, so this is again the
    // table the upgrade reads as articoli_famiglia.
    QTest::newRow("new table created") << oldDropped + newComponents("Articoli_famiglia");
    // Now the roles are reversed: the new table has ids 3, 7 and 12, and only the copy still has
    // 15. Keeping the new table because it has the right form would lose that component.
    QTest::newRow("new table half filled") << oldDropped + newComponents("Articoli_famiglia") +
                                                  copyRows("Articoli_famiglia2", "Articoli_famiglia", 3);
    // Both tables hold all four components, so merging them must not produce any row twice.
    QTest::newRow("new table filled") << oldDropped + newComponents("Articoli_famiglia") +
                                             copyRows("Articoli_famiglia2", "Articoli_famiglia", 99);
}

void TestUpgrade::completesInterruptedRun() {
    QFETCH(QString, leftover);
    Scratch s;
    // The component without an id is left out, so the result must be kUpgraded alone for every
    // leftover state.
    db::DatabasePtr d = oldDatabase("4.1.3");
    d->executeScript(leftover);
    QVERIFY(d->hasTable("Articoli_famiglia2"));
    DatabaseUpgrade(*d).run();
    QCOMPARE(components(*d), kUpgraded);
    QVERIFY(!d->hasTable("Articoli_famiglia2"));
    QCOMPARE(*DatabaseUpgrade::storedVersion(*d), QStringLiteral("4.1.4"));
}

void TestUpgrade::failureLeavesDatabaseAsItWas() {
    Scratch s;
    // The stored 4.1.3 gives the version table a row, so recording the new version is an UPDATE
    // and sets off the trigger below. With an empty table the trigger would have nothing to fire
    // on.
    db::DatabasePtr d = oldDatabase("4.1.3", true);
    d->executeScript(newComponents("Articoli_famiglia2") +
                     copyRows("articoli_famiglia", "Articoli_famiglia2", 2));
    // The last step, recording the version, fails after the components have been rebuilt.
    d->executeScript("CREATE TRIGGER [refuse] BEFORE UPDATE ON [Versione] BEGIN SELECT RAISE(ABORT, 'refused "
                     "by trigger'); END;");
    // Taken after the leftover copy table is in place, because a failed run must bring that back
    // as well, not just the components.
    const QStringList before = fileSnapshot(*d);
    QVERIFY_THROWS_EXCEPTION(db::DbError, DatabaseUpgrade(*d).run());
    QCOMPARE(fileSnapshot(*d), before);
    QVERIFY(d->hasTable("Articoli_famiglia2"));
    // Closing and opening again shows that the undo holds in the file, not only in the connection
    // that ran the upgrade.
    db::Database::closeAll();
    d = db::Database::open(schema::kAmbrevoFile);
    QCOMPARE(fileSnapshot(*d), before);
}

void TestUpgrade::killedUpgradeLosesNothing_data() {
    QTest::addColumn<int>("step");
    // The step travels to the child as a number on the command line, so the enum value is
    // converted to int here and compared as int in upgradeAndWait.
    QTest::newRow("components read") << int(DatabaseUpgrade::Step::ComponentsRead);
    QTest::newRow("old tables dropped") << int(DatabaseUpgrade::Step::OldTablesDropped);
    QTest::newRow("components written") << int(DatabaseUpgrade::Step::ComponentsWritten);
    QTest::newRow("version recorded") << int(DatabaseUpgrade::Step::VersionRecorded);
}

void TestUpgrade::killedUpgradeLosesNothing() {
    QFETCH(int, step);
    Scratch s;
    QStringList before;
    {
        // The block releases this pointer before closeAll, so the parent does not hold the
        // database open while the child upgrades it.
        db::DatabasePtr d = oldDatabase("4.1.3", true);
        before = fileSnapshot(*d);
    }
    db::Database::closeAll();
    QProcess child;
    // Starts this test program again. With its own name the child sees four arguments, the form
    // main checks for before it starts any test.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--upgrade-and-wait", s.path(), QString::number(step)});
    child.start();
    QVERIFY(child.waitForStarted());
    // The child prints its line only once it has reached the step, so the kill cannot come too
    // early. If the step is never reported, the test fails here instead of hanging.
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("stopped"));
    // The child is asleep inside the observer, so it gets no chance to commit, roll back or close
    // the file. Waiting for its end matters, since its locks on the database last as long as the
    // process.
    child.kill();
    child.waitForFinished();

    db::DatabasePtr d = db::Database::open(schema::kAmbrevoFile);
    // The old contents are expected even for the version recorded step, so the observer has to be
    // called before the upgrade is committed. Reporting that step after the commit would break
    // this row.
    QCOMPARE(fileSnapshot(*d), before);
    DatabaseUpgrade(*d).run();
    QCOMPARE(components(*d), kUpgraded + QStringList{kRenumbered});
    QCOMPARE(*DatabaseUpgrade::storedVersion(*d), QStringLiteral("4.1.4"));
}

void TestUpgrade::windowConfirmUpgradesAndCloses() {
    Scratch s;
    // The window is given no database and must find the one in the current folder; d is kept to
    // look at the result afterwards.
    db::DatabasePtr d = oldDatabase("none");
    aggiorna window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Aggiornamento da 4.1.3 a 4.1.4"));
    // isHidden looks at the label's own state, so it stays meaningful whether or not the window is
    // visible.
    QVERIFY(window.Label2->isHidden());
    // Finds the confirm button by its object name, which therefore has to remain bottone_0; the
    // other window tests go through the bottone array.
    window.findChild<QPushButton*>("bottone_0")->click();
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
    QCOMPARE(*DatabaseUpgrade::storedVersion(*d), QStringLiteral("4.1.4"));
    QCOMPARE(components(*d), kUpgraded);
    QVERIFY(ui::Messages::shown().isEmpty());
}

// A failed upgrade is reported in Italian, changes nothing and leaves the user Cancel.
void TestUpgrade::windowFailureStaysOpen() {
    Scratch s;
    db::DatabasePtr d = oldDatabase("4.1.3");
    d->executeScript("CREATE TRIGGER [refuse] BEFORE UPDATE ON [Versione] BEGIN SELECT RAISE(ABORT, 'refused "
                     "by trigger'); END;");
    aggiorna window;
    window.show();
    // The click runs the upgrade into the trigger, so the error has to be caught inside the
    // window: it must end as one message, with the window still open.
    window.bottone[0]->click();
    QVERIFY(window.isVisible());
    QCOMPARE(ui::Messages::shown().size(), 1);
    QVERIFY(ui::Messages::last().text.startsWith("Aggiornamento archivi non riuscito"));
    QCOMPARE(ui::Messages::last().title, QStringLiteral("Attenzione"));
    // Italian only: no word of the engine's SQL message reaches the user.
    QVERIFY(!ui::Messages::last().text.contains(QStringLiteral("trigger")));
    QVERIFY(!ui::Messages::last().text.contains(QStringLiteral("SQL"), Qt::CaseInsensitive));
    QVERIFY(!window.bottone[0]->isEnabled()); // confirm once per opening
    QVERIFY(window.bottone[1]->isEnabled());
    QVERIFY(window.Label2->isHidden());
    QCOMPARE(*DatabaseUpgrade::storedVersion(*d), QStringLiteral("4.1.3"));
    // The first column is [ID Suo]. Its lack of a key shows that the rebuilt table was undone
    // along with the version.
    QVERIFY(!d->tableInfo("articoli_famiglia")->columns.at(0).primaryKey);
}

void TestUpgrade::windowLeaveWithoutUpgrade_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel") << "4.1.3"
                            << "cancel" << true;
    QTest::newRow("Escape") << "4.1.3"
                            << "escape" << true;
    QTest::newRow("close command") << "4.1.3"
                                   << "close" << true;
    QTest::newRow("cancel, no version table") << "none"
                                              << "cancel" << true;
    QTest::newRow("Escape, version without a number") << "null"
                                                      << "escape" << true;
    // The exception among these rows: with 4.1.4 already stored, Cancel does not close the window.
    // The dialog result is checked only for rows that close.
    QTest::newRow("cancel, already current") << "4.1.4"
                                             << "cancel" << false;
}

void TestUpgrade::windowLeaveWithoutUpgrade() {
    QFETCH(QString, version);
    QFETCH(QString, how);
    QFETCH(bool, closes);
    Scratch s;
    QStringList before;
    {
        db::DatabasePtr d = oldDatabase(version);
        before = fileSnapshot(*d);
    }
    aggiorna window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (how == QLatin1String("cancel"))
        window.bottone[1]->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.close();
    QCOMPARE(window.isVisible(), !closes);
    if (closes) QCOMPARE(window.result(), int(QDialog::Rejected));
    // Whichever way the window was left, and even if it stayed open, the file must match the
    // snapshot taken before it was shown.
    QCOMPARE(fileSnapshot(*db::Database::open(schema::kAmbrevoFile)), before);
}

// The child of killedUpgradeLosesNothing: the upgrade up to one step, then it waits to be killed.
static int upgradeAndWait(const QString& folder, int step) {
    // The database is opened by a fixed name, so the child must first move to the parent's scratch
    // folder to reach the same file.
    QDir::setCurrent(folder);
    db::DatabasePtr d = db::Database::open(schema::kAmbrevoFile);
    DatabaseUpgrade upgrade(*d);
    // Called at each step the upgrade reports; steps other than the requested one return at once
    // and let the run go on.
    upgrade.setObserver([step](DatabaseUpgrade::Step reached) {
        if (int(reached) != step) return;
        fputs("stopped\n", stdout);
        // Output to a pipe is buffered, so without the flush the parent would see nothing until
        // the sleep ended, well past its 20 second wait.
        fflush(stdout);
        // Longer than the parent's wait, so the kill arrives while the upgrade is held at this
        // step. If no kill comes, the upgrade simply carries on afterwards.
        QThread::sleep(60);
    });
    upgrade.run();
    return 0;
}

int main(int argc, char** argv) {
    // Must come before QTest::qExec, which would try to read these arguments as its own. The child
    // shows no window, so a QCoreApplication is enough for it, while the window tests need the
    // QApplication below.
    if (argc == 4 && QByteArray(argv[1]) == "--upgrade-and-wait") {
        QCoreApplication app(argc, argv);
        return upgradeAndWait(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    QApplication app(argc, argv);
    TestUpgrade t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_upgrade.moc"
