/*
 * Drives the supplier payment register, its document dialog and the window of upcoming due dates
 * through their widgets, then checks the boxes, the messages shown and the rows left in the
 * database. Each test starts from a freshly started fixture holding two suppliers, adds the
 * payments it needs, and opens a window by its registered name or builds the dialog directly.
 * Dialogs run modally inside a button press, so their handler has to be set up before the press,
 * and an answer to a question has to be queued before it too. Messages are read back from a shared
 * record that some tests clear first.
 */
#include "AccountsFixture.h"
#include "KeyedMessageBoxes.h"
#include "ListBrowsing.h"
#include "MenuMainWindow.h"
#include "ShownReport.h"

#include "accounts/DueDatesPanel.h"
#include "accounts/Pagaeli.h"
#include "accounts/Scadenzefor.h"
#include "accounts/Totali.h"
#include "accounts/registerWindows.h"
#include "accounts/scadenzepro.h"
#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace accounts;
using ui::Answer;
using ui::Messages;
using ui::Windows;

// Qt Test runs the private slots as tests, and a slot ending in _data feeds rows to the test of
// the same name. Buttons are pressed by index, and an index means something different in each
// window: 5 shows one supplier's total in Pagaeli but moves to the next payment in scadenzepro.
class TestSuppliers : public QObject {
    Q_OBJECT

    AccountsFixture f;

    // Inserts one supplier payment straight into the table, past the dialog and its checks. The
    // name is stored in the row beside the supplier id, so a test can give a name that fits no row
    // of fornitori. The document number is A1 in each row, so it can't tell rows apart.
    void supplierRow(const QString& type, bool lire, double total, double toPay,
                     const QString& name = QStringLiteral("Acme"),
                     const QString& date = QStringLiteral("2004-03-01"), qint64 supplier = 1) {
        // The values are bound by position in the order of the column list, which differs from the
        // order of the parameters: supplier and name come first, lire last.
        f.db->execute(
            QStringLiteral(
                "INSERT INTO [PagamentiFornitori] ([id fornitore], [Fornitore], [tipo_doc], [doc_num], "
                "[data], [totale], [da pagare], [inlire]) VALUES (?, ?, ?, 'A1', ?, ?, ?, ?)"),
            {supplier, name, type, date, total, toPay, lire});
    }
    // The cast gives null if the window opened under this name is of another type.
    static Pagaeli* openRegister() {
        return qobject_cast<Pagaeli*>(listed(Windows::openByName(QStringLiteral("Pagaeli"))));
    }

private slots:
    // Runs once, ahead of the first test: the tests open windows by name, so the names have to be
    // registered by then.
    void initTestCase() { registerWindows(); }
    // Runs before each test and again before each data row, so rows of a data-driven test don't
    // see each other's payments. Zeta is inserted ahead of Acme on purpose for the checks: a list
    // in order of entry would show Zeta first, a list sorted by name shows Acme first.
    void init() {
        f.start();
        f.db->execute(
            QStringLiteral("INSERT INTO [fornitori] ([nominativo]) VALUES ('Zeta spa'), ('Acme srl')"));
    }
    // Also runs when a test fails halfway, so windows a test left open are handed to the fixture
    // by name here rather than closed in the tests.
    void cleanup() { f.stop({QStringLiteral("Pagaeli"), QStringLiteral("scadenzepro")}); }

