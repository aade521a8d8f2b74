/*
 * Tests the update program by running its window, or the built program itself, against a local
 * HTTP stub, then checking the disk, the ini file, the messages and the server's request log. A
 * Fixture holds one such setting: serve() publishes a signed list, a package and its notes, a test
 * then changes single routes or files, and run() drives the window to its end while a timer
 * answers the notes dialog. Routes changed after serve() replace its own, so that order matters.
 * Dialog scripts and TLS defaults are process-wide, so one Fixture lives at a time.
 */
#include "HttpStub.h"
#include "UpdateKeys.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "update/program/MissingItalianTexts.h"
#include "update/program/TM98Button.h"
#include "update/program/frmDownload.h"
#include "update/program/frmLeggimi.h"
#include "update/program/frmTimeOut.h"
#include "update/shared/IniFile.h"
#include "update/shared/Texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <unistd.h>

using namespace liveupdate;

namespace {

// Lower-case hex, the form in which the list's lines carry the package's hash.
QByteArray sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The signals a process has handlers for, from its status in /proc.
qulonglong caughtSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

// A missing file and an empty one both give an empty array, so compare with non-empty content to
// prove that a file exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One update program run against a local server, with the publisher's key, a package that records
// the arguments it was started with, and a notes dialog answered by the test.
class Fixture {
public:
    // Over TLS the server's test certificate is trusted for the fixture's life, and only then.
    explicit Fixture(bool tls = false) : http(tls), m_ssl(QSslConfiguration::defaultConfiguration()) {
        if (tls) {
            // The change is made on a copy, so m_ssl still holds the former default for the
            // destructor to put back.
            QSslConfiguration trusting = m_ssl;
            trusting.addCaCertificate(TestCertificate::get().certificate);
            QSslConfiguration::setDefaultConfiguration(trusting);
        }
        QFile key(m_dir.filePath("TalmexLiveUpdate.pub"));
        key.open(QIODevice::WriteOnly);
        key.write(m_publisher.publicKeyPem());
        key.close();
        package = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + argsFile().toUtf8() + "'\n";
        // The window takes its server from the ini file, so this entry is what leads it to the
        // stub.
        ini().writeText("Applicazione", "Server", http.base());
        // From here on messages and file dialogs are recorded and answered by script, so no modal
        // box waits for a user.
        ui::Messages::startScript();
        ui::CommonDialogs::startScript();
    }
    // These settings belong to the whole process: left in place, they would reach into the next
    // test.
    ~Fixture() {
        QSslConfiguration::setDefaultConfiguration(m_ssl);
        ui::Messages::stopScript();
        ui::CommonDialogs::stopScript();
    }

