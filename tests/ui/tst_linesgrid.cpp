#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/LinesGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QValidator>

class TestLinesGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
    std::unique_ptr<db::Recordset> m_rs;
    std::unique_ptr<ui::LinesGrid> m_grid;

    int stored() { return m_db->scalar(QStringLiteral("select count(*) from righe")).toInt(); }
    QString rows() {
        return m_db
            ->scalar(QStringLiteral("select group_concat(testo || '/' || ifnull(qta, ''), ' ') from "
                                    "(select * from righe order by id)"))
            .toString();
    }
    // The grid on screen with the keyboard focus, as a user finds it.
    void showGrid() {
        m_grid->resize(400, 300);
        m_grid->show();
        m_grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
        m_grid->setFocus(Qt::TabFocusReason);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClicks(focused(), QString(c));
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
    }
    // The cell editor that has the focus, on the given cell.
    QLineEdit* editorAt(int row, int column) {
        auto* edit = qobject_cast<QLineEdit*>(focused());
        if (!edit || !m_grid->isAncestorOf(edit)) return nullptr;
        return m_grid->currentIndex() == m_grid->model()->index(row, column) ? edit : nullptr;
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("prova.mdb"));
        m_db->executeScript(
            QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY AUTOINCREMENT, doc INTEGER, "
                           "testo TEXT, qta REAL, importo REAL);"
                           "INSERT INTO righe (doc, testo, qta, importo) VALUES (1, 'Prima', 2, 10);"));
        m_rs = std::make_unique<db::Recordset>(
            m_db, QStringLiteral("select * from righe where doc = 1 order by id"));
        m_grid = std::make_unique<ui::LinesGrid>();
        m_grid->setRecordset(m_rs.get());
        m_grid->setColumns(
            {{.field = QStringLiteral("testo"), .title = QStringLiteral("Testo"), .maxLength = 10},
             {.field = QStringLiteral("qta"),
              .title = QStringLiteral("Qtà"),
              .accepted = QStringLiteral("0123456789,"),
              .digitLimit = 6},
             {.field = QStringLiteral("importo"), .title = QStringLiteral("Importo"), .readOnly = true}});
        m_grid->afterEdit = [](ui::LineRow& row, const QString& field) {
            if (field == QStringLiteral("qta")) {
                if (row.text(field) == QStringLiteral("0")) return false;
                row.set(QStringLiteral("importo"), row.text(field) + QStringLiteral("0"));
            }
            return true;
        };
        m_grid->beforeStore = [](ui::LineRow& row) {
            row.set(QStringLiteral("doc"), QStringLiteral("1"));
            return !row.text(QStringLiteral("testo")).isEmpty();
        };
    }
    void cleanup() {
        m_grid.reset();
        m_rs.reset();
        m_db.reset();
        m_scratch.reset();
    }

    // The text column that fills takes the width the other columns leave, as the grid is resized,
    // and never less than its own.
    void fillingColumnTakesTheRoomLeft_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 700;
        QTest::newRow("wider") << 900;
        QTest::newRow("narrower than the columns") << 200;
    }

    void fillingColumnTakesTheRoomLeft() {
        QFETCH(int, width);
        QList<ui::LineColumn> columns = m_grid->columns();
        columns[0].width = 120;
        columns[0].fills = true;
        columns[1].width = 60;
        columns[2].width = 80;
        m_grid->setColumns(columns);
        showGrid();
        m_grid->resize(width, 300);
        QCOMPARE(m_grid->width(), width);
        const int room = m_grid->viewport()->width();
        QCOMPARE(m_grid->columnWidth(1), 60);
        QCOMPARE(m_grid->columnWidth(2), 80);
        QCOMPARE(m_grid->columnWidth(0), std::max(120, room - 60 - 80));
    }

    // A column is at least as wide as the texts of the rows on screen, in the grid's font: a stored
    // text wider than the column's own width, then one the user types into the new row and stores.
    void columnsShowTheirTextsWhole() {
        const QString wide = QStringLiteral("MMMMMMMMMM");
        m_db->execute(QStringLiteral("UPDATE righe SET testo = ?"), {wide});
        m_rs->refresh();
        QList<ui::LineColumn> columns = m_grid->columns();
        columns[0].width = 30;
        m_grid->setColumns(columns);
        showGrid();
        const int margin =
            m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid.get()) + 1;
        const auto needs = [&](const QString& text) {
            return QFontMetrics(m_grid->font()).horizontalAdvance(text) + 2 * margin + 1;
        };
        QCOMPARE(m_grid->model()->index(0, 0).data().toString(), wide);
        QTRY_VERIFY(m_grid->columnWidth(0) >= needs(wide));

        const QString typed = QStringLiteral("WWWWWWWWWW");
        QVERIFY(needs(typed) > needs(wide));
        // The grid opens on its new row: the text typed there is stored on leaving the row.
        QVERIFY(editorAt(1, 0) || m_grid->currentIndex() == m_grid->model()->index(1, 0));
        type(typed);
        press(Qt::Key_Up);
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from righe where testo = ?"), {typed}).toInt(),
                 1);
        QTRY_VERIFY(m_grid->columnWidth(0) >= needs(typed));
    }

    // The add-new row is stored once, when left; the grid then offers a new empty row.
    void newRowIsStoredOnceWhenLeft() {
        QAbstractItemModelTester tester(m_grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m_grid->model()->rowCount(), 2);
        QVERIFY(m_grid->editCell(1, QStringLiteral("testo"), QStringLiteral("Seconda")));
        QVERIFY(m_grid->editCell(1, QStringLiteral("qta"), QStringLiteral("3")));
        QCOMPARE(m_grid->model()->index(1, 2).data().toString(), QStringLiteral("30"));
        QCOMPARE(stored(), 1);
        QVERIFY(m_grid->commitPending());
        QCOMPARE(stored(), 2);
        QCOMPARE(m_db->scalar(QStringLiteral("select importo from righe where testo = 'Seconda'")).toDouble(),
                 30.0);
        QCOMPARE(m_grid->model()->rowCount(), 3);
    }

    // Edits of a stored row are one update when the row is left; a refused text stays in its cell
    // and keeps the row from being stored; a row the store hook refuses stays pending and unstored.
    void storedRowEditsAreBuffered() {
        QSignalSpy updates(m_rs.get(), &db::Recordset::rowChanged);
        QVERIFY(m_grid->editCell(0, QStringLiteral("testo"), QStringLiteral("Cambiata")));
        QVERIFY(m_grid->editCell(0, QStringLiteral("qta"), QStringLiteral("4")));
        QVERIFY(m_grid->editCell(0, QStringLiteral("qta"), QStringLiteral("0")));
        QCOMPARE(m_grid->model()->index(0, 1).data().toString(), QStringLiteral("0"));
        QVERIFY(m_grid->hasRefusal());
        QVERIFY(!m_grid->commitPending());
        QCOMPARE(updates.count(), 0);
        QVERIFY(m_grid->editCell(0, QStringLiteral("qta"), QStringLiteral("4")));
        QVERIFY(!m_grid->hasRefusal());
        m_grid->setCurrentIndex(m_grid->model()->index(1, 0));
        QCOMPARE(updates.count(), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("select testo || '/' || qta from righe")).toString(),
                 QStringLiteral("Cambiata/4.0"));

        QVERIFY(m_grid->editCell(0, QStringLiteral("testo"), QString()));
        QVERIFY(!m_grid->commitPending());
        QVERIFY(m_grid->hasPending());
        QCOMPARE(m_db->scalar(QStringLiteral("select testo from righe")).toString(),
                 QStringLiteral("Cambiata"));
    }

    // On the add-new row, Tab or Enter on the last cell and Down on any cell store the line and put
    // the cursor in the first cell of a fresh add-new row.
    void leavingTheNewRowStoresIt_data() {
        QTest::addColumn<QList<int>>("keys"); // typed after "Seconda": Tab, "3" when the list starts with Tab
        QTest::addColumn<QString>("expected");
        QTest::newRow("Tab on the last cell")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << "Prima/2.0 Seconda/3.0";
        QTest::newRow("Enter on the last cell")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "Prima/2.0 Seconda/3.0";
        QTest::newRow("Down on the last cell")
            << QList<int>{Qt::Key_Tab, Qt::Key_Down} << "Prima/2.0 Seconda/3.0";
        QTest::newRow("Down on the first cell") << QList<int>{Qt::Key_Down} << "Prima/2.0 Seconda/";
    }
    void leavingTheNewRowStoresIt() {
        QFETCH(QList<int>, keys);
        showGrid();
        QVERIFY(editorAt(1, 0) || m_grid->currentIndex() == m_grid->model()->index(1, 0));
        type(QStringLiteral("Seconda"));
        for (int i = 0; i < keys.size(); ++i) {
            press(Qt::Key(keys[i]));
            if (i == 0 && keys[i] == Qt::Key_Tab) type(QStringLiteral("3"));
        }
        QTEST(rows(), "expected");
        QVERIFY(!m_grid->hasPending());
        QCOMPARE(m_grid->model()->rowCount(), 3);
        QVERIFY(editorAt(2, 0));
    }

    // Lines follow one another with Tab alone; Esc undoes the cell, a second Esc drops the row.
    void linesTypedWithTabOnly() {
        showGrid();
        for (const QString& line :
             {QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("3")}) {
            type(line);
            press(Qt::Key_Tab);
        }
        QCOMPARE(rows(), QStringLiteral("Prima/2.0 A/2.0 B/3.0"));
        QCOMPARE(m_db->scalar(QStringLiteral("select importo from righe where testo = 'B'")).toDouble(),
                 30.0);
        QVERIFY(editorAt(3, 0));

        type(QStringLiteral("C"));
        press(Qt::Key_Tab);
        type(QStringLiteral("4"));
        press(Qt::Key_Escape);
        QCOMPARE(qobject_cast<QLineEdit*>(focused())->text(), QString());
        QCOMPARE(m_grid->model()->index(3, 0).data().toString(), QStringLiteral("C"));
        press(Qt::Key_Escape);
        QVERIFY(!m_grid->hasPending());
        QCOMPARE(m_grid->model()->index(3, 0).data().toString(), QString());
        QCOMPARE(m_grid->model()->rowCount(), 4);
        QVERIFY(m_grid->commitPending());
        QCOMPARE(stored(), 3);
    }

    // Esc on a stored row: first the cell being typed, then the row's other changes; nothing written.
    void escapeOnAStoredRow() {
        QSignalSpy updates(m_rs.get(), &db::Recordset::rowChanged);
        showGrid();
        press(Qt::Key_Up);
        QVERIFY(editorAt(0, 0));
        type(QStringLiteral("Cambiata"));
        press(Qt::Key_Tab);
        type(QStringLiteral("5"));
        press(Qt::Key_Escape);
        QCOMPARE(qobject_cast<QLineEdit*>(focused())->text(), QStringLiteral("2"));
        QCOMPARE(m_grid->model()->index(0, 0).data().toString(), QStringLiteral("Cambiata"));
        press(Qt::Key_Escape);
        QCOMPARE(m_grid->model()->index(0, 0).data().toString(), QStringLiteral("Prima"));
        press(Qt::Key_Down);
        QCOMPARE(updates.count(), 0);
        QCOMPARE(rows(), QStringLiteral("Prima/2.0"));
    }

    // A refused text stays in its cell with the cursor: a click on another row comes back to it,
    // nothing is stored until it is undone or corrected.
    void refusedTextKeepsItsCell() {
        showGrid();
        type(QStringLiteral("Nuova"));
        press(Qt::Key_Tab);
        type(QStringLiteral("0"));
        press(Qt::Key_Tab);
        QVERIFY(editorAt(1, 1));
        QCOMPARE(qobject_cast<QLineEdit*>(focused())->text(), QStringLiteral("0"));
        QCOMPARE(m_grid->model()->index(1, 1).data().toString(), QStringLiteral("0"));
        QCOMPARE(stored(), 1);

        const QRect first = m_grid->visualRect(m_grid->model()->index(0, 0));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, first.center());
        QVERIFY(editorAt(1, 1));
        QVERIFY(!m_grid->commitPending());
        QCOMPARE(stored(), 1);

        press(Qt::Key_Escape);
        QCOMPARE(qobject_cast<QLineEdit*>(focused())->text(), QString());
        type(QStringLiteral("7"));
        press(Qt::Key_Tab);
        QCOMPARE(rows(), QStringLiteral("Prima/2.0 Nuova/7.0"));
    }

    // Each column takes only its characters; a digit stops at the column's limit, the comma does not.
    void keyFilters_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::newRow("digits stop at six") << 1 << "1234567"
                                            << "123456";
        QTest::newRow("the comma passes at any length") << 1 << "123456,,7"
                                                        << "123456,,";
        QTest::newRow("letters refused") << 1 << "1a2."
                                         << "12";
        QTest::newRow("text stops at its length") << 0 << "abcdefghijkl"
                                                  << "abcdefghij";
    }
    void keyFilters() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        showGrid();
        if (column == 1) press(Qt::Key_Tab);
        type(typed);
        QVERIFY(editorAt(1, column));
        QTEST(qobject_cast<QLineEdit*>(focused())->text(), "cell");
    }

    // An Alt chord nothing claims is no letter: typed into an edited cell, or on the grid at rest (where
    // a letter starts an edit), it leaves the cell as it was and the row stores what was typed.
    void altChordTypesNothing() {
        ui::installAccessKeys(m_grid.get());
        showGrid();
        press(Qt::Key_G, Qt::AltModifier);
        QVERIFY(!editorAt(1, 0));
        type(QStringLiteral("ab"));
        press(Qt::Key_G, Qt::AltModifier);
        press(Qt::Key_J, Qt::AltModifier);
        QVERIFY(editorAt(1, 0));
        QCOMPARE(qobject_cast<QLineEdit*>(focused())->text(), QStringLiteral("ab"));
        press(Qt::Key_Tab);
        press(Qt::Key_Q, Qt::AltModifier);
        type(QStringLiteral("4"));
        press(Qt::Key_Return);
        QCOMPARE(rows(), QStringLiteral("Prima/2.0 ab/4.0"));
    }

    // The limits are measured on the cell as the key leaves it: a full cell whose text is selected,
    // wholly or in part, is typed over.
    void fullCellTypedOver_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("full");
        QTest::addColumn<int>("selectedFromEnd");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::newRow("text, all selected") << 0 << "abcdefghij" << 10 << "xy"
                                            << "xy";
        QTest::newRow("digits, all selected") << 1 << "123456" << 6 << "78"
                                              << "78";
        QTest::newRow("digits, last one selected") << 1 << "123456" << 1 << "90"
                                                   << "123459";
        QTest::newRow("digits, nothing selected") << 1 << "123456" << 0 << "7"
                                                  << "123456";
    }
    void fullCellTypedOver() {
        QFETCH(int, column);
        QFETCH(QString, full);
        QFETCH(int, selectedFromEnd);
        QFETCH(QString, typed);
        showGrid();
        if (column == 1) press(Qt::Key_Tab);
        type(full);
        for (int i = 0; i < selectedFromEnd; ++i)
            press(Qt::Key_Left, Qt::ShiftModifier);
        type(typed);
        QVERIFY(editorAt(1, column));
        QTEST(qobject_cast<QLineEdit*>(focused())->text(), "cell");
    }

    // A cell holds one line: control characters and line breaks pasted into it are dropped, and the
    // row is stored with what was typed and pasted, without them.
    void pastedTextKeepsToOneLine_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("description") << 0 << QStringLiteral("A\tB\nC") << "Prima/2.0 ZABC/";
        QTest::newRow("escape, NUL and CR") << 0 << QStringLiteral("D\u001bE\u0000F\r") << "Prima/2.0 ZDEF/";
        QTest::newRow("quantity") << 1 << QStringLiteral("1\t2\n") << "Prima/2.0 Z/312.0";
    }
    void pastedTextKeepsToOneLine() {
        QFETCH(int, column);
        QFETCH(QString, pasted);
        showGrid();
        type(QStringLiteral("Z"));
        if (column == 1) {
            press(Qt::Key_Tab);
            type(QStringLiteral("3"));
        }
        QVERIFY(editorAt(1, column));
        QGuiApplication::clipboard()->setText(pasted);
        press(Qt::Key_V, Qt::ControlModifier);
        press(Qt::Key_Down);
        QTEST(rows(), "stored");
    }

    // Typing always lands in the current row: a click below the rows and keyboard focus after a
    // re-query both make the add-new row current, never a stored line.
    void typingLandsInTheCurrentRow() {
        showGrid();
        m_grid->requery();
        m_grid->clearFocus();
        m_grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_grid->currentIndex(), m_grid->model()->index(1, 0));

        press(Qt::Key_Up);
        QVERIFY(editorAt(0, 0));
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {},
                          QPoint(10, m_grid->viewport()->height() - 5));
        QCOMPARE(m_grid->currentIndex(), m_grid->model()->index(1, 0));
        type(QStringLiteral("Z"));
        press(Qt::Key_Down);
        QCOMPARE(rows(), QStringLiteral("Prima/2.0 Z/"));
    }

    // A locked grid shows the rows only; each column's editor holds the text to its characters.
    void lockedAndKeyFilters() {
        auto* editor = qobject_cast<QLineEdit*>(m_grid->itemDelegate()->createEditor(
            m_grid->viewport(), QStyleOptionViewItem(), m_grid->model()->index(0, 1)));
        QVERIFY(editor);
        QString text = QStringLiteral("1,5");
        int pos = 0;
        QCOMPARE(editor->validator()->validate(text, pos), QValidator::Acceptable);
        text = QStringLiteral("1a");
        QCOMPARE(editor->validator()->validate(text, pos), QValidator::Invalid);
        delete editor;
        QVERIFY(!(m_grid->model()->flags(m_grid->model()->index(0, 2)) & Qt::ItemIsEditable));

        m_grid->setLocked(true);
        QCOMPARE(m_grid->model()->rowCount(), 1);
        QVERIFY(!(m_grid->model()->flags(m_grid->model()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!m_grid->editCell(0, QStringLiteral("testo"), QStringLiteral("No")));
        QCOMPARE(m_grid->model()->index(0, 0).data(ui::LinesGrid::RawRole).toString(),
                 QStringLiteral("Prima"));
    }
};

QTEST_MAIN(TestLinesGrid)
#include "tst_linesgrid.moc"
