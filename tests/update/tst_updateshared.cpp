/*
 * Checks the update helpers one by one with Qt Test: size and text formatting, list dates and
 * lookup, package links, product codes, the ini file and the list signature. Table-driven checks
 * come in pairs, where a `_data` slot fills rows of input and expected output and the slot of the
 * same base name runs once per row. No state is shared between slots, and the ini checks each work
 * in a temporary directory of their own, so the order of the tests does not matter.
 */
#include "UpdateKeys.h"
#include "update/shared/IniFile.h"
#include "update/shared/Integrity.h"
#include "update/shared/Texts.h"
#include "update/shared/UpdateList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace liveupdate;

// Qt Test finds the private slots through the meta-object and pairs `X_data` with `X` purely by
// name. Renaming one half of a pair leaves QFETCH without its columns.
class TestUpdateShared : public QObject {
    Q_OBJECT
private slots:
    void byteSizes_data();
    void byteSizes();
    void textsFillPlaceholders();
    void listDates_data();
    void listDates();
    void listLookup_data();
    void listLookup();
    void packageLinks();
    void productCodes_data();
    void productCodes();
    void iniKeepsOtherLinesAndIgnoresCase();
    void iniRefusesWhatWouldBreakALine_data();
    void iniRefusesWhatWouldBreakALine();
    void signatureDecidesTheList();
};

// Expected strings use a decimal comma and a dot between thousands. Sizes of 1024 and more show
// about three significant digits, so decimals disappear as the number grows: 1,00 then 15,0 then
// 100.
void TestUpdateShared::byteSizes_data() {
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("below a Kb") << 1023.0 << "1023 byte";
    // The unit is chosen from the unrounded size: 1023.5 is still below 1024, so it stays in bytes
    // even though it rounds to 1024.
    QTest::newRow("half to even up") << 1023.5 << "1024 byte";
    // Tells half-to-even from ordinary rounding, which would give 513.
    QTest::newRow("half to even down") << 512.5 << "512 byte";
    QTest::newRow("one Kb") << 1024.0 << "1,00 Kb";
    QTest::newRow("one and a half") << 1536.0 << "1,50 Kb";
    QTest::newRow("15 Kb") << 15360.0 << "15,0 Kb";
    QTest::newRow("100 Kb") << 102400.0 << "100 Kb";
    QTest::newRow("thousands") << 1047552.0 << "1.023 Kb";
    // 1048575 / 1024 is 1023.999, which rounds to 1.024 but keeps the Kb unit, because the size
    // itself is still one byte short of a Mb.
    QTest::newRow("just below a Mb") << 1048575.0 << "1.024 Kb";
    QTest::newRow("one Mb") << 1048576.0 << "1,00 Mb";
    QTest::newRow("2.5 million") << 2500000.0 << "2,38 Mb";
}

void TestUpdateShared::byteSizes() {
    QFETCH(double, bytes);
    QFETCH(QString, shown);
    QCOMPARE(formatByteSize(bytes), shown);
}

void TestUpdateShared::textsFillPlaceholders() {
    // Arguments fill the placeholders in list order, and the counts arrive already grouped, so
    // 1234567 appears as 1.234.567.
    QCOMPARE(text(txt::Downloaded, {formatCount(1234567), formatCount(2000000)}),
             QStringLiteral("Download in corso: scaricati 1.234.567 byte su 2.000.000."));
    QCOMPARE(text(txt::LatestVersion, {"Demo", "Talmex Live Update"}),
             QStringLiteral(
                 "La versione di Demo installata sul computer è la più recente disponibile.\nGrazie per "
                 "aver utilizzato Talmex Live Update!"));
    QCOMPARE(text(txt::Extractions), QStringLiteral(" - estrazioni"));
    QCOMPARE(text(txt::Section), QStringLiteral("Applicazione"));
    QCOMPARE(cannotOverwriteText(), QStringLiteral("Impossibile sovrascrivere il file di destinazione."));
}

void TestUpdateShared::listDates_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("date");
    QTest::newRow("two-digit year") << "15/03/04"
                                    << "2004/03/15";
    QTest::newRow("four-digit year") << "15/03/2004"
                                     << "2004/03/15";
    QTest::newRow("nineties") << "15/03/99"
                              << "1999/03/15";
    // 89 becomes 2089 while 99 becomes 1999, so the century switches somewhere between these two
    // years.
    QTest::newRow("eighty-nine is 2089") << "01/01/89"
                                         << "2089/01/01";
    QTest::newRow("comment after") << "31/12/09 fine"
                                   << "2009/12/31";
    QTest::newRow("one-digit day") << "1/3/2004"
                                   << "";
    // The normalised form is not valid input, so normalising a date twice gives an empty string.
    QTest::newRow("already normalised") << "2004/03/15"
                                        << "";
    QTest::newRow("letters") << "aa/bb/cc"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestUpdateShared::listDates() {
    QFETCH(QString, written);
    QFETCH(QString, date);
    QCOMPARE(normalizeListDate(written), date);
    // Round trip: the display form must itself be accepted as a list date and lead back to the
    // same normalised date. Refused rows have no date to display and are skipped.
    if (!date.isEmpty()) QCOMPARE(normalizeListDate(displayDate(date)), date);
}