    // The totals come from what is left to pay, not from the document totals. In lire, FT 800.000
    // and TX 200.000 make 1.000.000, where the document totals would make 1.200.000. The credit
    // note (NC) of 1.500.000 is kept apart and then taken off, which leaves -500.000. The one euro
    // row gives 99,99, no credit notes and 99,99 again.
    void totalsCountEverythingButCreditNotes() {
        supplierRow(QStringLiteral("FT"), true, 1000000, 800000);
        supplierRow(QStringLiteral("TX"), true, 200000, 200000);
        supplierRow(QStringLiteral("NC"), true, 1500000, 1500000);
        // Beta has the older date and is the only euro row, so it shows both that the currencies
        // are added up separately and that the register starts at Acme by name rather than at the
        // oldest document.
        supplierRow(QStringLiteral("AT"), false, 99.99, 99.99, QStringLiteral("Beta"),
                    QStringLiteral("2004-01-01"), 2);
        Pagaeli* w = openRegister();
        // Pressed while the "da liquidare" option is still off, so a message comes instead of the
        // totals dialog. No dialog handler is set up yet for that reason.
        press(w, 4);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Il calcolo viene eseguito solo con l'opzione 'da liquidare' attiva !"));
        w->opti(1)->click();
        // The list is read again after the option changes, so the test waits for it before asking
        // for totals.
        QTRY_VERIFY(listsRead(w));
        QStringList shown;
        // The handler runs while the press below is still blocked in the dialog. It only collects
        // the texts, lire and euro in turn, and the comparison follows once the dialog has closed.
        onModal<Totali>([&](Totali* t) {
            for (int i = 0; i < 6; ++i)
                shown << t->text1(i)->text();
        });
        press(w, 4);
        QCOMPARE(shown, (QStringList{"1.000.000", "99,99", "1.500.000", "0,00", "-500.000", "99,99"}));
        // "Acme" is first by name: what it has to pay less its credit notes.
        press(w, 5);
        // Beta's 99,99 must not show up here: the euro figure is 0,00 because this total covers
        // the selected supplier alone.
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Totale da pagare Lire : -500.000\n  \nTotale da pagare Euro : 0,00\n"));
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
    }

    // Walks one new document from the dialog's defaults through a refused confirm to the stored
    // row. The dialog counts its due dates from 0 and the table from 1, so slot 1 ends up in
    // data2, scade2 and pag2.
    void newDocumentIsStoredAsTyped() {
        Pagaeli* w = openRegister();
        // A failed check inside the handler returns from the handler only, and a handler that is
        // not called checks nothing. This flag lets the test fail if the dialog did not appear.
        bool seen = false;
        onModal<Scadenzefor>(
            [this](Scadenzefor* d) {
                QCOMPARE(d->text1(0)->text(), QStringLiteral("FT"));
                QVERIFY(d->opti(0)->isChecked());
                QCOMPARE(d->text1(2)->text(), money::formatDate(QDate::currentDate()));
                QVERIFY(d->check2()->isChecked());
                QCOMPARE(d->text1(3)->text(), QStringLiteral("0"));
                QCOMPARE(d->dueDates()->amountBox(3)->text(), QStringLiteral("0"));
                // Confirming without a supplier is refused with a message and the dialog stays
                // usable, so the same dialog goes on to be filled in.
                d->confirm();
                QCOMPARE(Messages::last().text, QStringLiteral("Inserire un fornitore !"));
                // The list is sorted by name, so index 0 is Acme although Zeta was inserted first.
                QCOMPARE(d->combo()->itemText(0), QStringLiteral("Acme srl"));
                d->pickSupplier(0);
                // Choosing the option writes the document type into the first box, and that text
                // is what is stored in tipo_doc.
                d->opti(2)->click();
                QCOMPARE(d->text1(0)->text(), QStringLiteral("TX"));
                d->text1(2)->setText(QStringLiteral("10/03/2004"));
                d->text1(3)->setText(QStringLiteral("1000"));
                d->text1(4)->setText(QStringLiteral("1000"));
                d->text1(6)->setText(QStringLiteral("Bonifico"));
                d->note()->setPlainText(QStringLiteral("Carta"));
                d->dueDates()->dateBox(1)->setText(QStringLiteral("10/04/2004"));
                d->dueDates()->amountBox(1)->setText(QStringLiteral("300"));
                // Ticking a due date as paid takes its amount off what is left to pay and locks
                // the amount: 1000 - 300 = 700. Unticking adds it back, giving 1.000 with the
                // thousands separator, and the last tick leaves 700 to be stored.
                d->dueDates()->tick(1)->click();
                QCOMPARE(d->text1(4)->text(), QStringLiteral("700"));
                QVERIFY(!d->dueDates()->amountBox(1)->isEnabled());
                d->dueDates()->tick(1)->click();
                QCOMPARE(d->text1(4)->text(), QStringLiteral("1.000"));
                d->dueDates()->tick(1)->click();
                d->confirm();
                QCOMPARE(d->result(), int(QDialog::Accepted));
            },
            &seen);
        press(w, 1);
        QVERIFY(seen);
        QCOMPARE(f.count(QStringLiteral("PagamentiFornitori")), 1);
        db::Recordset row(f.db, QStringLiteral("PagamentiFornitori"));
        QCOMPARE(row.text(QStringLiteral("Fornitore")), QStringLiteral("Acme srl"));
        // The id is looked up by name rather than written as a number, which ties the row to the
        // supplier picked and not just to the text shown.
        QCOMPARE(row.number(QStringLiteral("id fornitore")),
                 f.value(QStringLiteral("SELECT [id fornitore] FROM fornitori WHERE nominativo='Acme srl'"))
                     .toDouble());
        QCOMPARE(row.text(QStringLiteral("tipo_doc")), QStringLiteral("TX"));
        QCOMPARE(row.number(QStringLiteral("da pagare")), 700.0);
        QCOMPARE(row.field(QStringLiteral("data2")).toDate(), QDate(2004, 4, 10));
        // The first due date was left empty and is stored as null, not as some default date.
        QVERIFY(row.isNull(QStringLiteral("data1")));
        QCOMPARE(row.number(QStringLiteral("scade2")), 300.0);
        QVERIFY(row.field(QStringLiteral("pag2")).toBool());
        QCOMPARE(row.text(QStringLiteral("note")), QStringLiteral("Carta"));
        // The open register has taken in the new row without being reopened.
        QCOMPARE(w->data1()->recordCount(), 1);
    }

