/*
 * Exercises the stock code on two levels: calculations, conversions and stored results called
 * directly, and the register, load dialog, label window and under-stock window driven through
 * their boxes and keys. Each test gets a scratch directory and a newly opened database, fills the
 * tables with SQL, acts, and then compares what the database or the window holds. Lists in the
 * windows are read asynchronously, so the tests wait with QTRY checks or listsRead before relying
 * on rows. Some tests replace a table by a view whose condition calls a test function, which stops
 * a reading midway until it is released. Those functions are installed before the first database
 * is opened, and cleanup releases them before it waits for readings to end.
 */
#include "HeldReads.h"
#include "HeldStep.h"
#include "ListsRead.h"
#include "PaintedText.h"
#include "Scratch.h"
#include "SlowRow.h"

#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/report/SelectionFormula.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/CaricoScarico.h"
#include "products/Immicaricoscarico.h"
#include "products/LabelQueue.h"
#include "products/Letichette2.h"
#include "products/ListCombo.h"
#include "products/ManualPrices.h"
#include "products/PriceRule.h"
#include "products/Sottoscorta.h"
#include "products/StockLists.h"
#include "products/StockMovement.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QTest>

using namespace products;

namespace {
// Lire to one euro: 2500 Lire divided by it give 1.2911, kept as 1.29, and 3.50 euro multiplied by
// it give 6776.945, shown as 6777. init() puts it into Modulo1::valoreeuro, and the direct
// conversion tests pass it as an argument.
constexpr double Rate = 1936.27;
}

// Qt Test runs init() and cleanup() around every data row, not just around every function, so the
// seven rows of movement() work on seven separate databases and no row sees the figures of the one
// before.
class TestStock : public QObject {
    Q_OBJECT

private:
    // Declared before m_db so that, if the object is destroyed with both still set, the database
    // goes first and the scratch directory after it. cleanup() keeps the same order by hand.
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // An article in Lire with list 1 following markup 10 and list 2 set by hand.
    void article(double carico, double scarico, double costo, double costoEuro) {
        // The stored figures are derived here so that the row starts consistent: the load values
        // are cost times carico, the totals cost times stock. With 4 loaded, 1 unloaded and cost
        // 2000, valorecarico is 8000 and totale is 6000.
        const double stock = carico - scarico;
        // pre1 and euro1 start at 0 although list 1 has a markup of 10, so a price found there
        // later must have been calculated by the code under test. List 2 starts at 9999 and 5.55,
        // which no markup of 50 on the costs used here would give, so a recalculation of it would
        // show.
        m_db->execute(
            QStringLiteral(
                "INSERT INTO articoli (codice, descrizione, inLire, carico, scarico, esistenza, costo, "
                "costoeuro, valorecarico, valorecaricoeu, totale, totaleeu, ric1, man1, pre1, euro1, "
                "ric2, man2, pre2, euro2) VALUES ('A1', 'Vite', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 10, 0, "
                "0, 0, 50, 1, 9999, 5.55)"),
            {carico, scarico, stock, costo, costoEuro, costo * carico, costoEuro * carico, costo * stock,
             costoEuro * stock});
    }
    // Queries the database again instead of asking an open recordset, so a check made with it
    // proves that the figure was stored. The field name is put into the SQL text because a column
    // name cannot be a bound parameter; the brackets keep it one identifier.
    QVariant value(const QString& field) {
        return m_db->scalar(QStringLiteral("SELECT [%1] FROM articoli WHERE codice = 'A1'").arg(field));
    }