void TestUpdateShared::listLookup_data() {
    // Fills the last field of a list line. The rows depend on its being present; it is not
    // compared with any package here.
    const QByteArray hash(64, 'a');
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("date");
    QTest::newRow("plain") << "ZT7301,P,http://h/ZT7301.exe,15/03/04," + hash + "\r\n"
                           << "http://h/ZT7301.exe"
                           << "2004/03/15";
    QTest::newRow("lower-case code") << "zt7301,P,http://h/a.exe,15/03/2004," + hash + "\n"
                                     << "http://h/a.exe"
                                     << "2004/03/15";
    // The code must be followed directly by the comma. A blank there makes the line no match, so
    // both url and date stay empty.
    QTest::newRow("blank before separator") << "ZT7301 ,P,http://h/a.exe,15/03/2004," + hash << ""
                                            << "";
    QTest::newRow("no separator") << "ZT7301,X,http://h/a.exe,15/03/2004," + hash << ""
                                  << "";
    QTest::newRow("comment after date")
        << "ZT7301,P,http://h/a.exe,15/03/2004 nuova versione," + hash << "http://h/a.exe"
        << "2004/03/15";
    // A date that cannot be normalised empties only the date. The url is still returned, so a
    // filled url alone does not mean a usable entry.
    QTest::newRow("one-digit day") << "ZT7301,P,http://h/a.exe,1/3/2004," + hash << "http://h/a.exe"
                                   << "";
    // A matching line that ends right after the url is passed over and the search goes on to the
    // next line.
    QTest::newRow("no comma after url, later line used")
        << "ZT7301,P,http://h/a.exe\nZT7301,P,http://h/b.exe,01/02/2005," + hash << "http://h/b.exe"
        << "2005/02/01";
    // Position decides, not age: the 2005 line is taken although a 2006 line for the same code
    // follows.
    QTest::newRow("first line wins") << "ZT7301,P,http://h/a.exe,01/02/2005," + hash +
                                            "\nZT7301,P,http://h/b.exe,01/02/2006," + hash
                                     << "http://h/a.exe"
                                     << "2005/02/01";
    // Without the hash the date comes back empty even though 01/02/2005 is well formed, while the
    // url is kept.
    QTest::newRow("no hash: nothing offered")
        << QByteArray("ZT7301,P,http://h/a.exe,01/02/2005") << "http://h/a.exe"
        << "";
    QTest::newRow("other code") << "ZT7302,P,http://h/a.exe,01/02/2005," + hash << ""
                                << "";
}

void TestUpdateShared::listLookup() {
    QFETCH(QByteArray, list);
    QFETCH(QString, url);
    QFETCH(QString, date);
    const ListEntry entry = findListEntry(list, QStringLiteral("ZT7301"));
    QCOMPARE(entry.url, url);
    QCOMPARE(entry.date, date);
}

void TestUpdateShared::packageLinks() {
    // The namespace prefix is required: inside this member function the plain name would find the
    // slot `packageLinks()`, which takes no arguments.
    const PackageLinks links = liveupdate::packageLinks(QStringLiteral("http://h.it/Pkg/ZT7301.EXE"));
    // The whole address is lowercased, folder included, and the .exe ending is matched without
    // regard to case before it is replaced.
    QCOMPARE(links.notes, QStringLiteral("http://h.it/pkg/zt7301.txt"));
    QCOMPARE(links.info, QStringLiteral("http://h.it/pkg/zt7301.asp"));
    QVERIFY(liveupdate::packageLinks(QStringLiteral("http://h.it/pkg/zt7301.zip")).notes.isEmpty());
    QVERIFY(isWebUrl(QStringLiteral("https://h.it/a")));
    QVERIFY(!isWebUrl(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!isWebUrl(QStringLiteral("ftp://h.it/a")));
}

void TestUpdateShared::productCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("product") << "ZT7301" << true;
    QTest::newRow("digits") << "6390417" << true;
    QTest::newRow("own") << "TALMEXLUITA" << true;
    QTest::newRow("parent folder") << "../ZT1" << false;
    QTest::newRow("blank inside") << "ZT 1" << false;
    // A closing bracket would end an ini section header early if the code were used as a section
    // name.
    QTest::newRow("section breaker") << "ZT1]" << false;
    QTest::newRow("too long") << QString(33, QLatin1Char('A')) << false;
}

void TestUpdateShared::productCodes() {
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(isValidProductCode(code), valid);
}

