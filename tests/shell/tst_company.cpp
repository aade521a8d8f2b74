/*
 * Checks the company window anagraficaditta against the database row it edits. A test opens the
 * window, fills the boxes of Text1 by number, presses tool bar buttons by index (0 saves, 2
 * previews, 3 prints, 4 closes) and reads the row back through a new recordset, so that what is
 * compared is what was stored and not what the window holds. Messages runs on a script: questions
 * take queued answers, and the texts shown are read back. Each test and data row has its own
 * Scratch, and cleanup takes down the window, the preview and the print path before dropping it.
 */
#include "Scratch.h"

#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "schema/Schema.h"
#include "shell/anagraficaditta.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using ui::Answer;
using ui::Messages;

// Lets Answer be a test data column in print_data. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(ui::Answer)

namespace {

// Flattens the whole row into one string, so that two snapshots compare in a single check. Null is
// spelled out to keep it apart from empty text: "telefax=<null>;" against "telefax=;".
QString companyRow() {
    db::Recordset rs(schema::openAmbrevo(), QStringLiteral("Anagrafica Azienda"));
    QString row;
    for (const QString& name : rs.fieldNames())
        row += name + u'=' + (rs.isNull(name) ? QStringLiteral("<null>") : rs.text(name)) + u';';
    return row;
}

// Types text one character at a time, accented letters included.
void type(QLineEdit* field, const QString& text) {
    // The key code can stay unknown because a line edit inserts the text the event carries.
    // sendEvent delivers at once, so each character has been filtered before the next one comes.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Opens a new recordset at each call, to see the row as it is now, and returns a QVariant so that
// the caller can tell Null from empty text.
QVariant stored(const QString& field) {
    db::Recordset rs(schema::openAmbrevo(), QStringLiteral("Anagrafica Azienda"));
    return rs.field(field);
}

} // namespace

class TestCompany : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> scratch;
    // Declared after scratch, so it is also destroyed before it.
    std::unique_ptr<anagraficaditta> window;

    // The reference holds until the next open() or cleanup. A second call builds the new window
    // before the old one is destroyed; reset window first where that matters.
    anagraficaditta& open() {
        window = std::make_unique<anagraficaditta>();
        return *window;
    }

private slots:
    void init() {
        scratch = std::make_unique<Scratch>();
        scratch->copyResource(QStringLiteral("reports/k4ana.rpt"));
        schema::openAmbrevo();
        Messages::startScript();
    }

    // Qt Test calls this after a failed check too, so a preview or print path left by a test that
    // stopped halfway does not reach the next one. printWithoutPrinter relies on the print path
    // being empty.
    void cleanup() {
        window.reset();
        report::Form2::closeIfOpen();
        report::setPrintToFile({});
        Messages::stopScript();
        scratch.reset();
    }

