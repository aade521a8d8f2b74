/*
 * Generates a small data file once, then opens the document windows one after another and presses
 * Alt+N to see which number the new document gets. The rows of the data table share the database
 * made in initTestCase, which also registers the windows that are later opened by name. The
 * highest number stored for the current year gives the expected start, and the box Text1_0 shows
 * what the window makes of it.
 */
#include "Scratch.h"

#include "bench/Generator.h"

#include "MenuMainWindow.h"
#include "documents/ddt/registerWindows.h"
#include "documents/invoice/registerWindows.h"
#include "documents/orders/registerWindows.h"
#include "documents/quotes/registerWindows.h"
#include "documents/receipt/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

// The bench's generated data is a working firm's file: New in every document window numbers the next
// document of the current year.
class TestBenchData : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

private slots:
    void initTestCase() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        bench::generate(*m_db, bench::Sizes::scaled(1.0 / 2000));
        invoice::registerWindows();
        ddt::registerWindows();
        receipt::registerWindows();
        quotes::registerWindows();
        orders::registerWindows();
    }
    void cleanupTestCase() {
        m_db.reset();
        m_scratch.reset();
    }

    void newNumbersAfterTheYearsLast_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::newRow("Fattura") << "DFattura"
                                 << "fattura";
        QTest::newRow("DdT") << "DDdT"
                             << "ddt";
        QTest::newRow("Ricevuta") << "DRicevuta"
                                  << "ricevuta";
        QTest::newRow("Preventivo") << "DPreventivo"
                                    << "preventivi";
        QTest::newRow("Ordine da Cliente") << "DOrdiCli"
                                           << "ordcli";
        QTest::newRow("Ordine a Fornitore") << "DOrdiFor"
                                            << "ordifor";
    }
    void newNumbersAfterTheYearsLast() {
        QFETCH(QString, window);
        QFETCH(QString, table);
        const qint64 last =
            m_db->scalar(
                    QStringLiteral("SELECT max([fattura_n]) FROM [%1] WHERE [anno_fattura] = ?").arg(table),
                    {bench::currentYear()})
                .toLongLong();
        // With no document in the year, max gives NULL, which reads as 0 and stops the test here.
        // With a last number of 40, say, the window must open on 40 and show 41 after New.
        QVERIFY(last > 1);
        ui::Messages::startScript();
        MenuMainWindow main({});
        QPointer<QWidget> w = main.open(window);
        QVERIFY(w);
        auto* number = w->findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        QVERIFY(number);
        QCOMPARE(number->text(), QString::number(last));
        // The button the key presses answers once its press is drawn.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // The wait ends when the window is gone, the number changes or a message appears. The
        // window is asked first because number points into it and dangles once it is destroyed.
        QTRY_VERIFY(!w || number->text() != QString::number(last) || !ui::Messages::shown().isEmpty());
        // Messages are read before the script stops, and the script stops before the checks below,
        // since a failed check returns at once.
        const QList<ui::Message> shown = ui::Messages::shown();
        ui::Messages::stopScript();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QVERIFY(w);
        QCOMPARE(number->text(), QString::number(last + 1));
    }
};

QTEST_MAIN(TestBenchData)
#include "tst_benchdata.moc"
