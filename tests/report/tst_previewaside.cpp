#include "HeldStep.h"
#include "PreviewSlicesHeld.h"
#include "Scratch.h"
#include "ShownReport.h"

#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Statement.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPdfWriter>
#include <QPointer>
#include <QTest>
#include <memory>

// A preview reads its report's rows off the user-interface thread, over a connection of its own: its
// window shows at once and answers the user while the query runs, whatever the disk is doing; closing
// it ends the reading and leaves nothing open on the file; its rows are the file as it was when the
// report was asked for. Here the query holds (held_step(), in the first row it reads) until the test
// lets it go.

namespace {

constexpr int Rows = 3000;

// The items as a list, and one card each (a report read whole before its first page); the query holds
// in its first row.
const char* const ItemList = R"({
  "title": "Voci", "layout": "list", "select": "id, nome, held_step() AS tenuto", "from": "voci",
  "orderBy": "id", "columns": [{"title": "Nome", "field": "nome", "width": 4}]
})";
const char* const ItemCards = R"({
  "title": "Schede", "layout": "card", "select": "id, nome, held_step() AS tenuto", "from": "voci",
  "orderBy": "id", "fields": [{"label": "Nome", "field": "nome"}]
})";

// A document of the items' lines, read whole before its first page; the query holds in its first row.
const char* const ItemDocument = R"({
  "title": "Documento", "layout": "document", "select": "id, nome, held_step() AS tenuto",
  "from": "voci", "orderBy": "id",
  "header": {"fields": [{"label": "Voce", "field": "nome"}]},
  "lines": {"from": "righe", "key": "voce", "headerKey": "id", "orderBy": "id",
            "columns": [{"title": "Descrizione", "field": "descrizione", "width": 4},
                        {"title": "Importo", "field": "importo", "format": "#,##0.00"}],
            "totals": ["importo"]}
})";

// Records every painting of the preview's page label: the texts painted, and those painted in less
// room than they take.
class LabelPaints : public QObject {
public:
    LabelPaints() { qApp->installEventFilter(this); }
    ~LabelPaints() override { qApp->removeEventFilter(this); }
    QStringList painted;
    QStringList cut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("numeroPagina")) {
            const auto* label = static_cast<QLabel*>(watched);
            painted << label->text();
            if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(label->text()))
                cut << label->text();
        }
        return false;
    }
};

} // namespace

