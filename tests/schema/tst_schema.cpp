#include "Scratch.h"
#include "StoredRows.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>
#include <unistd.h>

using namespace db;

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void newFileHasTheSingleRows();
    void existingFileKeepsItsData();
    void notADatabaseIsNeverOverwritten();
    void upToDateFileIsLeftAsItIs();
    void fileChangedByAnotherProgramIsRepaired_data();
    void fileChangedByAnotherProgramIsRepaired();
    void stoppedMakingLeavesNoHalfFile_data();
    void stoppedMakingLeavesNoHalfFile();
};

void TestSchema::newFileHasTheSingleRows() {
    Scratch s;
    DatabasePtr d = schema::openAmbrevo();
    QVERIFY(QFile::exists(s.file("ambrevo4.mdb")));
    Recordset conf(d, "configura");
    QCOMPARE(conf.recordCount(), 1);
    QCOMPARE(conf.field("editor").toInt(), 2);
    QCOMPARE(conf.text("EURO"), "1936,27");
    Recordset num(d, "Numerazioni");
    QCOMPARE(num.recordCount(), 1);
    for (const char* f : {"FT", "BO", "RF", "NC", "PR", "OR", "OC", "ricarico0", "ricarico4"})
        QCOMPARE(num.field(f).toInt(), 0);
    for (const char* f : {"moduli", "ci", "scarico"}) QCOMPARE(num.field(f).toBool(), false);
    QVERIFY(num.isNull("colore"));
    QCOMPARE(Recordset(d, "Anagrafica Azienda").recordCount(), 1);
    QCOMPARE(Recordset(d, "versione").text("numero"), "4.1.4");
    QVERIFY(QFile::exists(s.file("formati.mdb")) || schema::openFormati());
}

void TestSchema::existingFileKeepsItsData() {
    Scratch s;
    {
        DatabasePtr d = Database::create("AMBREVO4.MDB");
        d->executeScript("CREATE TABLE configura (editor INTEGER, euro TEXT(7));"
                         "INSERT INTO configura VALUES (3, '1000');");
    }
    Database::closeAll();
    DatabasePtr d = schema::openAmbrevo("ambrevo4.mdb");
    Recordset conf(d, "configura");
    QCOMPARE(conf.recordCount(), 1);
    QCOMPARE(conf.field("editor").toInt(), 3);
    QCOMPARE(conf.text("euro"), "1000");
    // Missing tables come with their first row; the upgrade's own tables are left to the upgrade.
    QCOMPARE(Recordset(d, "Numerazioni").recordCount(), 1);
    QVERIFY(!d->hasTable("Versione"));
    // Opening again changes nothing.
    Database::closeAll();
    d = schema::openAmbrevo();
    QCOMPARE(Recordset(d, "Numerazioni").recordCount(), 1);
}

