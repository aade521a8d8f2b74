/*
 * Tests the bank-account movements, the cash book, the bills and the payment registers through
 * their real windows and dialogs, against a scratch database made anew for each test. A test
 * inserts rows with SQL, opens a window by its registered name, presses its toolbar buttons or
 * fills an entry dialog, then checks the texts on screen, the rows stored and the messages
 * recorded by the script. Lists are read off the window's thread, so a test waits until they are
 * read before it looks at them; some tests hold that reading to prove that the window still
 * answers.
 */
#include "AccountsFixture.h"
#include "HeldReads.h"
#include "ShownReport.h"

#include "accounts/Immimovimenti.h"
#include "accounts/LeBollette.h"
#include "accounts/Selezioneconti.h"
#include "accounts/TaskWindow.h"
#include "accounts/Vedicontocorrente.h"
#include "accounts/immibollette.h"
#include "accounts/registerWindows.h"
#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/Pictures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <optional>

using namespace accounts;
using ui::Answer;
using ui::Messages;
using ui::Windows;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. The fixture is a member, so init and cleanup have to fill and empty it
// around each test and each data row.
class TestAccountsAndBills : public QObject {
    Q_OBJECT

    AccountsFixture f;

    // Inserts a movement straight into the table, past the entry dialog and its checks. The year
    // column comes from the first four characters of the date, so the date has to be ISO:
    // 2004-02-01 gives 2004. The amount in goes to dare, out to avere; the account defaults to 1,
    // the one that init creates.
    void movement(const QString& date, double in, double out, qint64 account = 1) {
        f.db->execute(
            QStringLiteral("INSERT INTO movimenti (data, causale, dare, avere, tipo, note, anno, [id conto]) "
                           "VALUES (?, 'Causale', ?, ?, '', '', ?, ?)"),
            {date, in, out, date.left(4), account});
    }
    // Inserts a bill directly, its year again cut from an ISO date. The Euro amount is stored as
    // 0, so tests built on these rows can check Lire only.
    void bill(const QString& date, const QString& type, double lire,
              const QString& ref = QStringLiteral("Bolletta")) {
        f.db->execute(QStringLiteral("INSERT INTO bollette (data, riferimento, lire, euro, anno, "
                                     "tipo_bolletta) VALUES (?, ?, ?, 0, ?, ?)"),
                      {date, ref, lire, date.left(4), type});
    }
    // The movements window of account 1 in a year, as the picker opens it.
    Vedicontocorrente* openAccount(const QString& year) {
        auto* picker =
            qobject_cast<Selezioneconti*>(listed(Windows::openByName(QStringLiteral("Selezioneconti"))));
        press(picker, 0);
        auto* w = Windows::instance<Vedicontocorrente>();
        if (!w) return nullptr;
        w->combo1()->setCurrentText(year);
        // The reload is asked for explicitly once the year is set, and listed then waits for the
        // reading, so the caller finds the rows and totals of that year.
        w->AggiornaConto();
        return listed(w);
    }

    // While the register's reading is held it shows no row and answers its keys (Tab leaves the
    // grid); released, it lists its rows.
    static void answersWhileHeld(QWidget* w, QAbstractItemView* grid, HeldStarts& held) {
        // Waiting for the hold first makes sure that a reading has started; without it the empty
        // grid below could just mean that nothing was asked for yet.
        QTRY_VERIFY(held.holding());
        QVERIFY(!listsRead(w));
        QCOMPARE(grid->model()->rowCount(), 0);
        // If the reading ran on the window's thread, control would not be back here to send a key;
        // the focus leaving the grid shows that the key was handled.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        held.release();
        QTRY_VERIFY(listsRead(w));
    }

private slots:
    void initTestCase() { registerWindows(); }
    // The database is new each time, so the account inserted gets the id 1 that movement uses by
    // default and that the entry test expects in the row it writes.
    void init() {
        f.start();
        f.db->execute(QStringLiteral(
            "INSERT INTO TabeCC (descrizione_banca, conto_numero) VALUES ('Banca Uno', '1234/A')"));
    }
    // Names the windows that tests may leave open, the movements window before its picker; stop
    // closes them before it lets go of the database they read.
    void cleanup() {
        f.stop({QStringLiteral("Vedicontocorrente"), QStringLiteral("Selezioneconti"),
                QStringLiteral("LeBollette"), QStringLiteral("LaPrimanota"), QStringLiteral("Pagaeci"),
                QStringLiteral("Pagaeli")});
    }