    IniFile ini() const { return IniFile(m_dir.filePath("TalmexLiveUpdate.ini")); }
    QString dataFolder() const { return m_dir.filePath("dati"); }
    // Each code has its own folder under the data folder, and the package in it is called
    // upgrade.exe whatever its name on the server.
    QString packagePath(const QString& code = "ZT7301") const {
        return dataFolder() + "/" + code + "/upgrade.exe";
    }
    QString argsFile() const { return m_dir.filePath("started.args"); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // The script's redirection creates the file even when no argument is given, so its existence
    // alone shows that the package ran.
    bool started() const { return QFile::exists(argsFile()); }
    QStringList startedWith() const {
        return QString::fromUtf8(readFile(argsFile())).split('\n', Qt::SkipEmptyParts);
    }

    // Builds one list line: code, P, package address, date and SHA-256. The hash is taken from
    // package as it is now, so a test that changes package must do it before this call.
    QByteArray productLine(const QByteArray& date = "15/03/2004") const {
        return "ZT7301,P," + http.base().toUtf8() + "/Pkg/ZT7301.EXE," + date + "," + sha256(package) +
               "\r\n";
    }
    // The signed list, the package and its notes.
    void serve(const QByteArray& lines, bool signedByPublisher = true) {
        // Kept so that a test can compare the copy in the data folder with the exact bytes served.
        list = lines;
        http.route("/cat-cd/Aggiornamenti.txt",
                   Route{.headers = {"Content-Type: text/plain"}, .body = lines});
        // For the bad case a throwaway publisher signs: the signature is well formed but belongs
        // to another key.
        const QByteArray signature =
            signedByPublisher ? m_publisher.sign(lines) : TestPublisher().sign(lines);
        http.route("/cat-cd/Aggiornamenti.txt.sig", Route{.body = signature});
        http.route("/Pkg/ZT7301.EXE", Route{.body = package});
        // The notes' address is the package's in lower case with .txt for .EXE, so /Pkg/ZT7301.EXE
        // leads to /pkg/zt7301.txt.
        http.route("/pkg/zt7301.txt",
                   Route{.headers = {"Content-Type: text/plain"}, .body = "Novità: <b>nuove</b> stampe"});
    }

    // Copies deadlineMs at the time of the call, so it must be set before run(). online is read
    // through this object each time it is asked, so the Fixture must outlive the window.
    UpdateConfig config(const QStringList& arguments) const {
        return {.arguments = arguments,
                .programFile = "/opt/talmex/TalmexLiveUpdate",
                .dataFolder = dataFolder(),
                .publicKeyFile = m_dir.filePath("TalmexLiveUpdate.pub"),
                .iniFile = ini().path(),
                .isOnline = [this] { return online; },
                .timings = {.firstTickMs = 0,
                            .connectMs = 5000,
                            .deadlineMs = deadlineMs,
                            .watchMs = 20,
                            .silenceMs = 300}};
    }

    // Runs the program to its end; before() gets the window before it is shown.
    void run(const QStringList& arguments, const std::function<void(frmDownload&)>& before = {}) {
        frmDownload window(config(arguments));
        // The notes dialog opens inside the window's own run, where this function cannot act, so a
        // timer looks for it every 5 ms and answers it.
        QTimer notes;
        QObject::connect(&notes, &QTimer::timeout, [&] {
            frmLeggimi* dialog = window.notesDialog();
            // The dialog object exists from the start, so being visible is what tells that it
            // waits for an answer.
            if (!dialog->isVisible()) return;
            notesShown = dialog->Memo1->toPlainText();
            notesLink = dialog->UrlLabel1->text();
            // Set before a button is clicked, since the click closes the dialog and its choices
            // are taken then.
            dialog->chkSilent->setChecked(silent);
            if (notesChoice == frmLeggimi::Install)
                dialog->btnOK->click();
            else if (notesChoice == frmLeggimi::SaveOnly)
                dialog->btnDnOnly->click();
            else
                dialog->btnAnnulla->click();
        });
        notes.start(5);
        // The spy is connected before the window is shown, so an end that comes early is not
        // missed.
        QSignalSpy ended(&window, &frmDownload::runEnded);
        if (before) before(window);
        window.show();
        // wait() sees only signals that come after it is called, so an end already counted is
        // accepted first. Otherwise the run has 20 seconds.
        QVERIFY(ended.count() > 0 || ended.wait(20000));
        // The window is gone once this function returns, so its last size is kept for comparison
        // with the ini file.
        width = window.width();
        height = window.height();
    }

    QStringList messages() const {
        QStringList texts;
        for (const ui::Message& m : ui::Messages::shown())
            texts << m.text;
        return texts;
    }

    HttpStub http;
    QByteArray package;
    QByteArray list;
    bool online = true;
    bool silent = false;
    int deadlineMs = 5000;
    // The button the timer clicks: Install, SaveOnly, or Cancel for any other value.
    int notesChoice = frmLeggimi::Install;
    // Empty when the dialog did not open and also when it opened without notes.
    QString notesShown;
    QString notesLink;
    int width = 0;
    int height = 0;

private:
    QTemporaryDir m_dir;
    TestPublisher m_publisher;
    // The TLS defaults found at construction, put back by the destructor.
    QSslConfiguration m_ssl;
};

// Puts hops redirects in front of what path answers: path, then prefix/1 … prefix/hops, the last
// of which answers as path did.
void chain(HttpStub& stub, const QByteArray& path, const QByteArray& prefix, int hops) {
    // The answer must be copied before the next line redirects path and so replaces it. With 3
    // hops, path leads to prefix/1, then prefix/2, then prefix/3, which holds the copied answer.
    stub.route(prefix + "/" + QByteArray::number(hops), stub.routeOf(path));
    stub.redirect(path, prefix + "/1");
    // With a single hop the loop does not run: prefix/1 already holds the answer.
    for (int i = 1; i < hops; ++i)
        stub.redirect(prefix + "/" + QByteArray::number(i), prefix + "/" + QByteArray::number(i + 1));
}

// Expected whenever the list cannot be used, whether the list itself or its signature failed.
const QString listUnavailable = "Demo\nNon è stato possibile verificare la disponibilità dell'aggiornamento "
                                "sul sito TALMEX.\n Nessun aggiornamento disponibile.";
const QString connectionFailed = "Demo\nErrore. Impossibile stabilire la connessione con il server.\nSi "
                                 "consiglia di riprovare in un secondo momento.";
const QString notesText = "Novità: <b>nuove</b> stampe";

// The run ends as expected: with no message the package is started; with one, that message is the
// last said (its detail in brackets aside) and nothing is started.
void runEndsAs(Fixture& f, const QString& message) {
    // A failed check in here marks the test as failed but returns from this helper alone, so
    // callers use it as their last step.
    if (message.isEmpty()) {
        QVERIFY(f.messages().isEmpty());
        QTRY_VERIFY(f.started());
    } else {
        QVERIFY(!f.messages().isEmpty());
        // Takes the text before the first " (", or all of it when there is none.
        QCOMPARE(f.messages().last().section(" (", 0, 0), message);
        // Gives a package started by mistake the time to leave its record before its absence is
        // checked.
        QTest::qWait(50);
        QVERIFY(!f.started());
    }
}

} // namespace

// Tests that need a server build their own Fixture, so files, routes and answers do not pass from
// one test to another.
class TestUpdateProgram : public QObject {
    Q_OBJECT
private slots:
    void goodPackageIsDownloadedAndStarted();
    void badCasesChangeNothing_data();
    void badCasesChangeNothing();
    void badCodesAreNeverUsed_data();
    void badCodesAreNeverUsed();
    void fetchesEndByTheirDeadline_data();
    void fetchesEndByTheirDeadline();
    void appFolderCannotRewriteTheIni();
    void endedBySignalLeavesNoPartialPackage_data();
    void endedBySignalLeavesNoPartialPackage();
    void programEndsCleanlyOnSignal_data();
    void programEndsCleanlyOnSignal();
    void silentServerShowsTheTimeOut();
    void productAndExtractionCodes_data();
    void productAndExtractionCodes();
    void ownPackageGoesOnWithTheProduct();
    void redirectsAreFollowedOncePerHop_data();
    void redirectsAreFollowedOncePerHop();
    void httpsNeverFallsBackToHttp_data();
    void httpsNeverFallsBackToHttp();
    void earlierDownloadIsCheckedAgain_data();
    void earlierDownloadIsCheckedAgain();
    void earlierDownloadNeedsItsSignedList_data();
    void earlierDownloadNeedsItsSignedList();
    void packageSavedToChosenFile_data();
    void packageSavedToChosenFile();
    void notesDialogRemembersTheMode();
    void cancelledNotesEndTheRun();
    void argumentsAndOnlineQuestion();
    void windowSize_data();
    void windowSize();
    void buttonStates();
    void saveDialogSpeaksItalian();
};

void TestUpdateProgram::goodPackageIsDownloadedAndStarted() {
    Fixture f;
    f.serve(f.productLine());
    // Replaces the package route set by serve(), so this run also goes through one redirect. The
    // hash in the list still fits, as the same bytes wait at the new address.
    f.http.redirect("/Pkg/ZT7301.EXE", "/pacchetti/zt7301.bin");
    f.http.route("/pacchetti/zt7301.bin", Route{.body = f.package});
    f.silent = true;
    f.run({"ZT7301", "Demo", "/opt/prog/"});
    // The ticked box for a silent run reaches the package as the argument /S.
    QTRY_COMPARE(f.startedWith(), QStringList{"/S"});
    QCOMPARE(readFile(f.packagePath()), f.package);
    QCOMPARE(f.notesShown, QStringLiteral("Novità: <b>nuove</b> stampe"));
    // The link shown to the user is the notes' address with .asp for .txt.
    QCOMPARE(f.notesLink, f.http.base() + "/pkg/zt7301.asp");
    QCOMPARE(readFile(f.dataFolder() + "/Aggiornamenti.txt"), f.list);
    const IniFile ini = f.ini();
    QCOMPARE(ini.readText("Applicazione", "exe"), QStringLiteral("/opt/talmex/TalmexLiveUpdate"));
    QCOMPARE(ini.readText("ZT7301", "AggDown"), QStringLiteral("15/03/2004"));
    // Total and received size agree once the download is complete; silentServerShowsTheTimeOut
    // leaves the second one short.
    QCOMPARE(ini.readInt("ZT7301", "AggDownSzTot"), f.package.size());
    QCOMPARE(ini.readInt("ZT7301", "AggDownSz"), f.package.size());
    // The folder was given as /opt/prog/ and is stored without its last slash.
    QCOMPARE(ini.readText("ZT7301", "AppPath"), QStringLiteral("/opt/prog"));
    // The default "none" would come back if the key were missing, so an empty result shows that
    // the program's own package was checked too and its key written without a folder.
    QCOMPARE(ini.readText("TALMEXLUITA", "AppPath", "none"), QString());
    QCOMPARE(ini.readBool("Applicazione", "Silent"), true);
    QCOMPARE(ini.readInt("Applicazione", "cwidth"), f.width);
    QVERIFY(f.messages().isEmpty());
}

void TestUpdateProgram::badCasesChangeNothing_data() {
    QTest::addColumn<QString>("lines"); // $LINE is the good product line, $BASE the server
    QTest::addColumn<bool>("signedList");
    QTest::addColumn<QString>("packageRoute"); // how /Pkg/ZT7301.EXE answers
    QTest::addColumn<QString>("message");      // the last message, up to its end or the first "("

    const QString latest =
        "La versione di Demo installata sul computer è la più recente disponibile.\nGrazie per "
        "aver utilizzato Talmex Live Update!";
    const QString failed =
        "Demo\nErrore. Impossibile stabilire la connessione con il server.\nSi consiglia di "
        "riprovare in un secondo momento.";
    const QString wrongPackage = "Demo\nErrore durante il download dell'aggiornamento.";
    const QString notTheListed = "Non è stato possibile eseguire l'aggiornamento da file:\n$PKG";
    // A line that is not the exact code followed by ,P, does not count as one for the product, so
    // the user is told the version is the latest.
    QTest::newRow("no separator") << "ZT7301,X,$BASE/Pkg/ZT7301.EXE,15/03/2004" << true << "good" << latest;
    QTest::newRow("blank before separator")
        << "ZT7301 ,P,$BASE/Pkg/ZT7301.EXE,15/03/2004" << true << "good" << latest;
    // The date must have two-digit day and month: 1/3/2004 makes the whole line count for nothing.
    QTest::newRow("one-digit date") << "$LINE1/3/2004" << true << "good" << latest;
    QTest::newRow("wrong signature") << "$LINE" << false << "good"
                                     << "Demo\nNon è stato possibile verificare la disponibilità "
                                        "dell'aggiornamento sul sito TALMEX.\n Nessun "
                                        "aggiornamento disponibile.";
    QTest::newRow("truncated") << "$LINE" << true << "truncated" << failed;
    // The server announces 5 bytes fewer than it has, so the client's copy ends early and is not
    // the listed package.
    QTest::newRow("oversized") << "$LINE" << true << "oversized" << notTheListed;
    QTest::newRow("no size") << "$LINE" << true << "nosize" << wrongPackage;
    QTest::newRow("hash mismatch") << "$LINE" << true << "other" << notTheListed;
    // 50,000,000,000 bytes divided by 1,048,576 give about 47,683.7, shown rounded as 47.684 with
    // the Italian thousands dot.
    QTest::newRow("announces 50 GB")
        << "$LINE" << true << "huge"
        << "Demo\nIl server annuncia un aggiornamento di 47.684 Mb, oltre la dimensione massima consentita "
           "di 1.024 Mb: il download non è stato eseguito.";
    // The line ends in a newline, which keeps the test from adding the hash to it, so the field
    // stays empty.
    QTest::newRow("line without SHA-256")
        << "ZT7301,P,$BASE/Pkg/ZT7301.EXE,15/03/2004,\n"
        << true << "good"
        << "Demo\nL'aggiornamento disponibile non può essere verificato: l'elenco degli aggiornamenti non "
           "ne riporta il codice di controllo SHA-256: l'aggiornamento non viene scaricato.";
    QTest::newRow("404 as octet-stream") << "$LINE" << true << "404" << failed;
    QTest::newRow("too many redirects") << "$LINE" << true << "loop" << failed;
    QTest::newRow("redirect to itself") << "$LINE" << true << "self" << failed;
    QTest::newRow("redirect to file") << "$LINE" << true << "file" << failed;
    QTest::newRow("file url in the list") << "$FILELINE" << true << "good" << failed;
}

void TestUpdateProgram::badCasesChangeNothing() {
    QFETCH(QString, lines);
    QFETCH(bool, signedList);
    QFETCH(QString, packageRoute);
    QFETCH(QString, message);
    Fixture f;
    QDir().mkpath(f.dataFolder());
    // An earlier copy of the list, there to show whether the run replaces it.
    QFile old(f.dataFolder() + "/Aggiornamenti.txt");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("copia precedente\n");
    old.close();
    QByteArray list = lines.toUtf8();
    // Must come before the plain $LINE replacement, which would otherwise match the start of this
    // longer mark and leave the date behind as loose text.
    list.replace("$LINE1/3/2004", f.productLine("1/3/2004"));
    list.replace("$LINE", f.productLine());
    list.replace("$FILELINE", "ZT7301,P,file:///bin/sh,15/03/2004," + sha256(f.package) + "\n");
    list.replace("$BASE", f.http.base().toUtf8());
    // Completes the lines written out by hand in the table, so that they fail for the reason in
    // the row's name and not for want of a hash.
    if (!list.contains(sha256(f.package)) && !list.endsWith('\n')) list += "," + sha256(f.package) + "\n";
    f.serve(list, signedList);
    // Lines of the list are already signed at this point, so the routes below change the package
    // without changing its listed hash.
    const QByteArray good = f.package;
    if (packageRoute == "truncated")
        f.http.route("/Pkg/ZT7301.EXE", Route{.body = good, .contentLength = good.size() * 2});
    if (packageRoute == "oversized")
        f.http.route("/Pkg/ZT7301.EXE", Route{.body = good, .contentLength = good.size() - 5});
    if (packageRoute == "nosize") f.http.route("/Pkg/ZT7301.EXE", Route{.body = good, .contentLength = -1});
    if (packageRoute == "other")
        f.http.route("/Pkg/ZT7301.EXE", Route{.body = QByteArray(good).replace("echo", "ECHO")});
    if (packageRoute == "404")
        f.http.route("/Pkg/ZT7301.EXE", Route{.status = "404 Not Found", .body = good});
    if (packageRoute == "huge")
        f.http.route("/Pkg/ZT7301.EXE", Route{.body = good, .contentLength = 50'000'000'000, .sendFirst = 0});
    if (packageRoute == "loop") {
        // Ten addresses in a row, more than the five redirects a fetch may follow.
        f.http.redirect("/Pkg/ZT7301.EXE", "/giro/1");
        for (int i = 1; i < 10; ++i)
            f.http.redirect("/giro/" + QByteArray::number(i), "/giro/" + QByteArray::number(i + 1));
    }
    if (packageRoute == "self") f.http.redirect("/Pkg/ZT7301.EXE", "/Pkg/ZT7301.EXE");
    if (packageRoute == "file") f.http.redirect("/Pkg/ZT7301.EXE", "file:///bin/sh");
    f.run({"ZT7301", "Demo"});
    QVERIFY(!f.messages().isEmpty());
    // The row's text is filled in here because the package path is known only once the Fixture
    // exists.
    QCOMPARE(f.messages().last().section(QStringLiteral(" ("), 0, 0),
             message.replace("$PKG", f.packagePath()));
    // Nothing of the package is left in the download folder, hidden files included.
    const QStringList left = QDir(f.dataFolder() + "/ZT7301")
                                 .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty() || left == QStringList{"upgrade.txt"}, qPrintable(left.join(' ')));
    QTest::qWait(50);
    QVERIFY(!f.started());
    // A list whose signature does not fit must leave the earlier copy alone. In the other rows the
    // list is good and is kept even though the package failed.
    if (!signedList)
        QCOMPARE(readFile(f.dataFolder() + "/Aggiornamenti.txt"), QByteArray("copia precedente\n"));
    else
        QCOMPARE(readFile(f.dataFolder() + "/Aggiornamenti.txt"), f.list);
}

void TestUpdateProgram::badCodesAreNeverUsed_data() {
    QTest::addColumn<QString>("code");
    // Joined to the data folder, this code would lead out of it to ZT1 in the scratch folder,
    // which is why that place is checked as well.
    QTest::newRow("parent folder") << "../ZT1";
    QTest::newRow("blank inside") << "ZT 1";
}

void TestUpdateProgram::badCodesAreNeverUsed() {
    QFETCH(QString, code);
    Fixture f;
    // The code stands in a properly signed list with a good package, so nothing but the check of
    // the code itself can stop the run.
    f.serve(f.productLine() + code.toUtf8() + ",P," + f.http.base().toUtf8() + "/Pkg/ZT7301.EXE,15/03/2004," +
            sha256(f.package) + "\n");
    f.run({code, "Demo"});
    QVERIFY(!QFile::exists(f.dataFolder() + "/ZT1"));
    QVERIFY(!QFile::exists(f.file("ZT1")));
    QVERIFY(!f.ini().path().isEmpty());
    QVERIFY(!readFile(f.ini().path()).contains("ZT1"));
    // The package is not even asked for: the code is refused before any download.
    QVERIFY(!f.http.requested().contains("/Pkg/ZT7301.EXE"));
    QVERIFY(!f.started());
    QCOMPARE(f.messages(), QStringList{"Demo\nCodice prodotto non valido: non è possibile verificare la "
                                       "disponibilità dell'aggiornamento."});
}

void TestUpdateProgram::fetchesEndByTheirDeadline_data() {
    QTest::addColumn<QByteArray>("path"); // the request that misbehaves
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("listFails");
    QTest::newRow("list never answered") << QByteArray("/cat-cd/Aggiornamenti.txt") << "silent" << true;
    QTest::newRow("list stalls") << QByteArray("/cat-cd/Aggiornamenti.txt") << "stall" << true;
    QTest::newRow("list trickles") << QByteArray("/cat-cd/Aggiornamenti.txt") << "trickle" << true;
    QTest::newRow("signature trickles") << QByteArray("/cat-cd/Aggiornamenti.txt.sig") << "trickle" << true;
    QTest::newRow("list redirects to itself") << QByteArray("/cat-cd/Aggiornamenti.txt") << "self" << true;
    // Notes are not essential: when they fail, the run goes on to the package with no notes shown.
    QTest::newRow("notes trickle") << QByteArray("/pkg/zt7301.txt") << "trickle" << false;
}

void TestUpdateProgram::fetchesEndByTheirDeadline() {
    QFETCH(QByteArray, path);
    QFETCH(QString, how);
    QFETCH(bool, listFails);
    Fixture f;
    // Short enough to keep the rows quick, and well below the half minute the trickled body would
    // need.
    f.deadlineMs = 2000;
    f.serve(f.productLine());
    // The 600 blanks make the body long: at one byte every 50 ms it takes more than 30 seconds, so
    // it cannot arrive in full before the deadline.
    const QByteArray body = QByteArray(600, ' ') + f.list;
    if (how == "silent") f.http.route(path, Route{.silent = true});
    if (how == "stall") f.http.route(path, Route{.body = body, .sendFirst = 0});
    if (how == "trickle") f.http.route(path, Route{.body = body, .sendFirst = 10, .trickleMs = 50});
    if (how == "self") f.http.redirect(path, path);
    f.run({"ZT7301", "Demo"});
    // The run ends: a request never answered, or answered no further, ends only by its deadline. A
    // body trickled a byte every 50 ms (half a minute's worth) is given up by the deadline: the server
    // has sent its first bytes and at most one more each 50 ms until then (the deadline's timer is due
    // before the later bytes', and a busy machine sends fewer, never more).
    if (how == "trickle" || how == "stall") {
        const Route sent = f.http.routeOf(path);
        // For a trickled body this is 10 + 2000 / 50 * 3 / 2 = 70 bytes, half as many timed bytes
        // again as the deadline allows. A stalled answer has no trickle and may have sent none.
        const qint64 most = sent.sendFirst + (sent.trickleMs > 0 ? f.deadlineMs / sent.trickleMs * 3 / 2 : 0);
        const QList<qint64> unsent = f.http.unsentAtClose(path);
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!unsent.isEmpty());
        for (const qint64 bytes : unsent)
            QVERIFY2(body.size() - bytes <= most, qPrintable(QString::number(body.size() - bytes)));
    }
    if (listFails) {
        QCOMPARE(f.messages(), QStringList{"Demo\nNon è stato possibile verificare la disponibilità "
                                           "dell'aggiornamento sul sito TALMEX.\n Nessun aggiornamento "
                                           "disponibile."});
    } else {
        QVERIFY(f.messages().isEmpty());
        // The part of the notes that did arrive is not shown.
        QCOMPARE(f.notesShown, QString());
        QTRY_VERIFY(f.started());
    }
}

void TestUpdateProgram::appFolderCannotRewriteTheIni() {
    Fixture f;
    f.serve(f.productLine());
    // Written as it is, the line break would open a second [Applicazione] section and point the
    // next run to another server.
    f.run({"ZT7301", "Demo", "/opt/prog\n[Applicazione]\nServer=http://127.0.0.1:9"});
    QCOMPARE(f.ini().readText("Applicazione", "Server"), f.http.base());
    // Looks through the whole file, since a second section could hide from readText.
    QVERIFY(!readFile(f.ini().path()).contains("127.0.0.1:9"));
    QTRY_VERIFY(f.started());
}

void TestUpdateProgram::endedBySignalLeavesNoPartialPackage_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestUpdateProgram::endedBySignalLeavesNoPartialPackage() {
    QFETCH(int, signal);
    Fixture f;
    // Makes the package longer than the 1000 bytes sent at first. The script still runs, as a line
    // starting with # is a comment. This must precede productLine() and serve(), which use package
    // as it is.
    f.package += QByteArray(4000, '#');
    f.serve(f.productLine());
    // The server holds back the rest after 1000 bytes, so the download is surely unfinished when
    // the signal comes.
    f.http.route("/Pkg/ZT7301.EXE", Route{.body = f.package, .sendFirst = 1000});
    // Must exist before the signal is raised: without a handler the signal would end the test
    // process itself.
    sys::TerminationSignals ending;
    QTimer watch;
    f.run({"ZT7301", "Demo"}, [&](frmDownload& w) {
        // The window is the receiver, so the connection goes away with it and the second run below
        // is not affected.
        QObject::connect(&ending, &sys::TerminationSignals::endRequested, &w, &frmDownload::terminate);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Waits for the first 1000 bytes, so that there is a partial package to clean up.
            if (w.state().ReceivedBytes < 1000) return;
            // Stopped first, so that the signal is sent once.
            watch.stop();
            ::kill(::getpid(), signal);
        });
        watch.start(10);
    });
    // The timer stops only when it sends the signal, so this shows that the run was ended by it
    // and not by something earlier.
    QVERIFY(!watch.isActive());
    QVERIFY(f.messages().isEmpty());
    QVERIFY(!f.started());
    const QStringList left = QDir(f.dataFolder() + "/ZT7301")
                                 .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The partial package is gone, hidden files included; upgrade.txt may stay.
    QCOMPARE(left, QStringList{"upgrade.txt"});

    // The next run does not take the broken download for a complete one: it downloads again.
    f.http.route("/Pkg/ZT7301.EXE", Route{.body = f.package});
    f.run({"ZT7301", "Demo"});
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(readFile(f.packagePath()), f.package);
    QTRY_VERIFY(f.started());
}

