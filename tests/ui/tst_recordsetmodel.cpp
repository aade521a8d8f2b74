/*
 * Here ui::RecordsetModel is tested as the link between a recordset and a table view. Changes made
 * through the recordset must appear in the model, edits made through the model must reach the
 * table, and the view's current row and the set's position must follow each other once bindGrid()
 * has joined them. The remaining tests check the column widths bindGrid() gives, at first, after a
 * refresh and after a resize. All of them draw on the same generated articles, whose values follow
 * from the row number.
 */
#include "Scratch.h"
#include "platform/db/Database.h"
#include "platform/ui/RecordsetModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace db;

class TestRecordsetModel : public QObject {
    Q_OBJECT
private slots:
    void modelFollowsTheSet();
    void editingWritesThroughTheSet();
    void selectionIsTheCurrentRow();
    void headingsShowWhole_data();
    void headingsShowWhole();
    void narrowGridGivesTheRoomToTheFillingColumn_data();
    void narrowGridGivesTheRoomToTheFillingColumn();
};

// Makes a table of n articles whose values can be worked out from i: article 2 has code A0002,
// price 3.0 and a true `composto`, which is set for even numbers. Ids start at 1 in a new table,
// so article i stands at model row i - 1. The caller needs a Scratch in place first, as every test
// here does.
static DatabasePtr articles(int n) {
    DatabasePtr d = Database::create("ambrevo4.mdb");
    d->executeScript("CREATE TABLE articoli ([id articolo] INTEGER PRIMARY KEY AUTOINCREMENT, codice TEXT(18) COLLATE ITALIAN,"
                     " prezzo REAL, data DATETIME, composto BOOLEAN)");
    for (int i = 1; i <= n; ++i)
        d->execute("insert into articoli (codice, prezzo, data, composto) values (?, ?, ?, ?)",
                   {QString("A%1").arg(i, 4, 10, QChar('0')), i * 1.5, QDate(2001, 3, 5), i % 2 == 0});
    return d;
}

void TestRecordsetModel::modelFollowsTheSet() {
    Scratch s;
    DatabasePtr d = articles(50);
    Recordset rs(d, "articoli");
    ui::RecordsetModel model(&rs, {{"codice", "Codice"}, {"prezzo", "Prezzo", 0, false, "#,##0.00"}, {"data", "Data"}, {"composto", "C"}});
    // Attached before the set changes, the tester checks the model's signals and indexes at each
    // insertion, removal and reset, and reports a breach as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 50);
    // Model row 1 is article 2: 2 * 1.5 gives 3, shown by the column's format with two decimals
    // and an Italian comma. Being even, it is also ticked.
    QCOMPARE(model.data(model.index(1, 1)).toString(), "3,00");
    QCOMPARE(model.data(model.index(1, 2)).toString(), "05/03/2001");
    QCOMPARE(model.data(model.index(1, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), "Codice");
    rs.addNew();
    rs.setField("codice", "NUOVO");
    rs.update();
    QCOMPARE(model.rowCount(), 51);
    QCOMPARE(model.data(model.index(50, 0)).toString(), "NUOVO");
    // The new article is the last row, so deleting there brings the count back to 50 and leaves
    // the codes A0001 to A0050 for the query below.
    rs.moveLast();
    rs.deleteRow();
    QCOMPARE(model.rowCount(), 50);
    rs.setRecordSource("select * from articoli where codice like ?", {"A001*"});
    rs.refresh();
    QCOMPARE(model.rowCount(), 10); // A0010 to A0019
}

void TestRecordsetModel::editingWritesThroughTheSet() {
    Scratch s;
    DatabasePtr d = articles(3);
    Recordset rs(d, "articoli");
    ui::RecordsetModel model(&rs, {{"codice", "Codice", 0, false, {}, true}, {"prezzo", "Prezzo", 0, false, {}, true}});
    QSignalSpy refused(&model, &ui::RecordsetModel::writeRefused);
    QVERIFY(model.setData(model.index(2, 1), "12,5"));
    // Read by a query of its own, past the recordset and the model, so the value is known to be in
    // the table.
    QCOMPARE(d->scalar("select prezzo from articoli where [id articolo]=3").toDouble(), 12.5);
    QVERIFY(!model.setData(model.index(2, 1), "dodici"));
    QCOMPARE(refused.count(), 1);
    // The signal's second argument carries the error code. The refused text must also leave the
    // 12.5 written before it untouched.
    QCOMPARE(refused.first().at(1).toInt(), err::TypeMismatch);
    QCOMPARE(d->scalar("select prezzo from articoli where [id articolo]=3").toDouble(), 12.5);
    // The field is TEXT(18), so 19 characters are one too many and the whole edit is refused, not
    // cut to fit.
    QVERIFY(!model.setData(model.index(0, 0), QString(19, 'X'))); // wider than the field
    QCOMPARE(d->scalar("select codice from articoli where [id articolo]=1").toString(), "A0001");
}

void TestRecordsetModel::selectionIsTheCurrentRow() {
    Scratch s;
    DatabasePtr d = articles(20);
    Recordset rs(d, "articoli");
    ui::RecordsetModel model(&rs);
    QTableView view;
    ui::bindGrid(&view, &model);
    QCOMPARE(view.currentIndex().row(), 0);
    // First the set moves and the view follows, then the view moves and the set follows. Positions
    // count from 0 on both sides, so row 4 is the fifth article, A0005.
    rs.moveLast();
    QCOMPARE(view.currentIndex().row(), 19);
    view.setCurrentIndex(model.index(4, 0));
    QCOMPARE(rs.absolutePosition(), 4);
    QCOMPARE(rs.field("codice").toString(), "A0005");
}

// A designed width narrower than the heading widens to show it whole; a wider one stays, also after
// the set is read again.
void TestRecordsetModel::headingsShowWhole_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("designed");
    QTest::addColumn<bool>("keepsDesign");
    QTest::newRow("long heading, narrow column") << "Data registrazione" << 40 << false;
    QTest::newRow("short heading") << "C" << 60 << true;
    QTest::newRow("heading just over") << "Riferimento articolo" << 90 << false;
}

