/*
 * Program windows are opened by name on tables filled with values as long as their fields, and
 * each grid is searched for texts wider than their cells. A data row names the window, the set of
 * rows to insert and the grids to look at; fill() inserts the rows, and cutTexts() measures what
 * the grid has on screen. The rows must be in place before the window opens. An empty list from
 * cutTexts() is a pass, so the test first waits until the grid has rows.
 */
#include "ProgramWindows.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTest>

using ui::Windows;

namespace {

// The firm's longest values: every field at its length, in wide capitals.
const QString Code18 = QStringLiteral("COD-LUNGO-18-WMWMW");
const QString Wide30 = QStringLiteral("FRANCO DESTINO CON ADDEBITO MW");
const QString Street40 = QStringLiteral("VIA MONTEWERDI MAGGIORE WOLFANGO 1234/MW");
// The closing space is the thirtieth character and keeps the value at full length.
const QString Town30 = QStringLiteral("SAN GIOVANNI MW MONTEMAGGIORE ");

// The texts of a grid's rows on screen that do not show whole in their cells, as "heading: text".
QStringList cutTexts(const QTableView* grid) {
    QStringList cut;
    const QAbstractItemModel* rows = grid->model();
    // A grid without a model gives a non-empty list, so it counts as a failure and not as a grid
    // with nothing cut.
    if (!rows) return {QStringLiteral("no rows")};
    const QFontMetrics metrics(grid->font());
    // Qt's standard item delegate leaves this margin on either side of a cell's text, so the text
    // has less room than the column's width.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int line = grid->showGrid() ? 1 : 0;
    const int first = std::max(0, grid->rowAt(0));
    // rowAt() gives -1 below the last row. When the rows end above the viewport's bottom edge, the
    // last row of the model is taken instead. With no rows at all the loop below does not run and
    // the list stays empty.
    const int last = grid->rowAt(grid->viewport()->height() - 1) < 0
                         ? rows->rowCount() - 1
                         : grid->rowAt(grid->viewport()->height() - 1);
    for (int c = 0; c < rows->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        for (int r = first; r <= last; ++r) {
            const QString text = rows->index(r, c).data().toString();
            // With a margin of 3 and a grid line of 1, a text 100 pixels wide needs 100 + 6 + 1 =
            // 107: a column of 107 passes and one of 106 is reported.
            if (metrics.horizontalAdvance(text) + 2 * margin + line > grid->columnWidth(c))
                cut << rows->headerData(c, Qt::Horizontal).toString() + QStringLiteral(": ") + text;
        }
    }
    return cut;
}

} // namespace

class TestShownWidths : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Inserts the rows that one data row asks for by name. A name not matched below inserts
    // nothing and raises no error, so a new fixture needs its own branch here.
    void fill(const QString& fixture) {
        const auto row = [this](const QString& sql, const QVariantList& values) {
            m_db->execute(sql, values);
        };
        if (fixture == QLatin1String("description")) {
            // A table name cannot be a bound parameter, so it is put into the statement's text,
            // while the values are bound.
            for (const char* table :
                 {"TAbePorto", "TabePagamenti", "TabeAspetto", "TabeCatego", "TabeAmezzo"})
                row(QStringLiteral("INSERT INTO [%1] ([descrizione], [commento]) VALUES (?, ?)")
                        .arg(QLatin1String(table)),
                    {Wide30, QStringLiteral("NOTA")});
            row(QStringLiteral("INSERT INTO [Trasporto] ([descrizione], [commento]) VALUES (?, ?)"),
                {QString(30, u'A'), QStringLiteral("NOTA")});
        } else if (fixture == QLatin1String("carriers")) {
            // The shared constants are cut here: the street to 30 characters, the town to 20, "SAN
            // GIOVANNI MW MONT".
            row(QStringLiteral("INSERT INTO [TabeCorrieri] ([descrizione], [indirizzo], [Citta], [telefono], "
                               "[contatto]) VALUES (?, ?, ?, ?, ?)"),
                {Wide30, Street40.left(30), Town30.left(20), QStringLiteral("+39 0543 123456"),
                 QStringLiteral("WALTER MAMMOLI WWMM")});
        } else if (fixture == QLatin1String("articles")) {
            // The code's last character gives way to the row number, so the three codes differ and
            // each is still 18 characters long.
            for (int i = 0; i < 3; ++i)
                row(QStringLiteral(
                        "INSERT INTO [articoli] ([codice], [descrizione], [esistenza], [subscorta], "
                        "[fornitore], [categoria]) VALUES (?, ?, 1, 99, ?, ?)"),
                    {Code18.left(17) + QString::number(i), QStringLiteral("VITE"), QStringLiteral("ROSSI"),
                     QStringLiteral("VITERIA")});
        } else if (fixture == QLatin1String("customers")) {
            row(QStringLiteral("INSERT INTO [clienti] ([nominativo], [indirizzo], [citta], [cap], [pr]) "
                               "VALUES (?, ?, ?, '20100', 'MI')"),
                {QStringLiteral("ROSSI SRL"), Street40, Town30});
        }
    }

private slots:
    void initTestCase() { registerProgramWindows(); }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        ui::Messages::startScript();
    }

    void cleanup() {
        Windows::closeAll();
        // Widgets closed with deleteLater() are deleted only when this event is handled. Sending
        // it now gets rid of them before the database they may still use is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Every text of the rows a list shows reads whole in its cell, in the grid's own font: wide
    // capitals, codes and streets at their fields' length.
    void everyShownTextIsWhole_data() {
        // `grids` holds object names, looked up with findChild() in the opened window; they are
        // "grid" except for Letichette2, whose grid is "grid1".
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("grids");
        const QStringList grid{QStringLiteral("grid")};
        for (const char* w :
             {"Taporto", "tapagamenti", "tabellaaspetto", "TabeCat", "tatraspoamezzo", "tatrasporto"})
            QTest::newRow(w) << w << "description" << grid;
        QTest::newRow("TabeCorrieri") << "TabeCorrieri"
                                      << "carriers" << grid;
        QTest::newRow("Letichette2") << "Letichette2"
                                     << "articles" << QStringList{QStringLiteral("grid1")};
        QTest::newRow("GestioneListini") << "GestioneListini"
                                         << "articles" << grid;
        QTest::newRow("Sottoscorta") << "Sottoscorta"
                                     << "articles" << grid;
        QTest::newRow("LaRubrica") << "LaRubrica"
                                   << "customers" << grid;
    }

    void everyShownTextIsWhole() {
        QFETCH(QString, window);
        QFETCH(QString, fixture);
        QFETCH(QStringList, grids);
        // Inserted before the window opens, so the rows are there when it first reads its table.
        fill(fixture);
        QWidget* shown = Windows::openByName(window);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        for (const QString& name : grids) {
            auto* grid = shown->findChild<QTableView*>(name);
            QVERIFY2(grid, qPrintable(name));
            // Retried because rows may arrive after the window is shown. Without this wait an
            // empty grid would pass the next check with nothing measured.
            QTRY_VERIFY(grid->model() && grid->model()->rowCount() > 0);
            // Also retried, to let the column widths settle. On failure the comparison shows the
            // first text found cut, with its heading.
            QTRY_COMPARE(cutTexts(grid), QStringList());
        }
    }
};

QTEST_MAIN(TestShownWidths)
#include "tst_shownwidths.moc"