void TestUpdateProgram::programEndsCleanlyOnSignal_data() {
    endedBySignalLeavesNoPartialPackage_data();
}

// The program itself, ended by the system while it waits on its user: it ends at once with status 0.
void TestUpdateProgram::programEndsCleanlyOnSignal() {
    QFETCH(int, signal);
    Fixture f;
    f.serve(f.productLine());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings and data both go to the scratch folder, so the user's own are left alone and the
    // program reads the server written below.
    env.insert("XDG_CONFIG_HOME", f.file(""));
    env.insert("XDG_DATA_HOME", f.file(""));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    QDir().mkpath(f.file(""));
    IniFile(f.file("TalmexLiveUpdate.ini")).writeText("Applicazione", "Server", f.http.base());
    program.start(QStringLiteral(TALMEXLIVEUPDATE_FILE), {"ZT7301", "Demo"});
    QVERIFY(program.waitForStarted(5000));
    // Once its handlers are in place (the process's caught-signal mask shows them), it is signalled.
    const qulonglong bit = qulonglong(1) << (signal - 1);
    // Sent before the handler is in place, the signal would kill the program outright. For
    // SIGTERM, number 15, the bit looked for is 14, or 0x4000.
    QTRY_VERIFY_WITH_TIMEOUT(caughtSignals(program.processId()) & bit, 10000);
    // The handlers are set up early, so the program gets a moment more to reach the point where it
    // waits.
    QTest::qWait(300);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(10000));
    // A process killed by a signal reports CrashExit, so this shows that the program left by its
    // own way out.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestUpdateProgram::silentServerShowsTheTimeOut() {
    Fixture f;
    f.package += QByteArray(4000, '#');
    f.serve(f.productLine());
    // The first 1000 bytes arrive, then nothing: the silence starts the 300 ms count that brings
    // up the time-out dialog.
    f.http.route("/Pkg/ZT7301.EXE", Route{.body = f.package, .sendFirst = 1000});
    // The run waits inside the window's first tick, so the test acts from a timer of its own.
    QTimer watch;
    // Counts the stages: 0 waits for the dialog, 1 for its closing after new bytes, 2 for its
    // return at the second silence, 3 means the user ended the run.
    int step = 0;
    QString warning;
    bool timerStopped = false;
    QString progress;
    f.run({"ZT7301", "Demo"}, [&](frmDownload& w) {
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const bool shown = w.timeOutDialog()->isVisible();
            if (step == 0 && shown) {
                warning = w.timeOutDialog()->Label1->text();
                // The window's timer must rest while the dialog is up; step 1 waits until it runs
                // again.
                timerStopped = !w.Timer1->isActive();
                progress = w.lblFile->text();
                // Lets 1000 more bytes through, which must close the dialog without a click.
                f.http.release(1000);
                step = 1;
            } else if (step == 1 && !shown && w.Timer1->isActive()) {
                step = 2;
            } else if (step == 2 && shown) {
                step = 3;
                // Ends the download from the dialog. Without this click the server's silence would
                // hold the run.
                w.timeOutDialog()->btnTermina->click();
            }
        });
        watch.start(10);
    });
    // A run that ended early would stop at a lower stage.
    QCOMPARE(step, 3);
    // The wording speaks of 2 minutes although the test's limit is 300 ms: the text does not
    // follow the configured time.
    QVERIFY(warning.startsWith("Attenzione: il server non ha risposto per 2 minuti."));
    QVERIFY(timerStopped);
    // Within the first second only the byte count moves, with Italian separators.
    QCOMPARE(progress, QStringLiteral("Download in corso: scaricati 1.000 byte su %1.")
                           .arg(QLocale(QLocale::Italian).toString(f.package.size())));
    QVERIFY(!QFile::exists(f.packagePath()));
    QVERIFY(!f.started());
    QVERIFY(f.messages().isEmpty());
    // The 1000 bytes sent at first and the 1000 released later; the count stays in the ini file
    // although the partial package is gone.
    QCOMPARE(f.ini().readInt("ZT7301", "AggDownSz"), 2000);
}

