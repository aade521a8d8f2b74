#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/LinesGrid.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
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

private slots:
    void init() {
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
              .accepted = QStringLiteral("0123456789,")},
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

    // Edits of a stored row are one update when the row is left; a refused edit puts the cell back;
    // a row the store hook refuses stays pending and unstored.
    void storedRowEditsAreBuffered() {
        QSignalSpy updates(m_rs.get(), &db::Recordset::rowChanged);
        QVERIFY(m_grid->editCell(0, QStringLiteral("testo"), QStringLiteral("Cambiata")));
        QVERIFY(m_grid->editCell(0, QStringLiteral("qta"), QStringLiteral("4")));
        QVERIFY(m_grid->editCell(0, QStringLiteral("qta"), QStringLiteral("0")));
        QCOMPARE(m_grid->model()->index(0, 1).data().toString(), QStringLiteral("4"));
        QCOMPARE(updates.count(), 0);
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