    // The year's figures and the account's balance are separate: text2(0), text2(1) and text2(3)
    // hold the money in, the money out and the difference for the year, text2(2) the balance over
    // all years.
    void yearTotalsAndBalance() {
        movement(QStringLiteral("2003-05-01"), 250000, 0);
        movement(QStringLiteral("2004-02-01"), 100000, 0);
        movement(QStringLiteral("2004-03-01"), 0, 400000);
        movement(QStringLiteral("2004-03-02"), 999, 0, 2); // another account
        Vedicontocorrente* w = openAccount(QStringLiteral("2004"));
        QVERIFY(w);
        QCOMPARE(w->text1(0)->text(), QStringLiteral("1234/A"));
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Banca Uno"));
        QCOMPARE(w->data1()->recordCount(), 2);
        QCOMPARE(w->text2(0)->text(), QStringLiteral("100.000"));
        QCOMPARE(w->text2(1)->text(), QStringLiteral("400.000"));
        // For 2004: 100000 - 400000 = -300000. The balance also counts 2003: 250000 + 100000 -
        // 400000 = -50000. The 999 of account 2 appears in neither.
        QCOMPARE(w->text2(3)->text(), QStringLiteral("-300.000"));
        QCOMPARE(w->text2(2)->text(), QStringLiteral("-50.000"));
        QVERIFY(w->combo1()->findText(QString::number(QDate::currentDate().year() + 1)) >= 0);

        // 2002 has no movements: the year's figures fall to 0 while the balance keeps its -50000,
        // since it does not depend on the year shown.
        w->combo1()->setCurrentText(QStringLiteral("2002"));
        w->AggiornaConto();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->text2(0)->text(), QStringLiteral("0"));
        QCOMPARE(w->text2(3)->text(), QStringLiteral("0"));
        QCOMPARE(w->text2(2)->text(), QStringLiteral("-50.000"));
        press(w, 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Nessun movimento da modificare !"));

        // The picker is still open beside the movements window; its button 1 reports the same
        // overall balance, although that window now shows 2002.
        auto* picker = Windows::instance<Selezioneconti>();
        press(picker, 1);
        QCOMPARE(Messages::last().text, QStringLiteral("Saldo attuale Lire  -50.000"));
        QCOMPARE(Messages::last().title, QStringLiteral("Saldo C/C 1234/A"));
    }

    // Removes the account that init adds. Both picker buttons are expected to refuse, and the last
    // check makes sure that no movements window was opened along with the message.
    void noAccountsRefused() {
        f.db->execute(QStringLiteral("DELETE FROM TabeCC"));
        auto* picker =
            qobject_cast<Selezioneconti*>(listed(Windows::openByName(QStringLiteral("Selezioneconti"))));
        for (int i : {0, 1}) {
            press(picker, i);
            QCOMPARE(Messages::last().text, QStringLiteral("Nessun Conto Corrente presente !"));
        }
        QVERIFY(!Windows::instance<Vedicontocorrente>());
    }