void TestUpdateProgram::productAndExtractionCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("sections"); // checked, in the ini file with an empty AppPath
    QTest::addColumn<QString>("notChecked");
    // The product is looked up first and then its code with an E added. The section keeps the code
    // as typed, while the added one is in capitals.
    QTest::newRow("extraction package") << "zt2150"
                                        << "Demo" << QStringList{"zt2150", "ZT2150E"} << "";
    // This title replaces the code given. ZT7301 is in the list and would have been found, so the
    // message of no update proves the change.
    QTest::newRow("title forces the code") << "ZT7301"
                                           << "Pelvo Trama! II Plus" << QStringList{"ZT2146"} << "ZT7301";
    // A code that already ends in E gets no second look-up, so ZT2150EE must not appear.
    QTest::newRow("code ending in E") << "ZT2150E"
                                      << "Demo" << QStringList{"ZT2150E"} << "ZT2150EE";
}

void TestUpdateProgram::productAndExtractionCodes() {
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QStringList, sections);
    QFETCH(QString, notChecked);
    Fixture f;
    f.serve(f.productLine());
    f.run({code, title});
    // An empty AppPath, as opposed to the default "none", shows that the section was written and
    // so that the code was checked.
    for (const QString& section : sections)
        QCOMPARE(f.ini().readText(section, "AppPath", "none"), QString());
    if (!notChecked.isEmpty())
        QCOMPARE(f.ini().readText(notChecked, "AppPath", "none"), QStringLiteral("none"));
    // Only the product check speaks; the extraction check is quiet.
    QCOMPARE(f.messages(), QStringList{"La versione di " + title +
                                       " installata sul computer è la più recente "
                                       "disponibile.\nGrazie per aver utilizzato Talmex Live Update!"});
}