class TestPreviewAside : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    void addItems(int count) {
        m_db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO voci (id, nome) SELECT i, 'Voce ' || i FROM n"),
            {count});
    }

    // The preview of a report file written with `definition`, through the preview step as a window
    // runs it, its window shown and active; null when it did not open.
    static bool runPreview(const char* definition) {
        QFile file(QStringLiteral("k4voci.rpt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        file.write(definition);
        file.close();
        HeldStep::reset();
        report::ReportControl cri;
        return report::preview(cri, {QStringLiteral("k4voci.rpt"), QString()});
    }

    report::ReportPreview* preview(const char* definition) {
        if (!runPreview(definition)) return nullptr;
        report::Form2* form = report::Form2::instance();
        if (!form || !form->preview()) return nullptr;
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form) ? form->preview() : nullptr;
    }

    static QString pageLabel(const report::ReportPreview* preview) {
        return preview->findChild<QLabel*>(QStringLiteral("numeroPagina"))->text();
    }

    // Folds the journal back into the file: (busy, frames in the journal, frames folded back).
    QList<qint64> checkpoint() {
        db::Statement st(*m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (!st.next()) return {};
        return {st.int64(0), st.int64(1), st.int64(2)};
    }

private slots:
    void initTestCase() { HeldStep::install(); }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("ambrevo4.mdb"));
        m_db->executeScript(QStringLiteral("CREATE TABLE voci (id INTEGER PRIMARY KEY, nome TEXT);"));
        ui::Messages::startScript();
        ui::CommonDialogs::startScript();
    }

    void cleanup() {
        HeldStep::release();
        report::ReportPreview::setPagesPerSlice(0);
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::ReadAside::waitForAll();
        ui::Messages::stopScript();
        ui::CommonDialogs::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The preview window shows, its page label saying that pages are coming, and answers a key while
    // the query holds; page 1 and the others come once the rows are there.
    void answersWhileItsQueryHolds_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<int>("rows");
        QTest::newRow("a list") << QByteArray(ItemList) << Rows;
        QTest::newRow("cards, read whole") << QByteArray(ItemCards) << 12;
    }
    void answersWhileItsQueryHolds() {
        QFETCH(QByteArray, definition);
        QFETCH(int, rows);
        addItems(rows);
        report::ReportPreview* shown = preview(definition.constData());
        QVERIFY(shown);
        QCOMPARE(shown->window()->windowTitle(), QStringLiteral("Anteprima di stampa"));
        QVERIFY(turnsUntil(HeldStep::waiting));
        QCOMPARE(shown->pageCount(), 0);
        QCOMPARE(pageLabel(shown), QStringLiteral("Pagina \u2026"));

        const qreal zoom = shown->view()->zoomFactor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY2(shown->view()->zoomFactor() > zoom, "Ctrl++ was not answered");
        QVERIFY(HeldStep::waiting());

        HeldStep::release();
        QCOMPARE(completePreview(), shown);
        QCOMPARE(shown->document()->rows.rowCount(), rows);
        QVERIFY(shown->pageCount() >= 1);
        QCOMPARE(pageLabel(shown), QStringLiteral("Pagina 1 di %1").arg(shown->pageCount()));
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Once its rows have come, a long document is laid out a slice at a time, not whole in one: held
    // after the slice that took them, it has no page laid out yet and answers a key; let go, its pages
    // are those printed.
    void documentAnswersWhileLaidOut() {
        addItems(1);
        m_db->executeScript(QStringLiteral(
            "CREATE TABLE righe (id INTEGER PRIMARY KEY, voce INTEGER, descrizione TEXT, importo REAL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO righe (voce, descrizione, importo) SELECT 1, 'Riga ' || i || ' del documento', i "
            "FROM n;"));
        report::ReportPreview::setPagesPerSlice(1);
        report::ReportPreview* shown = preview(ItemDocument);
        QVERIFY(shown);
        QVERIFY(turnsUntil(HeldStep::waiting));
        int slices = 0; // the preview's slices after the one that took its rows
        bool held = true;
        const PreviewSlicesHeld hold(
            [&] { return shown->document()->rowsComplete() && ++slices > 0 && held; });
        HeldStep::release();
        QVERIFY(turnsUntil([&] { return slices > 0; }));
        QCOMPARE(shown->pageCount(), 0);

        const qreal zoom = shown->view()->zoomFactor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY2(shown->view()->zoomFactor() > zoom, "Ctrl++ was not answered");
        QCOMPARE(shown->pageCount(), 0);

        held = false;
        QCOMPARE(completePreview(), shown);
        QPdfWriter writer(m_scratch->file(QStringLiteral("documento.pdf")));
        report::ReportRenderer::setUpPage(writer, shown->document()->definition.orientation);
        const int printed = report::ReportRenderer(*shown->document()).pageCount(writer);
        QVERIFY(printed > 2);
        QCOMPARE(shown->pageCount(), printed);
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // In the main window's area, as the program shows it, the preview's page label reads "Pagina …"
    // whole from its first drawing while the query holds, and so does every text it shows after.
    void pageLabelWholeFromItsFirstDrawing() {
        addItems(Rows);
        QMdiArea area;
        area.resize(1280, 900);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        ui::Windows::setMdiArea(&area);
        LabelPaints paints;
        const bool shown = runPreview(ItemList);
        ui::Windows::setMdiArea(nullptr);
        QVERIFY(shown);
        QVERIFY(turnsUntil([&] { return HeldStep::waiting() && !paints.painted.isEmpty(); }));
        QCOMPARE(paints.painted.first(), QStringLiteral("Pagina \u2026"));
        QVERIFY2(paints.cut.isEmpty(), qPrintable(paints.cut.join(u'|')));
        HeldStep::release();
        QVERIFY(completePreview());
        QVERIFY2(paints.cut.isEmpty(), qPrintable(paints.cut.join(u'|')));
    }

    // Closing the preview while its query holds closes it at once; the reading ends there, reading no
    // further row, and leaves nothing open on the file: the journal folds back into it whole.
    void closingEndsTheReading_data() {
        QTest::addColumn<QKeyCombination>("close");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Alt+U") << QKeyCombination(Qt::AltModifier, Qt::Key_U);
    }
    void closingEndsTheReading() {
        QFETCH(QKeyCombination, close);
        addItems(Rows);
        report::ReportPreview* shown = preview(ItemList);
        QVERIFY(shown);
        QVERIFY(turnsUntil(HeldStep::waiting));
        // Written after the report began: folded back only once its reading has let the file go.
        m_db->execute(QStringLiteral("UPDATE voci SET nome = 'Cambiata' WHERE id = 1"));

        QTest::keyClick(QApplication::focusWidget(), close.key(), close.keyboardModifiers());
        QVERIFY(turnsUntil([] { return !report::Form2::instance(); }));
        QVERIFY(HeldStep::waiting());
        HeldStep::release();
        db::ReadAside::waitForAll();
        QVERIFY2(HeldStep::calls() <= 2, qPrintable(QString::number(HeldStep::calls())));
        QCOMPARE(checkpoint(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(QFileInfo(m_db->path() + QStringLiteral("-wal")).size(), 0);
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // What the program writes once the report has been asked for (rows removed, changed, added) is not
    // in it: its rows are the file as it was then, whether the write comes while the query runs or at
    // once, before the reading has begun.
    void rowsAreThoseOfWhenItBegan_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<bool>("whileItRuns");
        QTest::newRow("a list, written while its query runs") << QByteArray(ItemList) << true;
        QTest::newRow("a list, written at once") << QByteArray(ItemList) << false;
        QTest::newRow("cards, written while their query runs") << QByteArray(ItemCards) << true;
        QTest::newRow("cards, written at once") << QByteArray(ItemCards) << false;
    }
    void rowsAreThoseOfWhenItBegan() {
        QFETCH(QByteArray, definition);
        QFETCH(bool, whileItRuns);
        constexpr int Items = 40;
        addItems(Items);
        if (whileItRuns) {
            QVERIFY(preview(definition.constData()));
            QVERIFY(turnsUntil(HeldStep::waiting));
        } else {
            QVERIFY(runPreview(definition.constData()));
        }
        m_db->execute(QStringLiteral("DELETE FROM voci WHERE id > 10"));
        m_db->execute(QStringLiteral("UPDATE voci SET nome = 'Cambiata' WHERE id = 1"));
        m_db->execute(QStringLiteral("INSERT INTO voci (id, nome) VALUES (100, 'Aggiunta')"));
        QVERIFY(turnsUntil(HeldStep::waiting));
        HeldStep::release();

        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), Items);
        QCOMPARE(doc->rows.value(0, QStringLiteral("nome")).toString(), QStringLiteral("Voce 1"));
        QCOMPARE(doc->rows.value(Items - 1, QStringLiteral("nome")).toString(),
                 QStringLiteral("Voce %1").arg(Items));
    }

    // A query the file refuses closes the preview and is said as every error of the data is.
    void aQueryThatFailsIsSaid() {
        // Said as the preview opens, or as its rows come: the same message either way.
        runPreview(R"({"title": "Voci", "layout": "list", "from": "altre",
            "columns": [{"title": "Nome", "field": "nome"}]})");
        QVERIFY(turnsUntil([] { return !report::Form2::instance() && !ui::Messages::shown().isEmpty(); }));
        QCOMPARE(ui::Messages::shown().size(), 1);
        QVERIFY2(ui::Messages::last().text.contains(QStringLiteral("altre")),
                 qPrintable(ui::Messages::last().text));
    }
};

QTEST_MAIN(TestPreviewAside)
#include "tst_previewaside.moc"