void TestRecordsetModel::headingsShowWhole() {
    QFETCH(QString, heading);
    QFETCH(int, designed);
    QFETCH(bool, keepsDesign);
    Scratch s;
    DatabasePtr d = articles(3);
    Recordset rs(d, "articoli");
    ui::RecordsetModel model(&rs, {{.field = "codice", .title = heading, .width = designed}});
    QTableView view;
    ui::bindGrid(&view, &model);
    // The second pass repeats the checks after refresh(), which must neither lose the widening nor
    // widen a column that already fits.
    for (int pass = 0; pass < 2; ++pass) {
        const int width = view.columnWidth(0);
        QVERIFY2(width >= view.horizontalHeader()->sectionSizeHint(0),
                 qPrintable(QString("%1 < %2").arg(width).arg(view.horizontalHeader()->sectionSizeHint(0))));
        // Compares two truths, so it works both ways: a column marked false must have left its
        // designed width, one marked true must have kept it.
        QCOMPARE(width == designed, keepsDesign);
        rs.refresh();
    }
}

// A grid too narrow for its filling column's ordinary texts: the widest text columns give up width
// first, none below its heading or the texts it shows and no amount at all, until the filling column
// shows them; with room to spare, every column has its own width and the filling one the rest.
void TestRecordsetModel::narrowGridGivesTheRoomToTheFillingColumn_data() {
    QTest::addColumn<QString>("room"); // how the viewport's width is made
    QTest::newRow("room for every column") << "spare";
    QTest::newRow("the widest column gives") << "widest";
    QTest::newRow("text columns down to their headings and texts") << "headings";
}

void TestRecordsetModel::narrowGridGivesTheRoomToTheFillingColumn() {
    QFETCH(QString, room);
    Scratch s;
    DatabasePtr d = articles(3);
    Recordset rs(d, "articoli");
    ui::RecordsetModel model(
        &rs, {{.field = "codice", .title = "Codice", .width = 120},
              {.field = "codice", .title = "Descrizione", .width = 150, .length = 40, .fills = true},
              {.field = "prezzo", .title = "Prezzo", .width = 60, .format = "#,##0.00"},
              {.field = "codice", .title = "Note", .width = 200}});
    QTableView view;
    // A vertical scroll bar would take its width from the viewport, and the sums below count on
    // the exact viewport width.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::bindGrid(&view, &model);
    const int ordinary = ui::ordinaryTextWidth(&view, 40);
    // Taken before the view is resized; each case then expects this column to keep exactly this
    // width.
    const int amount = view.columnWidth(2); // widened to its widest amount
    // The least a text column is narrowed to: its heading, and the codes it shows.
    const auto least = [&](int column) {
        int width = view.horizontalHeader()->sectionSizeHint(column);
        for (int r = 0; r < model.rowCount(); ++r)
            width = std::max(width, view.sizeHintForIndex(model.index(r, column)).width() + 1);
        return width;
    };
    const int codeHeading = least(0);
    const int noteHeading = least(3);
    // The cases assume that the filling column wants more than its designed 150 and that the
    // amount column is no narrower than designed. Fonts decide both, so they are checked first.
    QVERIFY(ordinary > 150 && amount >= 60);
    int width = 0;
    QList<int> expected;
    if (room == "spare") {
        // Every column gets its full width and 100 pixels are left over, which the filling column
        // takes on top of its ordinary width.
        width = 120 + ordinary + amount + 200 + 100;
        expected = {120, ordinary + 100, amount, 200};
    } else if (room == "widest") {
        // The viewport is 60 pixels short. Note, the widest text column, gives them all, going
        // from 200 to 140; that is still wider than the 120 of Codice, which therefore gives
        // nothing.
        width = 120 + ordinary + amount + 200 - 60;
        expected = {120, ordinary, amount, 140};
    } else {
        // Both text columns are at their least, so the filling column gets what remains, 170,
        // though it is short of its ordinary width.
        width = codeHeading + 170 + amount + noteHeading;
        expected = {codeHeading, 170, amount, noteHeading};
    }
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // resize() sets the outer width, so what the view uses around its viewport is added. That
    // difference is measured after the view is shown, when its layout is in place.
    view.resize(width + view.width() - view.viewport()->width(), 200);
    QCOMPARE(view.viewport()->width(), width);
    QList<int> widths;
    for (int c = 0; c < model.columnCount(); ++c)
        widths << view.columnWidth(c);
    QCOMPARE(widths, expected);
}

QTEST_MAIN(TestRecordsetModel)
#include "tst_recordsetmodel.moc"