void TestUpdateProgram::ownPackageGoesOnWithTheProduct() {
    Fixture f;
    // The list names a newer package of the update program itself as well as one of the product;
    // its own must win.
    f.serve("TALMEXLUITA,P," + f.http.base().toUtf8() + "/Pkg/ZT7301.EXE,01/01/2010," + sha256(f.package) +
            "\n" + f.productLine());
    f.run({"ZT7301", "Demo", "/opt/prog"});
    // The package receives the code and title, so that it can go on with the product after
    // installing itself. The folder is not passed.
    QTRY_COMPARE(f.startedWith(), QStringList({"ZT7301", "Demo"}));
    QVERIFY(QFile::exists(f.packagePath("TALMEXLUITA")));
    // The product waits for the next run: neither its package nor any notes are fetched now.
    QVERIFY(!QFile::exists(f.packagePath("ZT7301")));
    QVERIFY(!f.http.requested().contains("/pkg/zt7301.txt"));
}

void TestUpdateProgram::earlierDownloadIsCheckedAgain_data() {
    QTest::addColumn<bool>("cutShort"); // otherwise altered, with the right size
    QTest::newRow("altered") << false;
    QTest::newRow("cut short") << true;
}

void TestUpdateProgram::earlierDownloadIsCheckedAgain() {
    QFETCH(bool, cutShort);
    Fixture f;
    f.serve(f.productLine());
    f.run({"ZT7301", "Demo"});
    QTRY_VERIFY(f.started());
    // The record of the first start is removed, or it would pass for one of the second run.
    QFile::remove(f.argsFile());

    // An earlier download that is no longer the listed package is deleted when found, never offered:
    // the package is downloaded again.
    const QByteArray onDisk =
        cutShort ? f.package.left(f.package.size() - 3) : QByteArray(f.package).replace("echo", "ECHO");
    QFile file(f.packagePath());
    // WriteOnly empties the file first, so nothing of the good package remains behind the new
    // bytes.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(onDisk);
    file.close();
    ui::Messages::clearShown();
    const int requests = f.http.requested().count("/Pkg/ZT7301.EXE");
    f.run({"ZT7301", "Demo"});
    // No question appears: the user is not offered the damaged copy.
    QVERIFY(f.messages().isEmpty());
    // Counted from before the second run, so this is exactly one new download.
    QCOMPARE(f.http.requested().count("/Pkg/ZT7301.EXE"), requests + 1);
    QCOMPARE(readFile(f.packagePath()), f.package);
    QTRY_VERIFY(f.started());
}