void TestUpdateShared::iniRefusesWhatWouldBreakALine_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Written as is, this text would end the value's line and add a second Server entry under its
    // own section header.
    const QString injected = QStringLiteral("\n[Applicazione]\nServer=http://127.0.0.1:9");
    QTest::newRow("line feed") << "ZT7301"
                               << "AppPath"
                               << "/opt/prog" + injected;
    QTest::newRow("carriage return") << "ZT7301"
                                     << "AppPath"
                                     << "/opt/prog\rServer=x";
    QTest::newRow("tab") << "ZT7301"
                         << "AppPath"
                         << "/opt/\tprog";
    QTest::newRow("delete") << "ZT7301"
                            << "AppPath" << QString("/opt/prog") + QChar(0x7f);
    // U+0085 and, in the next row, U+2028 are line breaks outside ASCII, so checking for CR and LF
    // alone would not pass these rows.
    QTest::newRow("next line") << "ZT7301"
                               << "AppPath" << QString("/opt/prog") + QChar(0x85) + "Server=x";
    QTest::newRow("line separator") << "ZT7301"
                                    << "AppPath" << QString("/opt") + QChar(0x2028) + "Server=x";
    QTest::newRow("in the key") << "ZT7301"
                                << "AppPath\nServer"
                                << "x";
    QTest::newRow("in the section") << "ZT7301]\n[Applicazione"
                                    << "Server"
                                    << "x";
}

// A valid entry is written first so that there is a file to compare. The refused write must then
// return false and leave the file byte for byte as it was.
void TestUpdateShared::iniRefusesWhatWouldBreakALine() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const IniFile ini(dir.filePath(QStringLiteral("TalmexLiveUpdate.ini")));
    QVERIFY(
        ini.writeText(QStringLiteral("Applicazione"), QStringLiteral("Server"), QStringLiteral("https://a")));
    QFile file(ini.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // The same QFile is opened again below, and opening one that is already open fails. Reopening
    // also starts reading from the beginning.
    file.close();
    QVERIFY(!ini.writeText(section, key, value));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(ini.readText(QStringLiteral("Applicazione"), QStringLiteral("Server")),
             QStringLiteral("https://a"));
}

void TestUpdateShared::iniKeepsOtherLinesAndIgnoresCase() {
    QTemporaryDir dir;
    // The `sub` folder does not exist yet, so the first write has to create it along with the
    // file.
    const QString path = dir.filePath(QStringLiteral("sub/TalmexLiveUpdate.ini"));
    const IniFile ini(path);
    // With no file present, reading returns the default passed in.
    QCOMPARE(ini.readInt(QStringLiteral("Applicazione"), QStringLiteral("cwidth"), 329), 329);
    QVERIFY(ini.writeText(QStringLiteral("Applicazione"), QStringLiteral("exe"), QStringLiteral("/opt/a")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    // Added behind IniFile's back to imitate a hand-edited file; later writes must keep the
    // comment and the neighbouring key. The close that follows flushes the text to disk before
    // IniFile reads it.
    file.write("; nota del tecnico\n[ZT7301]\nAggEseg=15/03/04\n");
    file.close();
    // 5000000000 exceeds the 32-bit range (4294967295 unsigned), so this fails if the number is
    // narrowed anywhere. The section is also spelled in a different case from the one in the file.
    QVERIFY(ini.writeInt(QStringLiteral("zt7301"), QStringLiteral("AGGDOWNSZTOT"), 5000000000LL));
    QVERIFY(ini.writeText(QStringLiteral("APPLICAZIONE"), QStringLiteral("EXE"), QStringLiteral("/opt/b")));
    QCOMPARE(ini.readText(QStringLiteral("applicazione"), QStringLiteral("Exe")), QStringLiteral("/opt/b"));
    QCOMPARE(ini.readInt(QStringLiteral("ZT7301"), QStringLiteral("AggDownSzTot")), 5000000000LL);
    QCOMPARE(ini.readText(QStringLiteral("ZT7301"), QStringLiteral("AggEseg")), QStringLiteral("15/03/04"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("; nota del tecnico"));
    // QByteArray counts case-sensitively, so zero `exe=` and one `EXE=/opt/b` show that the old
    // line was replaced, taking the new spelling of the key, and not duplicated.
    QCOMPARE(content.count("exe="), 0);
    QCOMPARE(content.count("EXE=/opt/b"), 1);
}

// A signature holds only for the exact bytes and the matching key: one added blank, or a signature
// made by the other publisher, makes the check fail. An empty signature or an empty key also gives
// false.
void TestUpdateShared::signatureDecidesTheList() {
    TestPublisher publisher, stranger;
    const QByteArray list = "ZT7301,P,http://h/a.exe,01/02/2005\n";
    QVERIFY(signatureValid(list, publisher.sign(list), publisher.publicKeyPem()));
    QVERIFY(!signatureValid(list + " ", publisher.sign(list), publisher.publicKeyPem()));
    QVERIFY(!signatureValid(list, stranger.sign(list), publisher.publicKeyPem()));
    QVERIFY(!signatureValid(list, QByteArray(), publisher.publicKeyPem()));
    QVERIFY(!signatureValid(list, publisher.sign(list), QByteArray()));
}

// Runs the slots under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file, and it must come after the class.
QTEST_GUILESS_MAIN(TestUpdateShared)
#include "tst_updateshared.moc"
