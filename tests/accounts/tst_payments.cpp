/*
 * Drives the accounts windows and dialogs as a user would and checks what they list, compute,
 * refuse and store. A test seeds rows through the fixture or plain SQL, opens a window by name or
 * fills a dialog from a recordset, presses its buttons or keys, then compares boxes, recorded
 * messages and stored rows. The tests of reading off the window's thread follow a stricter order:
 * put the hold in place, start the reading, wait until it is held, act on the window, release,
 * then check what arrived. The fixture and the two holds are shared by the tests, so each test
 * starts the fixture afresh, and cleanup releases the holds even after a failure.
 */
#include "AccountsFixture.h"
#include "HeldReads.h"
#include "HeldStep.h"
#include "KeyedMessageBoxes.h"
#include "ShownReport.h"
#include "SlowRow.h"

#include "accounts/DueDatesPanel.h"
#include "accounts/LaPrimanota.h"
#include "accounts/Pagaeci.h"
#include "accounts/Scadenze.h"
#include "accounts/Totali.h"
#include "accounts/immiprimanota.h"
#include "accounts/registerWindows.h"
#include "accounts/scadenzepro.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/AccessKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using namespace accounts;
using ui::Answer;
using ui::Messages;
using ui::Windows;

// Counts the totals windows shown and closes each at once, keeping the figures of the last.
struct TotalsShown {
    int count = 0;
    QStringList figures;
    // A totals window is modal, so the code that opened it does not return until it closes. A
    // running timer still fires inside the modal loop, which is how the window can be read and
    // closed from here.
    QTimer watch;
    TotalsShown() {
        // The lambda holds a bare `this`. The timer is a member, so the connection ends together
        // with the object it points to.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            // The cast gives null when no modal window is up or when the modal one is something
            // else, and the tick then does nothing.
            auto* t = qobject_cast<Totali*>(QApplication::activeModalWidget());
            if (!t) return;
            ++count;
            // Cleared at each window, so the list holds six entries and not twelve after a second
            // one.
            figures.clear();
            for (int i = 0; i < 6; ++i)
                figures << t->text1(i)->text();
            // Ends the modal loop, so that the press that opened the window can return and the
            // next tick does not count the same window again.
            t->reject();
        });
        // The watch starts with the object, so create it before the key press that may bring up a
        // total.
        watch.start(1);
    }
};

// Qt Test runs as tests the private slots that return void and take no arguments. Helpers sit
// among them without being run because they take a parameter or return a value; a helper without
// either would become a test. A slot ending in `_data` supplies the rows for the test of the same
// name.
class TestPayments : public QObject {
    Q_OBJECT

    AccountsFixture f;

    // Gives null if the window opened is of another class. Callers look at data1() straight away
    // without waiting, so the list has to be loaded by the time this returns. A test that holds
    // the reading therefore opens the window by name itself.
    static Pagaeci* openRegister() {
        return qobject_cast<Pagaeci*>(listed(Windows::openByName(QStringLiteral("Pagaeci"))));
    }
    // Same contract as openRegister(): null for another class, and a list that can be read at
    // once.
    static LaPrimanota* openCashBook() {
        return qobject_cast<LaPrimanota*>(listed(Windows::openByName(QStringLiteral("LaPrimanota"))));
    }
    // The register's current row in a due-dates dialog, as the register hands it over.
    std::unique_ptr<Scadenze> dueDatesOf(db::Recordset& rs) {
        // The dialog is filled but not shown, so tests call its methods directly with no modal
        // loop in between. It is given the recordset's address; callers declare the recordset
        // before the dialog so that it is destroyed after it.
        auto d = std::make_unique<Scadenze>();
        d->fillFrom(&rs);
        return d;
    }

private slots:
    // Runs once before the tests. The window names must be registered before the first
    // openByName(), and the two holds installed before a view uses their functions.
    void initTestCase() {
        SlowRow::install();
        HeldStep::install();
        registerWindows();
    }
    // Runs before every test and again before every data row, so no row sees payments left by
    // another.
    void init() { f.start(); }
    // The order matters. A failed check returns from its test at once, possibly with a reading
    // still held, so both holds are released first; otherwise waitForAll() would wait for a
    // reading that cannot go on. Only when no reading is left is the fixture stopped, with the
    // names of the windows a test may have left open.
    void cleanup() {
        SlowRow::release();
        HeldStep::release();
        db::ReadAside::waitForAll();
        f.stop({QStringLiteral("Pagaeci"), QStringLiteral("LaPrimanota"), QStringLiteral("scadenzepro")});
    }

    // The register's payments, read through a view that picks them by `held`, a test function that
    // holds the reading (SlowRow, HeldStep).
    void heldPayments(const QString& held) {
        // The payments are stored before the view is put in place. After that the tests write to
        // `pagamenti_tenuti` directly, while the windows go on reading through the view.
        f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Bianchi"), QStringLiteral("2004-01-10"));
        f.payment(QStringLiteral("FT"), true, 2000, QStringLiteral("Verdi"), QStringLiteral("2004-05-10"));
        holdCustomerPayments(*f.db, held);
    }
    // Lists the customers in the order of the register's recordset, so a comparison checks the
    // sorting as well as the rows.
    static QStringList names(Pagaeci* w) {
        QStringList out;
        for (int r = 0; r < w->data1()->recordCount(); ++r)
            out << w->data1()->valueAt(r, w->data1()->fieldIndex(QStringLiteral("nominativo"))).toString();
        return out;
    }

    // The register is read off the window's thread: while its reading holds, the window is shown,
    // empty, and answers its keys; then it lists the payments of the moment the reading began, one
    // saved meanwhile not among them.
    void registerReadAside() {
        // slow_row() is given the id of the row being read, so the hold can be tied to one
        // payment.
        heldPayments(QStringLiteral("slow_row(id) = 1"));
        // Armed on the highest id, that of Verdi, and before the window opens, because opening it
        // starts the reading.
        SlowRow::arm(int(f.value(QStringLiteral("SELECT max(id) FROM pagamenti_tenuti")).toLongLong()));
        // Opened without openRegister(), whose callers rely on a finished list; here the window
        // has to be looked at while the list is still being read.
        auto* w = qobject_cast<Pagaeci*>(Windows::openByName(QStringLiteral("Pagaeci")));
        QVERIFY(w);
        QVERIFY(shownActive(w));
        // Waits with events running until the reading stands at the armed row. From here to
        // release() the checks know that it is under way.
        QTRY_VERIFY(SlowRow::reached());
        auto* grid = w->findChild<QTableView*>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->model()->rowCount(), 0);
        // Dated 10 June 2004, later than both seeded payments. If the held reading saw it, the
        // final list would have three rows, with Neri first.
        f.db->execute(QStringLiteral("INSERT INTO pagamenti_tenuti ([nominativo], [data_documento], [anno], "
                                     "[tipo_documento], [inlire], [Importo]) VALUES "
                                     "('Neri', '2004-06-10', 2004, 'FT', 1, 3000)"));
        // Tab moving the focus away shows that the window's thread is handling events and is not
        // waiting for the reading.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        QCOMPARE(grid->model()->rowCount(), 0);

