#include "DiskFull.h"
#include "FakeWindows.h"
#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/system/AppSettings.h"
#include "platform/system/Programs.h"
#include "platform/system/SingleInstance.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"
#include "shell/Lamain.h"
#include "shell/Startup.h"
#include "tables/registerWindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using ui::Messages;

// Run as a child process (AMBREVO_TEST_CHILD set), this program is the application itself, with its
// message boxes answered by script and written to the standard output, one per line:
// "title|icon|text", with the text's line breaks written as "\n".
// With AMBREVO_TEST_READY set it writes "pronto" once its event loop runs.
// AMBREVO_TEST_DISK_FULL makes its disk full: "all" for every file, "file" for the database files
// alone (their journals still take rows). With AMBREVO_TEST_END set it saves a payment term once
// its event loop runs, then ends as Uscita does.
static int runAsProgram(int argc, char** argv) {
    Messages::startScript();
    if (const QByteArray full = qgetenv("AMBREVO_TEST_DISK_FULL"); !full.isEmpty()) {
        diskfull::install();
        diskfull::setMode(full == "file" ? diskfull::Mode::DatabaseFile : diskfull::Mode::Everything);
    }
    // Ending from the main loop: no tip of the day holds a loop of its own.
    if (qEnvironmentVariableIsSet("AMBREVO_TEST_END"))
        sys::AppSettings::setValue(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"), 0);
    const int code = shell::runApplication(argc, argv, [] {
        tables::registerWindows();
        if (qEnvironmentVariableIsSet("AMBREVO_TEST_READY"))
            QTimer::singleShot(0, [] {
                std::fputs("pronto\n", stdout);
                std::fflush(stdout);
            });
        if (qEnvironmentVariableIsSet("AMBREVO_TEST_END"))
            QTimer::singleShot(0, [] {
                db::Database::open(QStringLiteral("ambrevo4.mdb"))
                    ->execute(QStringLiteral("insert into [TabePagamenti] ([descrizione], [commento]) values (?, ?)"),
                              {QStringLiteral("RIBA 60 GG"), QStringLiteral("salvato prima di Uscita")});
                shell::Lamain::instance()->endProgram(0);
            });
    });
    for (const ui::Message& m : Messages::shown()) {
        const QString line = QStringLiteral("%1|%2|%3\n")
                                 .arg(m.title)
                                 .arg(int(m.icon))
                                 .arg(QString(m.text).replace(u'\n', QLatin1String("\\n")));
        std::fputs(line.toUtf8().constData(), stdout);
    }
    std::fflush(stdout);
    return code;
}

class TestStartup : public QObject {
    Q_OBJECT

private:
    struct ProgramRun {
        int exitCode = -1;
        bool crashed = true;
        QStringList messages; // "title|icon|text"
    };

    // Starts the application in `folder` as a separate process, its temporary folder (where the
    // single-copy lock lives) and settings inside `home`.
    // As root, `unprivileged` runs it as nobody, so that the folders' permissions count.
    static ProgramRun runProgram(const QString& folder, const QString& home, bool unprivileged = false) {
        QProcess process;
        startProgram(process, folder, home, unprivileged);
        ProgramRun run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        return finishedRun(process);
    }

    static void startProgram(QProcess& process, const QString& folder, const QString& home,
                             bool unprivileged = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("AMBREVO_TEST_CHILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("AMBREVO_NO_SPLASH"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        if (unprivileged && ::geteuid() == 0) {
            process.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                      QCoreApplication::applicationFilePath()});
            return;
        }
        process.start(QCoreApplication::applicationFilePath(), {});
    }

    static ProgramRun finishedRun(QProcess& process) {
        ProgramRun run;
        run.crashed = process.exitStatus() != QProcess::NormalExit;
        run.exitCode = process.exitCode();
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
            run.messages << line;
        return run;
    }

    // Starts the application and waits until its event loop runs.
    static bool startReady(QProcess& process, const QString& folder, const QString& home) {
        qputenv("AMBREVO_TEST_READY", "1");
        startProgram(process, folder, home);
        qunsetenv("AMBREVO_TEST_READY");
        if (!process.waitForStarted(30000)) return false;
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("pronto") && waited.elapsed() < 60000 && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            out += process.readAllStandardOutput();
        }
        if (!out.contains("pronto")) qWarning("%s", out.constData());
        return out.contains("pronto");
    }

    static QString makeFolder(const Scratch& s, const QString& name) {
        QDir(s.path()).mkpath(name);
        return s.file(name);
    }

    static void makeExecutable(const QString& path, bool executable = true) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    }