    // Each row spoils one field of an otherwise acceptable entry. 1/2/2004 fails on its format,
    // having 8 characters instead of 10; 31/02/2004 has the right format but no such day;
    // 01/02/2003 is a real date outside the year 2004 chosen in the window.
    void movementEntryRefusals_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("short date") << 0 << "1/2/2004"
                                    << "Inserire la data nel formato 'gg/mm/aaaa'";
        QTest::newRow("no such day") << 0 << "31/02/2004"
                                     << "Inserire una data valida !";
        QTest::newRow("other year") << 0 << "01/02/2003"
                                    << "Anno nella data non corrispondente all'anno di immissione !";
        QTest::newRow("no versamento") << 4 << ""
                                       << "Inserire un VERSAMENTO !";
        QTest::newRow("no prelevamento") << 5 << ""
                                         << "Inserire un PRELEVAMENTO !";
        QTest::newRow("no causale") << 1 << ""
                                    << "Inserire una Causale !";
    }
    void movementEntryRefusals() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Vedicontocorrente* w = openAccount(QStringLiteral("2004"));
        Immimovimenti d;
        // The order matters: prepareNew sets the dialog up from the window, a valid date and
        // reason follow, and the row's text is set last so that it overrides what was there.
        d.prepareNew(w);
        d.setText(0, QStringLiteral("10/02/2004"));
        d.setText(1, QStringLiteral("Versamento contanti"));
        d.setText(field, text);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Drops whatever was recorded while the windows opened, so the count of 1 below means that
        // confirm stopped at the first fault with a single message.
        Messages::clearShown();
        d.confirm();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, message);
        // Only a date of the wrong length is reported under the application's title: 1/2/2004 has
        // 8 characters, whereas the 10 of 31/02/2004 bring the title Attenzione, as do the other
        // fields.
        QCOMPARE(Messages::last().title, field == 0 && text.size() < 10 ? Messages::applicationTitle()
                                                                        : QStringLiteral("Attenzione"));
        // A refusal puts the cursor back in the faulty field and writes no row. The focus may
        // arrive through the event loop, hence the retrying comparison.
        QTRY_COMPARE(QApplication::focusWidget(), d.text1(field));
        QCOMPARE(f.count(QStringLiteral("movimenti")), 0);
    }

    // A new entry opens its dialog on the first field, the one at the top left.
    void entryDialogsOpenOnTheirFirstField_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("first");
        QTest::newRow("bank movement") << "Vedicontocorrente"
                                       << "Text1_0";
        QTest::newRow("cash book") << "LaPrimanota"
                                   << "Text1_0";
        QTest::newRow("bill") << "LeBollette"
                              << "Text1_0";
    }
    void entryDialogsOpenOnTheirFirstField() {
        QFETCH(QString, window);
        QFETCH(QString, first);
        QWidget* w = window == u"Vedicontocorrente" ? openAccount(QStringLiteral("2004"))
                                                    : listed(Windows::openByName(window));
        QVERIFY(w);
        QString focused = QStringLiteral("(none)");
        bool seen = false;
        // Set up before the button is pressed, because press returns only once the dialog has
        // closed; the callback runs inside the dialog's own event loop.
        onModal<QDialog>(
            [&](QDialog* d) {
                if (!QTest::qWaitForWindowActive(d)) return;
                if (QWidget* field = QApplication::focusWidget()) focused = field->objectName();
            },
            &seen);
        press(w, 0);
        // Checked apart from the focus, so that a dialog that never opened is not taken for one
        // with the wrong first field.
        QVERIFY(seen);
        QCOMPARE(focused, first);
    }

    // Widening the cash book keeps it whole in the main window's area, wherever it stood; the same
    // button gives back its own width.
    void widenedCashBookStaysInTheArea() {
        QMdiArea area;
        area.resize(900, 600);
        Windows::setMdiArea(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto* w = listed(Windows::openByName(QStringLiteral("LaPrimanota")));
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(frame);
        QCoreApplication::processEvents();
        // Away from the left edge on purpose: a frame widened to nearly the area's 900 pixels does
        // not fit from x = 300, so the window has to move it as well.
        frame->move(300, 40);
        const int normal = w->width();
        const QRect free = area.viewport()->rect();
        auto* widen = w->findChild<QToolButton*>(QStringLiteral("ordinati_4"));
        QVERIFY(widen);
        QTest::mouseClick(widen, Qt::LeftButton);
        QVERIFY2(free.contains(frame->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(frame->x())
                                                                  .arg(frame->y())
                                                                  .arg(frame->width())
                                                                  .arg(frame->height())));
        QCOMPARE(frame->width(), free.width() - 13);
        QTest::mouseClick(widen, Qt::LeftButton);
        QCOMPARE(w->width(), normal);
        // Order matters: the windows are closed, their pending deletions carried out while the
        // local area still exists, and then Windows lets go of the area, which is destroyed when
        // the test returns.
        Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::setMdiArea(nullptr);
    }

    // A save in a register's dialog has the register read its list again off the window's thread:
    // while the reading is held the window answers its keys; then it lists the row as saved, current
    // as the list's first row.
    void registerListReadAsideAfterASave_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("row"); // the one row the register lists
        QTest::addColumn<int>("command"); // the button that opens the row's dialog
        QTest::addColumn<QString>("box"); // the dialog's box typed into
        QTest::addColumn<QString>("confirmButton");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field"); // where the list shows it
        QTest::addColumn<QString>("shown");
        // The rows are dated today because the test takes the register as it opens, without
        // choosing a period, and expects to find its one row listed.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString year = today.left(4);
        // In the two payment registers button 0 opens the dialog of the current row; in the bills
        // and the cash book that is button 1, button 0 being the new entry.
        QTest::newRow("customer due dates")
            << "Pagaeci"
            << "INSERT INTO PagamentiClienti ([id_paziente], [nominativo], [tipo_documento], "
               "[data_documento], [anno], [inlire], [Importo], [da riscuotere]) VALUES (1, 'Rossi', 'FT', '" +
                   today + "', " + year + ", 1, 1000, 1000)"
            << 0 << "Text1_1"
            << "bottone_0"
            << "400"
            << "da riscuotere"
            << "400";
        QTest::newRow("supplier document")
            << "Pagaeli"
            << "INSERT INTO PagamentiFornitori ([id fornitore], [Fornitore], [tipo_doc], [doc_num], [data], "
               "[totale], [da pagare], [inlire]) VALUES (1, 'Acme srl', 'FT', 'A1', '" +
                   today + "', 1000, 1000, 1)"
            << 0 << "Text1_6"
            << "bottone_0"
            << "Bonifico"
            << "pagatocon"
            << "Bonifico";
        // The 0.52 Euro are 1000 Lire at 1936.27, rounded to the cent.
        QTest::newRow("bill") << "LeBollette"
                              << "INSERT INTO bollette (data, riferimento, lire, euro, anno, tipo_bolletta) "
                                 "VALUES ('" +
                                     today + "', 'Vecchia', 1000, 0.52, " + year + ", 'Enel')"
                              << 1 << "Text1_1"
                              << "Command3d1_1"
                              << "Nuova"
                              << "riferimento"
                              << "Nuova";
        QTest::newRow("cash book") << "LaPrimanota"
                                   << "INSERT INTO Primanota ([data_reg], [data doc], [anno], [mese], "
                                      "[riferimento], [tipo], [inlire], [credito]) VALUES ('" +
                                          today + "', '" + today + "', " + year + ", " +
                                          QString::number(QDate::currentDate().month()) +
                                          ", 'Vecchia', 'FT', 1, 1000)"
                                   << 1 << "Text1_1"
                                   << "Command3d1_1"
                                   << "Nuova"
                                   << "riferimento"
                                   << "Nuova";
    }
    void registerListReadAsideAfterASave() {
        QFETCH(QString, window);
        QFETCH(QString, row);
        QFETCH(int, command);
        QFETCH(QString, box);
        QFETCH(QString, confirmButton);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        Modulo1::valoreeuro = 1936.27; // a bill's Euro are worked out from its Lire
        f.db->execute(row);
        auto* w = qobject_cast<TaskWindow*>(listed(Windows::openByName(window)));
        QVERIFY(w);
        w->activateWindow();
        // QApplication::focusWidget gives null while no window of the program is active, so the
        // later focus check depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->data1()->recordCount(), 1);
        auto* grid = w->findChild<QTableView*>();
        QVERIFY(grid);

        // Empty for now: the hold begins when the object is made, and it must not catch a reading
        // made before the save.
        std::optional<HeldStarts> held;
        bool seen = false;
        onModal<QDialog>(
            [&](QDialog* d) {
                // A failed check returns from this callback only; onModal then rejects the dialog,
                // and the test goes on after the click, where an unset held stops it before it is
                // dereferenced.
                QVERIFY(QTest::qWaitForWindowActive(d));
                auto* typedInto = d->findChild<QLineEdit*>(box);
                QVERIFY(typedInto);
                typedInto->selectAll();
                QTest::keyClicks(typedInto, typed);
                held.emplace(); // the list's reading after the save waits
                auto* confirm = d->findChild<QAbstractButton*>(confirmButton);
                QVERIFY(confirm);
                QTest::mouseClick(confirm, Qt::LeftButton);
                QVERIFY(!d->isVisible());
            },
            &seen);
        // Clicked directly and not through press, which would wait for the lists to be read while
        // their reading is held.
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("ordinati_%1").arg(command)),
                          Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(held);
        answersWhileHeld(w, grid, *held);
        // A failed check inside answersWhileHeld returns only from that helper, so the test has to
        // ask and stop by itself.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(grid->model()->rowCount(), 1);
        QVERIFY(w->data1()->hasCurrent());
        QCOMPARE(w->data1()->text(field), shown);
        QVERIFY(Messages::shown().isEmpty());
        held.reset();
    }

    // A deletion in a register has it read its list again off the window's thread: while the reading
    // is held the window answers its keys; then it lists the rows left, the message said as ever.
    void registerListReadAsideAfterADeletion_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("rows"); // two rows
        QTest::addColumn<QString>("message");
        const QDate today = QDate::currentDate();
        // The insert twice, on two days of this month.
        const auto twoRows = [&today](const QString& insert) {
            QString both;
            // The second day is yesterday, or tomorrow on the first of a month, so both stay in
            // one month: the 15th pairs with the 14th, the 1st with the 2nd. Otherwise a register
            // showing one month or year could list only one of the two rows.
            for (const QDate day : {today, today.addDays(today.day() > 1 ? -1 : 1)})
                both += QString(insert)
                            .replace(QLatin1String("$date"), day.toString(Qt::ISODate))
                            .replace(QLatin1String("$year"), QString::number(day.year()))
                            .replace(QLatin1String("$month"), QString::number(day.month())) +
                        u';';
            return both;
        };
        QTest::newRow("customer payments")
            << "Pagaeci"
            << twoRows("INSERT INTO PagamentiClienti ([id_paziente], [nominativo], [tipo_documento], "
                       "[data_documento], [anno], [inlire], [Importo], [da riscuotere]) VALUES (1, 'Rossi', "
                       "'FT', '$date', $year, 1, 1000, 1000)")
            << "Pagamento cancellato !";
        QTest::newRow("bills") << "LeBollette"
                               << twoRows("INSERT INTO bollette (data, riferimento, lire, euro, anno, "
                                          "tipo_bolletta) VALUES ('$date', 'Enel', 1000, 0.52, $year, "
                                          "'Enel')")
                               << "Bolletta cancellata !";
        QTest::newRow("cash book")
            << "LaPrimanota"
            << twoRows("INSERT INTO Primanota ([data_reg], [data doc], [anno], [mese], "
                       "[riferimento], [tipo], [inlire], [credito]) VALUES ('$date', '$date', "
                       "$year, $month, 'Rossi', 'FT', 1, 1000)")
            << "Prima Nota cancellata !";
    }
    void registerListReadAsideAfterADeletion() {
        QFETCH(QString, window);
        QFETCH(QString, rows);
        QFETCH(QString, message);
        f.db->executeScript(rows);
        auto* w = qobject_cast<TaskWindow*>(listed(Windows::openByName(window)));
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->data1()->recordCount(), 2);
        auto* grid = w->findChild<QTableView*>();
        QVERIFY(grid);

        std::optional<HeldStarts> held(std::in_place); // the list's reading after the deletion waits
        // The question is answered from the queue, so no dialog blocks the click and the hold can
        // be in place beforehand, unlike in the save test.
        Messages::queueAnswer(Answer::Yes);
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("ordinati_2")), Qt::LeftButton);
        answersWhileHeld(w, grid, *held);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(Messages::last().text, message);
        held.reset();
    }

    // Every accounts window shows the program's icon on its frame in the main window.
    void framesShowTheProgramIcon_data() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"Pagaeci", "Pagaeli", "LaPrimanota", "Selezioneconti", "LeBollette", "scadenzepro"})
            QTest::newRow(name) << name;
    }
    void framesShowTheProgramIcon() {
        QFETCH(QString, window);
        QMdiArea area;
        Windows::setMdiArea(&area);
        area.show();
        const QIcon program = ui::programIcon();
        // The test's own main sets no icon, so it is set here and taken away at the end, leaving
        // the following data rows and tests as they were.
        QApplication::setWindowIcon(program);
        QWidget* w = listed(Windows::openByName(window));
        QVERIFY(w);
        QCoreApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(frame);
        // QIcon has no equality operator, so both icons are drawn at 16 pixels and their images
        // compared.
        QCOMPARE(frame->windowIcon().pixmap(16).toImage(), program.pixmap(16).toImage());
        Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::setMdiArea(nullptr);
        QApplication::setWindowIcon(QIcon());
    }

    void movementEntryWritesAndChanges() {
        Vedicontocorrente* w = openAccount(QStringLiteral("2004"));
        {
            Immimovimenti d;
            d.prepareNew(w);
            d.setText(0, QStringLiteral("10/02/2004"));
            d.setText(1, QStringLiteral("Versamento"));
            // The withdrawal is not set, yet the entry is accepted although a blank one is
            // refused: prepareNew has already put an amount there.
            d.setText(4, QStringLiteral("250000"));
            d.confirm();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->text2(0)->text(), QStringLiteral("250.000"));
        QCOMPARE(f.value(QStringLiteral("SELECT anno FROM movimenti")).toString(), QStringLiteral("2004"));
        QCOMPARE(f.value(QStringLiteral("SELECT [id conto] FROM movimenti")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT tipo FROM movimenti")).toString(),
                 QString()); // the empty text
        {
            Immimovimenti d;
            d.prepareChange(w);
            QCOMPARE(d.textOf(4), QStringLiteral("250000"));
            d.setText(5, QStringLiteral("50000"));
            d.confirm();
        }
        QTRY_VERIFY(listsRead(w));
        // One row still: the change rewrote the movement and did not add a second. The year's
        // difference is now 250000 - 50000 = 200000.
        QCOMPARE(f.count(QStringLiteral("movimenti")), 1);
        QCOMPARE(w->text2(3)->text(), QStringLiteral("200.000"));

        Messages::queueAnswer(Answer::Yes);
        press(w, 2);
        // The question is the last message but one, as the notice of the deletion follows it.
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Cancello Movimento 10/02/2004 ?"));
        QCOMPARE(Messages::last().text, QStringLiteral("Movimento cancellato !"));
        QCOMPARE(w->text2(0)->text(), QStringLiteral("0"));
    }

    // Of the two movements one belongs to 2003, so a single printed row shows that the report
    // follows the year chosen in the window. The last check wants no report field recorded as
    // missing.
    void movementsPreview() {
        movement(QStringLiteral("2004-02-01"), 100000, 0);
        movement(QStringLiteral("2003-02-01"), 100000, 0);
        Vedicontocorrente* w = openAccount(QStringLiteral("2004"));
        press(w, 6);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 1);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
    }

    void billsInEuro_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("lire");
        QTest::addColumn<double>("euro");
        // 85000 / 1936.27 = 43.899, stored as 43.90; 120500 gives 62.233 and so 62.23; 1 lira is
        // 0.0005 and becomes 0. At the round rate of 2000, 30 Lire are one and a half cents,
        // 0.015, and are rounded up to 0.02.
        QTest::newRow("85000") << "1936,27"
                               << "85000" << 43.90;
        QTest::newRow("120500") << "1936,27"
                                << "120500" << 62.23;
        QTest::newRow("100000") << "1936,27"
                                << "100000" << 51.65;
        QTest::newRow("1 lira") << "1936,27"
                                << "1" << 0.0;
        QTest::newRow("half a cent") << "2000"
                                     << "30" << 0.02;
    }
    void billsInEuro() {
        QFETCH(QString, rate);
        QFETCH(QString, lire);
        QFETCH(double, euro);
        Modulo1::valoreeuro = money::parseNumber(rate).value_or(0); // as the main window reads it
        db::Recordset rs(f.db, QStringLiteral("bollette"));
        immibollette d;
        d.prepareNew(&rs);
        // A new bill starts on the third type. The test leaves it so, and the row is expected to
        // be stored as Varie.
        QVERIFY(d.option1(2)->isChecked());
        d.text1(0)->setText(QStringLiteral("15/06/2002"));
        d.text1(1)->setText(QStringLiteral("Bimestre"));
        d.text1(2)->setText(lire);
        d.save();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // QCOMPARE allows doubles a tiny relative difference, but against 0.0 that leaves no room:
        // 1 lira has to be stored as 0 and not as 0.0005.
        QCOMPARE(f.value(QStringLiteral("SELECT euro FROM bollette")).toDouble(), euro);
        QCOMPARE(f.value(QStringLiteral("SELECT anno FROM bollette")).toString(), QStringLiteral("2002"));
        QCOMPARE(f.value(QStringLiteral("SELECT tipo_bolletta FROM bollette")).toString(),
                 QStringLiteral("Varie"));
    }

    void billRefusals_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::newRow("short date") << 0 << "1/3/2004"
                                    << "1936,27"
                                    << "Inserire la data nel formato 'gg/mm/aaaa'";
        QTest::newRow("no such day") << 0 << "30/02/2004"
                                     << "1936,27"
                                     << "Inserire una data valida !";
        QTest::newRow("no lire") << 2 << ""
                                 << "1936,27"
                                 << "Inserire una cifra..anche 0 ";
        QTest::newRow("no reference") << 1 << ""
                                      << "1936,27"
                                      << "Inserire Riferimento !";
        // The reference is valid here and the rate is what gets refused, as the Lire could not be
        // divided by 0.
        QTest::newRow("rate 0") << 1 << "Enel"
                                << "0"
                                << "Cambio Lire/Euro non valido: verificare la Configurazione !";
    }
    void billRefusals() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        Modulo1::valoreeuro = money::parseNumber(rate).value_or(0); // as the main window reads it
        db::Recordset rs(f.db, QStringLiteral("bollette"));
        immibollette d;
        d.prepareNew(&rs);
        // A reference is filled in so that the row's own fault is the only one; for the row
        // without reference the next line empties it again. The other fields keep what prepareNew
        // put there.
        d.text1(1)->setText(QStringLiteral("Bimestre"));
        d.text1(field)->setText(text);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        Messages::clearShown();
        d.save();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, message);
        // The rate belongs to the configuration and not to this dialog, so no field is expected to
        // take the focus.
        if (rate != QStringLiteral("0"))
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.text1(field)));
        QCOMPARE(f.count(QStringLiteral("bollette")), 0);
    }

    // The year lists of the bills and of the cash book discard typed digits, closed or open: Return
    // in the open list takes the year it shows, never one the digits would find.
    void yearListsTakeNoTypedDigits_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("open");
        for (const bool open : {false, true}) {
            const char* how = open ? "open" : "closed";
            QTest::addRow("bills, %s", how) << "LeBollette"
                                            << "Combo1" << open;
            QTest::addRow("cash book, %s", how) << "LaPrimanota"
                                                << "Combo2" << open;
        }
    }
    void yearListsTakeNoTypedDigits() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(bool, open);
        const QString thisYear = QString::number(QDate::currentDate().year());
        // Two bills in different years, so the row listed at the end tells which year the window
        // really shows: Corrente for this year, Vecchia for 2024.
        bill(thisYear + QStringLiteral("-02-01"), QStringLiteral("Enel"), 1000, QStringLiteral("Corrente"));
        bill(QStringLiteral("2024-02-01"), QStringLiteral("Enel"), 1000, QStringLiteral("Vecchia"));
        QWidget* w = listed(Windows::openByName(window));
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* years = w->findChild<QComboBox*>(list);
        QVERIFY(years);
        QCOMPARE(years->currentText(), thisYear);
        years->setFocus(Qt::TabFocusReason);
        // The keys go to whichever widget really took the focus, which may be a child of the box
        // rather than the box itself.
        QWidget* keys = QApplication::focusWidget();
        if (open) {
            // Alt+Down opens the drop-down; from then on its view receives the keys, so the typing
            // is aimed at it.
            QTest::keyClick(keys, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(years->view()->isVisible());
            keys = years->view();
        }
        QTest::keyClicks(keys, QStringLiteral("2024"));
        QTest::keyClick(keys, Qt::Key_Return);
        QTRY_VERIFY(!years->view()->isVisible());
        QCOMPARE(years->currentText(), thisYear);
        // For the bills window only: in the cash book the cast gives null, and the rows inserted
        // above are not its own.
        if (auto* bills = qobject_cast<LeBollette*>(w)) {
            QTRY_VERIFY(listsRead(w));
            QCOMPARE(bills->data1()->recordCount(), 1);
            QCOMPARE(bills->data1()->text(QStringLiteral("riferimento")), QStringLiteral("Corrente"));
        }
    }

    void billsListSumAndDelete() {
        bill(QStringLiteral("2002-03-01"), QStringLiteral("Enel"), 85000, QStringLiteral("Marzo"));
        bill(QStringLiteral("2002-05-01"), QStringLiteral("Enel"), 120500, QStringLiteral("Maggio"));
        bill(QStringLiteral("2002-04-01"), QStringLiteral("Telefono"), 70000, QStringLiteral("Aprile"));
        bill(QStringLiteral("2003-01-01"), QStringLiteral("Enel"), 1, QStringLiteral("Altro anno"));
        auto* w = qobject_cast<LeBollette*>(listed(Windows::openByName(QStringLiteral("LeBollette"))));
        QVERIFY(w);
        w->combo1()->setCurrentText(QStringLiteral("2002"));
        // Leaves the Enel bills of the year, the latest first: Maggio, then Marzo. Ticking check1
        // further down turns the order round.
        w->opti(1)->click();
        QTRY_VERIFY(listsRead(w));
        auto refs = [w] {
            QStringList out;
            for (int r = 0; r < w->data1()->recordCount(); ++r)
                out << w->data1()
                           ->valueAt(r, w->data1()->fieldIndex(QStringLiteral("riferimento")))
                           .toString();
            return out;
        };
        QCOMPARE(refs(), (QStringList{"Maggio", "Marzo"}));
        w->check1()->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(refs(), (QStringList{"Marzo", "Maggio"}));
        // The totals go by type and year, not by the rows listed: 85000 + 120500 = 205500 for
        // Enel, and with the 70000 of Telefono 275500 for 2002. The 1 lira of 2003 would show in
        // the last digit.
        w->somma(1)->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(Messages::last().text, QStringLiteral("Totale Enel anno 2002 = Lire  205.500"));
        QCOMPARE(Messages::last().title, QStringLiteral("Totale"));
        w->somma(3)->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(Messages::last().text, QStringLiteral("Totale Generale anno 2002 = Lire  275.500"));
        // Cleared first, as the earlier totals would still be recorded and hide whether this
        // button said anything.
        Messages::clearShown();
        w->somma(2)->click(); // no "Varie" bills: nothing shown
        QTRY_VERIFY(listsRead(w));
        QVERIFY(Messages::shown().isEmpty());

        // Sets the type to print. The list itself keeps the Enel bills: the deletion below asks
        // about Marzo, its first row, and not about Aprile, the telephone bill.
        w->option1(0)->setChecked(true);
        QTRY_VERIFY(listsRead(w));
        press(w, 6);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 1); // the telephone bills of the year
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));

        Messages::queueAnswer(Answer::Yes);
        press(w, 2);
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Cancello Bolletta Marzo ?"));
        QCOMPARE(Messages::last().text, QStringLiteral("Bolletta cancellata !"));
        QCOMPARE(refs(), (QStringList{"Maggio"}));
    }
};

QTEST_MAIN(TestAccountsAndBills)
#include "tst_accountsbills.moc"
