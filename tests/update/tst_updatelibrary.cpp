/*
 * Tests the library that starts the update program in two ways: through its exported C functions,
 * with a shell script as the program to start, and through launchUpdater with a FakeSystem that
 * records boxes, starts and opened addresses. Each test gets its own configuration folder, and the
 * ini files written there decide which program is found. main has a second mode in which this same
 * executable calls the library without a Qt application; failureSaidWithoutQtApplication starts it
 * that way.
 */
#include "update/library/Launcher.h"
#include "update/shared/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <dlfcn.h>

using namespace liveupdate;

namespace {

using Entry = int32_t (*)(const char*, const char*, const char*);
using EntryEx = int32_t (*)(int32_t, int32_t, const char*, const char*, const char*);

// An update program that writes its arguments, one a line, into a file beside it.
QString writeStub(const QString& folder, const QString& name) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The output goes to the script's own path plus .args, the name recordedArguments reads. The
    // redirection wraps the whole loop, so the file appears even when there are no arguments.
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"%1.args\"\n")
                   .arg(path)
                   .toUtf8());
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before a test has it started.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Returns an empty list while the stub has not written yet, which lets QTRY_COMPARE poll it.
// Skipping empty parts drops the piece after the last newline; an empty argument would leave no
// entry either.
QStringList recordedArguments(const QString& stub) {
    QFile file(stub + QStringLiteral(".args"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Records what launchUpdater asks of the system. messages, captions and errors grow together, so
// equal indexes belong to the same box. The functions made by system() capture this object, so it
// must outlive them and stay where it is.
struct FakeSystem {
    QStringList messages;
    QStringList captions;
    QList<bool> errors;
    QList<QStringList> started;
    QStringList opened;
    // Results above 32 count as started in these tests, so 42 is a success; refusedStartIsReported
    // sets 5 for a refusal.
    int startResult = 42;

    LauncherSystem system() {
        return {.showMessage =
                    [this](const QString& text, const QString& caption, bool error) {
                        messages << text;
                        captions << caption;
                        errors << error;
                    },
                .start =
                    [this](const QString& program, const QStringList& arguments) {
                        started << (QStringList{program} + arguments);
                        return startResult;
                    },
                .openUrl = [this](const QString& url) { opened << url; },
                .defaultFolder = QStringLiteral("/opt/talmex")};
    }
};

} // namespace

class TestUpdateLibrary : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each data row, so rows do not
    // see each other's ini files.
    void init();
    void builtLibraryStartsTheProgram();
    void secondBrandReadsItsOwnIni();
    void builtLibraryResults();
    void codesBrandsAndLanguages_data();
    void codesBrandsAndLanguages();
    void missingProgram_data();
    void missingProgram();
    void refusedStartIsReported();
    void titlesAndFolders();
    void failureSaidWithoutQtApplication();
    void boxShowsTextAsText();

private:
    // Assigning a new folder in init deletes the previous one with its stubs and ini files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUpdateLibrary::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before a test asks IniFile for a path, so that the ini files lie in the scratch folder
    // and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
}

void TestUpdateLibrary::builtLibraryStartsTheProgram() {
    const QString stub = writeStub(m_dir->path(), QStringLiteral("prog"));
    IniFile(IniFile::updateIniPath()).writeText("Applicazione", "exe", stub);
    QLibrary library(QStringLiteral(TALMEXLU_FILE));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    auto entry = reinterpret_cast<Entry>(library.resolve("TalmexLiveUpdate"));
    QVERIFY(entry);
    QVERIFY(!library.resolve("_ZN10liveupdate14launchUpdaterEbRK10QByteArrayS2_S2_RKNS_14LauncherSystemE"));
    // The code is trimmed, put in capitals and translated, from " zt2417 " to ZT7305; the quotes
    // are taken out of the title and the folder before they are passed on.
    QVERIFY(entry(" zt2417 ", "Demo \"Uno\"", "\"/opt/prog\"") > 32);
    // The stub runs as a separate process, so its record is polled for instead of being read once.
    QTRY_COMPARE(recordedArguments(stub), QStringList({"ZT7305", "Demo Uno", "/opt/prog"}));
}

void TestUpdateLibrary::secondBrandReadsItsOwnIni() {
    const QString stub = writeStub(m_dir->path(), QStringLiteral("quenda"));
    IniFile(IniFile::quendaIniPath()).writeText("Applicazione", "exe", stub);
    QLibrary library(QStringLiteral(TALMEXLU_FILE));
    // resolve loads the library itself when it is not loaded yet, so no load call comes first.
    auto entry = reinterpret_cast<EntryEx>(library.resolve("TalmexLiveUpdateEx"));
    QVERIFY(entry);
    // 6390429 becomes ZT8529, and the ZT8 codes belong to the second ini file. The null folder
    // adds no third argument.
    QVERIFY(entry(0, 0, "6390429", "Quenda", nullptr) > 32);
    QTRY_COMPARE(recordedArguments(stub), QStringList({"ZT8529", "Quenda"}));
}

void TestUpdateLibrary::builtLibraryResults() {
    QLibrary library(QStringLiteral(TALMEXLU_FILE));
    auto entry = reinterpret_cast<EntryEx>(library.resolve("TalmexLiveUpdateEx"));
    QVERIFY(entry);
    // The negative results tell the refusals apart: -1 for a null or blank code, -2 for a title
    // with nothing left once quotes and blanks are gone, -3 when no update program is found. With
    // showMessages at 0 no modal box holds up the test.
    QCOMPARE(entry(0, 0, nullptr, "Demo", nullptr), -1);
    QCOMPARE(entry(0, 0, " \t ", "Demo", nullptr), -1);
    QCOMPARE(entry(0, 0, "ZT7301", " \" \" ", nullptr), -2);
    // Must come before ApplicazioneEng is written below: with that entry in place the same code
    // finds a file and gives 5 instead of -3.
    QCOMPARE(entry(0, 0, "EZT7301", "Demo", nullptr), -3);
    // A file created this way has no execute permission, so the program is found but the system
    // refuses to start it.
    QFile notProgram(m_dir->filePath(QStringLiteral("notes.txt")));
    QVERIFY(notProgram.open(QIODevice::WriteOnly));
    notProgram.close();
    IniFile(IniFile::updateIniPath()).writeText("ApplicazioneEng", "exe", notProgram.fileName());
    QCOMPARE(entry(0, 0x100, "EZT7301", "Demo", nullptr), 5); // only the low byte of showMessages counts
}

void TestUpdateLibrary::codesBrandsAndLanguages_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("secondBrand");
    QTest::addColumn<QString>("passed");
    QTest::newRow("own code unchanged") << "ZT7301"
                                        << "Applicazione" << false << "ZT7301";
    // Old codes are translated before the brand is chosen: " zt7249 " ends as ZT7301 in the first
    // ini file, while 6390417 ends as ZT8534 and so in the second.
    QTest::newRow("table 1") << " zt7249 "
                             << "Applicazione" << false << "ZT7301";
    QTest::newRow("table 2") << "6390417"
                             << "Applicazione" << true << "ZT8534";
    QTest::newRow("ZT8 stays") << "ZT8999"
                               << "Applicazione" << true << "ZT8999";
    // A language letter before ZT picks the ini section and stays in the code that is passed on.
    QTest::newRow("english") << "EZT1"
                             << "ApplicazioneEng" << false << "EZT1";
    QTest::newRow("french") << "FZT1"
                            << "ApplicazioneFra" << false << "FZT1";
    QTest::newRow("spanish") << "SZT1"
                             << "ApplicazioneEsp" << false << "SZT1";
    QTest::newRow("german") << "DZT1"
                            << "ApplicazioneDeu" << false << "DZT1";
    QTest::newRow("D alone is italian") << "DAB1"
                                        << "Applicazione" << false << "DAB1";
}

