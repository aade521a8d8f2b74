/*
 * Checks the tip-of-the-day dialog frmTip by driving its real widgets against tip files the tests
 * write or copy. A test first makes a Scratch, then puts SUGGERIM.TXT in place, and only then
 * constructs frmTip, because the label is checked straight after construction. Settings go to a
 * separate ini file that is chosen before each test and deleted after it, so no test sees the
 * checkbox state another one stored. The checks cover decoding, line splitting, the random draw,
 * the missing-file message, the startup setting and the ways to close.
 */
#include "Scratch.h"
#include "platform/system/AppSettings.h"
#include "shell/frmTip.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QtTest>

namespace {

// The relative name resolves against the current directory, so a Scratch must exist first. The
// file is closed when f goes out of scope, so the bytes are on disk before a dialog reads them.
void writeTips(const QByteArray& bytes) {
    QFile f(QStringLiteral("SUGGERIM.TXT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The tips shown over many draws: with two or three tips every one of them turns up.
QSet<QString> drawnTips(frmTip& tip) {
    // The text shown on opening counts as a draw too, so the set is never empty, even when no tip
    // could be loaded.
    QSet<QString> seen{tip.lblTipText->text()};
    for (int i = 0; i < 200; ++i) {
        tip.cmdSuccessivo->click();
        seen.insert(tip.lblTipText->text());
    }
    return seen;
}

} // namespace

class TestTip : public QObject {
    Q_OBJECT
private slots:
    void init() { sys::AppSettings::useFile(m_settings.filePath(QStringLiteral("settings.ini"))); }
    // checkBoxWritesSettingAtOnce relies on this removal: it expects no settings file to exist
    // when the dialog opens.
    void cleanup() { QFile::remove(sys::AppSettings::fileName()); }

    void decodesWindows1252();
    void tipsAreLines_data();
    void tipsAreLines();
    void missingFile();
    void checkBoxWritesSettingAtOnce();
    void closes_data();
    void closes();
    void shippedTipsFile();

private:
    QTemporaryDir m_settings;
};

void TestTip::decodesWindows1252() {
    Scratch s;
    // A \x escape swallows every hex digit that follows, so the character after each one here must
    // not be 0-9 or a-f. Bytes 80 to 9F tell Windows-1252 from Latin-1: 80 must become the euro
    // sign and 93 and 94 curly quotes.
    writeTips("Perch\xe9 cos\xec: \xe0 \xe8 \xec \xf2 \xf9 \xc8 \x80 10 \x93pi\xf9\x94 \x96 l\x92IVA\r\n");
    frmTip tip;
    QCOMPARE(tip.lblTipText->text(), QStringLiteral("Perché così: à è ì ò ù È € 10 “più” – l’IVA"));
}

void TestTip::tipsAreLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("lines ending CR LF") << QByteArray("uno\r\ndue\r\n") << QStringList{"uno", "due"};
    QTest::newRow("last line without a break") << QByteArray("uno\r\ndue") << QStringList{"uno", "due"};
    // A break ends a line and does not start another: three breaks here give three tips, not four.
    QTest::newRow("empty line is a tip") << QByteArray("uno\r\n\r\ndue\r\n") << QStringList{"uno", "", "due"};
    QTest::newRow("lines ending LF") << QByteArray("uno\ndue\n") << QStringList{"uno", "due"};
    QTest::newRow("single line") << QByteArray("solo questo\r\n") << QStringList{"solo questo"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestTip::tipsAreLines() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tips);
    Scratch s;
    writeTips(file);
    frmTip tip;
    QCOMPARE(tip.tips(), tips);
    // For an empty file the label stays blank, so the expected set holds one empty string rather
    // than nothing.
    const QSet<QString> expected =
        tips.isEmpty() ? QSet<QString>{QString()} : QSet<QString>(tips.begin(), tips.end());
    QCOMPARE(drawnTips(tip), expected);
    // Tip numbers start at 1. The upper bound is held at 1 for an empty file, so the number must
    // be 1 there too.
    QVERIFY(tip.currentTipNumber() >= 1 && tip.currentTipNumber() <= std::max<int>(1, tips.size()));
}

void TestTip::missingFile() {
    Scratch s;
    frmTip tip;
    const QString message = QStringLiteral(
        "Impossibile trovare il file SUGGERIM.TXT\n\nCreare un file di testo denominato SUGGERIM.TXT "
        "utilizzando il "
        "Blocco note e inserendo un suggerimento per ogni riga. Inserire il file nella stessa directory "
        "dell'applicazione. ");
    QCOMPARE(tip.lblTipText->text(), message);
    QCOMPARE(drawnTips(tip), QSet<QString>{message});
    QVERIFY(!tip.LoadTips(QString()));
    QVERIFY(!tip.LoadTips(s.file("altro.txt")));
}

void TestTip::checkBoxWritesSettingAtOnce() {
    Scratch s;
    writeTips("uno\r\n");
    frmTip tip;
    tip.show();
    QVERIFY(tip.chkLoadTipsAtStartup->isChecked());
    QVERIFY(!QFile::exists(sys::AppSettings::fileName())); // opening writes nothing
    // Reads the ini key itself, so the stored form "0" or "1" is checked apart from the
    // showTipsAtStartup getter.
    auto stored = [] {
        return QSettings(sys::AppSettings::fileName(), QSettings::IniFormat)
            .value("Options/Show Tips at Startup");
    };
    tip.chkLoadTipsAtStartup->click();
    QCOMPARE(stored().toString(), QStringLiteral("0"));
    QVERIFY(!sys::AppSettings::showTipsAtStartup());
    tip.chkLoadTipsAtStartup->click();
    QCOMPARE(stored().toString(), QStringLiteral("1"));
    tip.chkLoadTipsAtStartup->click();
    tip.cmdOK->click();
    QCOMPARE(stored().toString(), QStringLiteral("0")); // closing does not write it again
}

void TestTip::closes_data() {
    QTest::addColumn<int>("key");
    // 0 stands for clicking OK; other values are key codes sent to the dialog.
    QTest::newRow("OK button") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestTip::closes() {
    QFETCH(int, key);
    Scratch s;
    frmTip tip;
    QCOMPARE(tip.windowTitle(), QStringLiteral("Suggerimento del giorno"));
    QVERIFY(!(tip.windowFlags() & Qt::WindowCloseButtonHint));
    tip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tip));
    if (key == 0)
        tip.cmdOK->click();
    else
        QTest::keyClick(&tip, Qt::Key(key));
    QVERIFY(!tip.isVisible());
}

// The tips delivered with the program: Windows-1252 text, one tip a line, every tip readable.
void TestTip::shippedTipsFile() {
    Scratch s;
    s.copyResource(QStringLiteral("SUGGERIM.TXT"));
    frmTip tip;
    QVERIFY(tip.tipCount() >= 20);
    bool accented = false;
    for (const QString& text : tip.tips()) {
        // Stricter than the loader, which accepts an empty line as a tip.
        QVERIFY2(!text.trimmed().isEmpty(), "a tip is empty");
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(text));
        accented = accented || text.contains(QStringLiteral("à")) || text.contains(QStringLiteral("è"));
    }
    // Catches a file saved as UTF-8: its à is the bytes C3 A0, which Windows-1252 reads as Ã and a
    // no-break space, so no à or è would be found.
    QVERIFY(accented);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestTip t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_tip.moc"