void TestSchema::notADatabaseIsNeverOverwritten() {
    Scratch s;
    QFile f(s.file("ambrevo4.mdb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray content = QByteArray("not a database ").repeated(300);
    f.write(content);
    f.close();
    QVERIFY_THROWS_EXCEPTION(DbError, schema::openAmbrevo());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

namespace {

qint64 schemaVersion(Database& d) {
    Statement st(d, "PRAGMA schema_version");
    return st.next() ? st.int64(0) : -1;
}

} // namespace

// Opening a file the program made changes nothing of its schema; saved queries and triggers that
// differ from the program's, or are missing, are made again.
void TestSchema::upToDateFileIsLeftAsItIs() {
    Scratch s;
    DatabasePtr d = schema::openAmbrevo();
    const qint64 made = schemaVersion(*d);
    d.reset();
    Database::closeAll();
    d = schema::openAmbrevo();
    QCOMPARE(schemaVersion(*d), made);

    d->executeScript("DROP VIEW sottoscorta; CREATE VIEW sottoscorta AS SELECT 1 AS altro;"
                     "DROP TRIGGER fattura_voci_totali_nuova;");
    d.reset();
    Database::closeAll();
    d = schema::openAmbrevo();
    QVERIFY(Recordset(d, "sottoscorta").fieldIndex("altro") < 0);
    QVERIFY(Recordset(d, "sottoscorta").fieldIndex("codice") >= 0);
    d->execute("INSERT INTO fattura ([id fattura], anno_fattura, inlire) VALUES (1, 2003, 0)");
    d->execute("INSERT INTO fattura_voci ([id fattura], codice, rifarticolo, [qtà]) VALUES (1, 'A', 5, 2)");
    QCOMPARE(d->scalar("SELECT SommaDiqtà FROM PerProdottoFat WHERE Rifarticolo = 5").toDouble(), 2.0);
}

// A file the program has checked and left is changed by another program (an object dropped, the
// schema version raised as SQLite always does): the next opening checks it again and makes what it
// lacks, its data kept.
void TestSchema::fileChangedByAnotherProgramIsRepaired_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");
    QTest::newRow("index") << "DROP INDEX clienti_nominativo"
                           << "clienti_nominativo";
    QTest::newRow("partial index over several lines") << "DROP INDEX articoli_sottoscorta_stampa"
                                                      << "articoli_sottoscorta_stampa";
    QTest::newRow("saved query") << "DROP VIEW sottoscorta"
                                 << "sottoscorta";
    QTest::newRow("trigger") << "DROP TRIGGER fattura_voci_totali_nuova"
                             << "fattura_voci_totali_nuova";
    QTest::newRow("table") << "DROP TABLE TabeAliquote"
                           << "TabeAliquote";
}

void TestSchema::fileChangedByAnotherProgramIsRepaired() {
    QFETCH(QString, change);
    QFETCH(QString, name);
    Scratch s;
    schema::openAmbrevo()->execute("INSERT INTO clienti (nominativo) VALUES ('Rossi')");
    Database::closeAll();
    // Opened again unchanged: left as it is.
    schema::openAmbrevo();
    Database::closeAll();

    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(s.file("ambrevo4.mdb").toUtf8().constData(), &other), SQLITE_OK);
    const int done = sqlite3_exec(other, change.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(done, SQLITE_OK);

    DatabasePtr d = schema::openAmbrevo();
    QCOMPARE(d->scalar("SELECT count(*) FROM sqlite_master WHERE name = ? COLLATE NOCASE", {name}).toInt(),
             1);
    QCOMPARE(d->scalar("SELECT nominativo FROM clienti").toString(), QStringLiteral("Rossi"));
}

namespace {

// What the child of stoppedMakingLeavesNoHalfFile is told to stop at: a step of the making, or a point
// inside the writing of the schema.
constexpr int kWhileWriting = -1;
constexpr int kStoppedExit = 3;

DatabasePtr openSchema(const QString& fileName) {
    return fileName == schema::kAmbrevoFile ? schema::openAmbrevo(fileName) : schema::openFormati(fileName);
}

} // namespace

// A first start stopped at any point of a new file's making, as a kill stops it, leaves under the
// file's name no file or the whole one, and the next start ends with the whole file and nothing beside.
void TestSchema::stoppedMakingLeavesNoHalfFile_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("stop");
    const QList<std::pair<const char*, int>> stops{{"making file open", int(Database::MakingStep::Begun)},
                                                   {"while writing the schema", kWhileWriting},
                                                   {"written", int(Database::MakingStep::Written)},
                                                   {"closed and flushed", int(Database::MakingStep::Closed)},
                                                   {"under its name", int(Database::MakingStep::Moved)},
                                                   {"folder flushed", int(Database::MakingStep::Placed)}};
    for (const QString& file : {schema::kAmbrevoFile, schema::kFormatiFile})
        for (const auto& [name, stop] : stops)
            QTest::addRow("%s, %s", qPrintable(file), name) << file << stop;
}

void TestSchema::stoppedMakingLeavesNoHalfFile() {
    QFETCH(QString, fileName);
    QFETCH(int, stop);
    Scratch s;
    QVERIFY(QDir(s.path()).mkpath("dati"));
    const QString data = s.file("dati");
    const QStringList whole = fileSnapshot(*openSchema(fileName));
    Database::closeAll();

    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--make-and-stop", data, fileName, QString::number(stop)});
    child.start();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), kStoppedExit); // stopped where asked, not after the making

    QDir::setCurrent(data);
    if (QFile::exists(fileName)) QCOMPARE(fileSnapshot(*Database::open(fileName)), whole);
    Database::closeAll();
    QCOMPARE(fileSnapshot(*openSchema(fileName)), whole);
    Database::closeAll();
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
}

// The child of stoppedMakingLeavesNoHalfFile: makes the file in `folder` and ends at once, running
// nothing more (as a kill ends it), at the step given or inside the writing of the schema.
static int makeAndStop(const QString& folder, const QString& fileName, int stop) {
    QDir::setCurrent(folder);
    Database::setMakingObserver([stop](Database::MakingStep step, Database* made) {
        if (stop == kWhileWriting && step == Database::MakingStep::Begun)
            sqlite3_progress_handler(
                made->handle(), 10,
                [](void*) {
                    // Some 1,500 engine steps in: past the first tables of either schema, before its end.
                    static int calls = 0;
                    if (++calls == 150) ::_exit(kStoppedExit);
                    return 0;
                },
                nullptr);
        else if (int(step) == stop)
            ::_exit(kStoppedExit);
    });
    openSchema(fileName);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && QByteArray(argv[1]) == "--make-and-stop") {
        QCoreApplication app(argc, argv);
        return makeAndStop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toInt());
    }
    QApplication app(argc, argv);
    TestSchema test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_schema.moc"