void TestUpdateLibrary::codesBrandsAndLanguages() {
    QFETCH(QString, code);
    QFETCH(QString, section);
    QFETCH(bool, secondBrand);
    QFETCH(QString, passed);
    const QString ini = secondBrand ? IniFile::quendaIniPath() : IniFile::updateIniPath();
    // No other section or ini file names a program, so a wrong choice of brand or language finds
    // nothing to start and the result is not above 32.
    IniFile(ini).writeText(section, "exe", m_dir->filePath("updater"));
    // Creates an empty file and closes it at once. That is enough, as the fake start records the
    // program without running it.
    QFile(m_dir->filePath("updater")).open(QIODevice::WriteOnly);
    FakeSystem fake;
    QVERIFY(launchUpdater(true, code.toLatin1(), "Demo", "", fake.system()) > 32);
    QCOMPARE(fake.started, QList<QStringList>({{m_dir->filePath("updater"), passed, "Demo"}}));
}

void TestUpdateLibrary::missingProgram_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("opened");
    // Only the Italian rows expect an address to be opened. English has its own ini section but
    // shares the Italian wording.
    QTest::newRow("italian opens the site")
        << "ZT7301"
        << "Questa operazione richiede una precedente installazione del servizio \"Talmex Live Update\" "
           "distribuito "
           "con il programma.\nAssicurarsi che il programma sia stato installato correttamente."
        << QStringList{"https://www.talmex.it"};
    QTest::newRow("second brand opens its site")
        << "ZT8000"
        << "Questa operazione richiede una precedente installazione del servizio \"Quenda! Live Update\" "
           "distribuito "
           "con il programma.\nAssicurarsi che il programma sia stato installato correttamente."
        << QStringList{"https://www.quenda.it"};
    QTest::newRow("english wording is italian, no site")
        << "EZT1"
        << "Questa operazione richiede una precedente installazione del servizio \"Talmex Live Update\" "
           "distribuito "
           "con il programma.\nAssicurarsi che il programma sia stato installato correttamente."
        << QStringList{};
    QTest::newRow("german") << "DZT1"
                            << "Diese Operation erfordert eine ältere Version des Programms\"Talmex Live "
                               "Update\".\nBitte versichern Sie "
                               "sich, dass das Produkt korrekt installiert wurde."
                            << QStringList{};
}

