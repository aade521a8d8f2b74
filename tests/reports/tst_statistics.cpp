/*
 * Checks the monthly turnover, the kept customer sales and the purge by writing rows into a fresh
 * database and reading back tables, computed figures or windows. The helpers write register rows
 * and invoices, or turn a query into a list of text that compares whole. init gives every test its
 * own scratch folder and database; cleanup takes them down in an order that matters, since figures
 * may still be being read aside. Tests of that reading hold it part way, act on the window
 * meanwhile, then release it and check what is shown.
 */
#include "HeldReads.h"
#include "HeldStep.h"
#include "ListsRead.h"
#include "Scratch.h"
#include "SlowRow.h"

#include "reports/Eliminazioni.h"
#include "reports/Purge.h"
#include "reports/Statfatt.h"
#include "reports/Turnover.h"

#include "platform/charts/ChartPanel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

// Statistics, the monthly turnover and the purge, over rows as closing documents leave them.
class TestStatistics : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Opened by init after the scratch folder exists and reset by cleanup before the folder goes,
    // so the database is not open when its folder is taken away.
    db::DatabasePtr m_db;

    // Writes one register row for the fixed customer 1, Rossi. The year column is cut from the
    // first four characters of the date, so the date must begin with a four-digit year; a test
    // that needs year and date to disagree writes its own row instead. Without an invoice the id
    // column holds 0.
    void payment(const QString& type, bool lire, double amount, const QString& date, qint64 invoice = 0) {
        m_db->execute(QStringLiteral("INSERT INTO [PagamentiClienti] ([id fattura], [id_paziente], [nominativo], "
                                     "[tipo_documento], [data_documento], [anno], [inlire], [Importo]) "
                                     "VALUES (?, 1, 'Rossi', ?, ?, ?, ?, ?)"),
                      {invoice, type, date, date.left(4).toInt(), lire, amount});
    }
    // The table name goes into the SQL text between brackets, because a name cannot be bound as a
    // parameter.
    int count(const QString& table) {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    // The tables other editors own, as far as the purge reads them, when the schema lacks them.
    void documentTables() {
        // A table the schema already made is left as it is; only the others are created, with the
        // columns that the purge and these tests use. The ids are AUTOINCREMENT, so an id once
        // used is not given out again.
        for (const char* t : {"ddt", "ricevuta", "preventivi", "ordcli", "ordifor"}) {
            const QString table = QString::fromLatin1(t);
            if (m_db->hasTable(table)) continue;
            m_db->executeScript(QStringLiteral("CREATE TABLE [%1] ([id fattura] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                               "[fattura_n] INTEGER, [anno_fattura] INTEGER, [data_fattura] DATETIME, "
                                               "[id_paziente] INTEGER, [nominativo] TEXT, [inlire] BOOLEAN DEFAULT 0)")
                                    .arg(table));
        }
        // In these tests a script that creates or drops tables, views or triggers is followed by
        // this call before the database is used further.
        m_db->schemaChanged();
    }
    // Inserts an invoice in Euro, numbered 1 in the year its date begins with, and returns its id.
    // The number is the same for every invoice, so tests tell invoices apart by id or date.
    qint64 invoice(const QString& date) {
        m_db->execute(QStringLiteral("INSERT INTO [fattura] ([fattura_n], [anno_fattura], [data_fattura], "
                                     "[tipofattura], [inlire]) VALUES (1, ?, ?, 'Fattura', 0)"),
                      {date.left(4).toInt(), date});
        // The row just written has the largest id as long as ids only grow, which
        // purgeDeletesTheRangeOnly also relies on.
        return m_db->scalar(QStringLiteral("SELECT max([id fattura]) FROM [fattura]")).toLongLong();
    }
    // The named field must exist: the pointer found is used without a test, so a renamed field
    // stops the run here instead of failing a comparison.
    QString text(QWidget* w, const QString& name) { return w->findChild<QLineEdit*>(name)->text(); }
    // Every row of a query, its columns joined: names in capitals, since one customer's group takes
    // any of the spellings that compare equal.
    QStringList rows(const QString& sql) {
        // One string per row, the values parted by a bar, so that two queries giving the same
        // columns in the same order can be compared as lists. A null value reads as an empty
        // string.
        QStringList out;
        db::Statement st(*m_db, sql);
        while (st.next()) {
            QStringList r;
            for (int c = 0; c < st.columnCount(); ++c)
                r << st.value(c).toString();
            out << r.join(u'|');
        }
        return out;
    }
    // The customer sales kept by the program, and the same grouped from the register now.
    QStringList keptSales() {
        // The order covers the four columns that make up a group, which fixes the place of each
        // row; groupedSales must keep the same columns and the same order for the comparison to
        // mean anything.
        return rows(
            QStringLiteral("SELECT [Id_paziente], upper([Nominativo]), [InLire], [anno], [SommaDiImporto] "
                           "FROM [CustomerYearSales] ORDER BY 1, 2, 3, 4"));
    }
    // Works the sales out afresh from the register, as the measure for keptSales. Credit notes are
    // left out before the sums are taken, and the year is cast to text so that it is sorted as
    // text; with four-digit years that is also the order of the numbers.
    QStringList groupedSales() {
        return rows(
            QStringLiteral("SELECT [id_paziente], upper([nominativo]), [inlire], CAST([anno] AS TEXT), "
                           "SUM([Importo]) FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC' "
                           "GROUP BY [id_paziente], [nominativo], [inlire], [anno] ORDER BY 1, 2, 3, 4"));
    }
    // Like payment, but with a free customer and name and no invoice id, for the tests on how
    // sales are grouped.
    void sale(qint64 customer, const QString& name, const QString& type, bool lire, double amount,
              const QString& date) {
        m_db->execute(
            QStringLiteral("INSERT INTO [PagamentiClienti] ([id_paziente], [nominativo], [tipo_documento], "
                           "[data_documento], [anno], [inlire], [Importo]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {customer, name, type, date, date.left(4).toInt(), lire, amount});
    }
    // Eight rows that make five groups: customer 1 in Euro has 10.25 + 0.5 + 7.75 = 18.5 for 2003
    // and 4 for 2004, and 125000 in Lire; customer 2 has 99.5 for 2003 and 0.25 for 2002. The
    // credit note of 3 is in none. All amounts differ, so a write can pick one row by its amount,
    // and the Euro amounts are exact in binary, so a sum does not depend on the order of adding.
    void someSales() {
        sale(1, QStringLiteral("Rossi"), QStringLiteral("FT"), false, 10.25, QStringLiteral("2003-01-10"));
        sale(1, QStringLiteral("ROSSI"), QStringLiteral("RF"), false, 0.5, QStringLiteral("2003-02-10"));
        sale(1, QStringLiteral("Rossi"), QStringLiteral("FT"), false, 7.75, QStringLiteral("2003-03-10"));
        sale(1, QStringLiteral("Rossi"), QStringLiteral("NC"), false, 3, QStringLiteral("2003-03-11"));
        sale(1, QStringLiteral("Rossi"), QStringLiteral("FT"), true, 125000, QStringLiteral("2003-04-10"));
        sale(1, QStringLiteral("Rossi"), QStringLiteral("FT"), false, 4, QStringLiteral("2004-01-10"));
        sale(2, QStringLiteral("Bianchi"), QStringLiteral("FT"), false, 99.5, QStringLiteral("2003-05-10"));
        sale(2, QStringLiteral("Bianchi"), QStringLiteral("FT"), false, 0.25, QStringLiteral("2002-12-31"));
    }

private slots:
    // Runs once, before the first init opens a database, because the held tests read through views
    // that call slow_row and held_step.
    void initTestCase() {
        SlowRow::install();
        HeldStep::install();
    }
    // The folder comes first because the database opens after it and must close before it.
    // Messages are scripted from here on, so a test can queue answers and read what was shown
    // instead of facing a real box.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        ui::Messages::startScript();
    }
    // Also runs after a failed check, which leaves a test at once, perhaps with a window open and
    // a reading still held. So nothing here may assume that the test tidied up after itself.
    void cleanup() {
        for (const QString& w : {QStringLiteral("Statfatt")})
            ui::Windows::closeByName(w);
        // Windows deleted through deleteLater go away only when this event is delivered; sending
        // it now means they are gone before the database is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both holds are let go before the wait below: a reading still held would never end, and
        // waitForAll would wait for it without end.
        SlowRow::release();
        HeldStep::release();
        db::ReadAside::waitForAll();
        ui::Messages::stopScript();
        // No reading is left running by now, so the database can close, and only then the folder
        // may go.
        m_db.reset();
        m_scratch.reset();
    }

    // The customer sales of a year are kept in a table beside the register: after every kind of
    // write, rolled back or not, it holds exactly what grouping the register gives.
    void customerSalesFollowTheRegister_data() {
        // Each row is one SQL write, picked by amount, with two special values: an empty text
        // writes nothing and "purge" calls the purge instead.
        QTest::addColumn<QString>("write");
        QTest::newRow("nothing more") << QString();
        QTest::newRow("amount") << "UPDATE [PagamentiClienti] SET [Importo]=[Importo]+1 WHERE [Importo]=7.75";
        // The row of 0.5 leaves a group that goes on with 18 and opens a new one, so the kept
        // table must both lower a sum and add a row.
        QTest::newRow("name") << "UPDATE [PagamentiClienti] SET [nominativo]='Rossini' WHERE [Importo]=0.5";
        // The name stays Rossi while the customer becomes 2. Since a group is customer and name
        // together, the row does not join Bianchi's but makes a group of its own.
        QTest::newRow("customer") << "UPDATE [PagamentiClienti] SET [id_paziente]=2 WHERE [Importo]=10.25";
        // Moves an amount between two groups that both exist: 2003 falls from 18.5 to 8.25 and
        // 2004 rises from 4 to 14.25.
        QTest::newRow("year") << "UPDATE [PagamentiClienti] SET [anno]=2004 WHERE [Importo]=10.25";
        QTest::newRow("currency") << "UPDATE [PagamentiClienti] SET [inlire]=1 WHERE [Importo]=0.5";
        // The row of 4 is the only one of its group, so the whole group has to go and not stay
        // behind with a sum of zero.
        QTest::newRow("to credit note")
            << "UPDATE [PagamentiClienti] SET [tipo_documento]='NC' WHERE [Importo]=4";
        // The opposite case: an amount so far in no group comes in, and 18.5 becomes 21.5.
        QTest::newRow("from credit note")
            << "UPDATE [PagamentiClienti] SET [tipo_documento]='FT' WHERE [Importo]=3";
        QTest::newRow("one row") << "DELETE FROM [PagamentiClienti] WHERE [Importo]=99.5";
        QTest::newRow("every row") << "DELETE FROM [PagamentiClienti]";
        QTest::newRow("purge of a year") << "purge";
    }
    // Checks the kept table three times: after the inserts, after a write that is rolled back and
    // after the same write for good. Each time the measure is the register itself or the state
    // before the write, not figures written out by hand.
    void customerSalesFollowTheRegister() {
        QFETCH(QString, write);
        documentTables();
        someSales();
        // Makes sure that the sales really form five groups; two empty lists would compare equal
        // too.
        QCOMPARE(keptSales().size(), 5);
        QCOMPARE(keptSales(), groupedSales());
        const QStringList before = keptSales();
        auto apply = [&] {
            if (write == QLatin1String("purge"))
                reports::purge(*m_db, {7}, QDate(2003, 1, 1), QDate(2003, 12, 31));
            else if (!write.isEmpty())
                m_db->execute(write);
        };
        {
            // The transaction goes out of scope without a commit, which undoes the write. The
            // purge runs inside it as well, so its deletions have to be undone along with the
            // outer transaction.
            db::Transaction undone(*m_db);
            apply();
        }
        QCOMPARE(keptSales(), before);
        apply();
        QCOMPARE(keptSales(), groupedSales());
        // A write whose condition matched no row would pass the comparisons above without testing
        // anything, so the kept sales must differ from before.
        if (!write.isEmpty()) QVERIFY(keptSales() != before);
    }

    // A file made before the table existed gets it filled when opened, and kept from then on.
    void customerSalesOnAnOlderFile() {
        // The expected rows are taken from the register before anything is dropped, since the
        // register is what the table has to be filled from.
        someSales();
        const QStringList expected = groupedSales();
        // Brings the file to the state before the table: its triggers, the view and the table
        // itself go, while the rows of the register stay.
        m_db->executeScript(QStringLiteral(
            "DROP TRIGGER [PagamentiClienti_sales_insert]; DROP TRIGGER [PagamentiClienti_sales_delete]; "
            "DROP TRIGGER [PagamentiClienti_sales_update]; DROP VIEW [statclifat]; DROP TABLE "
            "[CustomerYearSales]"));
        m_db->schemaChanged();
        // Applying the schema has to do two things, checked apart: fill the table from the rows
        // already there, and set up the triggers again, which the sale to Verdi below shows.
        schema::apply(*m_db, QStringLiteral("ambrevo4"), false);
        QCOMPARE(keptSales(), expected);
        sale(3, QStringLiteral("Verdi"), QStringLiteral("FT"), false, 1.5, QStringLiteral("2003-06-01"));
        QCOMPARE(keptSales(), groupedSales());
        // The view was dropped as well, so reading the new sale of 1.5 through it shows that it is
        // back and follows the table.
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT [SommaDiImporto] FROM [statclifat] WHERE [Id_paziente]=3"))
                .toDouble(),
            1.5);
    }

    // Months, total and bars of a Lire year: credit notes left out, both month ends counted.
    void monthlyTurnoverInLire() {
        // January has 1200000 and February 800000 + 2750 = 802750, together 2002750. The credit
        // note of 50000 would show in February if it were counted. The payment of 28 February
        // carries a time, which a plain text comparison with the last day of the month would put
        // past the end.
        payment(QStringLiteral("FT"), true, 1200000, QStringLiteral("2003-01-31"));
        payment(QStringLiteral("FT"), true, 800000, QStringLiteral("2003-02-01"));
        payment(QStringLiteral("RF"), true, 2750, QStringLiteral("2003-02-28 10:30:00"));
        payment(QStringLiteral("NC"), true, 50000, QStringLiteral("2003-02-15"));
        auto* w = ui::Windows::open<reports::Statfatt>();
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
        combo->setCurrentText(QStringLiteral("2003"));
        w->findChild<QPushButton*>(QStringLiteral("bottone_0"))->click();
        // The figures are read aside, so the click only starts the work; the checks must wait
        // until the window has read its lists.
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Statistica fatturato in LIRE"));
        // Nothing to print here: the print button is shown disabled.
        QVERIFY(!w->findChild<ui::ToolBar*>(QStringLiteral("SSPanel2"))->button(3)->isEnabled());
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("1.200.000"));
        QCOMPARE(text(w, QStringLiteral("Text1_1")), QStringLiteral("802.750"));
        QCOMPARE(text(w, QStringLiteral("Text1_2")), QStringLiteral("0"));
        QCOMPARE(text(w, QStringLiteral("Text1_12")), QStringLiteral("2.002.750"));
        QCOMPARE(qobject_cast<QChart*>(w->chart())->title(), QStringLiteral("Fatturato in migliaia di Lire"));
        auto* series = qobject_cast<QBarSeries*>(qobject_cast<QChart*>(w->chart())->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->barSets().value(0)->count(), 12);
        // Lire bars are in thousands, as the chart title says: 1200000 gives 1200 and 802750 gives
        // 802.75, so the bars are not rounded to whole thousands.
        QCOMPARE(series->barSets()[0]->at(0), 1200.0);
        QCOMPARE(series->barSets()[0]->at(1), 802.75);

        w->findChild<QPushButton*>(QStringLiteral("bottone_1"))->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("Statistica fatturato in EURO"));
        // A currency without rows in the year shows its months with a point and its total with a
        // comma; both forms are checked as they stand.
        QCOMPARE(text(w, QStringLiteral("Text1_1")), QStringLiteral("0.00"));
        QCOMPARE(text(w, QStringLiteral("Text1_12")), QStringLiteral("0,00"));
        QCOMPARE(qobject_cast<QChart*>(w->chart())->title(), QStringLiteral("Fatturato in Euro"));
        // The series is looked up again after every change, so that the test does not lean on the
        // earlier one outliving it.
        series = qobject_cast<QBarSeries*>(qobject_cast<QChart*>(w->chart())->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->barSets()[0]->at(1), 0.0);

        // A year pick zeroes the figures and the chart until the next computation.
        emit combo->activated(combo->findText(QStringLiteral("2004")));
        // No waiting here: the zeros must be in place as soon as the signal returns, before any
        // reading could have ended.
        QCOMPARE(text(w, QStringLiteral("Text1_12")), QStringLiteral("0"));
        series = qobject_cast<QBarSeries*>(qobject_cast<QChart*>(w->chart())->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->barSets()[0]->at(0), 0.0);
    }

    // The year's figures are read off the window's thread: while their reading holds, the window is
    // shown with its figures at zero and answers its keys; then it shows the figures of the moment the
    // reading began (a payment saved meanwhile not counted). "In Euro" pressed meanwhile is answered
    // at once, and the Lire figures read before it are never shown after it, nor after another year
    // is picked.
    void turnoverReadAside_data() {
        // One row for each thing a user may do while the figures are held, with the title, the
        // February field and the total expected once everything has been read.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("february");
        QTest::addColumn<QString>("total");
        // Only moves the focus. The total is 1000 + 2000 and not 7000, since the payment of 4000
        // was saved after the reading began.
        QTest::newRow("tab") << int(Qt::Key_Tab) << "Statistica fatturato in LIRE"
                             << "2.000"
                             << "3.000";
        // Asks for a new reading, which begins after the Euro payment was saved and therefore
        // counts its 5.50; February has no Euro row.
        QTest::newRow("in euro") << int(Qt::Key_E) << "Statistica fatturato in EURO"
                                 << "0.00"
                                 << "5,50";
        // Leaves the year, so its 3000 Lire must not turn up and the title stays the one the
        // window opened with.
        QTest::newRow("year picked") << int(Qt::Key_Down) << "Statistica Fatturato"
                                     << "0"
                                     << "0";
    }
    void turnoverReadAside() {
        QFETCH(int, key);
        QFETCH(QString, title);
        QFETCH(QString, february);
        QFETCH(QString, total);
        // The window opens on the current year, so the payments must be dated in it for the first
        // reading to meet them.
        const QString year = QString::number(QDate::currentDate().year());
        payment(QStringLiteral("FT"), true, 1000, year + QStringLiteral("-01-10"));
        payment(QStringLiteral("FT"), true, 2000, year + QStringLiteral("-02-10"));
        holdCustomerPayments(*m_db, QStringLiteral("slow_row(id) = 1"));
        // Armed on the highest id, the reading stops at the last payment, when the January one has
        // already been passed. Its figures must still not show.
        SlowRow::arm(int(m_db->scalar(QStringLiteral("SELECT max(id) FROM pagamenti_tenuti")).toLongLong()));
        QWidget* w = shownActive(ui::Windows::open<reports::Statfatt>());
        QVERIFY(w);
        QTRY_VERIFY(SlowRow::reached());
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("0"));
        QCOMPARE(text(w, QStringLiteral("Text1_12")), QStringLiteral("0"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Statistica Fatturato"));
        // Saved while the reading is held, and written to the table behind the view. The Lire row
        // must not appear in the figures; the Euro row is what the "in euro" case has to find.
        for (const auto& [lire, amount] : {std::pair{true, 4000.0}, std::pair{false, 5.5}})
            m_db->execute(
                QStringLiteral("INSERT INTO [pagamenti_tenuti] ([tipo_documento], [data_documento], "
                               "[anno], [inlire], [Importo]) VALUES ('FT', ?, ?, ?, ?)"),
                {year + QStringLiteral("-03-10"), year.toInt(), lire, amount});

        // Keys are sent to the widget that has the focus, as from a real keyboard, so the focus
        // must lie inside this window first.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(w->isAncestorOf(focused));
        if (key == Qt::Key_Tab) {
            QTest::keyClick(focused, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != focused);
        } else if (key == Qt::Key_Down) {
            // Another year: the figures of the year left are zeroed and never shown.
            auto* combo = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
            // The key moves the combo by one entry, which is the following year; unlike
            // setCurrentText it acts as a user's pick.
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(combo->currentText(), QString::number(year.toInt() + 1));
        } else {
            QTest::keyClick(focused, Qt::Key(key), Qt::AltModifier);
            QTRY_COMPARE(w->windowTitle(), title); // while the Lire figures are still held
        }
        // After the release all readings are waited for and the pending events run, so that a late
        // Lire result has had its chance to arrive. Only then do the checks prove that it was
        // dropped.
        SlowRow::release();
        db::ReadAside::waitForAll();
        QTRY_VERIFY(listsRead(w));
        QCoreApplication::processEvents();
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(text(w, QStringLiteral("Text1_1")), february);
        QCOMPARE(text(w, QStringLiteral("Text1_12")), total);
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Closing the window while its figures are read closes it at once and leaves nothing open on the
    // file: the journal folds back into it whole.
    void turnoverClosedWhileRead() {
        payment(QStringLiteral("FT"), true, 1000,
                QString::number(QDate::currentDate().year()) + QStringLiteral("-01-10"));
        holdCustomerPayments(*m_db, QStringLiteral("held_step() = 1"));
        // Clears what an earlier test left in the counter, so that waiting below speaks of this
        // window's reading.
        HeldStep::reset();
        QWidget* w = shownActive(ui::Windows::open<reports::Statfatt>());
        QVERIFY(w);
        QTRY_VERIFY(HeldStep::waiting());
        // Written during the hold to give the journal something to fold back; a reading that still
        // had the file open would keep it from folding whole.
        m_db->execute(QStringLiteral("UPDATE [pagamenti_tenuti] SET [Importo] = 2000"));
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked before the release: the window has to be gone while its reading is still held,
        // which shows that closing does not wait for it.
        QTRY_VERIFY(!ui::Windows::instanceByName(QStringLiteral("Statfatt")));
        HeldStep::release();
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Charts are drawn by the library in the program's own folder and no other: from a folder
    // without it nothing is loaded, and the reason names the file looked for there.
    void chartLibraryIsTheOneBesideTheProgram() {
        // The result carries the file looked for, the maker and the reason of a failure. The
        // reason is passed as the text of the check, so a library that will not load explains
        // itself.
        const charts::ChartLibrary beside = charts::loadChartLibrary(QCoreApplication::applicationDirPath());
        QVERIFY2(beside.make, qPrintable(beside.error));
        QCOMPARE(beside.file, QDir(QCoreApplication::applicationDirPath()).filePath("libambrevocharts.so"));

        // The scratch folder holds no chart library. The file is named even so, and the reason has
        // to begin with that path, which keeps out a library found somewhere else.
        const charts::ChartLibrary missing = charts::loadChartLibrary(m_scratch->path());
        QVERIFY(!missing.make);
        const QString file = QDir(m_scratch->path()).filePath(QStringLiteral("libambrevocharts.so"));
        QCOMPARE(missing.file, file);
        QVERIFY2(missing.error.startsWith(file + QStringLiteral(": ")), qPrintable(missing.error));
    }

    void leapFebruaryAndYearWithoutRows() {
        payment(QStringLiteral("FT"), false, 10.5, QStringLiteral("2000-02-29"));
        payment(QStringLiteral("FT"), false, 1, QStringLiteral("2000-03-01"));
        const auto turnover = reports::computeTurnover(*m_db, 2000, false);
        QVERIFY(turnover);
        // The months count from 0, so 1 is February. The payment of the 29th belongs there and the
        // one of 1 March does not, which holds only if the month's end follows the leap year.
        QCOMPARE(turnover->months[1], QStringLiteral("10,50"));
        QCOMPARE(turnover->months[2], QStringLiteral("1,00"));
        QCOMPARE(turnover->total, QStringLiteral("11,50"));
        // A year from 2030 is itself, not 1930.
        payment(QStringLiteral("FT"), false, 7, QStringLiteral("2031-05-10"));
        QCOMPARE(reports::computeTurnover(*m_db, 2031, false)->months[4], QStringLiteral("7,00"));
        // A year without a row in either currency gives no turnover at all, which a caller must
        // test before using the result.
        QVERIFY(!reports::computeTurnover(*m_db, 2005, true));
    }

    // The year's total counts the documents numbered in the year wherever they are dated (or not
    // dated at all); the months count the documents dated in the year; the other currency neither.
    void turnoverTotalByYearMonthsByDate() {
        // Sets the year and the date of a document separately, which payment cannot do; a null
        // date stands for a document not dated.
        const auto row = [&](int year, const QVariant& date, bool lire, double amount) {
            m_db->execute(QStringLiteral("INSERT INTO [PagamentiClienti] ([tipo_documento], [data_documento], "
                                         "[anno], [inlire], [Importo]) VALUES ('FT', ?, ?, ?, ?)"),
                          {date, year, lire, amount});
        };
        row(2000, QStringLiteral("2000-06-10"), false, 100);
        row(2000, QStringLiteral("1999-12-31"), false, 20);
        row(2000, QStringLiteral("2001-01-01"), false, 3);
        row(2000, QVariant(), false, 0.5);
        row(1999, QStringLiteral("2000-06-30"), false, 4000);
        row(2000, QStringLiteral("2000-06-11"), true, 70000);
        const auto turnover = reports::computeTurnover(*m_db, 2000, false);
        QVERIFY(turnover);
        // By year of numbering: 100 + 20 + 3 + 0.5. The rows dated in 1999 and 2001 and the one
        // without a date count, and the 4000 numbered in 1999 does not.
        QCOMPARE(turnover->total, QStringLiteral("123,50"));
        // By date: the 100 numbered in 2000 and the 4000 numbered in 1999 both fall in June 2000,
        // so a month can be larger than the year's total.
        QCOMPARE(turnover->months[5], QStringLiteral("4.100,00"));
        // January and December stay at zero: 1 January 2001 and 31 December 1999 are the same
        // months of other years.
        QCOMPARE(turnover->months[0], QStringLiteral("0.00"));
        QCOMPARE(turnover->months[11], QStringLiteral("0.00"));
        const auto lire = reports::computeTurnover(*m_db, 2000, true);
        QCOMPARE(lire->total, QStringLiteral("70.000"));
        QCOMPARE(lire->months[5], QStringLiteral("70.000"));
    }

    // One range, two ticked kinds: only what the range and the kinds name goes; lines, cash book
    // rows registered after the range and credit-note rows stay.
    void purgeDeletesTheRangeOnly() {
        documentTables();
        // One invoice inside the range and one just after it. The line, the payment and the cash
        // book row below all hang on the first, which is the one to be deleted.
        const qint64 old = invoice(QStringLiteral("2002-12-20"));
        const qint64 kept = invoice(QStringLiteral("2003-01-02"));
        m_db->execute(QStringLiteral("INSERT INTO [fattura_voci] ([id fattura], [codice]) VALUES (?, 'A')"), {old});
        payment(QStringLiteral("FT"), false, 100, QStringLiteral("2002-12-20"), old);
        payment(QStringLiteral("NC"), false, 10, QStringLiteral("2002-12-21"));
        // The document date is inside the range and the registration date is not. The row has to
        // stay, so the purge goes by the registration date.
        m_db->execute(QStringLiteral("INSERT INTO [Primanota] ([id fattura], [data_reg], [data doc], [tipo]) "
                                     "VALUES (?, '2003-01-10', '2002-12-20', 'FT')"),
                      {old});
        // The first note is of the last day in the evening: the last day counts to its end, not to
        // midnight. The second is of the next day and stays.
        m_db->execute(QStringLiteral("INSERT INTO [ddt] ([data_fattura]) VALUES ('2002-12-31 18:00:00'), ('2003-01-01')"));

        reports::purge(*m_db, {0, 1}, QDate(2002, 1, 1), QDate(2002, 12, 31));
        // Joining the ids checks the number of rows too: with two invoices left the text would
        // hold a comma and turn into 0, not into the id expected.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT group_concat([id fattura]) FROM [fattura]")).toLongLong(), kept);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT group_concat([tipo_documento]) FROM [PagamentiClienti]")).toString(),
                 QStringLiteral("NC"));
        QCOMPARE(count(QStringLiteral("Primanota")), 1);
        QCOMPARE(count(QStringLiteral("fattura_voci")), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT [data_fattura] FROM [ddt]")).toString(), QStringLiteral("2003-01-01"));
        // A new invoice never takes the id of one deleted, so the lines left behind stay unjoined.
        const qint64 fresh = invoice(QStringLiteral("2004-01-01"));
        QVERIFY(fresh > kept);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM [fattura_voci] WHERE [id fattura]=?"), {fresh}).toInt(), 0);
    }

    // A statement that fails undoes the ones before it; the dialog says so and never "done".
    void purgeFailureDeletesNothing() {
        documentTables();
        invoice(QStringLiteral("2002-05-05"));
        payment(QStringLiteral("FT"), false, 100, QStringLiteral("2002-05-05"));
        // The trigger fires for each row deleted, so it needs a cash book row in the range to stop
        // anything; that row is written below.
        m_db->executeScript(QStringLiteral("CREATE TRIGGER [stop] BEFORE DELETE ON [Primanota] "
                                           "BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
        m_db->execute(QStringLiteral("INSERT INTO [Primanota] ([data_reg], [tipo]) VALUES ('2002-05-05', 'FT')"));
        m_db->schemaChanged();

        reports::Eliminazioni dialog;
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->setText(QStringLiteral("01/01/2002"));
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(QStringLiteral("31/12/2002"));
        dialog.findChild<QCheckBox*>(QStringLiteral("scelta_1"))->setChecked(true);
        // The purge asks before it deletes. The answer must be queued before the click, which runs
        // the whole purge before it returns.
        ui::Messages::queueAnswer(ui::Answer::Yes);
        dialog.findChild<QPushButton*>(QStringLiteral("Command3d1_1"))->click();
        // Both rows lie in the range and would be gone had the purge succeeded, so finding them
        // shows that nothing of it was kept.
        QCOMPARE(count(QStringLiteral("fattura")), 1);
        QCOMPARE(count(QStringLiteral("PagamentiClienti")), 1);
        // The message has to name the table whose deletion failed, and the panel has to go back to
        // its idle text.
        QVERIFY(ui::Messages::last().text.startsWith(QStringLiteral("Cancellazione non eseguita")));
        QVERIFY(ui::Messages::last().text.contains(QStringLiteral("Primanota")));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Panel1"))->text(), QStringLiteral("Procedura inattiva..."));
    }

    // Leaving a date field judges the date as the start does: a two-digit year passes there and is
    // refused at the start for its length; a day that does not exist is refused on leaving.
    void purgeLeavingDateField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("two-digit year") << "01/09/98" << "";
        QTest::newRow("no such day") << "31/02/2002" << "Data in formato non valido !";
        QTest::newRow("empty") << "" << "";
    }
    void purgeLeavingDateField() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        reports::Eliminazioni dialog;
        dialog.show();
        // Focus changes are delivered only in the active window; without this the field would
        // never be left and no check would run.
        QApplication::setActiveWindow(&dialog);
        auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        first->setFocus();
        first->setText(typed);
        // Moving the focus to the second field is what leaves the first one. The short wait after
        // it lets queued work run, such as the message and the focus going back.
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setFocus();
        QTest::qWait(0);
        QCOMPARE(ui::Messages::shown().isEmpty() ? QString() : ui::Messages::last().text, message);
        if (message.isEmpty()) return;
        QCOMPARE(ui::Messages::last().title, QStringLiteral("Attenzione"));
        // A refused date brings the user back to the field it was typed in.
        QCOMPARE(dialog.focusWidget(), first);
    }

    void purgeDateChecks_data() {
        // The last column names the field that gets the focus after a refusal; empty, it means
        // that the purge is expected to run.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        const QString app = ui::Messages::applicationTitle();
        // A date that cannot be read is reported under the program's own title, while the other
        // messages carry "Attenzione".
        QTest::newRow("empty second") << "01/01/2002" << "" << "Data in formato non valido !" << app << "Text1_1";
        QTest::newRow("bad first") << "32/01/2002" << "01/01/2003" << "Data in formato non valido !" << app << "Text1_0";
        QTest::newRow("two-digit year") << "01/09/98" << "01/01/2003" << "Inserire la prima data a 4 cifre per l'anno !"
                                        << "Attenzione" << "Text1_0";
        QTest::newRow("reversed") << "02/01/2003" << "01/01/2003" << "Controllare le date per incongruenza riscontrata !"
                                  << "Attenzione" << "Text1_0";
        // The same day at both ends is a valid range of one day, and the invoice of that day goes.
        QTest::newRow("one day") << "01/01/2003" << "01/01/2003" << "Procedura effettuata !" << "Attenzione" << "";
    }
    void purgeDateChecks() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        documentTables();
        invoice(QStringLiteral("2003-01-01"));
        reports::Eliminazioni dialog;
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->setText(first);
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(second);
        dialog.findChild<QCheckBox*>(QStringLiteral("scelta_1"))->setChecked(true);
        // Queued for the case that gets as far as the question; the refused dates stop before it
        // and leave the answer unused.
        ui::Messages::queueAnswer(ui::Answer::Yes);
        dialog.start();
        QCOMPARE(ui::Messages::last().text, message);
        QCOMPARE(ui::Messages::last().title, title);
        // A refusal must also leave the invoice in place; only the range of one day deletes it.
        QCOMPARE(count(QStringLiteral("fattura")), focus.isEmpty() ? 0 : 1);
        if (!focus.isEmpty()) QCOMPARE(dialog.focusWidget()->objectName(), focus);
    }
};

// The test class is declared in this source and not in a header, so the code generated for its
// Q_OBJECT has to be included below it.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