        SlowRow::release();
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        // Newest first: Verdi of 10 May, then Bianchi of 10 January.
        QCOMPARE(names(w), (QStringList{"Verdi", "Bianchi"}));
    }

    // Closing the register while its reading holds closes it at once and leaves nothing open on the
    // file: the journal folds back into it whole.
    void registerClosedWhileRead() {
        // held_step() takes no row id, so this hold does not depend on which payment is reached.
        heldPayments(QStringLiteral("held_step() = 1"));
        // Comes before the window opens, since opening starts the reading that must be caught at
        // the step.
        HeldStep::reset();
        auto* w = qobject_cast<Pagaeci*>(Windows::openByName(QStringLiteral("Pagaeci")));
        QVERIFY(w);
        QVERIFY(shownActive(w));
        QTRY_VERIFY(HeldStep::waiting());
        // A change written while the reading is open gives the journal something to fold back.
        // Without it the last check would pass whether or not the reading had been closed.
        f.db->execute(QStringLiteral("UPDATE pagamenti_tenuti SET [nominativo] = 'Cambiato'"));
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        // Carries out a pending deleteLater() now, so the window is destroyed while the reading is
        // still held.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked before the hold is released: a close that waited for the reading to end would
        // fail here.
        QTRY_VERIFY(!Windows::instanceByName(QStringLiteral("Pagaeci")));
        HeldStep::release();
        // The journal is looked at only after the reading has ended, because a reading still open
        // would be in its way.
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*f.db), (QList<qint64>{0, 0, 0}));
    }

    // The upcoming due dates are read off the window's thread: while their reading holds, the window
    // is shown with no payment, no count and no message, and answers its keys; then it shows the due
    // dates of the moment the reading began (one saved meanwhile not counted), or says once that
    // there are none.
    void upcomingDueDatesReadAside_data() {
        // In the first row both payments fall due and the one entered second has the earlier date,
        // so the name `Secondo` shows that the window starts from the nearest date and not from
        // the first payment stored. In the second row no payment has a due date, which gives empty
        // boxes and one message.
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("due dates") << true << "2"
                                   << "Secondo" << QStringList{};
        QTest::newRow("none due") << false << ""
                                  << "" << QStringList{"Nessuna scadenza Clienti in archivio !"};
    }
    void upcomingDueDatesReadAside() {
        QFETCH(bool, due);
        QFETCH(QString, count);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Primo"));
        const qint64 last = f.payment(QStringLiteral("FT"), true, 2000, QStringLiteral("Secondo"));
        // Primo gets 1 June and Secondo 1 April. This update goes to PagamentiClienti, so it must
        // come before the view is put in place.
        if (due)
            f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET scade1 = CASE nominativo WHEN 'Primo' "
                                         "THEN '2004-06-01' ELSE '2004-04-01' END"));
        holdCustomerPayments(*f.db, QStringLiteral("slow_row(id) = 1"));
        // Held on the last payment, so the reading has begun but cannot be complete when the
        // window is examined.
        SlowRow::arm(int(last));
        auto* w = qobject_cast<scadenzepro*>(shownActive(Windows::openByName(QStringLiteral("scadenzepro"))));
        QVERIFY(w);
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(w->text1(0)->isVisible());
        // Both boxes must be blank while the reading is held, not filled with a zero or with the
        // first payment found.
        QCOMPARE(w->text1(15)->text(), QString());
        QCOMPARE(w->text1(1)->text(), QString());
        QVERIFY(Messages::shown().isEmpty());
        // Due on 1 January 2004, before the other two. Were it seen, the first case would give a
        // count of 3 with Neri in front, and the second would give a due date in place of the
        // message.
        f.db->execute(
            QStringLiteral("INSERT INTO pagamenti_tenuti ([nominativo], [data_documento], [anno], "
                           "[tipo_documento], [inlire], [Importo], [da riscuotere], [scade1]) "
                           "VALUES ('Neri', '2004-03-01', 2004, 'FT', 1, 3000, 3000, '2004-01-01')"));
        w->text1(0)->setFocus();
        QTest::keyClick(w->text1(0), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != w->text1(0));
        // The message that nothing is due may come only once the reading has ended; until then the
        // window cannot know.
        QVERIFY(Messages::shown().isEmpty());

        SlowRow::release();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->text1(15)->text(), count);
        QCOMPARE(w->text1(1)->text(), name);
        QStringList shown;
        // The whole list of messages is gathered, not just the last one, so a message shown twice
        // fails the comparison.
        for (const ui::Message& m : Messages::shown())
            shown << m.text;
        QCOMPARE(shown, messages);
    }

    // Closing the window while its due dates are read closes it at once and leaves nothing open on
    // the file: the journal folds back into it whole.
    void upcomingDueDatesClosedWhileRead() {
        const qint64 id = f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Primo"));
        // With a due date stored, the window has something to read and no cause to say that
        // nothing is due.
        f.db->execute(QStringLiteral("UPDATE PagamentiClienti SET scade1 = '2004-06-01' WHERE id = ?"), {id});
        holdCustomerPayments(*f.db, QStringLiteral("held_step() = 1"));
        HeldStep::reset();
        QWidget* w = shownActive(Windows::openByName(QStringLiteral("scadenzepro")));
        QVERIFY(w);
        QTRY_VERIFY(HeldStep::waiting());
        // Leaves a change in the journal while the reading is open, so that folding it back is a
        // real check.
        f.db->execute(QStringLiteral("UPDATE pagamenti_tenuti SET [nominativo] = 'Cambiato'"));
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        // Destroys the closed window before the hold is released, so the reading ends with no
        // window to report to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!Windows::instanceByName(QStringLiteral("scadenzepro")));
        HeldStep::release();
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*f.db), (QList<qint64>{0, 0, 0}));
        // A reading that ends after its window has closed must not bring up a message.
        QVERIFY(Messages::shown().isEmpty());
    }

    // The register open on the payments to collect, its reads held at the payment `held` once armed
    // (SlowRow); the grid has the keys.
    Pagaeci* registerToCollect() {
        // The view is in place before the register opens, but the hold is not armed yet, so both
        // the opening list and the filtered one load freely. Callers arm it afterwards, so that it
        // catches the totals. Failures come back as null because QVERIFY returns without a value
        // and cannot be used in a function that has a result.
        holdCustomerPayments(*f.db, QStringLiteral("slow_row(id) = 1"));
        auto* w = qobject_cast<Pagaeci*>(shownActive(Windows::openByName(QStringLiteral("Pagaeci"))));
        if (!w) return nullptr;
        // Option 1 leaves only the payments still to settle, the condition for computing totals.
        // The new list is read off the window's thread, hence the wait on the next line.
        w->opti(1)->click();
        if (!QTest::qWaitFor([w] { return listsRead(w); })) return nullptr;
        w->findChild<QTableView*>(QStringLiteral("SSDBGrid1"))->setFocus();
        return w;
    }

    // "Calcolo Totali" reads its sums off the window's thread: while the reading holds, the window
    // answers its keys and shows no total; pressed again meanwhile, the totals are shown once, those of
    // the last press.
    void registerTotalsReadAside() {
        // One payment in each currency, so both columns of the totals have a figure to check.
        f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Bianchi"));
        const qint64 last = f.payment(QStringLiteral("FT"), false, 20.5, QStringLiteral("Verdi"));
        Pagaeci* w = registerToCollect();
        QVERIFY(w);
        TotalsShown totals;
        // Armed only after registerToCollect() has its list, so the next reading to meet the hold
        // is that of the totals.
        SlowRow::arm(int(last));
        // This is the grid, which registerToCollect() left with the focus.
        QWidget* grid = QApplication::focusWidget();
        QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(SlowRow::reached());
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
        QCOMPARE(totals.count, 0);
        // Raises Bianchi from 1.000 to 3.000 Lire between the two presses, so the figures tell
        // which press they belong to: the first would give 1.000.
        f.db->execute(QStringLiteral("UPDATE pagamenti_tenuti SET [Importo] = 3000, [da riscuotere] = 3000 "
                                     "WHERE [nominativo] = 'Bianchi'"));
        // Sent to whichever widget has the focus now, since Tab has moved it off the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        // The total of the second press must arrive before release() is called, so it does not
        // wait for the first reading to be let go.
        QTRY_COMPARE(totals.count, 1);
        SlowRow::release();
        // Now the first reading can end too. Its result is out of date, and the wait and the event
        // processing below give it every chance to show a second window before the count is
        // checked again.
        db::ReadAside::waitForAll();
        QTRY_VERIFY(listsRead(w));
        QCoreApplication::processEvents();
        QCOMPARE(totals.count, 1);
        // The figures go in Lire and Euro pairs: invoices 3.000 and 20,50, credit notes 0 and
        // 0,00, then the difference. Lire have no decimals, Euro two.
        QCOMPARE(totals.figures, (QStringList{"3.000", "20,50", "0", "0,00", "3.000", "20,50"}));
        QVERIFY(Messages::shown().isEmpty());
    }

    // Closing the register while its totals are read closes it at once, shows no total and leaves
    // nothing open on the file.
    void registerTotalsClosedWhileRead() {
        const qint64 last = f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Bianchi"));
        Pagaeci* w = registerToCollect();
        QVERIFY(w);
        // Created before the key press, so that a total shown at any point from here on is
        // counted.
        TotalsShown totals;
        SlowRow::arm(int(last));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(SlowRow::reached());
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        // The register is destroyed while its totals are still being read, the case this test is
        // about.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!Windows::instanceByName(QStringLiteral("Pagaeci")));
        SlowRow::release();
        db::ReadAside::waitForAll();
        // Delivers anything the ended reading may have queued; without it a late total could go
        // unnoticed by the count.
        QCoreApplication::processEvents();
        QCOMPARE(totals.count, 0);
        QCOMPARE(foldedJournal(*f.db), (QList<qint64>{0, 0, 0}));
        QVERIFY(Messages::shown().isEmpty());
    }

    // FT and RF add up and NC is taken off, separately for each currency. Lire: 1.200.000 +
    // 300.000 = 1.500.000, less 200.000 gives 1.300.000. Euro: 150,50 less 20,25 gives 130,25.
    void totalsPerCurrencyComeFromTheWholeRegister() {
        f.payment(QStringLiteral("FT"), true, 1200000);
        f.payment(QStringLiteral("RF"), true, 300000);
        f.payment(QStringLiteral("NC"), true, 200000);
        f.payment(QStringLiteral("FT"), false, 150.50);
        f.payment(QStringLiteral("NC"), false, 20.25);
        Pagaeci* w = openRegister();
        QVERIFY(w);
        QCOMPARE(w->data1()->recordCount(), 5);

        // Pressed first without the option, to check that the totals are refused while settled
        // payments may be in the list.
        press(w, 4);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Il calcolo viene eseguito solo con l'opzione 'da liquidare' attiva !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));

        w->opti(1)->click();
        QTRY_VERIFY(listsRead(w));
        QStringList shown;
        bool seen = false;
        // Set up before the press, because the press opens the modal window and does not return
        // until it is closed.
        onModal<Totali>(
            [&](Totali* t) {
                for (int i = 0; i < 6; ++i)
                    shown << t->text1(i)->text();
            },
            &seen);
        press(w, 4);
        // Checks that the window really came up, since the comparisons depend on the handler
        // having run.
        QVERIFY(seen);
        QCOMPARE(shown, (QStringList{"1.500.000", "150,50", "200.000", "20,25", "1.300.000", "130,25"}));
    }

    // The Lire side holds nothing but a credit note, so its total is 0 - 50.000 = -50.000 and must
    // keep its sign. Both payments take the fixture's default customer, so the customer total
    // below finds the two currencies together.
    void onlyACreditNoteGivesANegativeTotalAndCustomerTotalsSubtractIt() {
        f.payment(QStringLiteral("NC"), true, 50000);
        f.payment(QStringLiteral("FT"), false, 1234.5);
        Pagaeci* w = openRegister();
        w->opti(1)->click();
        QTRY_VERIFY(listsRead(w));
        QString lireTotal;
        onModal<Totali>([&](Totali* t) { lireTotal = t->text1(4)->text(); });
        press(w, 4);
        QCOMPARE(lireTotal, QStringLiteral("-50.000"));

        press(w, 1); // the current row's customer: -50.000 Lire, 1.234,50 Euro
        QCOMPARE(
            Messages::last().text,
            QStringLiteral("Totale da liquidare Lire : -50.000\n  \nTotale da liquidare Euro : 1.234,50\n"));
    }

    // Follows one list through sorting, filtering and deleting, to check that each step keeps what
    // the earlier ones set.
    void filtersSortAndDelete() {
        f.payment(QStringLiteral("FT"), true, 1000, QStringLiteral("Bianchi"), QStringLiteral("2004-01-10"));
        const qint64 paid = f.payment(QStringLiteral("FT"), true, 2000, QStringLiteral("Verdi"),
                                      QStringLiteral("2004-05-10"));
        f.payment(QStringLiteral("NC"), true, 500, QStringLiteral("Alberti"), QStringLiteral("2004-03-10"));
        // Nothing left to collect makes Verdi's payment a settled one, which the filter below must
        // drop.
        f.db->execute(QStringLiteral("UPDATE [PagamentiClienti] SET [da riscuotere]=0 WHERE id=?"), {paid});
        Pagaeci* w = openRegister();
        auto names = [w] {
            QStringList out;
            for (int r = 0; r < w->data1()->recordCount(); ++r)
                out << w->data1()
                           ->valueAt(r, w->data1()->fieldIndex(QStringLiteral("nominativo")))
                           .toString();
            return out;
        };
        QCOMPARE(names(), (QStringList{"Verdi", "Alberti", "Bianchi"})); // newest first
        // Sorts by name. The list is compared right after press() with no wait, whereas a direct
        // click on an option is followed by listsRead().
        press(w, 3);
        QCOMPARE(names(), (QStringList{"Alberti", "Bianchi", "Verdi"}));
        w->opti(1)->click(); // a credit note still to settle stays; a settled row goes
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(names(), (QStringList{"Alberti", "Bianchi"}));
        // Sorting again must not bring Verdi back: the filter stays in force.
        press(w, 3);
        QCOMPARE(names(), (QStringList{"Alberti", "Bianchi"}));

        // Answers are queued before the press because the question is asked during it. With No,
        // the three stored payments must remain.
        Messages::queueAnswer(Answer::No);
        press(w, 2);
        QCOMPARE(Messages::last().text, QStringLiteral("Cancello Pagamento evidenziato ?"));
        QCOMPARE(f.count(QStringLiteral("PagamentiClienti")), 3);
        // The current row is the first of the sorted list, Alberti. One payment goes from the
        // table, leaving two stored, although only Bianchi is listed because Verdi is still
        // filtered out.
        Messages::queueAnswer(Answer::Yes);
        press(w, 2);
        QCOMPARE(Messages::last().text, QStringLiteral("Pagamento cancellato !"));
        QCOMPARE(Messages::last().title, Messages::applicationTitle());
        QCOMPARE(names(), (QStringList{"Bianchi"}));
        QCOMPARE(f.count(QStringLiteral("PagamentiClienti")), 2);
    }

    // With no current row, these four buttons must neither speak nor open a preview. The customer
    // total still answers, with a zero in each currency's format.
    void emptyRegisterDoesNothingAndShowsZeroTotals() {
        Pagaeci* w = openRegister();
        // Forgets whatever was said up to here, so the check below covers the four presses alone.
        Messages::clearShown();
        for (int i : {0, 2, 6, 7})
            press(w, i);
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!report::Form2::instance());
        press(w, 1);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Totale da liquidare Lire : 0\n  \nTotale da liquidare Euro : 0,00\n"));
    }

    // Two payments are stored and one is settled, so a preview made from the filtered list has one
    // row, while one made from the whole table would have two.
    void previewListsTheRowsToCollect() {
        f.payment(QStringLiteral("FT"), true, 1000);
        const qint64 paid = f.payment(QStringLiteral("FT"), false, 20);
        f.db->execute(QStringLiteral("UPDATE [PagamentiClienti] SET [da riscuotere]=0 WHERE id=?"), {paid});
        Pagaeci* w = openRegister();
        w->opti(1)->click();
        QTRY_VERIFY(listsRead(w));
        press(w, 6);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 1);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
    }

    // Ticking takes the amount off the remaining one and unticking puts it back. Lire: 2.500.000 -
    // 625.000 = 1.875.000, then - 1.250.000 = 625.000. Euro: 1.000 - 250,10 = 749,90, then -
    // 249,90 = 500,00, then box 0 is unticked and 250,10 returns, giving 750,10. A zero amount
    // changes nothing and raises no message.
    void ticksMoveTheRemainingAmount_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("lire") << true << 2500000.0 << QStringList{"1250000", "625000"} << QList<int>{1, 0}
                              << QStringList{"1.875.000", "625.000"};
        QTest::newRow("euro") << false << 1000.0 << QStringList{"250,1", "249,9"} << QList<int>{0, 1, 0}
                              << QStringList{"749,90", "500,00", "750,10"};
        QTest::newRow("zero amount") << true << 1000.0 << QStringList{"0", "0"} << QList<int>{0}
                                     << QStringList{"1.000"};
    }
    void ticksMoveTheRemainingAmount() {
        QFETCH(bool, lire);
        QFETCH(double, remaining);
        QFETCH(QStringList, amounts);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, shown);
        const qint64 id = f.payment(QStringLiteral("FT"), lire, 3000000);
        // Remaining amount and due amounts are set directly in the row, so each case starts from
        // its own figures whatever the payment's total.
        f.db->execute(
            QStringLiteral(
                "UPDATE [PagamentiClienti] SET [da riscuotere]=?, [cifra1]=?, [cifra2]=? WHERE id=?"),
            {remaining, *money::parseNumber(amounts[0]), *money::parseNumber(amounts[1]), id});
        db::Recordset rs(f.db, QStringLiteral("PagamentiClienti"));
        auto d = dueDatesOf(rs);
        // Amount boxes show the plain number, without the thousands separators used for the
        // remaining amount.
        QCOMPARE(d->dueDates()->amountBox(0)->text(), amounts[0]);
        QStringList seen;
        for (int n : clicks) {
            d->dueDates()->tick(n)->click();
            seen << d->text1(1)->text();
            // An amount is locked while its tick is on, so the figure taken off is the same one
            // that unticking puts back.
            QCOMPARE(d->dueDates()->amountBox(n)->isEnabled(), !d->dueDates()->tick(n)->isChecked());
        }
        QCOMPARE(seen, shown);
        QVERIFY(Messages::shown().isEmpty());
    }

    // The leave checks are called directly, because setting text in a dialog that is not shown
    // moves no focus. They return false on refusal, and what happens to the text depends on the
    // reason.
    void leavingBoxesChecksDatesAndSums() {
        const qint64 id = f.payment(QStringLiteral("FT"), true, 1000000, QStringLiteral("Rossi"),
                                    QStringLiteral("2004-03-10"));
        Q_UNUSED(id);
        db::Recordset rs(f.db, QStringLiteral("PagamentiClienti"));
        auto d = dueDatesOf(rs);
        DueDatesPanel* p = d->dueDates();
        QCOMPARE(d->text1(2)->text(), QStringLiteral("10/03/2004"));
        // An unset date shows as empty, an unset amount as 0.
        QCOMPARE(p->dateBox(2)->text(), QString());
        QCOMPARE(p->amountBox(3)->text(), QStringLiteral("0"));

        p->dateBox(0)->setText(QStringLiteral("10/03/2004")); // the document's date passes
        QVERIFY(p->leaveDate(0));
        // Boxes 1 and 2 are both earlier than the document's 10 March. Box 2 is the one left, yet
        // the message names the second due date, which is index 1 counted from one, and only that
        // box is emptied.
        p->dateBox(1)->setText(QStringLiteral("09/03/2004"));
        p->dateBox(2)->setText(QStringLiteral("01/01/2004"));
        QVERIFY(!p->leaveDate(2)); // the first failing due date is named, not the box left
        QCOMPARE(Messages::last().text, QStringLiteral("2° data antecedente a quella del documento !"));
        QCOMPARE(p->dateBox(1)->text(), QString());
        QCOMPARE(p->dateBox(2)->text(), QStringLiteral("01/01/2004"));
        // Box 2 still holds its early date, but the message is about box 3: whether the date
        // exists is checked before the order of the dates. The impossible date stays in its box
        // for the user to correct.
        p->dateBox(3)->setText(QStringLiteral("31/02/2004"));
        QVERIFY(!p->leaveDate(3));
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire una data valida !"));
        QCOMPARE(p->dateBox(3)->text(), QStringLiteral("31/02/2004"));

        // 600.000 + 400.000 equals the total of 1.000.000 and passes. One Lira more is refused,
        // and the box being left goes back to 0 while the other keeps its amount.
        p->amountBox(0)->setText(QStringLiteral("600000"));
        p->amountBox(1)->setText(QStringLiteral("400000"));
        QVERIFY(p->leaveAmount(1)); // equal to the total passes
        p->amountBox(1)->setText(QStringLiteral("400001"));
        QVERIFY(!p->leaveAmount(1));
        QCOMPARE(Messages::last().text, QStringLiteral("Somma delle scadenze maggiore dell'importo !"));
        QCOMPARE(p->amountBox(1)->text(), QStringLiteral("0"));
    }

    // A due date that is not a date, confirmed with Alt+O without leaving its box: the box's leave check
    // refuses it once, the confirmation does not run, and the box has the keys again.
    void badDueDateConfirmedFromItsBoxIsRefusedOnce() {
        const qint64 id = f.payment(QStringLiteral("FT"), true, 1000000);
        db::Recordset rs(f.db, QStringLiteral("PagamentiClienti"));
        auto d = dueDatesOf(rs);
        // The dialog is built here by hand, so the test installs the access keys that the Alt+O
        // below relies on.
        ui::installAccessKeys(d.get());
        d->show();
        d->activateWindow();
        // Focus and leave events need an active window, and this test depends on them.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QLineEdit* box = d->dueDates()->dateBox(1);
        // Clicking and typing as a user does puts the focus in the box, so its leave check is the
        // one that meets Alt+O.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, QStringLiteral("31/02/2004"));
        {
            // Kept in a block of its own, so it is gone before the focus is checked. The
            // comparison with a list of one text fails if the leave check and the confirmation
            // both complain.
            KeyedMessageBoxes boxes;
            QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
            QVERIFY(boxes.answered());
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Inserire una data valida !")});
        }
        QVERIFY(d->isVisible());
        // Retried, because the focus may return only after some events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        // Turning 2004 into 2005 by keyboard shows that the box really takes the keys, with its
        // text kept and the cursor at its end.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_5);
        QCOMPARE(box->text(), QStringLiteral("31/02/2005"));
        // Box 1 is stored in `scade2`; still null, so the confirmation wrote nothing.
        QVERIFY(f.value(QStringLiteral("SELECT [scade2] FROM PagamentiClienti WHERE id=?"), {id}).isNull());
    }

    // A tick refused for an amount that is not a number goes back to what it was and the remaining
    // amount stays; the stored row never says paid for an amount that was not taken off.
    void refusedTickIsUndone_data() {
        // Both texts can be typed on the way to a proper number, so they get into the box and are
        // refused only when the tick needs a value.
        QTest::addColumn<QString>("typed");
        QTest::newRow("trailing comma") << "12,";
        QTest::newRow("comma alone") << ",";
    }
    void refusedTickIsUndone() {
        QFETCH(QString, typed);
        const qint64 id = f.payment(QStringLiteral("FT"), false, 1000, QStringLiteral("Euro"));
        db::Recordset rs(f.db, QStringLiteral("PagamentiClienti"));
        auto d = dueDatesOf(rs);
        DueDatesPanel* p = d->dueDates();
        const QString remaining = d->text1(1)->text();
        // The box starts with a 0, which would otherwise stay in front of the typed text.
        p->amountBox(0)->clear();
        type(p->amountBox(0), typed);
        p->tick(0)->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire un numero valido !"));
        // The box must also stay enabled, or the user could not correct the amount.
        QVERIFY(!p->tick(0)->isChecked());
        QVERIFY(p->amountBox(0)->isEnabled());
        QCOMPARE(d->text1(1)->text(), remaining);
        // The same box then works with a proper number: 1.000 - 400 leaves 600,00, and confirming
        // stores the tick as 1.
        p->amountBox(0)->clear();
        type(p->amountBox(0), QStringLiteral("400"));
        p->tick(0)->click();
        QVERIFY(p->tick(0)->isChecked());
        QCOMPARE(d->text1(1)->text(), QStringLiteral("600,00"));
        d->confirm();
        QCOMPARE(f.value(QStringLiteral("SELECT [incas1] FROM PagamentiClienti WHERE id=?"), {id}).toInt(),
                 1);
    }

    // The same keys give 125 in a Lire payment and 12,5 in a Euro one: the comma is dropped as it
    // is typed, and the digits around it are kept.
    void lireAmountsRefuseTheComma() {
        f.payment(QStringLiteral("FT"), true, 1000);
        f.payment(QStringLiteral("FT"), false, 1000, QStringLiteral("Euro"), QStringLiteral("2003-01-01"));
        // Ordered by id, so the Lire payment comes first whatever the dates.
        db::Recordset rs(f.db, QStringLiteral("Select * from PagamentiClienti order by id"));
        auto lire = dueDatesOf(rs);
        type(lire->dueDates()->amountBox(0), QStringLiteral("12,5"));
        QCOMPARE(lire->dueDates()->amountBox(0)->text(), QStringLiteral("125"));
        // Both dialogs are filled from this one recordset, so the checks on the first are finished
        // before it moves on.
        rs.moveNext();
        auto euro = dueDatesOf(rs);
        type(euro->dueDates()->amountBox(0), QStringLiteral("12,5"));
        QCOMPARE(euro->dueDates()->amountBox(0)->text(), QStringLiteral("12,5"));
    }

    // Emptying a box means different things: an emptied date leaves the stored one, 10 April, as
    // it was, while an emptied amount is stored as 0. Ticking the second due date leaves 1.000.000
    // - 600.000 = 400.000 to collect.
    void confirmWritesTheRowAndKeepsAnEmptiedDate() {
        const qint64 id = f.payment(QStringLiteral("FT"), true, 1000000, QStringLiteral("Rossi"),
                                    QStringLiteral("2004-03-10"));
        f.db->execute(QStringLiteral("UPDATE [PagamentiClienti] SET [scade1]='2004-04-10', [cifra1]=400000, "
                                     "[scade2]='2004-05-10', [cifra2]=600000 WHERE id=?"),
                      {id});
        db::Recordset rs(f.db, QStringLiteral("PagamentiClienti"));
        auto d = dueDatesOf(rs);
        DueDatesPanel* p = d->dueDates();
        p->dateBox(0)->clear();
        p->tick(1)->click();
        QCOMPARE(d->text1(1)->text(), QStringLiteral("400.000"));
        p->amountBox(2)->clear();
        d->confirm();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Read through a new recordset, so the checks see what is stored and not what the dialog's
        // own recordset holds.
        db::Recordset row(f.db, QStringLiteral("Select * from PagamentiClienti where id=?"), {id});
        QCOMPARE(row.number(QStringLiteral("da riscuotere")), 400000.0);
        QCOMPARE(row.field(QStringLiteral("scade1")).toDate(), QDate(2004, 4, 10));
        QCOMPARE(row.number(QStringLiteral("cifra2")), 600000.0);
        QVERIFY(row.field(QStringLiteral("incas2")).toBool());
        QVERIFY(!row.field(QStringLiteral("incas1")).toBool());
        QCOMPARE(row.number(QStringLiteral("cifra3")), 0.0);
    }

    // Each row spoils one box, given by its object name. In these rows Text2_1 and Text2_3 are
    // amounts and Text2_2 is a date. The sum case needs just one amount: 2.000.000 is more than
    // the payment's 1.000.000.
    void confirmRefusesWhatIsNotANumberOrADate_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("remaining") << "Text1_1"
                                   << "abc"
                                   << "Inserire un numero valido !";
        QTest::newRow("amount") << "Text2_3"
                                << "1,,5"
                                << "Inserire un numero valido !";
        QTest::newRow("total") << "Text1_0"
                               << ""
                               << "Inserire un numero valido !";
        QTest::newRow("date") << "Text2_2"
                              << "99/99/2004"
                              << "Inserire una data valida !";
        QTest::newRow("sum") << "Text2_1"
                             << "2000000"
                             << "Somma delle scadenze maggiore dell'importo !";
    }
    void confirmRefusesWhatIsNotANumberOrADate() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const qint64 id = f.payment(QStringLiteral("FT"), true, 1000000);
        db::Recordset rs(f.db, QStringLiteral("PagamentiClienti"));
        auto d = dueDatesOf(rs);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QLineEdit* field = edit(d.get(), box);
        QVERIFY(field);
        // setText() is used in place of typing, so that text the keyboard filter might stop still
        // reaches confirm().
        field->setText(text);
        // Cleared just before confirming, so the count of one is that of the confirmation alone.
        Messages::clearShown();
        d->confirm();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY(d->isVisible());
        // The stored remaining amount is read again to check that a refusal leaves the row
        // untouched.
        QCOMPARE(f.value(QStringLiteral("SELECT [da riscuotere] FROM PagamentiClienti WHERE id=?"), {id})
                     .toDouble(),
                 1000000.0);
    }

    // Closing an invoice posts a payment with two due dates and a cash-book row; the register edits
    // the due dates, the cash book shows the posting, and deleting the invoice removes both.
    void closedInvoiceRoad() {
        // Dates are counted from today because the cash book opens on the current month and year,
        // and a posting with a fixed date would not be listed.
        const QDate today = QDate::currentDate();
        // The two due amounts, 700.000 and 500.000, make up the whole 1.200.000. The invoice
        // number 77 ties this row to the cash-book one.
        f.db->execute(
            QStringLiteral("INSERT INTO [PagamentiClienti] ([id fattura], [id_paziente], [nominativo], "
                           "[tipo_documento], [n_documento], [data_documento], [anno], [inlire], [Importo], "
                           "[da riscuotere], [scade1], [scade2], [cifra1], [cifra2]) VALUES "
                           "(77, 5, 'Ferri', 'FT', '12', ?, ?, 1, 1200000, 1200000, ?, ?, 700000, 500000)"),
            {today, today.year(), today.addDays(30), today.addDays(60)});
        f.db->execute(
            QStringLiteral(
                "INSERT INTO [Primanota] ([id fattura], [cliente], [tipo], [N_movimento], [data doc], "
                "[data_reg], [anno], [mese], [inlire], [riferimento], [credito]) VALUES "
                "(77, 1, 'FT', '12', ?, ?, ?, ?, 1, 'Ferri', 1200000)"),
            {today, today, today.year(), today.month()});
        Pagaeci* w = openRegister();
        QCOMPARE(w->data1()->recordCount(), 1);
        bool seen = false;
        // A failed QCOMPARE in here leaves only the lambda, not the test. The checks on the stored
        // row after the press are what show that the dialog was confirmed.
        onModal<Scadenze>(
            [](Scadenze* d) {
                QCOMPARE(d->dueDates()->amountBox(0)->text(), QStringLiteral("700000"));
                d->dueDates()->tick(0)->click();
                d->confirm();
            },
            &seen);
        press(w, 0);
        QVERIFY(seen);
        // 1.200.000 less the ticked 700.000 leaves 500.000. It is checked in the table and then in
        // the register's own recordset, which must have been read again after the dialog.
        QCOMPARE(f.value(QStringLiteral("SELECT [da riscuotere] FROM PagamentiClienti")).toDouble(),
                 500000.0);
        QCOMPARE(f.value(QStringLiteral("SELECT [incas1] FROM PagamentiClienti")).toInt(), 1);
        QCOMPARE(w->data1()->number(QStringLiteral("da riscuotere")), 500000.0);

        LaPrimanota* cash = openCashBook();
        QCOMPARE(cash->data1()->recordCount(), 1);
        QCOMPARE(cash->data1()->text(QStringLiteral("riferimento")), QStringLiteral("Ferri"));

        // Both rows are removed with SQL, behind the windows' backs. Their recordsets change only
        // when activated() starts a new reading, and the wait for it comes before the counts.
        f.db->execute(QStringLiteral("DELETE FROM [PagamentiClienti] WHERE [id fattura]=77"));
        f.db->execute(QStringLiteral("DELETE FROM [Primanota] WHERE [id fattura]=77"));
        cash->activated();
        QTRY_VERIFY(listsRead(cash));
        w->activated();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(cash->data1()->recordCount(), 0);
        QCOMPARE(w->data1()->recordCount(), 0);
    }

    // Four rows over two years and three months, so that each filter gives a different list; the
    // references come newest first.
    void cashBookListsAMonthAYearOrEveryYear() {
        auto row = [this](const QString& reg, int year, int month, const QString& ref) {
            f.db->execute(QStringLiteral(
                              "INSERT INTO [Primanota] ([data_reg], [anno], [mese], [riferimento], [inlire]) "
                              "VALUES (?, ?, ?, ?, 1)"),
                          {reg, year, month, ref});
        };
        row(QStringLiteral("2000-12-05"), 2000, 12, QStringLiteral("a"));
        row(QStringLiteral("2000-12-20"), 2000, 12, QStringLiteral("b"));
        row(QStringLiteral("2000-11-20"), 2000, 11, QStringLiteral("c"));
        row(QStringLiteral("2001-01-02"), 2001, 1, QStringLiteral("d"));
        LaPrimanota* w = openCashBook();
        // On opening, the boxes stand on the current month and year, and next year can be chosen
        // too.
        QCOMPARE(w->combo1()->currentText(), LaPrimanota::months()[QDate::currentDate().month() - 1]);
        QCOMPARE(w->combo2()->currentText(), QString::number(QDate::currentDate().year()));
        QVERIFY(w->combo2()->findText(QString::number(QDate::currentDate().year() + 1)) >= 0);
        w->combo2()->setCurrentText(QStringLiteral("2000"));
        w->combo1()->setCurrentText(QStringLiteral("Dicembre"));
        // Setting the boxes is followed by an explicit call, and the new list is read off the
        // window's thread, hence the wait.
        w->filtraprimanota();
        QTRY_VERIFY(listsRead(w));
        auto refs = [w] {
            QStringList out;
            for (int r = 0; r < w->data1()->recordCount(); ++r)
                out << w->data1()
                           ->valueAt(r, w->data1()->fieldIndex(QStringLiteral("riferimento")))
                           .toString();
            return out;
        };
        QCOMPARE(refs(), (QStringList{"b", "a"}));
        press(w, 3); // Seleziona: every year
        QCOMPARE(w->combo1()->currentText(), QStringLiteral("Tutti"));
        QCOMPARE(refs(), (QStringList{"d", "b", "a", "c"}));
        // The month box still says `Tutti` from the press above, so only the year narrows the
        // list: row d of 2001 drops out and the November row stays.
        w->combo2()->setCurrentText(QStringLiteral("2000"));
        w->activated(); // the year in the box, every month
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(refs(), (QStringList{"b", "a", "c"}));

        // The current row is the first listed, b. The question is the first message and the
        // confirmation the last, so both texts can be checked after one press.
        Messages::queueAnswer(Answer::Yes);
        press(w, 2);
        QCOMPARE(Messages::shown().first().text,
                 QStringLiteral("Cancello Prima Nota  ?")); // no document date
        QCOMPARE(Messages::last().text, QStringLiteral("Prima Nota cancellata !"));
        QCOMPARE(refs(), (QStringList{"a", "c"}));

        press(w, 6);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        // Rows a and c, the two left after the deletion; d exists in the table but is outside the
        // chosen year.
        QCOMPARE(doc->rows.rowCount(), 2);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
    }

    // VAT is rounded up, to a whole Lira or to a cent, and computed on the amount as typed. 10% of
    // 1000,2 is 100,02, so 101, while the taxable amount shown is 1000; 10% of that would be just
    // 100. The shown amount rounds to the nearest: 1000,6 becomes 1001. Exact results stay as they
    // are: 20% of 12345 is 2469, 4% of 25 is 1. In Euro, 10% of 100,01 is 10,001, so 10,01.
    void proposedVat_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("taxable");
        QTest::addColumn<QString>("shownTaxable");
        QTest::addColumn<QString>("vat");
        QTest::newRow("lire 10% of 1000,2") << true << "10"
                                            << "1000,2"
                                            << "1000"
                                            << "101";
        QTest::newRow("lire 20% of 12346") << true << "20"
                                           << "12346"
                                           << "12346"
                                           << "2470";
        QTest::newRow("lire 20% of 12345") << true << "20"
                                           << "12345"
                                           << "12345"
                                           << "2469";
        QTest::newRow("lire 4% of 25") << true << "4"
                                       << "25"
                                       << "25"
                                       << "1";
        QTest::newRow("lire 20% of 1000,6") << true << "20"
                                            << "1000,6"
                                            << "1001"
                                            << "201";
        QTest::newRow("euro 10% of 100,01") << false << "10"
                                            << "100,01"
                                            << "100,01"
                                            << "10,01";
    }
    void proposedVat() {
        QFETCH(bool, lire);
        QFETCH(QString, rate);
        QFETCH(QString, taxable);
        QFETCH(QString, shownTaxable);
        QFETCH(QString, vat);
        immiprimanota d;
        db::Recordset rs(f.db, QStringLiteral("Primanota"));
        d.prepareNew(&rs);
        // The currency and the rate are set before the taxable box is left, because leaving it
        // computes the VAT from them.
        d.check1(1)->setChecked(lire);
        d.text3(3)->setText(rate);
        d.text3(4)->setText(taxable);
        QVERIFY(d.leaveVatField(4));
        QCOMPARE(d.text3(4)->text(), shownTaxable);
        QCOMPARE(d.text3(5)->text(), vat);
        // Leaving the taxable box must not rewrite the rate.
        QCOMPARE(d.text3(3)->text(), rate);
    }

    // An empty title in a row stands for the application's title. The two date messages differ in
    // cause: `1/3/2001` is a real day but lacks the two-digit form, while `31/02/2001` has the
    // form but is no day.
    void cashBookEntryRefusals_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("no document date") << "Text1_5"
                                          << ""
                                          << "Inserire la data nel formato 'gg/mm/aaaa'"
                                          << "";
        QTest::newRow("short date") << "Text1_0"
                                    << "1/3/2001"
                                    << "Inserire la data nel formato 'gg/mm/aaaa'"
                                    << "";
        QTest::newRow("no such day") << "Text1_0"
                                     << "31/02/2001"
                                     << "Inserire una data valida !"
                                     << "Attenzione";
        QTest::newRow("empty credit") << "Text1_4"
                                      << ""
                                      << "Inserire una cifra..anche 0 "
                                      << "Attenzione";
        QTest::newRow("empty debit") << "Text1_6"
                                     << ""
                                     << "Inserire una cifra..anche 0 "
                                     << "Attenzione";
        QTest::newRow("no reference") << "Text1_1"
                                      << ""
                                      << "Inserire un riferimento per la registrazione !"
                                      << "Attenzione";
        QTest::newRow("vat field") << "Text3_7"
                                   << "1,,2"
                                   << "Inserire un numero valido nel campo !"
                                   << "Attenzione";
    }
    void cashBookEntryRefusals() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, title);
        db::Recordset rs(f.db, QStringLiteral("Primanota"));
        immiprimanota d;
        d.prepareNew(&rs);
        // A document date and a reference are filled in first, so that the box under test,
        // overwritten just after, is the only one at fault. The rest is left as prepareNew() sets
        // it, which must be acceptable for each case to reach its own message.
        d.text1(5)->setText(QStringLiteral("01/03/2001"));
        d.text1(1)->setText(QStringLiteral("Affitto"));
        edit(&d, field)->setText(text);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.confirm();
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, title.isEmpty() ? Messages::applicationTitle() : title);
        // After a refusal the focus goes to the box at fault; this needs the dialog to be shown,
        // and it may take a few events.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit(&d, field)));
        QCOMPARE(f.count(QStringLiteral("Primanota")), 0);
    }

    // Year and month come from the registration date, 15 March 2001, and not from the document's,
    // 28 December 2000, so the row gets 2001 and 3.
    void cashBookEntryWritesTheRowUnderItsRegistrationMonth() {
        db::Recordset rs(f.db, QStringLiteral("Primanota"));
        immiprimanota d;
        d.prepareNew(&rs);
        d.text1(0)->setText(QStringLiteral("15/03/2001"));
        d.text1(5)->setText(QStringLiteral("28/12/2000"));
        // Typed, not set, because the box changes what the keyboard sends: letters become capitals
        // and the third one is refused.
        type(d.text1(3), QStringLiteral("abc"));
        QCOMPARE(d.text1(3)->text(), QStringLiteral("AB"));
        d.text1(1)->setText(QStringLiteral("Affitto"));
        d.text1(4)->setText(QStringLiteral("1250,5"));
        // A group of rate, taxable amount and VAT, with 20% of 1.000 making 200; the last of the
        // three is stored as `iva1`.
        d.text3(0)->setText(QStringLiteral("20"));
        d.text3(1)->setText(QStringLiteral("1000"));
        d.text3(2)->setText(QStringLiteral("200"));
        d.confirm();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        db::Recordset row(f.db, QStringLiteral("Primanota"));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.field(QStringLiteral("anno")).toInt(), 2001);
        QCOMPARE(row.field(QStringLiteral("mese")).toInt(), 3);
        QCOMPARE(row.field(QStringLiteral("data doc")).toDate(), QDate(2000, 12, 28));
        QCOMPARE(row.number(QStringLiteral("credito")), 1250.5);
        QCOMPARE(row.number(QStringLiteral("iva1")), 200.0);
        QCOMPARE(row.text(QStringLiteral("tipo")), QStringLiteral("AB"));
        // The currency box was not touched, so this is the choice a new entry starts with.
        QVERIFY(row.field(QStringLiteral("inlire")).toBool());
    }

    // The invoice number has no part in the edit, yet it must survive confirm(), because rows are
    // later found and deleted by it. The final count of 1 shows that the row was changed in place
    // and not added again.
    void changingAPostedRowKeepsItsInvoice() {
        f.db->execute(QStringLiteral(
            "INSERT INTO [Primanota] ([id fattura], [data_reg], [data doc], [anno], [mese], "
            "[riferimento], [credito], [inlire], [cliente]) VALUES (9, '2004-02-03', '2004-02-01', "
            "2004, 2, 'Ferri', 1000, 1, 1)"));
        db::Recordset rs(f.db, QStringLiteral("Primanota"));
        immiprimanota d;
        d.prepareChange(&rs);
        // The stored 2004-02-03 is shown as day, month and year.
        QCOMPARE(d.text1(0)->text(), QStringLiteral("03/02/2004"));
        QVERIFY(d.check1(0)->isChecked());
        d.text1(1)->setText(QStringLiteral("Ferri srl"));
        d.confirm();
        QCOMPARE(f.value(QStringLiteral("SELECT [id fattura] FROM Primanota")).toInt(), 9);
        QCOMPARE(f.value(QStringLiteral("SELECT [riferimento] FROM Primanota")).toString(),
                 QStringLiteral("Ferri srl"));
        QCOMPARE(f.count(QStringLiteral("Primanota")), 1);
    }
};

// Supplies main() with the application object that widgets need. The class has Q_OBJECT and is
// declared in a .cpp, so the generated moc code is included below, after the full class
// declaration.
QTEST_MAIN(TestPayments)
#include "tst_payments.moc"