    // Box is the index in Text1; typed goes in character by character, then pasted, if there is
    // any, in one piece.
    void keyFilters_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("firm name in capitals") << 0 << "abc"
                                               << ""
                                               << "ABC";
        QTest::newRow("accented letter keeps its case") << 0 << "forlì"
                                                        << ""
                                                        << "FORLì";
        // The third letter goes beyond the two allowed and is dropped, while the first two are
        // turned into capitals.
        QTest::newRow("province, two letters") << 5 << "fcx"
                                               << ""
                                               << "FC";
        QTest::newRow("VAT number digits only") << 7 << "12ab3"
                                                << ""
                                                << "123";
        // A paste is taken or refused whole: "1a2" is not thinned out to "12", so "47" stays and
        // does not become "4712".
        QTest::newRow("postcode refuses a mixed paste") << 4 << "47"
                                                        << "1a2"
                                                        << "47";
        QTest::newRow("ABI digits only") << 22 << "x05"
                                         << ""
                                         << "05";
        QTest::newRow("CAB five digits") << 26 << "1234567"
                                         << ""
                                         << "12345";
        QTest::newRow("court number takes a slash") << 17 << "12/a3"
                                                    << ""
                                                    << "12/3";
        // Only the stop is dropped, so "1.1/70" leaves "11/70"; whether that is a date is not
        // checked while typing.
        QTest::newRow("birth date digits and slash") << 20 << "1.1/70"
                                                     << ""
                                                     << "11/70";
        QTest::newRow("free box") << 14 << "info@ditta.it"
                                  << ""
                                  << "info@ditta.it";
    }
    void keyFilters() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        anagraficaditta& w = open();
        type(w.Text1[box], typed);
        // insert() has the line edit validate the resulting text as a whole, unlike the single
        // keys above.
        if (!pasted.isEmpty()) w.Text1[box]->insert(pasted);
        QCOMPARE(w.Text1[box]->text(), shown);
    }

    // Page and focusBox say where the refusal must take the user: the firm name is box 0 on page
    // 0, the birth date box 20 on page 1.
    void refusedSaves_data() {
        QTest::addColumn<QString>("ragione");
        QTest::addColumn<QString>("natoil");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("focusBox");
        const QString app = Messages::applicationTitle();
        QTest::newRow("no firm name") << ""
                                      << "31/12/1970"
                                      << "Inserire Ragione Sociale !" << app << 0 << 0;
        // Ten characters in the right shape but no such day; "1/1/1970" below has only eight and
        // gets the message about the format, under another title.
        QTest::newRow("no such day") << "ACME"
                                     << "31/02/1970"
                                     << "Inserire la data in formato valido !"
                                     << "Attenzione" << 1 << 20;
        QTest::newRow("short date") << "ACME"
                                    << "1/1/1970"
                                    << "Inserire la data nel formato 'gg/mm/aaaa'" << app << 1 << 20;
    }
    void refusedSaves() {
        QFETCH(QString, ragione);
        QFETCH(QString, natoil);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, page);
        QFETCH(int, focusBox);
        const QString before = companyRow();
        anagraficaditta& w = open();
        w.show();
        // Gives every other box a new value, so that even a partial save would show in
        // companyRow(). Boxes 0 and 20 are set after the loop, which would otherwise overwrite the
        // date.
        for (int i = 1; i < anagraficaditta::boxCount; ++i)
            w.Text1[i]->setText(QStringLiteral("1"));
        w.Text1[0]->setText(ragione);
        w.Text1[20]->setText(natoil);
        // Starts from a page that no row expects, so the jump to page 0 or 1 has to come from the
        // refusal.
        w.Tabbe->setCurrentIndex(2);

        w.SSPanel2->button(0)->click();
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, title);
        QCOMPARE(w.Tabbe->currentIndex(), page);
        // Asks the window for its own focus widget, which does not depend on the window being the
        // active one.
        QCOMPARE(w.focusWidget(), w.Text1[focusBox]);
        QCOMPARE(companyRow(), before);
        QCOMPARE(w.Text1[20]->text(), natoil); // typed text kept
    }

    // An Alt chord that no command, tab or menu title of the window claims is a command key all the
    // same: nothing is typed, in any box of any tab, and Save stores what the user typed.
    void unclaimedAltChordTypesNothing_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("field");
        QTest::newRow("Ragione") << 0 << 0 << "ragione";
        QTest::newRow("a box on another tab") << 1 << 14 << "email";
    }
    void unclaimedAltChordTypesNothing() {
        QFETCH(int, tab);
        QFETCH(int, box);
        QFETCH(QString, field);
        anagraficaditta& w = open();
        ui::installAccessKeys(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Save refuses an empty firm name, so the row that types in another box needs one filled
        // in here.
        if (box != 0) w.Text1[0]->setText(QStringLiteral("DITTA"));
        w.Tabbe->setCurrentIndex(tab);
        QTest::mouseClick(w.Text1[box], Qt::LeftButton);
        w.Text1[box]->clear();
        QTest::keyClicks(w.Text1[box], QStringLiteral("ZELTO SRL"));
        for (Qt::Key key : {Qt::Key_G, Qt::Key_J, Qt::Key_Q})
            QTest::keyClick(w.Text1[box], key, Qt::AltModifier);
        QCOMPARE(w.Text1[box]->text(), QStringLiteral("ZELTO SRL"));
        // Alt+L is the Save command, so here the chord must act, where the three before it had to
        // do nothing.
        QTest::keyClick(w.Text1[box], Qt::Key_L, Qt::AltModifier);
        // Waits with the event loop running, as the command may be carried out only after the key
        // event has returned.
        QTRY_COMPARE(Messages::last().text, QStringLiteral("Memorizzazione Azienda effettuata !"));
        QCOMPARE(stored(field).toString(), QStringLiteral("ZELTO SRL"));
    }

    // The window opens on "Ragione"; after another window was used and closed the focus is back
    // where the user was, and typing goes on there.
    void focusComesBackWhereTheUserWas() {
        anagraficaditta& w = open();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.Text1[0]);
        w.Tabbe->setCurrentIndex(1);
        QTest::mouseClick(w.Text1[20], Qt::LeftButton);
        // Leaves the date half typed, to be finished after the focus has come back.
        QTest::keyClicks(w.Text1[20], QStringLiteral("01/"));
        {
            // The dialog lives only in this block; leaving it destroys the dialog before w is made
            // active again.
            QDialog other;
            other.show();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.Text1[20]);
        // The rest must land after "01/". Had the returning focus selected the text, these keys
        // would have replaced it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02/1970"));
        QCOMPARE(w.Text1[20]->text(), QStringLiteral("01/02/1970"));
    }

    void saveStoresEveryBox() {
        // Starts from Null, to see both how the window shows it and what Save makes of it.
        schema::openAmbrevo()->execute(QStringLiteral("update [Anagrafica Azienda] set telefax = null"));
        anagraficaditta& w = open();
        QVERIFY(w.Text1[11]->text().isEmpty()); // a field without value shows empty
        for (int i = 0; i < anagraficaditta::boxCount; ++i) {
            // Each box gets its own number, so a box tied to the wrong field shows up: attività
            // must hold 16 and NCC2 28. Box 11 stays empty for the telefax check, and box 20 needs
            // a real date, since "20" would be refused.
            if (i != 11 && i != 20) w.Text1[i]->setText(QString::number(i));
        }
        w.Text1[0]->setText(QStringLiteral("   ")); // blanks pass the check
        w.Text1[20]->setText(QStringLiteral("31/12/1970"));

        QVERIFY(w.save());
        QCOMPARE(Messages::last().text, QStringLiteral("Memorizzazione Azienda effettuata !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Salva dati Aziendali"));
        QCOMPARE(w.Tabbe->currentIndex(), 0);
        // The blanks are stored as typed, not trimmed.
        QCOMPARE(stored(QStringLiteral("ragione")).toString(), QStringLiteral("   "));
        QCOMPARE(stored(QStringLiteral("attività")).toString(), QStringLiteral("16"));
        QCOMPARE(stored(QStringLiteral("NCC2")).toString(), QStringLiteral("28"));
        QCOMPARE(stored(QStringLiteral("natoil")).toString(), QStringLiteral("31/12/1970"));
        const QVariant fax = stored(QStringLiteral("telefax"));
        QVERIFY(!fax.isNull() && fax.toString().isEmpty()); // the empty text, not Null
        QCOMPARE(stored(QStringLiteral("nazione")).toString(), QStringLiteral("ITALIA")); // not the window's

        // Drops the first window before the second is built, so the values below can only come
        // from the database.
        window.reset();
        anagraficaditta& again = open();
        // Box 0 is left out because it holds the blanks and not its number.
        for (int i = 1; i < anagraficaditta::boxCount; ++i) {
            if (i != 11 && i != 20) QCOMPARE(again.Text1[i]->text(), QString::number(i));
        }
    }

    void previewAndClosing() {
        anagraficaditta& w = open();
        w.SSPanel2->button(2)->click();
        QVERIFY(report::Form2::instance());
        QVERIFY(Messages::shown().isEmpty());
        w.SSPanel2->button(4)->click(); // closing the window closes the preview
        QVERIFY(!report::Form2::instance());
    }

    void print_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("printed");
        QTest::newRow("yes") << Answer::Yes << true;
        QTest::newRow("no") << Answer::No << false;
    }
    void print() {
        QFETCH(Answer, answer);
        QFETCH(bool, printed);
        const QString pdf = scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(pdf);
        anagraficaditta& w = open();
        // Queued before the click, because the question comes up and is answered while the click
        // is being handled.
        Messages::queueAnswer(answer);
        w.SSPanel2->button(3)->click();
        // Takes the first message, since others may follow the question once it is answered.
        QCOMPARE(Messages::shown().first().text, QStringLiteral("Confermi la stampa ?"));
        QCOMPARE(QFile::exists(pdf), printed);
    }

    void printWithoutPrinter() {
        // With a printer present, the Yes below would go on to print instead of meeting the
        // refusal this test is about.
        if (report::printerAvailable()) QSKIP("this machine has a printer");
        anagraficaditta& w = open();
        Messages::queueAnswer(Answer::Yes);
        w.SSPanel2->button(3)->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Nessuna stampante definita. Impossibile stampare !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
    }
};

QTEST_MAIN(TestCompany)
#include "tst_company.moc"