void TestUpdateLibrary::missingProgram() {
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QStringList, opened);
    FakeSystem fake;
    // No ini file is written in this test, so the program is missing for each row.
    QCOMPARE(launchUpdater(true, code.toLatin1(), "\"Demo\"", "", fake.system()), -3);
    QCOMPARE(fake.messages, QStringList{message});
    // The caption keeps the title's quotes, unlike the title passed to a started program.
    QCOMPARE(fake.captions, QStringList{"\"Demo\""});
    QCOMPARE(fake.errors, QList<bool>{false});
    QCOMPARE(fake.opened, opened);
    QVERIFY(fake.started.isEmpty());

    FakeSystem quiet;
    // Turning messages off silences the box alone: the site is still opened.
    QCOMPARE(launchUpdater(false, code.toLatin1(), "Demo", "", quiet.system()), -3);
    QVERIFY(quiet.messages.isEmpty());
    QCOMPARE(quiet.opened, opened);
}

void TestUpdateLibrary::refusedStartIsReported() {
    IniFile(IniFile::updateIniPath()).writeText("Applicazione", "exe", m_dir->filePath("updater"));
    QFile(m_dir->filePath("updater")).open(QIODevice::WriteOnly);
    FakeSystem fake;
    // 5 is not above 32, so it counts as a refusal. The number is returned unchanged and also
    // shown in the message, followed by its text.
    fake.startResult = 5;
    QCOMPARE(launchUpdater(true, "ZT7301", "Demo", "", fake.system()), 5);
    QCOMPARE(fake.messages,
             QStringList{"Non è stato possibile eseguire il servizio \"Talmex Live Update\" distribuito "
                         "con il programma.\nIl sistema operativo ha segnalato il seguente problema:"
                         "\n5\nAccesso negato"});
    QCOMPARE(fake.errors, QList<bool>{true});
}