    // Four suppliers, each with one article under stock ('G', 'F', 'Z') or not ('A').
    void underStockSuppliers() {
        // Inserted out of alphabetical order, so that name order and id order differ: Zeta Bulloni
        // is stored first but belongs last in the list. A list ordered by id would fail the tests
        // that count key presses.
        for (const char* name : {"Zeta Bulloni", "Gamma Utensili", "Ferramenta Nord", "Alfa Ricambi"})
            m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?)"),
                          {QString::fromLatin1(name)});
        // 'A' still has one piece while the others have none, but all four are below their
        // subscorta (1 of 5, 0 of 2). With no supplier chosen the window therefore lists 4
        // articles, and with one chosen exactly 1.
        m_db->execute(QStringLiteral("INSERT INTO articoli (codice, fornitore, esistenza, subscorta) VALUES "
                                     "('A', 'Alfa Ricambi', 1, 5), ('G', 'Gamma Utensili', 0, 2), "
                                     "('F', 'Ferramenta Nord', 0, 2), ('Z', 'Zeta Bulloni', 0, 2)"));
    }

    // Articles A01 to A`count`, loaded 1 to `count`, read through a view that picks them by `held`, a
    // test function that holds the reading (SlowRow, HeldStep).
    void heldArticles(int count, const QString& held) {
        // The rows must go in before the rename below, since afterwards articoli is a view and
        // takes no plain INSERT. The number is padded to two digits so that the text order of the
        // codes is the numeric order: A02 comes before A10.
        for (int n = 1; n <= count; ++n)
            m_db->execute(
                QStringLiteral("INSERT INTO articoli (codice, descrizione, carico) VALUES (?, 'Vite', ?)"),
                {QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0')), n});
        // The view takes over the table's name, so code that selects from articoli goes through
        // the condition without knowing it. The condition is joined in as SQL text and has to be a
        // complete expression, such as slow_row(carico) = 1. Rows added later must go into
        // articoli_tenuti.
        m_db->executeScript(QStringLiteral("ALTER TABLE articoli RENAME TO articoli_tenuti;"
                                           "CREATE VIEW articoli AS SELECT * FROM articoli_tenuti WHERE ") +
                            held + u';');
    }
    // Reads column 0 as displayed, so it returns only the rows the model has received so far.
    // During a held reading that is a part of the list, which is what the tests compare.
    static QStringList codes(QTableView* grid) {
        QStringList values;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            values << grid->model()->index(r, 0).data().toString();
        return values;
    }

private slots:
    // Runs once, ahead of the first init(), so the two test functions are installed before any
    // test opens its database and creates a view that calls them.
    void initTestCase() {
        SlowRow::install();
        HeldStep::install();
    }
    // The scratch directory has to exist before the database is opened. The rate is set again
    // every time because it is a global that rateZeroRefusesConversion() changes to 0; without
    // this line the tests after it would convert at that rate.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        ui::Messages::startScript();
        Modulo1::valoreeuro = Rate;
    }
    // The order matters. Held readings are released first, or waitForAll() would wait on a reading
    // that nothing lets go. The register is closed and its deferred deletion delivered while the
    // database is still there, the remaining readings end, and only then are the database and its
    // directory given up.
    void cleanup() {
        SlowRow::release();
        HeldStep::release();
        ui::Windows::closeByName(QStringLiteral("CaricoScarico"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::ReadAside::waitForAll();
        ui::Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // A movement goes from the stored row through the register's boxes and back into the row, as the
    // register and its entry dialog do.
    void movement_data() {
        QTest::addColumn<double>("carico");
        QTest::addColumn<double>("scarico");
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("costoEuro");
        QTest::addColumn<double>("load");
        QTest::addColumn<double>("priceLire");
        QTest::addColumn<double>("unload");
        QTest::addColumn<double>("newCarico");
        QTest::addColumn<double>("newScarico");
        QTest::addColumn<double>("newStock");
        QTest::addColumn<double>("newCost");
        QTest::addColumn<double>("newCostEuro");
        QTest::addColumn<double>("newTotal");
        QTest::addColumn<double>("newTotalEuro");
        // The average weighs the load against the stock: (4 × 2000 + 6 × 2500) / 10 = 2300. In
        // euro, 2500 Lire are 1.29, so (4 × 1.03 + 6 × 1.29) / 10 = 1.186, rounded to 1.19. The
        // total is the rounded cost times the stock, 11.9 and not 11.86.
        QTest::newRow("load averages the cost") << 4.0 << 0.0 << 2000.0 << 1.03 << 6.0 << 2500.0 << 0.0
                                                << 10.0 << 0.0 << 10.0 << 2300.0 << 1.19 << 23000.0 << 11.9;
        // Only scarico and the stock move: 4 loaded less 3 unloaded leaves 1, so the totals fall
        // to the cost of one piece. The load price of 0 must not enter an average when nothing is
        // loaded.
        QTest::newRow("unload keeps the costs") << 4.0 << 0.0 << 2000.0 << 1.03 << 0.0 << 0.0 << 3.0 << 4.0
                                                << 3.0 << 1.0 << 2000.0 << 1.03 << 2000.0 << 1.03;
        // An average with -5 pieces at 800 would have no meaning, so the cost becomes that of the
        // load: 1000 Lire, or 0.5165 euro rounded to 0.52. The stock is still -2 after the load,
        // which makes the totals negative: -2 × 1000 and -2 × 0.52.
        QTest::newRow("load onto negative stock takes the load's price")
            << 0.0 << 5.0 << 800.0 << 0.41 << 3.0 << 1000.0 << 0.0 << 3.0 << 5.0 << -2.0 << 1000.0 << 0.52
            << -2000.0 << -1.04;
        // The stock after the load is exactly 0, which an average would have to divide by. The
        // cost stays at 800 and 0.41, the load's price is not taken, and both totals are 0.
        QTest::newRow("load that cancels a negative stock keeps the cost")
            << 0.0 << 5.0 << 800.0 << 0.41 << 5.0 << 1000.0 << 0.0 << 5.0 << 5.0 << 0.0 << 800.0 << 0.41
            << 0.0 << 0.0;
        // Unloading more than there is gets accepted: the stock goes to -2 and the totals follow
        // it at the unchanged cost, -2 × 800 = -1600.
        QTest::newRow("unload from no stock goes negative")
            << 0.0 << 0.0 << 800.0 << 0.41 << 0.0 << 0.0 << 2.0 << 0.0 << 2.0 << -2.0 << 800.0 << 0.41
            << -1600.0 << -0.82;
        QTest::newRow("stock keeps three decimals") << 0.0 << 0.0 << 0.0 << 0.0 << 1.125 << 0.0 << 0.0
                                                    << 1.125 << 0.0 << 1.125 << 0.0 << 0.0 << 0.0 << 0.0;
        // The half in the fourth decimal goes up, 1.0005 to 1.001, in both the loaded quantity and
        // the stock.
        QTest::newRow("four decimals round to three") << 0.0 << 0.0 << 0.0 << 0.0 << 1.0005 << 0.0 << 0.0
                                                      << 1.001 << 0.0 << 1.001 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void movement() {
        QFETCH(double, carico);
        QFETCH(double, scarico);
        QFETCH(double, costo);
        QFETCH(double, costoEuro);
        QFETCH(double, load);
        QFETCH(double, priceLire);
        QFETCH(double, unload);
        article(carico, scarico, costo, costoEuro);

        // The table holds one article, so the recordset's current row is the one that article()
        // stored, and storeMovement() writes to that same row.
        db::Recordset articles(m_db, QStringLiteral("select * from articoli order by [codice]"));
        const auto start = readStockBoxes(stockBoxesOf(articles));
        QVERIFY(start);
        // The euro price is derived from the Lire price at the same rate instead of being a data
        // column, so the expected euro costs in the rows above assume a price already rounded to
        // cents.
        const Movement m{.quantity = load,
                         .priceLire = priceLire,
                         .priceEuro = *euroFromLire(priceLire, Rate),
                         .unload = unload};
        // The result is turned into box texts and parsed back before it is stored, so whatever
        // formatting drops or adds would reach the article. A figure such as 1234.5 becomes
        // 1.234,500 on the way and must return unchanged.
        const auto shown = readStockBoxes(stockBoxTexts(applyMovement(*start, m)));
        QVERIFY(shown);
        storeMovement(articles, *shown);

        QTEST(value("carico").toDouble(), "newCarico");
        QTEST(value("scarico").toDouble(), "newScarico");
        QTEST(value("esistenza").toDouble(), "newStock");
        QTEST(value("costo").toDouble(), "newCost");
        QTEST(value("costoeuro").toDouble(), "newCostEuro");
        QTEST(value("totale").toDouble(), "newTotal");
        QTEST(value("totaleeu").toDouble(), "newTotalEuro");
        QFETCH(double, newCost);
        QFETCH(double, newCostEuro);
        // Checked for unloads as well: pre1 starts at 0, so even a movement that leaves the cost
        // at 2000 has to write the price of list 1 from its markup.
        QCOMPARE(value("pre1").toDouble(), listPrice(newCost, 10, Currency::Lire));
        QCOMPARE(value("euro1").toDouble(), listPrice(newCostEuro, 10, Currency::Euro));
        QCOMPARE(value("pre2").toDouble(), 9999.0); // set by hand
        QCOMPARE(value("euro2").toDouble(), 5.55);
        QCOMPARE(value("ric1").toInt(), 10);
    }

    // Checks the repricing against written-out numbers, where movement() compares with listPrice()
    // itself. The figures go straight from applyMovement() to storeMovement(), without the box
    // texts in between.
    void loadReprices() {
        article(4, 0, 2000, 1.03);
        db::Recordset articles(m_db, QStringLiteral("select * from articoli order by [codice]"));
        const auto f = applyMovement(*readStockBoxes(stockBoxesOf(articles)),
                                     {.quantity = 6, .priceLire = 2500, .priceEuro = 1.29});
        storeMovement(articles, f);
        // The average cost is 2300, and a markup of 10 makes 2530.
        QCOMPARE(value("pre1").toDouble(), 2530.0);
        // Calculated from the rounded cost: 1.19 × 1.10 = 1.309, so 1.31. The unrounded average of
        // 1.186 would give 1.3046 and thus 1.30.
        QCOMPARE(value("euro1").toDouble(), 1.31);
        // The load value grows by quantity times price and is not recalculated from the new
        // average: 4 × 2000 plus 6 × 2500 here, 4 × 1.03 plus 6 × 1.29 in euro below.
        QCOMPARE(value("valorecarico").toDouble(), 8000.0 + 15000.0);
        QCOMPARE(value("valorecaricoeu").toDouble(), 4.12 + 7.74);
    }

    // Three ways of writing a number are kept apart. quantityText() drops the decimals of a whole
    // number and otherwise shows three with dots between thousands, plainStockText() shows just
    // the decimals needed and no dots, and the cost boxes have none for Lire and two for euro.
    void boxTexts() {
        QCOMPARE(quantityText(12), QStringLiteral("12"));
        QCOMPARE(quantityText(12.5), QStringLiteral("12,500"));
        QCOMPARE(quantityText(1234.5), QStringLiteral("1.234,500"));
        QCOMPARE(plainStockText(1234.5), QStringLiteral("1234,5"));
        StockFigures f{.carico = 1234.5, .costo = 1234567, .costoEuro = 1.5};
        const auto boxes = stockBoxTexts(f);
        QCOMPARE(boxes[size_t(StockBox::Costo)], QStringLiteral("1.234.567"));
        QCOMPARE(boxes[size_t(StockBox::CostoEuro2)], QStringLiteral("1,50"));
        QCOMPARE(readStockBoxes(boxes)->carico, 1234.5); // the formatted boxes read back
    }

    void notANumberIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("lone comma") << QStringLiteral(",");
        QTest::newRow("two commas") << QStringLiteral(",,");
        QTest::newRow("comma at the end") << QStringLiteral("12,");
    }
    // The bad text is tried in two different arguments of readMovement() and in one stock box,
    // because one unreadable entry must refuse the whole set instead of counting as 0. An empty
    // entry is different and is accepted.
    void notANumberIsRefused() {
        QFETCH(QString, text);
        QVERIFY(!readMovement(text, QString(), QString(), QString()));
        QVERIFY(!readMovement(QString(), QString(), text, QString()));
        StockBoxTexts boxes;
        boxes[size_t(StockBox::Esistenza)] = text;
        QVERIFY(!readStockBoxes(boxes));
        QVERIFY(readMovement(QString(), QString(), QString(), QString())); // empty counts as 0
    }

    // The article starts with cost values and a stock of 3, so the zeros below come from the
    // reset. The costs survive it because they are stored apart from the quantities and totals.
    void resetKeepsCosts() {
        article(4, 1, 2000, 1.03);
        db::Recordset articles(m_db, QStringLiteral("select * from articoli order by [codice]"));
        resetStock(articles);
        for (const char* field : {"carico", "scarico", "esistenza", "valorecarico", "totale", "totaleeu"})
            QCOMPARE(value(QString::fromLatin1(field)).toDouble(), 0.0);
        QCOMPARE(value("costo").toDouble(), 2000.0);
        QCOMPARE(value("costoeuro").toDouble(), 1.03);
    }

    // The register's list is read off the window's thread: while its reading holds, the window is
    // shown and answers keys, its first screen shown as soon as it is read; then it lists the articles
    // of the moment the reading began, one stored meanwhile not among them.
    void registerReadAside() {
        // The articles' carico equals their number, so arming the function with 50 stops the
        // reading at A50: after the first screen of 40 rows and before the end of the list.
        heldArticles(60, QStringLiteral("slow_row(carico) = 1"));
        SlowRow::arm(50);
        auto* w = ui::Windows::open<CaricoScarico>();
        QVERIFY(shownActive(w));
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(w->grid->isVisible());
        QStringList expected;
        for (int n = 1; n <= 60; ++n)
            expected << QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0'));
        QTRY_COMPARE(codes(w->grid), expected.mid(0, 40));
        // Written to the renamed table, since articoli is now a view. It is stored while the
        // reading is stopped, so the final list can be compared with the state at the moment the
        // reading began: A01 to A60, without A61.
        m_db->execute(QStringLiteral("INSERT INTO articoli_tenuti (codice, carico) VALUES ('A61', 61)"));
        auto* check = w->findChild<QCheckBox*>(QStringLiteral("Check"));
        // The space key can only toggle the box if the window's thread is processing events. The
        // row count after it shows that this happened while the list still stood at its first 40
        // rows.
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        QVERIFY(check->isChecked());
        QCOMPARE(w->grid->model()->rowCount(), 40);
        QVERIFY(!listsRead(w)); // the rest of the list is still read

        SlowRow::release();
        QTRY_COMPARE(codes(w->grid), expected);
        // The first article is the current one and its carico is 1, so the boxes were filled from
        // the list and remained on its first row.
        QCOMPARE(w->Text1[0]->text(), QStringLiteral("1"));
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Closing the register while its reading holds closes it at once; the reading ends there and
    // leaves nothing open on the file: the journal folds back into it whole.
    void registerClosedWhileRead() {
        // This condition takes no column, so the hold does not depend on which article is being
        // read and can stop the reading before any row has reached the window.
        heldArticles(60, QStringLiteral("held_step() = 1"));
        HeldStep::reset();
        auto* w = ui::Windows::open<CaricoScarico>();
        QVERIFY(shownActive(w));
        QTRY_VERIFY(HeldStep::waiting());
        QTest::keyClick(w, Qt::Key_U, Qt::AltModifier);
        // Deletion of a closed window may be deferred, and those events are delivered here
        // explicitly so that the instance can disappear while the reading is still held.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!ui::Windows::instance<CaricoScarico>());
        // Still waiting after the window is gone: closing it did not wait for the reading, and the
        // reading does not need the window to finish.
        QVERIFY(HeldStep::waiting());
        HeldStep::release();
        db::ReadAside::waitForAll();
        // A reading that carried on after the close would call the function for further rows, up
        // to 60 times. At most two calls means it stopped at about the row where it was held.
        QVERIFY2(HeldStep::calls() <= 2, qPrintable(QString::number(HeldStep::calls())));
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // A load through the register and its dialog: the boxes show the formatted results and the
    // article holds them; a box that is not a number stores nothing and leaves the dialog open.
    void loadThroughTheWindows() {
        article(1233, 0, 2000, 1.03);
        CaricoScarico window;
        QTRY_VERIFY(listsRead(&window));
        QCOMPARE(window.Text1[10]->text(), QStringLiteral("1233"));
        {
            // The dialog works on the register's own recordset and boxes, so it lives in an inner
            // scope and is destroyed before the window. setRegister() comes before prepare(), as
            // the dialog has to know its article before it is set up for a load.
            Immicaricoscarico dialog;
            dialog.setRegister(window.recordset(), window.Text1);
            dialog.prepare(Immicaricoscarico::Kind::Load);
            dialog.Text1[0]->setText(QStringLiteral(",,"));
            dialog.confirm();
            QCOMPARE(ui::Messages::last().text, QStringLiteral("Inserire un valore valido !"));
            // The result of a dialog that was never accepted is 0, so this shows that confirm()
            // returned without closing it. The same dialog is then corrected and confirmed again.
            QCOMPARE(dialog.result(), 0);
            QCOMPARE(value("carico").toDouble(), 1233.0);

            // The three boxes are quantity, Lire price and euro price. The price equals the
            // present cost, so the average stays at 2000 while the stock goes from 1233 to 1234.5;
            // list 1 then becomes 2000 plus 10 percent, 2200.
            dialog.Text1[0]->setText(QStringLiteral("1,5"));
            dialog.Text1[1]->setText(QStringLiteral("2000"));
            dialog.Text1[2]->setText(QStringLiteral("1,03"));
            dialog.confirm();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // The boxes the dialog wrote use the formatted style with dots and three decimals, while
        // the register had shown the same kind of figure as plain 1233 before the load.
        QCOMPARE(window.Text1[0]->text(), QStringLiteral("1.234,500"));
        QCOMPARE(window.Text1[10]->text(), QStringLiteral("1.234,500"));
        QCOMPARE(window.Text1[3]->text(), QStringLiteral("2.000"));
        QCOMPARE(value("esistenza").toDouble(), 1234.5);
        QCOMPARE(value("pre1").toDouble(), 2200.0);
    }

    // A list's description takes the width the list leaves: the columns fill the list, and a long
    // description shows whole (the labels' list of articles once the window has the room for its
    // prices and description, as it opens where the main window allows).
    void descriptionTakesTheRoomLeft_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("width"); // 0: as it opens
        QTest::newRow("Carico & Scarico") << QStringLiteral("CaricoScarico") << 0;
        QTest::newRow("Etichette articoli") << QStringLiteral("Letichette2") << 1200;
    }

    void descriptionTakesTheRoomLeft() {
        QFETCH(QString, window);
        QFETCH(int, width);
        const QString description = QStringLiteral("Trapano a percussione – Ωmega 800 W");
        m_db->execute(QStringLiteral("INSERT INTO articoli (codice, descrizione) VALUES ('TR800', ?)"),
                      {description});
        // Owns whichever window is made, so it is destroyed even when a check returns early. The
        // grid is a child of that window and is only borrowed.
        std::unique_ptr<QWidget> shown;
        QTableView* grid = nullptr;
        if (window == QLatin1String("CaricoScarico")) {
            auto* w = new CaricoScarico;
            grid = w->grid;
            shown.reset(w);
        } else {
            auto* w = new Letichette2;
            grid = w->grid1;
            shown.reset(w);
        }
        if (width > 0) shown->resize(width, shown->height());
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QTRY_VERIFY(listsRead(shown.get()));
        // Hidden columns are left out since they take no room on screen. The sum must equal the
        // viewport exactly: less would leave a gap at the right, more would need a horizontal
        // scroll bar.
        int columns = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) columns += grid->columnWidth(c);
        QCOMPARE(columns, grid->viewport()->width());
        const QModelIndex cell = grid->model()->index(0, 1);
        QCOMPARE(cell.data().toString(), description);
        // An item view keeps this margin, the style's value plus one pixel, on both sides of a
        // cell's text. The text therefore has the cell width less twice the margin.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const int room = grid->visualRect(cell).width() - 2 * margin;
        // elidedText() returns its input unchanged only when it fits the given width, so equality
        // means that the description is shown without an ellipsis.
        QCOMPARE(QFontMetrics(grid->font()).elidedText(description, Qt::ElideRight, room), description);
    }

    // A label added while the queue is read again after the one before is listed too: the reading
    // under way, begun before it was written, is begun again, and the queue lists both labels without
    // waiting for the first reading to end.
    void labelAddedWhileTheQueueIsReadIsListed() {
        m_db->execute(QStringLiteral("INSERT INTO articoli (codice, descrizione) VALUES ('A1', 'Vite')"));
        holdTable(*m_db, QStringLiteral("dastampareart"), QStringLiteral("dastampareart_tenuti"),
                  QStringLiteral("slow_row(id) = 1"));
        // An INSERT on a view needs a trigger to carry it out, and adding a label inserts into
        // dastampareart. The id is not passed on, so the table behind the view numbers the labels
        // itself and the first one gets id 1, the value the function is armed with.
        m_db->executeScript(QStringLiteral(
            "CREATE TRIGGER [accoda] INSTEAD OF INSERT ON [dastampareart] BEGIN INSERT INTO "
            "[dastampareart_tenuti] (codice, descrizione, iva, prezzolire, prezzoeuro) VALUES (NEW.codice, "
            "NEW.descrizione, NEW.iva, NEW.prezzolire, NEW.prezzoeuro); END"));
        Letichette2 w;
        QVERIFY(shownActive(&w));
        QTRY_VERIFY(listsRead(&w));
        // Armed only after the lists have been read, so the opening of the window is not held and
        // the hold applies to the reading that follows the first label.
        SlowRow::arm(1); // the first label added
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(SlowRow::reached());
        // The first label is stored, but its reading is stopped at that very row, so nothing is
        // listed yet. Both labels appear further down before release() is called, which they could
        // not do if the second reading queued behind the first.
        QCOMPARE(w.grid->model()->rowCount(), 0);
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(w.grid->model()->rowCount(), 2);

        SlowRow::release();
        // Lets the first reading run to its end and delivers whatever it posted, so the comparison
        // below would catch late rows being added to, or replacing, the two already listed.
        db::ReadAside::waitForReads();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(codes(w.grid), (QStringList{"A1", "A1"}));
        QVERIFY(listsRead(&w));
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    void rateZeroRefusesConversion() {
        article(0, 0, 0, 0);
        CaricoScarico window;
        QTRY_VERIFY(listsRead(&window));
        // Set to 0 after the register has been read and before the dialog is used. init() restores
        // the rate for the next test.
        Modulo1::valoreeuro = 0;
        Immicaricoscarico dialog;
        dialog.setRegister(window.recordset(), window.Text1);
        dialog.prepare(Immicaricoscarico::Kind::Load);
        dialog.Text1[1]->setText(QStringLiteral("2500"));
        // Leaving the Lire box is what starts the conversion. The event is sent directly because
        // the dialog is never shown, so the box has no real focus to lose. The euro box must keep
        // its 0 instead of taking the result of a division by zero.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(dialog.Text1[1], &out);
        QCOMPARE(ui::Messages::last().text, products::BadRateMessage);
        QCOMPARE(dialog.Text1[2]->text(), QStringLiteral("0"));
    }

    // Euro results have two decimals and Lire results none. 10000 / 1936.27 = 5.1646 gives 5,16,
    // and 6.7096 × 1936.27 = 12991.6 gives 12992, so a euro amount typed with four decimals is
    // accepted too.
    void manualConversions_data() {
        QTest::addColumn<bool>("fromLire");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("converted");
        QTest::newRow("25000 lire") << true << QStringLiteral("25000") << QStringLiteral("12,91");
        QTest::newRow("10000 lire") << true << QStringLiteral("10000") << QStringLiteral("5,16");
        QTest::newRow("3,50 euro") << false << QStringLiteral("3,50") << QStringLiteral("6777");
        QTest::newRow("1 euro") << false << QStringLiteral("1") << QStringLiteral("1936");
        QTest::newRow("6,7096 euro") << false << QStringLiteral("6,7096") << QStringLiteral("12992");
    }
    void manualConversions() {
        QFETCH(bool, fromLire);
        QFETCH(QString, typed);
        const Conversion c = fromLire ? euroTextOfLire(typed, Rate) : lireTextOfEuro(typed, Rate);
        // A conversion returns either the text or a refusal with its message, so the alternative
        // is checked before the text is taken. The empty text is refused here, unlike in
        // readMovement(), where it counts as 0.
        QVERIFY(std::holds_alternative<QString>(c));
        QTEST(std::get<QString>(c), "converted");
        for (const QString& bad : {QString(), QStringLiteral(","), QStringLiteral(",,")}) {
            const Conversion refused = fromLire ? euroTextOfLire(bad, Rate) : lireTextOfEuro(bad, Rate);
            QCOMPARE(std::get<Refusal>(refused).message, InvalidValueMessage);
        }
        const Conversion noRate = fromLire ? euroTextOfLire(typed, 0) : lireTextOfEuro(typed, 0);
        QCOMPARE(std::get<Refusal>(noRate).message, BadRateMessage);
    }

    // Only the lists whose Lire text changed become manual; a non-number stores nothing.
    void manualPricesStored() {
        article(0, 0, 2000, 1.03);
        db::Recordset articles(m_db, QStringLiteral("select * from articoli order by [codice]"));
        // The Lire texts as they stood before editing. storeManualPrices() compares the typed Lire
        // text with them to decide which lists to write, so list 2 with 9999 in both places is
        // unchanged even though its euro text differs from the stored 5.55.
        const std::array<QString, 5> shown{"0", "9999", "0", "0", "0"};
        std::array<ManualPrice, 5> typed{
            ManualPrice{"25000", "12,91"}, {"9999", "1,00"}, {"6777", "3,50"}, {"0", "0,00"}, {"0", "0,00"}};
        // The fault is put in list 4, behind valid changes to lists 1 and 3. That list 1 is still
        // untouched afterwards shows that the entries are all checked before the first one is
        // written.
        typed[3] = {"12", ",,"};
        QVERIFY(!storeManualPrices(articles, shown, typed));
        QCOMPARE(value("man1").toBool(), false);
        QCOMPARE(value("pre1").toDouble(), 0.0);

        typed[3] = {"0", "0,00"};
        QVERIFY(storeManualPrices(articles, shown, typed));
        QCOMPARE(value("pre1").toDouble(), 25000.0);
        QCOMPARE(value("euro1").toDouble(), 12.91);
        // A price set by hand gives up its markup: ric1 goes from 10 to 0 and man1 is set, so the
        // price no longer follows the cost.
        QCOMPARE(value("ric1").toInt(), 0);
        QCOMPARE(value("man1").toBool(), true);
        QCOMPARE(value("pre3").toDouble(), 6777.0);
        QCOMPARE(value("euro3").toDouble(), 3.5);
        QCOMPARE(value("euro2").toDouble(), 5.55); // Lire text unchanged: not written
        QCOMPARE(value("ric2").toInt(), 50);
        QCOMPARE(value("man4").toBool(), false);
    }

    // Labels carry the chosen list's prices, gather after those present, and stay until removed.
    void labels() {
        // B is stored before A, so that labels added for all articles show whether they follow the
        // code or the order of entry.
        for (const char* code : {"B", "A"})
            m_db->execute(
                QStringLiteral("INSERT INTO articoli (codice, descrizione, iva, pre1, euro1, pre3, euro3) "
                               "VALUES (?, 'Vite', 22, 1000, 0.52, 3000, 1.55)"),
                {QString::fromLatin1(code)});
        QCOMPARE(chosenList(QStringLiteral("Listino 3")), std::optional<int>(3));
        QVERIFY(!chosenList(QStringLiteral("Listino")));
        const qint64 b = m_db->scalar(QStringLiteral("SELECT [id articolo] FROM articoli WHERE codice = 'B'"))
                             .toLongLong();
        addLabel(*m_db, b, 3);
        addLabel(*m_db, b, 1);
        // Adds one label per article in code order, A before B, after the two already queued. The
        // queue keeps duplicates: B ends up in it three times, twice with the same prices.
        addAllLabels(*m_db, 3);
        db::Recordset rows(m_db, QStringLiteral("Select * from [dastampareart] order by [id]"));
        QStringList found;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            found << rows.text(QStringLiteral("codice")) + u' ' + rows.text(QStringLiteral("PrezzoLire")) +
                         u' ' + rows.text(QStringLiteral("PrezzoEuro"));
        QCOMPARE(found, QStringList({"B 3000 1,55", "B 1000 0,52", "A 3000 1,55", "B 3000 1,55"}));
        // Removes the label with the highest id. Numbering by the highest id present would give 4
        // to the next one; the expected 5 shows that a removed number does not come back, so order
        // by id remains the order of entry.
        m_db->execute(QStringLiteral("DELETE FROM [dastampareart] WHERE [id] = 4"));
        addLabel(*m_db, b, 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT max([id]) FROM [dastampareart]")).toInt(),
                 5); // ids not reused
        clearLabels(*m_db);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM [dastampareart]")).toInt(), 0);
    }

    // The value is the sum of cost times stock over the articles in stock, whatever the stored
    // stock values say.
    void inventoryValueSumsCostTimesStock() {
        // The stored totaleeu is 999 in all rows, so a sum that used it would be far off. C with
        // stock -2 and D with 0 must add nothing: 1.19 × 10 + 2.5 × 3.125 + 0.33 × 1000 =
        // 349.7125, shown as 349,71.
        const struct {
            const char* code;
            double costoEuro;
            double stock;
        } rows[] = {{"A", 1.19, 10}, {"B", 2.5, 3.125}, {"C", 4, -2}, {"D", 7, 0}, {"E", 0.33, 1000}};
        double expected = 0;
        for (const auto& r : rows) {
            m_db->execute(QStringLiteral("INSERT INTO articoli (codice, costoeuro, esistenza, totaleeu) "
                                         "VALUES (?, ?, ?, 999)"),
                          {QString::fromLatin1(r.code), r.costoEuro, r.stock});
            if (r.stock > 0) expected += r.costoEuro * r.stock;
        }
        QCOMPARE(*inventoryValue(*m_db), expected);
        QCOMPARE(inventoryValueMessage(expected),
                 QStringLiteral("VALORE Inventario in EURO : 349,71       \n"));
    }

    // A supplier's name with an apostrophe or wildcards is matched literally, whatever the case,
    // by the list and by the report's selection.
    void underStockBySupplier() {
        const QString name = QStringLiteral("Ferramenta D'Angelo * Figli");
        // A and B differ only in case and must both match. C differs from the name exactly at the
        // apostrophe and the star, so it stays out only if these are compared as characters. D has
        // the right supplier but 9 pieces against a minimum of 5, and E is another supplier.
        const struct {
            const char* code;
            const char* supplier;
            double stock;
            double minimum;
        } rows[] = {{"A", "Ferramenta D'Angelo * Figli", 1, 5},
                    {"B", "FERRAMENTA D'ANGELO * FIGLI", 0, 2},
                    {"C", "Ferramenta DxAngelo X Figli", 1, 5},
                    {"D", "Ferramenta D'Angelo * Figli", 9, 5},
                    {"E", "Altro", 0, 1}};
        for (const auto& r : rows)
            m_db->execute(QStringLiteral("INSERT INTO articoli (codice, fornitore, esistenza, subscorta) "
                                         "VALUES (?, ?, ?, ?)"),
                          {QString::fromLatin1(r.code), QString::fromLatin1(r.supplier), r.stock, r.minimum});
        // Runs a source as the window's recordset would and returns the codes sorted, so that the
        // comparison does not depend on the order of the query. Inside this test the name hides
        // the class's codes() function.
        const auto codes = [this](const Source& source) {
            db::Recordset rs(m_db, source.sql, source.params);
            QStringList found;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                found << rs.text(QStringLiteral("codice"));
            found.sort();
            return found;
        };
        QCOMPARE(codes(underStockSource(AllSuppliers)), QStringList({"A", "B", "C", "E"}));
        QCOMPARE(codes(underStockSource(name)), QStringList({"A", "B"}));
        // The window first opens the saved query by name: the same articles.
        QCOMPARE(codes(Source{.sql = QStringLiteral("Sottoscorta")}), QStringList({"A", "B", "C", "E"}));

        // The report's selection picks the same articles.
        const report::SqlCondition where = report::SelectionFormula::toSql(
            underStockFormula(name), [](const QString& table, const QString& field) {
                return QStringLiteral("[%1].[%2]").arg(table, field);
            });
        db::Recordset printed(m_db,
                              QStringLiteral("SELECT [codice] FROM [articoli] WHERE ifnull([esistenza], 0) < "
                                             "ifnull([subscorta], 0) AND ") +
                                  where.sql + QStringLiteral(" ORDER BY [codice]"),
                              where.params);
        QStringList found;
        for (printed.moveFirst(); !printed.eof(); printed.moveNext())
            found << printed.text(QStringLiteral("codice"));
        QCOMPARE(found, QStringList({"A", "B"}));
        // An empty formula means no restriction by supplier.
        QCOMPARE(underStockFormula(AllSuppliers), QString());
    }

    // The supplier list opened from the keyboard shows "Id Fornitore" then "Nominativo", each name
    // painted whole on one line; the name chosen with the arrows and Enter is the combo's text and
    // selects that supplier's articles.
    void underStockSupplierList() {
        const QString longName = QStringLiteral("Forniture Idrauliche e Termotecniche Bianchi & Figli");
        for (const QString& name : {longName, QStringLiteral("Alfa Ricambi")})
            m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?)"), {name});
        const qint64 longId =
            m_db->scalar(QStringLiteral("SELECT [id fornitore] FROM fornitori WHERE nominativo = ?"),
                         {longName})
                .toLongLong();
        // The article holds only the first 30 characters of the supplier's name, "Forniture
        // Idrauliche e Termote". Choosing the full name has to find it all the same.
        m_db->execute(QStringLiteral("INSERT INTO articoli (codice, fornitore, esistenza, subscorta) VALUES "
                                     "('A', ?, 1, 5), ('B', 'Alfa Ricambi', 0, 2)"),
                      {longName.left(30)});
        Sottoscorta w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.combo->setFocus();
        QTest::keyClick(w.combo, Qt::Key_F4);
        auto* list = qobject_cast<QTableView*>(w.combo->view());
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        const QAbstractItemModel* rows = list->model();
        QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Id Fornitore"));
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nominativo"));
        QCOMPARE(rows->rowCount(), 2);
        // The long name was stored first but comes second, which shows that the list is ordered by
        // name and not by id.
        QCOMPARE(rows->index(1, 0).data().toString(), QString::number(longId));
        QCOMPARE(rows->index(1, 1).data().toString(), longName);

        PaintedText painted(m_scratch->file(QStringLiteral("fornitori.pdf")));
        {
            // The painter has a scope of its own so that painting has ended before the texts are
            // looked at. A name that was shortened or broken over two lines would be painted as
            // other strings, and contains() would not find it whole.
            QPainter painter(&painted);
            list->render(&painter);
        }
        QVERIFY2(painted.texts().contains(longName), qPrintable(painted.texts().join(u'|')));
        QVERIFY(painted.texts().contains(QStringLiteral("Id Fornitore")));

        // No row is current when the list opens, so the first Down reaches Alfa Ricambi and the
        // second the long name.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w.combo->currentText(), longName);
        QTRY_COMPARE(w.recordset()->recordCount(), 1);
        QCOMPARE(w.recordset()->text(QStringLiteral("codice")), QStringLiteral("A"));
    }

    // The supplier list opened again shows at once the suppliers at hand while it reads them afresh;
    // a supplier added meanwhile joins the open list once read, the list kept open on the row the user
    // reached, and Enter takes that row.
    void supplierListReadAgainWhileOpen() {
        underStockSuppliers();
        Sottoscorta w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.combo->setFocus();
        QTest::keyClick(w.combo, Qt::Key_F4);
        QAbstractItemView* list = w.combo->view();
        QTRY_VERIFY(list->isVisible());
        // This first opening fills the list, and closing it with Esc chooses nothing. The second
        // opening below then has rows at hand before the new reading delivers anything.
        QCOMPARE(list->model()->rowCount(), 4);
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        holdTable(*m_db, QStringLiteral("fornitori"), QStringLiteral("fornitori_tenuti"),
                  QStringLiteral("slow_row([id fornitore]) = 1"));
        m_db->execute(
            QStringLiteral("INSERT INTO fornitori_tenuti (nominativo) VALUES ('Aaa Nuovi Ricambi')"));
        // The id of the supplier just added, so the reading stops at the one row the open list
        // does not have yet.
        SlowRow::arm(int(
            m_db->scalar(QStringLiteral("SELECT max([id fornitore]) FROM fornitori_tenuti")).toLongLong()));

        QTest::keyClick(w.combo, Qt::Key_F4);
        QTRY_VERIFY(list->isVisible());
        QTRY_VERIFY(SlowRow::reached());
        QCOMPARE(list->model()->rowCount(), 4); // the rows at hand, while the fresh ones are read
        // Two steps down the old rows, Alfa Ricambi then Ferramenta Nord. The new name sorts to
        // the top and moves Ferramenta Nord from row 1 to row 2, so a current row kept by its
        // number would land on Alfa Ricambi.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        const QString reached = list->currentIndex().siblingAtColumn(1).data().toString();
        QCOMPARE(reached, QStringLiteral("Ferramenta Nord"));
        SlowRow::release();
        QTRY_COMPARE(list->model()->rowCount(), 5);
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("Aaa Nuovi Ricambi"));
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentIndex().siblingAtColumn(1).data().toString(), reached);
        // Moving through the open list changes nothing in the box; the text changes only with
        // Enter.
        QCOMPARE(w.combo->currentText(), QStringLiteral("Tutti"));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w.combo->currentText(), reached);
        QTRY_COMPARE(w.recordset()->recordCount(), 1);
        QCOMPARE(w.recordset()->text(QStringLiteral("codice")), QStringLiteral("F"));
    }

    // The supplier list is in name order: letters typed in the open list find the name, not the
    // number beside it, and Enter takes the supplier found; Enter before a row is reached takes none.
    // Typed into the closed box, the letters find the name the same way: the box shows it, Enter or
    // Tab takes it, Esc gives the box back "Tutti".
    void underStockSupplierTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");    // "list": typed in the open list, then Enter
        QTest::addColumn<QString>("chosen"); // "" for none: all articles listed
        QTest::addColumn<QString>("code");   // the article of the supplier chosen
        QTest::newRow("open list, name") << "gam"
                                         << "list"
                                         << "Gamma Utensili"
                                         << "G";
        QTest::newRow("open list, nothing typed") << ""
                                                  << "list"
                                                  << ""
                                                  << "";
        QTest::newRow("closed box, name, Enter") << "fer"
                                                 << "Enter"
                                                 << "Ferramenta Nord"
                                                 << "F";
        QTest::newRow("closed box, name, Tab") << "GAM"
                                               << "Tab"
                                               << "Gamma Utensili"
                                               << "G";
        QTest::newRow("closed box, name, Esc") << "fer"
                                               << "Esc"
                                               << ""
                                               << "";
    }
    void underStockSupplierTypedName() {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, chosen);
        QFETCH(QString, code);
        underStockSuppliers();
        Sottoscorta w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.combo->setFocus(Qt::TabFocusReason);
        if (key == QLatin1String("list")) {
            QTest::keyClick(w.combo, Qt::Key_F4);
            QAbstractItemView* list = w.combo->view();
            QTRY_VERIFY(list->isVisible());
            if (!typed.isEmpty()) QTest::keyClicks(list, typed);
            QTest::keyClick(list, Qt::Key_Return);
            // With no row reached, Enter leaves the list open, so Esc is needed to close it before
            // the common checks at the end.
            if (chosen.isEmpty()) {
                QVERIFY(list->isVisible());
                QTest::keyClick(list, Qt::Key_Escape);
            }
            QTRY_VERIFY(!list->isVisible());
        } else {
            QTest::keyClicks(w.combo, typed);
            // Found once the suppliers, read aside, are there.
            QTRY_COMPARE(w.combo->currentText(),
                         chosen.isEmpty() ? QStringLiteral("Ferramenta Nord") : chosen);
            QTest::keyClick(w.combo, key == QLatin1String("Enter") ? Qt::Key_Return
                                     : key == QLatin1String("Tab") ? Qt::Key_Tab
                                                                   : Qt::Key_Escape);
        }
        // Nothing chosen means the box is back at "Tutti" and all four articles are listed.
        if (chosen.isEmpty()) {
            QCOMPARE(w.combo->currentText(), QStringLiteral("Tutti"));
            QTRY_COMPARE(w.recordset()->recordCount(), 4);
            return;
        }
        QCOMPARE(w.combo->currentText(), chosen);
        QTRY_COMPARE(w.recordset()->recordCount(), 1);
        QCOMPARE(w.recordset()->text(QStringLiteral("codice")), code);
    }

    // Letters typed after a supplier is chosen, or after "Tutti", start a new name; Backspace takes a
    // typed letter back; Enter takes the supplier the box shows. A name no supplier starts with is
    // said, and the box and the list stay as they were.
    void underStockSupplierTypedAgain() {
        underStockSuppliers();
        Sottoscorta w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.combo->setFocus(Qt::OtherFocusReason);
        // Types one key at a time, with '<' standing for Backspace, then presses Enter and waits
        // until the suppliers have been read. The last wait runs the event loop once more, so that
        // what the end of the reading set off is done before the caller checks.
        const auto typeAndEnter = [&w](const QString& keys) {
            for (const QChar c : keys) {
                if (c == u'<')
                    QTest::keyClick(w.combo, Qt::Key_Backspace);
                else
                    QTest::keyClicks(w.combo, QString(c));
            }
            QTest::keyClick(w.combo, Qt::Key_Return);
            // Enter takes the name once the suppliers, read aside, are there.
            QTRY_VERIFY(!w.combo->reading());
            QTest::qWait(0);
        };
        // Reads the codes by row number, without moving the recordset's current row, which the
        // window is using at the same time.
        const auto listed = [&w] {
            QStringList codes;
            for (int r = 0; r < w.recordset()->recordCount(); ++r)
                codes << w.recordset()
                             ->valueAt(r, w.recordset()->fieldIndex(QStringLiteral("codice")))
                             .toString();
            return codes;
        };
        QTRY_COMPARE(listed().size(), 4);
        typeAndEnter(QStringLiteral("zzz")); // over "Tutti"
        QCOMPARE(ui::Messages::last().text, QStringLiteral("Fornitore non presente in archivio !"));
        QCOMPARE(w.combo->currentText(), QStringLiteral("Tutti"));
        QCOMPARE(listed().size(), 4);
        // The refused "zzz" must not linger: if these letters were added to it, no supplier would
        // be found. The same holds for "zet" typed over the chosen Gamma Utensili.
        typeAndEnter(QStringLiteral("gam"));
        QCOMPARE(w.combo->currentText(), QStringLiteral("Gamma Utensili"));
        QTRY_COMPARE(listed(), QStringList{QStringLiteral("G")});
        typeAndEnter(QStringLiteral("zet"));
        QCOMPARE(w.combo->currentText(), QStringLiteral("Zeta Bulloni"));
        QTRY_COMPARE(listed(), QStringList{QStringLiteral("Z")});
        // Two Backspaces leave "fe", which still finds Ferramenta Nord, whereas a Backspace that
        // cleared all the letters would find nothing to take.
        typeAndEnter(QStringLiteral("ferr<<"));
        QCOMPARE(w.combo->currentText(), QStringLiteral("Ferramenta Nord"));
        QTRY_COMPARE(listed(), QStringList{QStringLiteral("F")});
        // The same message was already shown for "zzz", so the record is cleared first; otherwise
        // last() could return the old one and the check would prove nothing.
        ui::Messages::clearShown();
        typeAndEnter(QStringLiteral("fex"));
        QCOMPARE(ui::Messages::last().text, QStringLiteral("Fornitore non presente in archivio !"));
        QCOMPARE(w.combo->currentText(), QStringLiteral("Ferramenta Nord"));
        QCOMPARE(listed(), QStringList{QStringLiteral("F")});
        // Left with Tab, the same, said once the focus has moved on.
        ui::Messages::clearShown();
        QTest::keyClicks(w.combo, QStringLiteral("qq"));
        QTest::keyClick(w.combo, Qt::Key_Tab);
        // The message comes after Tab has been handled, so it has to be waited for. The count of
        // exactly 1 also shows that leaving the box does not report the same name twice.
        QTRY_COMPARE(ui::Messages::shown().size(), 1);
        QCOMPARE(ui::Messages::last().text, QStringLiteral("Fornitore non presente in archivio !"));
        QCOMPARE(w.combo->currentText(), QStringLiteral("Ferramenta Nord"));
        QCOMPARE(listed(), QStringList{QStringLiteral("F")});
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is defined in a source
// file, so its moc code is included at the end, after the full definition it refers to.
QTEST_MAIN(TestStock)
#include "tst_stock.moc"