void TestUpdateProgram::redirectsAreFollowedOncePerHop_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("hops");
    QTest::addColumn<QString>("message"); // empty: the package is downloaded and started
    QTest::newRow("list, 1") << QByteArray("/cat-cd/Aggiornamenti.txt") << 1 << QString();
    QTest::newRow("list, 2") << QByteArray("/cat-cd/Aggiornamenti.txt") << 2 << QString();
    QTest::newRow("list, 3") << QByteArray("/cat-cd/Aggiornamenti.txt") << 3 << QString();
    // Five hops are the most a fetch follows; the rows with 10 show the refusal.
    QTest::newRow("list, 5") << QByteArray("/cat-cd/Aggiornamenti.txt") << 5 << QString();
    QTest::newRow("list, 10") << QByteArray("/cat-cd/Aggiornamenti.txt") << 10 << listUnavailable;
    QTest::newRow("signature, 3") << QByteArray("/cat-cd/Aggiornamenti.txt.sig") << 3 << QString();
    QTest::newRow("notes, 5") << QByteArray("/pkg/zt7301.txt") << 5 << QString();
    QTest::newRow("package, 1") << QByteArray("/Pkg/ZT7301.EXE") << 1 << QString();
    QTest::newRow("package, 2") << QByteArray("/Pkg/ZT7301.EXE") << 2 << QString();
    QTest::newRow("package, 3") << QByteArray("/Pkg/ZT7301.EXE") << 3 << QString();
    QTest::newRow("package, 5") << QByteArray("/Pkg/ZT7301.EXE") << 5 << QString();
    QTest::newRow("package, 10") << QByteArray("/Pkg/ZT7301.EXE") << 10 << connectionFailed;
}

// Each hop of a redirect chain is requested once per fetch; more than five end the fetch.
void TestUpdateProgram::redirectsAreFollowedOncePerHop() {
    QFETCH(QByteArray, path);
    QFETCH(int, hops);
    QFETCH(QString, message);
    Fixture f;
    f.serve(f.productLine());
    // Called after serve(), because it moves the answer that path has at that moment to the end of
    // the chain.
    chain(f.http, path, "/salto", hops);
    f.run({"ZT7301", "Demo"});
    const QList<QByteArray> requested = f.http.requested();
    // A failing fetch may be made more than once, so the hops are measured against the requests
    // for the first address.
    const qsizetype fetches = requested.count(path);
    QVERIFY(fetches >= 1);
    for (int i = 1; i <= hops; ++i)
        QCOMPARE(requested.count("/salto/" + QByteArray::number(i)), i <= 5 ? fetches : 0);
    if (message.isEmpty()) {
        QCOMPARE(fetches, 1);
        QCOMPARE(f.notesShown, notesText);
        QCOMPARE(readFile(f.packagePath()), f.package);
    }
    runEndsAs(f, message);
}

void TestUpdateProgram::httpsNeverFallsBackToHttp_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("toHttp"); // otherwise to another https address
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notes");
    QTest::newRow("list to https") << QByteArray("/cat-cd/Aggiornamenti.txt") << false << QString() << notesText;
    QTest::newRow("list to http") << QByteArray("/cat-cd/Aggiornamenti.txt") << true << listUnavailable
                                  << QString();
    QTest::newRow("signature to http") << QByteArray("/cat-cd/Aggiornamenti.txt.sig") << true
                                       << listUnavailable << QString();
    // Notes are optional, so their refused redirect leaves them empty and the package is still
    // started.
    QTest::newRow("notes to http") << QByteArray("/pkg/zt7301.txt") << true << QString() << QString();
    QTest::newRow("package to https") << QByteArray("/Pkg/ZT7301.EXE") << false << QString() << notesText;
    QTest::newRow("package to http") << QByteArray("/Pkg/ZT7301.EXE") << true << connectionFailed << notesText;
}

// The list, its signature, the notes and the package all come from an https server that redirects
// one of them; the same file waits on a plain http server, which is never asked.
void TestUpdateProgram::httpsNeverFallsBackToHttp() {
    QFETCH(QByteArray, path);
    QFETCH(bool, toHttp);
    QFETCH(QString, message);
    QFETCH(QString, notes);
    Fixture f(true);
    QVERIFY(f.http.base().startsWith("https:"));
    f.serve(f.productLine());
    HttpStub plain;
    // The plain server has the true file, so a client that followed the redirect would succeed and
    // show up in its request log.
    plain.route(path, f.http.routeOf(path));
    // Copied before the next line redirects path, which would replace the answer.
    f.http.route("/altrove" + path, f.http.routeOf(path));
    // Leads either to the same path on the plain server or to /altrove plus the path on the https
    // one.
    f.http.redirect(path, (toHttp ? plain.base() : f.http.base()).toUtf8() + (toHttp ? "" : "/altrove") + path);
    f.run({"ZT7301", "Demo"});
    QVERIFY(plain.requested().isEmpty());
    QCOMPARE(f.notesShown, notes);
    runEndsAs(f, message);
}