private slots:
    void init() {
        Messages::startScript();
        FakeLog::events.clear();
        qputenv("AMBREVO_NO_SPLASH", "1");
    }

    void cleanup() {
        sys::Programs::stopRecording();
        Messages::stopScript();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void singleInstanceLock() {
        Scratch s;
        const QString path = s.file(QStringLiteral("copia.lock"));
        sys::SingleInstance first(path);
        sys::SingleInstance second(path);
        QVERIFY(first.tryAcquire());
        QVERIFY(!second.tryAcquire());
        first.release();
        QVERIFY(second.tryAcquire());

        // Beside the data files: in the folder the program works in.
        QCOMPARE(QFileInfo(sys::SingleInstance::defaultLockPath()).absolutePath(), QDir::currentPath());
    }

    // The lock left behind by a copy that crashed does not keep the program from starting.
    void staleLockIsTakenOver() {
        Scratch s;
        const QString path = s.file(QStringLiteral("copia.lock"));
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray("2147480000\nAmbrevo4LT\n") + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        sys::SingleInstance copy(path);
        QVERIFY(copy.tryAcquire());
    }

    // A second copy on the same data folder, with a temporary folder of its own, shows the refusal
    // once and ends, without creating or opening any file.
    void secondCopyIsRefused() {
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        const QString data = makeFolder(s, QStringLiteral("dati"));
        sys::SingleInstance running(QDir(data).filePath(QStringLiteral("Ambrevo4LT.lock")));
        QVERIFY(running.tryAcquire());

        const ProgramRun run = runProgram(data, home);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.messages,
                 QStringList{QStringLiteral("ATTENZIONE|%1|Ambrevo LINDRO 2 è già in esecuzione !")
                                 .arg(int(ui::Icon::Critical))});
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Ambrevo4LT.lock")});
        QVERIFY(running.held());
    }

    // A read-only data folder is said to be read-only, also when it still holds the lock of a copy
    // that was killed: that lock cannot be taken over there, yet no copy is running. The lock of a
    // copy that runs still refuses the start.
    void readOnlyFolderWithALock_data() {
        QTest::addColumn<QString>("holder"); // who left the lock: nobody, a killed copy, a running one
        QTest::addColumn<QString>("message");
        QTest::newRow("without a lock") << ""
                                        << "è di sola lettura";
        QTest::newRow("lock of a killed copy") << "killed"
                                               << "è di sola lettura";
        QTest::newRow("lock of a running copy") << "running"
                                                << "già in esecuzione";
    }
    void readOnlyFolderWithALock() {
        QFETCH(QString, holder);
        QFETCH(QString, message);
        if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root without setpriv: folder permissions cannot be shown");
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        const QString data = makeFolder(s, QStringLiteral("dati"));
        const QString lockPath = QDir(data).filePath(QStringLiteral("Ambrevo4LT.lock"));
        sys::SingleInstance running(lockPath);
        if (holder == u"running") QVERIFY(running.tryAcquire());
        if (holder == u"killed") {
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("2147480000\nAmbrevo4LT\n") + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        const auto all = QFile::Permissions(0x7777);
        QVERIFY(QFile::setPermissions(s.path(),
                                      QFile::permissions(s.path()) | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(QFile::setPermissions(home, all));
        QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther));
        if (::geteuid() == 0) {
            // The program is started as user nobody: where the build lies in a folder that user
            // cannot enter (a root's home), the case cannot be shown here.
            QProcess probe;
            probe.start(QStringLiteral("setpriv"),
                        {"--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
                         "test -x \"$1\" && cd \"$2\"", "sh", QCoreApplication::applicationFilePath(), data});
            if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
                probe.exitCode() != 0) {
                QFile::setPermissions(data, all);
                QSKIP("user nobody cannot reach the program or the data folder here");
            }
        }
        const ProgramRun run = runProgram(data, home, true);
        QFile::setPermissions(data, all);
        QVERIFY(!run.crashed);
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages.first().contains(message), qPrintable(run.messages.first()));
        QCOMPARE(QFile::exists(lockPath), !holder.isEmpty());
    }

    // Two copies on two data folders, sharing one temporary folder, both run.
    void copiesOnTwoDataFoldersBothRun() {
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        QProcess first;
        QProcess second;
        QVERIFY(startReady(first, makeFolder(s, QStringLiteral("dati1")), home));
        QVERIFY(startReady(second, makeFolder(s, QStringLiteral("dati2")), home));
        for (QProcess* copy : {&first, &second}) {
            QCOMPARE(::kill(pid_t(copy->processId()), SIGTERM), 0);
            QVERIFY(copy->waitForFinished(30000));
            const ProgramRun run = finishedRun(*copy);
            QVERIFY(!run.crashed);
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.messages.isEmpty(), qPrintable(run.messages.join(u'\n')));
        }
    }

    // No room on the disk at start: the program says the disk is full (not that the file is damaged),
    // names the file it could not make or write, ends, and leaves an existing file as it was and no
    // half-made new one. An up-to-date ambrevo4.mdb is only read at start, so with it in place the
    // first file that needs room is the new formati.mdb.
    void diskFullAtStart_data() {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("named");
        QTest::newRow("new folder") << false << "ambrevo4.mdb";
        QTest::newRow("existing file") << true << "formati.mdb";
    }

    void diskFullAtStart() {
        QFETCH(bool, existing);
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        const QString data = makeFolder(s, QStringLiteral("dati"));
        const QString mdb = QDir(data).filePath(QStringLiteral("ambrevo4.mdb"));
        QByteArray before;
        if (existing) {
            schema::openAmbrevo(mdb);
            db::Database::closeAll();
            QFile file(mdb);
            QVERIFY(file.open(QIODevice::ReadOnly));
            before = file.readAll();
        }

        qputenv("AMBREVO_TEST_DISK_FULL", "all");
        const ProgramRun run = runProgram(data, home);
        qunsetenv("AMBREVO_TEST_DISK_FULL");
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, shell::Startup::kDatabaseFailure);
        QCOMPARE(run.messages.size(), 1);
        const QString message = run.messages.first();
        QFETCH(QString, named);
        QVERIFY2(message.contains(QStringLiteral("Non c'è spazio libero sul disco che contiene il file")) &&
                     message.contains(named),
                 qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("danneggiato")));
        QFile file(mdb);
        if (existing) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("formati.mdb"))));
        } else {
            QVERIFY(!file.exists());
        }
    }

    // No room at the end for the journal to go back into ambrevo4.mdb: the program says so and where
    // the rows are; they are there, and the next opening finds them.
    void diskFullAtExit() {
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        const QString data = makeFolder(s, QStringLiteral("dati"));
        const QString mdb = QDir(data).filePath(QStringLiteral("ambrevo4.mdb"));
        schema::openAmbrevo(mdb);
        schema::openFormati(QDir(data).filePath(QStringLiteral("formati.mdb")));
        db::Database::closeAll();

        qputenv("AMBREVO_TEST_DISK_FULL", "file");
        qputenv("AMBREVO_TEST_END", "1");
        const ProgramRun run = runProgram(data, home);
        qunsetenv("AMBREVO_TEST_DISK_FULL");
        qunsetenv("AMBREVO_TEST_END");
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 0);
        const QString wal = QDir::toNativeSeparators(mdb + QStringLiteral("-wal"));
        const QStringList told = run.messages.filter(wal);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Attenzione|%1|Le ultime modifiche non sono state riportate nel file")
                                             .arg(int(ui::Icon::Critical))),
                 qPrintable(told.first()));
        QVERIFY(told.first().contains(QStringLiteral("il disco è pieno")));
        QVERIFY(QFileInfo(mdb + QStringLiteral("-wal")).size() > 0);

        const QVariant kept = db::Database::open(mdb)->scalar(
            QStringLiteral("select [commento] from [TabePagamenti] where [descrizione] = ?"), {QStringLiteral("RIBA 60 GG")});
        QCOMPARE(kept.toString(), QStringLiteral("salvato prima di Uscita"));
    }

    // A database file that is not the program's: one that is not a database, an empty one (what a failed
    // copy or a full disk leaves), an SQLite file without a table or with another program's tables.
    // A message naming it and an end with a non-zero code; the file is left as it was, byte for byte.
    void fileThatIsNotADatabase_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("content");
        QTest::newRow("ambrevo4, not a database") << "ambrevo4.mdb"
                                                  << "text";
        QTest::newRow("formati, not a database") << "FORMATI.MDB"
                                                 << "text";
        QTest::newRow("ambrevo4, empty") << "ambrevo4.mdb"
                                         << "";
        QTest::newRow("formati, empty") << "formati.mdb"
                                        << "";
        QTest::newRow("ambrevo4, without tables") << "ambrevo4.mdb"
                                                  << "no tables";
        QTest::newRow("formati, another program's tables") << "formati.mdb"
                                                           << "CREATE TABLE ricette (nome TEXT, dosi TEXT)";
        QTest::newRow("ambrevo4, another program's tables") << "Ambrevo4.mdb"
                                                            << "CREATE TABLE ricette (nome TEXT, dosi TEXT)";
    }

    void fileThatIsNotADatabase() {
        QFETCH(QString, fileName);
        QFETCH(QString, content);
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        const QString data = makeFolder(s, QStringLiteral("dati"));
        const QString path = QDir(data).filePath(fileName);
        if (content == u"text" || content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (!content.isEmpty()) file.write(QByteArray("Questo non è un archivio.\n").repeated(200));
        } else {
            db::DatabasePtr other = db::Database::create(path);
            if (content != u"no tables") other->executeScript(content);
            other.reset();
            db::Database::closeAll();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const ProgramRun run = runProgram(data, home);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, shell::Startup::kDatabaseFailure);
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages.first().contains(fileName.toLower()), qPrintable(run.messages.first()));
        QVERIFY2(
            run.messages.first().contains(QStringLiteral("non è un database del programma o è danneggiato")),
            qPrintable(run.messages.first()));
        QVERIFY(
            run.messages.first().startsWith(QStringLiteral("Attenzione|%1|").arg(int(ui::Icon::Critical))));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A fresh folder: the files are created, the main window shows maximised, and the tip of the day
    // follows its setting.
    void startsAndOffersTheTip_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<bool>("tip");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("0") << QVariant("0") << false;
        QTest::newRow("1") << QVariant("1") << true;
        QTest::newRow("not a number") << QVariant("sì") << true;
    }

    void startsAndOffersTheTip() {
        QFETCH(QVariant, setting);
        QFETCH(bool, tip);
        Scratch s;
        sys::AppSettings::useFile(s.file(QStringLiteral("settings.ini")));
        if (setting.isValid())
            sys::AppSettings::setValue(QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
                                       setting);
        registerFakeDialog(QStringLiteral("frmTip"));
        FakeDialog::onShow.insert(QStringLiteral("frmTip"), [] {
            FakeLog::events << (shell::Lamain::instance() && shell::Lamain::instance()->isVisible()
                                    ? QStringLiteral("main shown")
                                    : QStringLiteral("main hidden"));
        });

        sys::SingleInstance copy(s.file(QStringLiteral("copia.lock")));
        shell::Startup startup(copy);
        QVERIFY(startup.run());
        QVERIFY(copy.held());
        QVERIFY(QFile::exists(QStringLiteral("ambrevo4.mdb")));
        QVERIFY(QFile::exists(QStringLiteral("formati.mdb")));
        shell::Lamain* main = startup.mainWindow();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        QCOMPARE(main->windowTitle(), QStringLiteral("Zelto Ambrevo Lindro 2"));
        const QStringList expected = tip ? QStringList{"frmTip", "main shown", "~frmTip"} : QStringList();
        QCOMPARE(FakeLog::events, expected);
        QVERIFY(Messages::shown().isEmpty());
    }

    // No upgrade window in this program: an old database is refused and the program ends quietly.
    void oldDatabaseWithoutUpgradeWindow() {
        Scratch s;
        schema::openAmbrevo()->execute(QStringLiteral("update [Versione] set [numero] = '4.1.0'"));
        sys::SingleInstance copy(s.file(QStringLiteral("copia.lock")));
        shell::Startup startup(copy);
        QVERIFY(!startup.run());
        QCOMPARE(startup.exitCode(), 0);
        QVERIFY(!startup.mainWindow());
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY(Messages::last().text.contains(QStringLiteral("4.1.4")));
    }

    void startingPrograms_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("empty") << "  " << 5 << QStringList{};
        QTest::newRow("missing file") << "SCRATCH/manca" << 53 << QStringList{};
        QTest::newRow("missing folder") << "SCRATCH/manca/prog" << 76 << QStringList{};
        QTest::newRow("a folder") << "SCRATCH" << 75 << QStringList{};
        QTest::newRow("not executable") << "SCRATCH/testo.txt" << 75 << QStringList{};
        QTest::newRow("windows path") << "c:\\windows\\calc.exe" << 53 << QStringList{};
        QTest::newRow("not on PATH") << "nessun-programma-cosi" << 53 << QStringList{};
        QTest::newRow("quoted with blanks")
            << "\"SCRATCH/mio prog\" -a \"b c\"" << 0 << QStringList{"SCRATCH/mio prog", "-a", "b c"};
        QTest::newRow("on PATH") << "sh -c true" << 0 << QStringList{"PATH:sh", "-c", "true"};
    }

    void startingPrograms() {
        QFETCH(QString, commandLine);
        QFETCH(int, result);
        QFETCH(QStringList, started);
        Scratch s;
        makeExecutable(s.file(QStringLiteral("mio prog")));
        makeExecutable(s.file(QStringLiteral("testo.txt")), false);
        sys::Programs::startRecording();

        QCOMPARE(sys::Programs::start(commandLine.replace(QLatin1String("SCRATCH"), s.path())), result);
        for (QString& part : started) {
            part.replace(QLatin1String("SCRATCH"), s.path());
            if (part.startsWith(QLatin1String("PATH:"))) part = QStandardPaths::findExecutable(part.mid(5));
        }
        QCOMPARE(sys::Programs::started(),
                 started.isEmpty() ? QList<QStringList>{} : QList<QStringList>{started});
    }

    // Ended by the system as by Uscita: exit status 0, the journal folded back into ambrevo4.mdb (a copy
    // of that file alone holds a row saved while the program ran), and the single-copy lock released.
    void endedBySignal_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void endedBySignal() {
        QFETCH(int, signalNumber);
        Scratch s;
        const QString home = makeFolder(s, QStringLiteral("home"));
        const QString data = makeFolder(s, QStringLiteral("dati"));
        QProcess process;
        QVERIFY(startReady(process, data, home));

        // A row saved while the program runs, through a second connection: it stays in the journal.
        const QString mdb = QDir(data).filePath(QStringLiteral("ambrevo4.mdb"));
        auto written = db::Database::open(mdb);
        written->execute(
            QStringLiteral("insert into [TabePagamenti] ([descrizione], [commento]) values (?, ?)"),
            {QStringLiteral("RIBA 30 GG"), QStringLiteral("salvato prima del segnale")});

        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        QVERIFY(process.waitForFinished(30000));
        const ProgramRun run = finishedRun(process);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 0);
        const QFileInfo wal(mdb + QStringLiteral("-wal"));
        QVERIFY2(!wal.exists() || wal.size() == 0, qPrintable(QString::number(wal.size())));

        const QString copy = s.file(QStringLiteral("copia.mdb"));
        QVERIFY(QFile::copy(mdb, copy));
        written.reset();
        const QVariant kept = db::Database::open(copy)->scalar(
            QStringLiteral("select [commento] from [TabePagamenti] where [descrizione] = ?"),
            {QStringLiteral("RIBA 30 GG")});
        QCOMPARE(kept.toString(), QStringLiteral("salvato prima del segnale"));
        QVERIFY(!QFile::exists(QDir(data).filePath(QStringLiteral("Ambrevo4LT.lock"))));
    }

    // The calculator: the setting, else a desktop calculator on the PATH, else the old name.
    void calculatorCommand() {
        Scratch s;
        sys::AppSettings::useFile(s.file(QStringLiteral("settings.ini")));
        const QByteArray path = qgetenv("PATH");
        const QString bin = makeFolder(s, QStringLiteral("bin"));
        qputenv("PATH", bin.toLocal8Bit());
        const QString none = sys::Programs::calculator();
        makeExecutable(QDir(bin).filePath(QStringLiteral("galculator")));
        const QString found = sys::Programs::calculator();
        sys::AppSettings::setValue(QStringLiteral("Options"), QStringLiteral("Calcolatrice"),
                                   QStringLiteral("bc -l"));
        const QString chosen = sys::Programs::calculator();
        qputenv("PATH", path);

        QCOMPARE(none, QStringLiteral("c:\\windows\\calc.exe"));
        QCOMPARE(found, QDir(bin).filePath(QStringLiteral("galculator")));
        QCOMPARE(chosen, QStringLiteral("bc -l"));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("AMBREVO_TEST_CHILD")) return runAsProgram(argc, argv);
    QApplication app(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