    // Edits the only stored row. An emptied due date box does not erase the stored date, while the
    // amount beside it is overwritten: data1 stays 2004-04-01 and scade1 goes from 234.5 to 200.
    void changeKeepsTheRowAndAnEmptiedDate() {
        supplierRow(QStringLiteral("FT"), false, 1234.5, 1234.5);
        f.db->execute(QStringLiteral("UPDATE PagamentiFornitori SET data1='2004-04-01', scade1=234.5"));
        Pagaeli* w = openRegister();
        onModal<Scadenzefor>([](Scadenzefor* d) {
            // The total is shown with two decimals and a thousands separator, but a due amount
            // only with the decimals it has: 1234.5 reads 1.234,50 and 234.5 reads 234,5.
            QCOMPARE(d->text1(3)->text(), QStringLiteral("1.234,50"));
            QCOMPARE(d->dueDates()->dateBox(0)->text(), QStringLiteral("01/04/2004"));
            QCOMPARE(d->dueDates()->amountBox(0)->text(), QStringLiteral("234,5"));
            d->dueDates()->dateBox(0)->clear();
            d->dueDates()->amountBox(0)->setText(QStringLiteral("200"));
            d->text1(4)->setText(QStringLiteral("0"));
            d->confirm();
        });
        press(w, 0);
        // Still one row: confirming a change updates the document and does not add a second one.
        QCOMPARE(f.count(QStringLiteral("PagamentiFornitori")), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT data1 FROM PagamentiFornitori")).toString(),
                 QStringLiteral("2004-04-01"));
        QCOMPARE(f.value(QStringLiteral("SELECT scade1 FROM PagamentiFornitori")).toDouble(), 200.0);
        w->opti(1)->click(); // nothing left to pay: off the list
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->data1()->recordCount(), 0);
    }

    // A stored document's supplier changes only by a pick from the open list: leaving the box, the
    // arrow keys or the wheel on it keep the stored supplier, even when another one has its name.
    void browsingKeepsTheStoredSupplier_data() {
        // The column is an int so that the enum needs no metatype registration; the test casts it
        // back to Browse.
        QTest::addColumn<int>("action");
        QTest::newRow("leaving the box") << int(Browse::Leave);
        QTest::newRow("arrow key") << int(Browse::ArrowKey);
        QTest::newRow("wheel") << int(Browse::Wheel);
    }
    void browsingKeepsTheStoredSupplier() {
        QFETCH(int, action);
        // Makes a second supplier with the same name as one from init. The document belongs to the
        // newer one, so a lookup by name could land on the wrong id while the text still looked
        // right.
        f.db->execute(QStringLiteral("INSERT INTO [fornitori] ([nominativo]) VALUES ('Acme srl')"));
        const qint64 second =
            f.value(QStringLiteral("SELECT max([id fornitore]) FROM fornitori")).toLongLong();
        supplierRow(QStringLiteral("FT"), false, 100, 100, QStringLiteral("Acme srl"),
                    QStringLiteral("2004-03-01"), second);
        Pagaeli* w = openRegister();
        bool seen = false;
        onModal<Scadenzefor>(
            [action](Scadenzefor* d) {
                QComboBox* box = d->combo();
                // Focus and key handling need an active window, so the click on the box has to
                // wait for that.
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
                // The line edit of an editable combo box passes its focus on to the combo box, so
                // the combo box is the widget to expect here.
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
                browseWithoutPicking(box, Browse(action));
                // Saves with a real mouse click on the button instead of calling confirm(), so
                // focus leaves the box the way it does for a user.
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("bottone_0")), Qt::LeftButton);
            },
            &seen);
        press(w, 0);
        QVERIFY(seen);
        // Compares id and name together, since the name alone would be the same for both
        // suppliers.
        QCOMPARE(f.value(QStringLiteral("SELECT [id fornitore] || ' ' || Fornitore FROM PagamentiFornitori"))
                     .toString(),
                 QString::number(second) + QStringLiteral(" Acme srl"));
    }

    // Enter in the open supplier list before the user reached a row takes none: the list stays
    // open and no supplier is chosen.
    void enterTakesNoRowNotReached() {
        f.db->execute(QStringLiteral("INSERT INTO [fornitori] ([nominativo]) VALUES ('Acme srl')"));
        // Declared ahead of the dialog, which is given its address, so that it is destroyed after
        // the dialog.
        db::Recordset rs(f.db, QStringLiteral("PagamentiFornitori"));
        Scadenzefor d;
        d.prepareNew(&rs);
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QComboBox* box = d.combo();
        box->setFocus(Qt::TabFocusReason);
        // F4 opens the list of a combo box without moving to a row, which is the state this test
        // needs. The later keys go to the view because the open list is what takes them.
        QTest::keyClick(box, Qt::Key_F4);
        QTRY_VERIFY(box->view()->isVisible());
        QTest::keyClick(box->view(), Qt::Key_Return);
        QVERIFY(box->view()->isVisible());
        // Escape closes the list without picking, so the empty text below also shows that the
        // earlier Enter left nothing behind.
        QTest::keyClick(box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QString());
    }

    // Each row spoils one field of an otherwise valid document. In these rows the even Text2 boxes
    // hold due dates and the odd ones due amounts, so Text2_4 and Text2_5 belong to the same due
    // date.
    void confirmRefusals_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("date") << "Text1_2"
                              << "31/02/2004"
                              << "Inserire una data valida !";
        QTest::newRow("total") << "Text1_3"
                               << ""
                               << "Inserire la cifra in Importo !";
        QTest::newRow("to pay") << "Text1_4"
                                << "1,,2"
                                << "Inserire la cifra da pagare !";
        QTest::newRow("due amount") << "Text2_5"
                                    << "1,2,3"
                                    << "Inserire un numero valido !";
        QTest::newRow("due date") << "Text2_4"
                                  << "99/99/9999"
                                  << "Inserire una data valida !";
        // The document date is left at its default, today, so a due date in 2000 is well formed
        // but too early.
        QTest::newRow("earlier due date") << "Text2_0"
                                          << "01/01/2000"
                                          << "1° data antecedente a quella del documento !";
    }
    // A refused confirm shows exactly one message, keeps the dialog open, puts the focus on the
    // field at fault and stores nothing.
    void confirmRefusals() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        db::Recordset rs(f.db, QStringLiteral("PagamentiFornitori"));
        Scadenzefor d;
        d.prepareNew(&rs);
        // Index 1 is Zeta in the sorted list. Any supplier will do, but without one the missing
        // supplier would be reported instead of the field under test.
        d.pickSupplier(1);
        d.text1(3)->setText(QStringLiteral("100"));
        d.text1(4)->setText(QStringLiteral("100"));
        // Set last so that it replaces the valid 100 when the row under test is the total or the
        // amount to pay. setText sends no keystrokes, so handling of typed characters does not
        // alter the bad text.
        edit(&d, field)->setText(text);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Clears earlier messages so that the count below covers this confirm alone.
        Messages::clearShown();
        d.confirm();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY(d.isVisible());
        // The focus may settle a little after confirm() returns, hence the retrying comparison.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit(&d, field)));
        QCOMPARE(f.count(QStringLiteral("PagamentiFornitori")), 0);
    }

    // Entering the due dates needs a valid document date, since they are checked against it. 31/02
    // is no date, so the focus is sent back to the date box.
    void dueDatesAskForTheDocumentDateFirst() {
        db::Recordset rs(f.db, QStringLiteral("PagamentiFornitori"));
        Scadenzefor d;
        d.prepareNew(&rs);
        d.text1(2)->setText(QStringLiteral("31/02"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Starts from a box of the document part, so that the next line is a real move of focus
        // into the due dates.
        d.text1(1)->setFocus();
        d.dueDates()->amountBox(2)->setFocus(Qt::TabFocusReason);
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire prima una data documento valida !"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.text1(2)));
        // Sending the focus back must not set off the same message a second time.
        QCOMPARE(Messages::shown().size(), 1);
    }

    // A new document starts in lire, where a typed comma is dropped and 1,5 becomes 15. With the
    // lire box unticked the comma is kept, for due amounts and for the total alike.
    void euroAmountsTakeTheComma() {
        db::Recordset rs(f.db, QStringLiteral("PagamentiFornitori"));
        Scadenzefor d;
        d.prepareNew(&rs);
        type(d.dueDates()->amountBox(0), QStringLiteral("1,5"));
        QCOMPARE(d.dueDates()->amountBox(0)->text(), QStringLiteral("15"));
        d.check2()->setChecked(false);
        type(d.dueDates()->amountBox(0), QStringLiteral("1,5"));
        QCOMPARE(d.dueDates()->amountBox(0)->text(), QStringLiteral("1,5"));
        type(d.text1(3), QStringLiteral("2,5"));
        QCOMPARE(d.text1(3)->text(), QStringLiteral("2,5"));
    }

    // Steps through customer payments and then switches to suppliers. Mind the column names: in
    // PagamentiClienti scade1 is a date and cifra1 its amount, whereas in PagamentiFornitori data1
    // is the date and scade1 the amount.
    void upcomingDueDatesOnePaymentAtATime() {
        f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Primo"));
        const qint64 second = f.payment(QStringLiteral("FT"), true, 2000, QStringLiteral("Secondo"));
        const qint64 paid = f.payment(QStringLiteral("FT"), true, 3000, QStringLiteral("Saldato"));
        f.db->execute(QStringLiteral(
            "UPDATE PagamentiClienti SET scade1='2004-06-01', cifra1=1000 WHERE nominativo='Primo'"));
        // The first due date is already collected (incas1=1), so 1 May counts as the next one and
        // puts this payment ahead of Primo, due on 1 June.
        f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET scade1='2004-04-01', cifra1=500, incas1=1, "
                                     "scade2='2004-05-01', cifra2=1500 WHERE id=?"),
                      {second});
        // Its only due date is collected, which keeps it off the list: the count below is 2, not
        // 3.
        f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET scade1='2004-01-01', incas1=1 WHERE id=?"),
                      {paid});
        auto* w = qobject_cast<scadenzepro*>(listed(Windows::openByName(QStringLiteral("scadenzepro"))));
        QVERIFY(w);
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(w->text1(15)->text(), QStringLiteral("2"));
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Secondo")); // its next due date comes first
        // The collected date is still shown in its own slot with its tick, although the place in
        // the list comes from the second date.
        QCOMPARE(w->text1(7)->text(), QStringLiteral("01/04/2004"));
        QVERIFY(w->check1(0)->isChecked());
        // The third slot has no date stored and shows a placeholder text and a zero amount.
        QCOMPARE(w->text1(11)->text(), QStringLiteral("data n.d."));
        QCOMPARE(w->text1(12)->text(), QStringLiteral("0"));
        QVERIFY(w->check2()->isChecked());
        // Going back from the first payment or on from the last gives a message and leaves the
        // same payment on show.
        press(w, 4);
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunto il primo Pagamento Cliente in scadenza !"));
        QCOMPARE(Messages::last().title, Messages::applicationTitle());
        press(w, 5);
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Primo"));
        press(w, 5);
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunto l'ultimo Pagamento Cliente in scadenza !"));
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Primo"));

        press(w, 1); // no supplier due dates: the mode stays
        QCOMPARE(Messages::last().text, QStringLiteral("Nessuna scadenza Fornitori in archivio !"));
        QCOMPARE(w->mode(), scadenzepro::Mode::Customers);
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Primo"));

        // One supplier due date is enough for the switch that was just refused to go through.
        supplierRow(QStringLiteral("FT"), false, 10.5, 10.5);
        f.db->execute(QStringLiteral("UPDATE PagamentiFornitori SET data1='2004-07-01', scade1=10.5"));
        press(w, 1);
        QCOMPARE(w->mode(), scadenzepro::Mode::Suppliers);
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Acme"));
        QCOMPARE(w->text1(8)->text(), QStringLiteral("10,5"));
        press(w, 6);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 1);
        // No field the report asks for may be absent from its rows; the missing names are printed
        // if the check fails.
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));

        f.db->execute(QStringLiteral("DELETE FROM PagamentiFornitori"));
        // Stands in for the user coming back to the window, which reads the payments again. With
        // none left the boxes are emptied instead of keeping the deleted supplier.
        w->activated();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->text1(1)->text(), QString());
    }

    // A message box closing is no return to the window: on the second customer payment, the refusal
    // of "Scadenze fornitori" or the notice at the last payment leaves the window in its mode on that
    // payment, and the keys with it. Coming back from another window reads the payments again.
    void upcomingDueDatesStayAfterTheirMessages_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("no supplier due dates")
            << int(Qt::Key_F) << "Nessuna scadenza Fornitori in archivio !";
        QTest::newRow("last payment")
            << int(Qt::Key_D) << "Raggiunto l'ultimo Pagamento Cliente in scadenza !";
    }
    void upcomingDueDatesStayAfterTheirMessages() {
        QFETCH(int, key);
        QFETCH(QString, message);
        f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Primo"));
        f.payment(QStringLiteral("FT"), true, 2000, QStringLiteral("Secondo"));
        f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET scade1='2004-06-01', cifra1=1000 WHERE "
                                     "nominativo='Primo'"));
        f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET scade1='2004-04-01', cifra1=2000 WHERE "
                                     "nominativo='Secondo'"));
        // The real main window is needed here because the test is about keyboard focus and about
        // moving between windows.
        MenuMainWindow main({});
        auto* w = qobject_cast<scadenzepro*>(listed(main.open(QStringLiteral("scadenzepro"))));
        QVERIFY(w);
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Secondo"));
        // Alt+D moves on to Primo, the second and last payment. Being away from the first one
        // matters: a wrongly triggered re-read would jump back to Secondo and show up below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(w->text1(1)->text(), QStringLiteral("Primo"));
        QWidget* had = QApplication::focusWidget();
        QVERIFY(w->isAncestorOf(had));

        {
            // Lives for this block only, so that the message box is opened and closed by key
            // within it before the focus is compared.
            KeyedMessageBoxes boxes;
            QTest::keyClick(had, Qt::Key(key), Qt::AltModifier);
            QVERIFY(boxes.answered());
            QCOMPARE(boxes.texts(), QStringList{message});
            QTRY_COMPARE(QApplication::focusWidget(), had);
        }
        QCOMPARE(w->mode(), scadenzepro::Mode::Customers);
        QCOMPARE(w->text1(1)->text(), QStringLiteral("Primo"));
        // The keys still reach the window: Precedente shows the first payment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(w->text1(1)->text(), QStringLiteral("Secondo"));

        // The user goes to another window and back: the window reads its payments again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(w->text1(1)->text(), QStringLiteral("Primo"));
        // Renames the payment that comes first while Primo is on show. Seeing Riletto afterwards
        // proves two things: the data was read again, and the window went back to the first
        // payment.
        f.db->execute(
            QStringLiteral("UPDATE PagamentiClienti SET nominativo='Riletto' WHERE nominativo='Secondo'"));
        QVERIFY(main.open(QStringLiteral("Pagaeci")));
        QVERIFY(main.open(QStringLiteral("scadenzepro")));
        QTRY_COMPARE(w->text1(1)->text(), QStringLiteral("Riletto"));
    }

    // Earliest uncollected due date first; one customer's payments due the same day newest document
    // first, then in the order they were entered. Collected, settled and undated payments stay out.
    void upcomingDueDatesInTheirOrder() {
        // Name, document date, total, and the SQL assignments for the due dates. The totals
        // differ, so they identify the rows. Neri is fully collected, Gialli has nothing left to
        // collect and Blu has an amount without a date, which leaves five of the eight.
        const QList<std::tuple<QString, QString, double, QString>> rows = {
            {QStringLiteral("Rossi"), QStringLiteral("2004-03-01"), 100,
             QStringLiteral("scade1='2004-06-01'")},
            {QStringLiteral("Verdi"), QStringLiteral("2004-03-01"), 200,
             QStringLiteral("scade1='2004-01-01', incas1=1, scade2='2004-07-01'")},
            {QStringLiteral("Rossi"), QStringLiteral("2004-05-01"), 300,
             QStringLiteral("scade1='2004-06-01'")},
            {QStringLiteral("Bianchi"), QStringLiteral("2004-03-01"), 400,
             QStringLiteral("scade1='2004-06-01'")},
            {QStringLiteral("Rossi"), QStringLiteral("2004-03-01"), 500,
             QStringLiteral("scade1='2004-06-01'")},
            {QStringLiteral("Neri"), QStringLiteral("2004-03-01"), 600,
             QStringLiteral("scade1='2004-02-01', incas1=1")},
            {QStringLiteral("Gialli"), QStringLiteral("2004-03-01"), 700,
             QStringLiteral("scade1='2004-02-01', [da riscuotere]=0")},
            {QStringLiteral("Blu"), QStringLiteral("2004-03-01"), 800, QStringLiteral("cifra1=800")},
        };
        for (const auto& [name, date, total, dues] : rows) {
            const qint64 id = f.payment(QStringLiteral("FT"), false, total, name, date);
            // The assignments are put into the statement as text because a bound parameter can
            // hold a value but not column names; the id is bound.
            f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET %1 WHERE id=?").arg(dues), {id});
        }
        auto* w = qobject_cast<scadenzepro*>(listed(Windows::openByName(QStringLiteral("scadenzepro"))));
        QVERIFY(w);
        QCOMPARE(w->text1(15)->text(), QStringLiteral("5"));
        QStringList shown;
        for (int i = 0; i < 5; ++i) {
            // Reads the payment before moving on, so the fifth press happens on the last one and
            // brings the message checked below.
            shown << w->text1(1)->text() + u' ' + w->text1(4)->text() + u' ' + w->text1(5)->text();
            press(w, 5);
        }
        // On 1 June Bianchi comes before Rossi by name, although Rossi's 300 has a newer document.
        // Within Rossi, 300 is newest, then 100 and 500 in order of entry. Verdi's January date is
        // collected, so July counts and puts it last.
        QCOMPARE(shown, (QStringList{"Bianchi 01/03/2004 400", "Rossi 01/05/2004 300", "Rossi 01/03/2004 100",
                                     "Rossi 01/03/2004 500", "Verdi 01/03/2004 200"}));
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunto l'ultimo Pagamento Cliente in scadenza !"));
        // The printed list is the saved query itself, in the same order.
        db::Recordset saved(f.db, QStringLiteral("Lescadenze"));
        // From here on this name hides the helper function used above to open the window.
        QStringList listed;
        for (int r = 0; r < saved.recordCount(); ++r)
            listed << saved.valueAt(r, saved.fieldIndex(QStringLiteral("Importo"))).toString();
        QCOMPARE(listed, (QStringList{"400", "300", "100", "500", "200"}));
    }

    // With nothing to show, the message comes once on opening. After that the previous and preview
    // buttons do nothing: no further message and no preview window.
    void upcomingDueDatesWithoutCustomerRowsSaySo() {
        auto* w = qobject_cast<scadenzepro*>(listed(Windows::openByName(QStringLiteral("scadenzepro"))));
        QCOMPARE(Messages::last().text, QStringLiteral("Nessuna scadenza Clienti in archivio !"));
        Messages::clearShown();
        press(w, 4);
        press(w, 6);
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!report::Form2::instance());
    }

    void supplierPreviewAndDelete() {
        supplierRow(QStringLiteral("FT"), true, 1000, 1000);
        Pagaeli* w = openRegister();
        press(w, 6);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 1);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
        // Queued ahead of the press because the delete button asks for confirmation before it
        // returns.
        Messages::queueAnswer(Answer::Yes);
        press(w, 2);
        QCOMPARE(Messages::last().text, QStringLiteral("Pagamento cancellato !"));
        QCOMPARE(f.count(QStringLiteral("PagamentiFornitori")), 0);
    }
};

// Supplies main() with an application object for the widgets. The include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSuppliers)
#include "tst_suppliers.moc"