void TestUpdateProgram::earlierDownloadNeedsItsSignedList_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("listReachable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("started");
    const QString runEarlier = "Demo\nNon è stato possibile verificare la disponibilità dell'aggiornamento sul "
                               "sito TALMEX.\nEseguire l'aggiornamento scaricato precedentemente?";
    // With the list out of reach, the copy kept beside the package still vouches for it, so the
    // user is asked whether to run it.
    QTest::newRow("as downloaded") << "none" << false << runEarlier << true;
    // The hash in the ini file fits the changed package, but the kept list names the old one.
    QTest::newRow("package and ini hash rewritten") << "ini" << false << listUnavailable << false;
    // The kept list now names the changed package, but its signature no longer fits its text.
    QTest::newRow("kept list rewritten to name it") << "list" << false << listUnavailable << false;
    QTest::newRow("kept list gone") << "gone" << false << listUnavailable << false;
    // The list fetched now replaces the lost copy as proof, so the message says the update was
    // already downloaded.
    QTest::newRow("kept list gone, the list names it")
        << "gone" << true
        << "Demo\nL'aggiornamento disponibile è già stato scaricato in precedenza.\nSi vuole eseguirlo ora?"
        << true;
}

// An earlier download is offered and run only when a signed list names it: the one kept with it or
// the one fetched now; the hash in the ini file counts for nothing.
void TestUpdateProgram::earlierDownloadNeedsItsSignedList() {
    QFETCH(QString, change);
    QFETCH(bool, listReachable);
    QFETCH(QString, message);
    QFETCH(bool, started);
    Fixture f;
    f.serve(f.productLine());
    f.run({"ZT7301", "Demo"});
    QTRY_VERIFY(f.started());
    QFile::remove(f.argsFile());

    // Same size, still a program that would record its start.
    const QByteArray other = QByteArray(f.package).replace("done >", "done>>");
    // Equal sizes make sure that a rejection comes from the hash and not from the length.
    QCOMPARE(other.size(), f.package.size());
    // Both changes swap the package and its hash in the ini file; "list" goes on to rewrite the
    // kept list as well.
    if (change == "ini" || change == "list") {
        QFile file(f.packagePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(other);
        file.close();
        QVERIFY(f.ini().writeText("ZT7301", "AggDownSha", QString::fromLatin1(sha256(other))));
    }
    const QString kept = f.dataFolder() + "/ZT7301/Aggiornamenti.txt";
    if (change == "list") {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so the new text is on disk before the
        // second run.
        file.write(QByteArray(f.list).replace(sha256(f.package), sha256(other)));
    }
    if (change == "gone") QVERIFY(QFile::remove(kept));
    if (!listReachable) f.http.route("/cat-cd/Aggiornamenti.txt", Route{.status = "404 Not Found"});
    ui::Messages::clearShown();
    f.run({"ZT7301", "Demo"});
    QCOMPARE(f.messages(), QStringList{message});
    // The one request comes from the first run: an earlier package is either run from disk or
    // refused, not downloaded again.
    QCOMPARE(f.http.requested().count("/Pkg/ZT7301.EXE"), 1);
    if (started) {
        QTRY_VERIFY(f.started());
    } else {
        QTest::qWait(50);
        QVERIFY(!f.started());
        // A package that no signed list vouches for is deleted, so it is not offered at a later
        // run.
        QVERIFY(!QFile::exists(f.packagePath()));
    }
}

void TestUpdateProgram::packageSavedToChosenFile_data() {
    QTest::addColumn<QString>("target"); // $DIR the scratch folder, $PKG the download itself
    QTest::addColumn<bool>("copyFails");
    QTest::newRow("chosen file") << "$DIR/Upgrade.exe" << false;
    // Source and target are the same file here, so saving must not empty the package it is about
    // to copy.
    QTest::newRow("the download itself") << "$PKG" << false;
    QTest::newRow("folder that does not exist") << "$DIR/manca/Upgrade.exe" << true;
}

void TestUpdateProgram::packageSavedToChosenFile() {
    QFETCH(QString, target);
    QFETCH(bool, copyFails);
    Fixture f;
    f.serve(f.productLine());
    f.notesChoice = frmLeggimi::SaveOnly;
    // The scratch folder's path already ends in a slash, so the doubled one is reduced to let the
    // path match the text of the message.
    target.replace("$DIR", f.file("")).replace("$PKG", f.packagePath()).replace("//", "/");
    if (!copyFails) {
        // Puts an old file at the target, so the test also shows that it is replaced. The row that
        // must fail skips this, as mkpath would create its missing folder.
        QFile old(target);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("vecchio pacchetto");
        old.close();
    }
    // The answer for the save dialog, queued before the run because the dialog opens inside it.
    ui::CommonDialogs::queueResult(target);
    f.run({"ZT7301", "Demo"});
    // When the copy fails, the download stays where it is and the user is pointed to that file
    // instead.
    const QString savedIn = copyFails ? f.packagePath() : target;
    QStringList expected{"Il file di aggiornamento è stato salvato in \"" + savedIn +
                         "\".\nPer aggiornare Demo avviare manualmente il file salvato su ogni postazione."};
    // The failure is told first, then the place where the package can be found.
    if (copyFails) expected.prepend("Non è stato possibile salvare il file \"" + target + "\".");
    QCOMPARE(f.messages(), expected);
    QCOMPARE(readFile(savedIn), f.package);
    // The user is told to start the file by hand, so it must be executable.
    QVERIFY(QFileInfo(savedIn).permissions() & QFileDevice::ExeOwner);
    QCOMPARE(f.ini().readText("Applicazione", "DnMode"), QStringLiteral("SaveOnly"));
    QTest::qWait(50);
    QVERIFY(!f.started());
}

void TestUpdateProgram::notesDialogRemembersTheMode() {
    Fixture f;
    RunState state;
    frmLeggimi dialog(state, f.ini().path());
    // Written after the dialog was built and before it is shown, so the mode has to be read on
    // showing.
    f.ini().writeText("Applicazione", "DnMode", "SaveOnly");
    dialog.show();
    QVERIFY(dialog.btnDnOnly->isDefault());
    QVERIFY(!dialog.btnOK->isDefault());
    QCOMPARE(dialog.Label3->text(), QStringLiteral("Per maggiori informazioni visitare il sito TALMEX."));
    const int fullHeight = dialog.sizeHint().height();
    dialog.pnlLeggimi->hide();
    // The hidden panel gives back its own height and one spacing, so the dialog shrinks without
    // leaving a gap.
    QCOMPARE(dialog.sizeHint().height(),
             fullHeight - dialog.pnlLeggimi->height() - dialog.layout()->spacing());

    // A cancelled save dialog keeps the notes dialog open and changes nothing.
    dialog.btnDnOnly->click();
    QVERIFY(dialog.isVisible());
    // No result is queued for the save dialog, so it counts as cancelled.
    QVERIFY(!state.SaveOnlyChosen);
    dialog.btnOK->click();
    QCOMPARE(dialog.result(), int(frmLeggimi::Install));
    // Installing clears the stored mode: the key is there but empty, since a missing one would
    // give "none".
    QCOMPARE(f.ini().readText("Applicazione", "DnMode", "none"), QString());
    dialog.show();
    QVERIFY(dialog.btnOK->isDefault());
    // Escape must end the dialog like the cancel button, with a result of its own.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(frmLeggimi::Cancel));
}

void TestUpdateProgram::cancelledNotesEndTheRun() {
    Fixture f;
    // The list has the code in capitals while the run is given zt2150, so the look-up must ignore
    // case.
    f.serve(f.productLine().replace("ZT7301,P", "ZT2150,P"));
    f.notesChoice = frmLeggimi::Cancel;
    f.run({"zt2150", "Demo"});
    // The notes' address comes from the package's file name, not from the product code.
    QVERIFY(f.http.requested().contains("/pkg/zt7301.txt"));
    QVERIFY(!f.http.requested().contains("/Pkg/ZT7301.EXE"));
    // After a cancel the second look-up, with E added to the code, is not made.
    QCOMPARE(f.ini().readText("ZT2150E", "AppPath", "none"), QStringLiteral("none"));
    QVERIFY(f.messages().isEmpty());
}

void TestUpdateProgram::argumentsAndOnlineQuestion() {
    Fixture f;
    f.serve(f.productLine());
    // Without a title the program takes itself to be started by hand: it explains so and touches
    // neither the server nor the ini file.
    f.run({"ZT7301"});
    QCOMPARE(f.messages(),
             QStringList{"Funzione Talmex Live Update può essere eseguita solo dall'interno delle "
                         "applicazioni distribuite da TALMEX SPA"});
    QCOMPARE(f.ini().readText("Applicazione", "exe"), QString());
    QVERIFY(f.http.requested().isEmpty());

    // The list of shown messages adds up over runs, so it is emptied before the second one.
    ui::Messages::clearShown();
    f.online = false;
    // Queued before the run, as the question comes up while it is going on.
    ui::Messages::queueAnswer(ui::Answer::Cancel);
    f.run({"ZT7301", "Demo"});
    QCOMPARE(f.messages(), QStringList{"Per verificare la disponibilità della versione più recente di Demo è "
                                       "necessario avviare una connessione a Internet.\nContinuare?"});
    QCOMPARE(f.ini().readText("Applicazione", "exe"), QString());
    QVERIFY(f.http.requested().isEmpty());
}

void TestUpdateProgram::windowSize_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // 0 means that no width is stored; the window then opens at 370.
    QTest::newRow("none") << 0 << 370;
    QTest::newRow("too small") << 300 << 370;
    QTest::newRow("above half the screen") << 5000 << 370;
    // Widths above half the screen are refused, so this row needs a screen at least 780 pixels
    // wide.
    QTest::newRow("kept") << 390 << 390;
}