void TestUpdateLibrary::titlesAndFolders() {
    IniFile(IniFile::updateIniPath()).writeText("Applicazione", "exe", m_dir->filePath("updater"));
    QFile(m_dir->filePath("updater")).open(QIODevice::WriteOnly);
    FakeSystem fake;
    // For ZT2418 an empty title is filled in from the code, which itself becomes ZT7302.
    QVERIFY(launchUpdater(true, "ZT2418", "", "C:\\Prog", fake.system()) > 32);
    // A folder of two quotes is empty once they are removed, so the program gets no third
    // argument.
    QVERIFY(launchUpdater(true, "ZT7301", "Demo", "\"\"", fake.system()) > 32);
    // A title of quotes and a blank is refused, not filled in. Nothing is started, so the list
    // below has two entries for three calls.
    QCOMPARE(launchUpdater(true, "ZT7301", "\" \"", "", fake.system()), -2);
    const QString updater = m_dir->filePath("updater");
    QCOMPARE(fake.started, QList<QStringList>({{updater, "ZT7302", "Talmex Velmo PC", "C:\\Prog"},
                                               {updater, "ZT7301", "Demo"}}));
    QVERIFY(fake.messages.isEmpty());
}

// A program without a Qt application calls the built library: the missing update program is still
// reported, on the standard error when there is no window system.
void TestUpdateLibrary::failureSaidWithoutQtApplication() {
    QProcess caller;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these three variables the child finds no window system to show a box in.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    env.insert("XDG_CONFIG_HOME", m_dir->path());
    caller.setProcessEnvironment(env);
    // This process already has a QApplication, so the executable starts itself in the other mode
    // of main. The English code opens no site, as missingProgram_data shows, so no browser is
    // started.
    caller.start(QCoreApplication::applicationFilePath(), {"--call-library", "EZT7301", "Demo"});
    QVERIFY(caller.waitForFinished(10000));
    QCOMPARE(caller.readAllStandardOutput().trimmed(), QByteArray("-3"));
    QVERIFY(
        QString::fromLocal8Bit(caller.readAllStandardError())
            .contains("Demo: Questa operazione richiede una precedente installazione del servizio \"Talmex "
                      "Live Update\""));
}

// Text that looks like markup is shown as it is: a picture named in it is never loaded.
void TestUpdateLibrary::boxShowsTextAsText() {
    // Far larger than the 1000 pixels allowed below, so a box that rendered the markup would give
    // itself away by its size.
    QImage big(2000, 2000, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString picture = m_dir->filePath("grande.png");
    QVERIFY(big.save(picture));
    QSize shown;
    QString text;
    // showMessage returns once its box is closed, so the timer is set beforehand and fires inside
    // the box's own event loop, where it reads the box and closes it.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = box->size();
        text = box->findChild<QLabel*>("qt_msgbox_label")->text();
        box->accept();
    });
    const QString markup = "<img src=\"" + picture + "\"> Demo";
    realSystem().showMessage(markup, markup, false);
    QCOMPARE(text, markup);
    // A QSize left untouched is -1 by -1 and would pass the upper limits, hence the isValid check.
    QVERIFY2(shown.isValid() && shown.width() < 1000 && shown.height() < 1000,
             qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
}

// With --call-library code title, the program calls the built library as a program without a Qt
// application would, and prints the result.
int main(int argc, char** argv) {
    // Tested before QApplication is built, since this mode must run without one.
    if (argc == 4 && qstrcmp(argv[1], "--call-library") == 0) {
        void* library = dlopen(TALMEXLU_FILE, RTLD_NOW);
        auto entry = library ? reinterpret_cast<Entry>(dlsym(library, "TalmexLiveUpdate")) : nullptr;
        // Nothing is printed here, so the test that expects -3 on the output fails.
        if (!entry) return 2;
        // The result is printed because an exit status holds one byte and would turn -3 into 253.
        std::printf("%d\n", entry(argv[2], argv[3], nullptr));
        return 0;
    }
    QApplication app(argc, argv);
    TestUpdateLibrary test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_updatelibrary.moc"