void TestUpdateProgram::windowSize() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    Fixture f;
    if (stored) f.ini().writeInt("Applicazione", "cwidth", stored);
    frmDownload window(f.config({}));
    // With the configured delay of 0 the run would begin at once and change the label; a minute
    // keeps the first tick out of the test.
    window.Timer1->setInterval(60000);
    window.show();
    QCOMPARE(window.width(), shown);
    QCOMPARE(window.height(), 247);
    QCOMPARE(window.lblFile->text(), QStringLiteral("Controllo disponibilità aggiornamenti..."));
    // right() is the last pixel inside the picture, so width - 1 means it reaches the window's
    // edge.
    QCOMPARE(window.imgScritta->geometry().right(), window.width() - 1);
    window.Timer1->stop();
}

void TestUpdateProgram::buttonStates() {
    QWidget form;
    auto* button = new TM98Button(QStringLiteral("&Annulla"), &form);
    button->setGeometry(10, 10, 75, 25);
    form.show();
    QCOMPARE(button->drawState(), TM98Button::DrawState::Normal);
    // The press is at 5,5, inside the 75 by 25 button.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(button->drawState(), TM98Button::DrawState::PushOut); // the window is not active offscreen
    // Built by hand so that it carries the left button as still held, which a drag over the button
    // needs.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(button, &move);
    QCOMPARE(button->drawState(), TM98Button::DrawState::PushOver);
    // x = 200 lies outside the 75-pixel button, so the pressed look over it must end although the
    // mouse button is still held.
    QMouseEvent away(QEvent::MouseMove, QPointF(200, 5), button->mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(button, &away);
    QCOMPARE(button->drawState(), TM98Button::DrawState::PushOut);
    QCOMPARE(button->foreground(TM98Button::DrawState::PushOut), QColor(128, 128, 128));
    // Let go outside the button, so the press ends without a click before the next state is tried.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 5));
    button->setEnabled(false);
    QCOMPARE(button->drawState(), TM98Button::DrawState::Disabled);
    // Values out of range are pulled to the nearest limit: 300 becomes 16 here, and a border of 0
    // becomes 1 below.
    button->setRadius(300);
    QCOMPARE(button->radius(), 16);
    button->setBorderWidth(0);
    QCOMPARE(button->borderWidth(), 1);
}

// The file dialog names the type of a folder in Italian, as the rest of it.
void TestUpdateProgram::saveDialogSpeaksItalian() {
    MissingItalianTexts missingTexts;
    QCoreApplication::installTranslator(&missingTexts);
    QTemporaryDir dir;
    QCOMPARE(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Cartella"));
    // The root of the file system counts as a drive, so it has a name of its own.
    QCOMPARE(QFileIconProvider().type(QFileInfo("/")), QStringLiteral("Unità"));
    // This translator knows only some texts. One it lacks comes back unchanged, which leaves it to
    // the other translations installed in the program.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    // Removed before the object goes out of scope, so that later tests see Qt's own texts again.
    QCoreApplication::removeTranslator(&missingTexts);

    // The real save dialog lists each file type once, its pattern shown a single time.
    RunState state;
    frmLeggimi notes(state, dir.filePath("TalmexLiveUpdate.ini"));
    notes.show();
    QStringList types;
    // The save dialog is modal and the click below returns only after it closes, so a timer reads
    // and closes it from inside. No Fixture is used here, so the dialog is a real one.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!save) return;
        auto* list = save->findChild<QComboBox*>("fileTypeCombo");
        // Without the combo box nothing is read, types stays empty and the comparison below fails.
        for (int i = 0; list && i < list->count(); ++i)
            types << list->itemText(i);
        // Closing the dialog lets the click below return; as a cancel it must leave the notes
        // dialog open.
        save->reject();
    });
    reader.start(20);
    QTest::mouseClick(notes.btnDnOnly, Qt::LeftButton);
    reader.stop();
    QCOMPARE(types, (QStringList{"Aggiornamento (Upgrade.exe)", "Tutti i file (*.*)"}));
    QVERIFY(notes.isVisible());
    QVERIFY(!state.SaveOnlyChosen);
}

QTEST_MAIN(TestUpdateProgram)
#include "tst_updateprogram.moc"
