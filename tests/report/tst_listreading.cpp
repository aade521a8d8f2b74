#include "PaintedText.h"
#include "Scratch.h"
#include "ShownReport.h"
#include "SlowRow.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// A long list is previewed before its last rows are read: its first pages are laid out from the rows
// read so far and the rest are read between the user's events. Whatever the rows read later hold,
// the pages in the end are the ones the whole list prints.

namespace {

constexpr int Rows = 3000;

// The items, grouped by hundreds, with their amounts totalled.
const char* const ItemList = R"({
  "title": "Voci", "layout": "list", "select": "%1", "from": "voci", "orderBy": "id",
  "columns": [
    {"title": "Nome", "field": "nome", "width": 4},
    {"title": "Importo", "field": "importo", "format": "#,##0.00", "width": 0.6}
  ],
  "groups": [{"field": "gruppo", "title": "Gruppo"}],
  "totals": ["importo"]
})";

QByteArray itemList(const QString& select = QStringLiteral("id, gruppo, nome, importo")) {
    return QString::fromUtf8(ItemList).arg(select).toUtf8();
}

// The same list with its columns sized by what they hold (as the due-dates lists are).
QByteArray itemListSizedByContent() {
    return itemList().replace(R"("layout": "list",)", R"("layout": "list", "sizeByContent": true,)");
}

// What a report paints, page after page: each text, its size and where it stands.
struct Painting {
    QStringList texts;
    QList<double> points;
    QList<QLineF> spans;
};

Painting paintingOf(const PaintedText& device) {
    return {device.texts(), device.points(), device.spans()};
}

// Whether the texts two paintings have alike stand in the same places ("Pagina 1 di …" and
// "Pagina 1 di 20" do not).
bool sameSpans(const Painting& a, const Painting& b) {
    if (a.texts.size() != b.texts.size()) return false;
    for (int i = 0; i < a.texts.size(); ++i)
        if (a.texts.at(i) == b.texts.at(i) && a.spans.at(i) != b.spans.at(i)) return false;
    return true;
}

} // namespace

class TestListReading : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    void addItems(int count) {
        m_db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO voci (id, gruppo, nome, importo) "
                           "SELECT i, i / 100, 'Voce numero ' || i, (i % 97) * 0.01 FROM n"),
            {count});
    }

    report::ReportDefinition definition(const QByteArray& text = itemList()) {
        return report::ReportDefinition::parse(text, QStringLiteral("voci"));
    }

    // Every page of the whole list as printed.
    Painting printed(const report::ReportDefinition& def) {
        const report::ReportDocument whole = report::ReportDocument::build(*m_db, def, {});
        PaintedText device(m_scratch->file(QStringLiteral("stampa.pdf")));
        report::ReportRenderer::setUpPage(device, def.orientation);
        report::ReportRenderer(whole).render(device);
        return paintingOf(device);
    }

    // Pages [from, to) of a paged report, painted in order on a device of their own.
    Painting painted(report::PagedReport& pages, const report::ReportDefinition& def, int from, int to) {
        PaintedText device(m_scratch->file(QStringLiteral("pagine.pdf")));
        report::ReportRenderer::setUpPage(device, def.orientation);
        QPainter painter(&device);
        for (int page = from; page < to; ++page)
            pages.paintPage(painter, page);
        painter.end();
        return paintingOf(device);
    }

    // The preview of the list through the error trap, as a window runs it; null when it did not open.
    report::ReportPreview* preview(const QByteArray& text = itemList()) {
        {
            QFile file(QStringLiteral("k4voci.rpt"));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
            file.write(text);
        }
        report::ReportControl cri;
        if (!report::preview(cri, {QStringLiteral("k4voci.rpt"), QString()})) return nullptr;
        return report::Form2::instance() ? report::Form2::instance()->preview() : nullptr;
    }

private slots:
    void initTestCase() { SlowRow::install(); }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("ambrevo4.mdb"));
        m_db->executeScript(
            QStringLiteral("CREATE TABLE voci (id INTEGER PRIMARY KEY, gruppo INTEGER, nome TEXT, importo REAL);"
                           "CREATE TABLE note (id INTEGER PRIMARY KEY, testo TEXT);"));
        ui::Messages::startScript();
        ui::CommonDialogs::startScript();
    }

    void cleanup() {
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Messages::stopScript();
        ui::CommonDialogs::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The first pages are laid out while most rows are still to be read, in a list whose columns share
    // the page and in one sized by its content. A row read later, or the total, that makes a column
    // smaller (or, sized by content, wider) has the pages laid out again from the first: every page,
    // the first ones too, is then painted as the whole list prints it, each text in the same size and
    // place. The same when the rest is laid out in the shortest slices, as the preview does between
    // the user's events (a slice may end between the rows of a batch being sized).
    void firstPagesBeforeTheLastRows_data() {
        QTest::addColumn<bool>("byContent");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("laidOutAgain");
        QTest::addColumn<bool>("sliced");
        for (const bool sliced : {false, true}) {
            for (const bool byContent : {false, true}) {
                const QByteArray kind = QByteArray(sliced ? "sliced, " : "") +
                                        (byContent ? "sized by content: " : "shared widths: ");
                const auto name = [&](const char* what) { return kind + what; };
                // Sized by content, the total widens its column where it is wider than its heading:
                // here the amounts are small enough for the total too.
                QTest::newRow(name("every row fits"))
                    << byContent << (byContent ? QStringLiteral("UPDATE voci SET importo = 0.01") : QString())
                    << false << sliced;
                QTest::newRow(name("a long word in the last row"))
                    << byContent
                    << QStringLiteral("UPDATE voci SET nome = 'Voce ' || replace(hex(zeroblob(30)), '0', 'W') "
                                      "WHERE id = %1")
                           .arg(Rows)
                    << true << sliced;
                QTest::newRow(name("a wide figure in the last row"))
                    << byContent
                    << QStringLiteral("UPDATE voci SET importo = 123456789012.5 WHERE id = %1").arg(Rows)
                    << true << sliced;
                QTest::newRow(name("the total wider than every row"))
                    << byContent << QStringLiteral("UPDATE voci SET importo = 99999.99") << true << sliced;
            }
        }
        // A longer name further on widens no column: the name takes the rest of the page.
        QTest::newRow("sized by content: a longer name in the last row")
            << true
            << QStringLiteral("UPDATE voci SET importo = 0.01, nome = CASE id WHEN %1 THEN "
                              "'Voce con un nome molto più lungo di ogni altra' ELSE nome END")
                   .arg(Rows)
            << false << false;
    }
    void firstPagesBeforeTheLastRows() {
        QFETCH(bool, byContent);
        QFETCH(QString, change);
        QFETCH(bool, laidOutAgain);
        QFETCH(bool, sliced);
        addItems(Rows);
        if (!change.isEmpty()) m_db->execute(change);
        const report::ReportDefinition def = definition(byContent ? itemListSizedByContent() : itemList());
        const Painting whole = printed(def);

        const auto doc = report::ReportDocument::start(m_db, def, {});
        PaintedText device(m_scratch->file(QStringLiteral("misura.pdf")));
        report::ReportRenderer::setUpPage(device, def.orientation);
        report::PagedReport pages(doc, device);
        QVERIFY(!pages.layOut(0, 1));
        QCOMPARE(pages.pageCount(), 1);
        QVERIFY(!doc->rowsComplete());
        QVERIFY2(doc->rows.rowCount() < Rows / 2, qPrintable(QString::number(doc->rows.rowCount())));
        const Painting early = painted(pages, def, 0, 1);

        if (sliced) {
            // One page, or at most a millisecond's work, at a time; rows not read yet are looked for
            // again a moment later.
            while (!pages.layOut(1, 1))
                if (pages.waitingForRows()) QTest::qSleep(1);
        } else {
            QVERIFY(pages.layOut(0));
        }
        QVERIFY(doc->rowsComplete());
        QCOMPARE(doc->rows.rowCount(), Rows);
        QCOMPARE(pages.revision(), laidOutAgain ? 1 : 0);
        const Painting last = painted(pages, def, 0, pages.pageCount());
        QCOMPARE(last.texts, whole.texts);
        QCOMPARE(last.points, whole.points);
        QCOMPARE(last.spans, whole.spans);
        // The first page as it was laid out early: the same sizes and places as in the end where no
        // later row changes them (the header said "di …" then); where a later row makes a column
        // smaller, its texts in another size (a column made wider may leave them where they stood).
        const Painting first = painted(pages, def, 0, 1);
        QCOMPARE(early.texts.size(), first.texts.size());
        if (!laidOutAgain) {
            QCOMPARE(early.points, first.points);
            QVERIFY(sameSpans(early, first));
        } else if (!byContent) {
            QVERIFY(early.points != first.points);
        }
    }

    // From its window the preview shows its first page while the rest of its rows are still being read,
    // and the window answers meanwhile: a row of the list holds the reading where the test says (after
    // the first pages, far from the last row), and what the program writes then (a change given up,
    // rows of the list removed, that row among them, a row of another table) neither stops the preview
    // nor changes its pages: they are the list as it was when the report began.
    void previewReadsItsRowsBetweenEvents() {
        addItems(Rows);
        const QByteArray text = itemList(QStringLiteral("id, gruppo, nome, importo, slow_row(id) AS lenta"));
        const report::ReportDefinition def = definition(text);
        const int pagesPrinted = [&] {
            const report::ReportDocument whole = report::ReportDocument::build(*m_db, def, {});
            PaintedText device(m_scratch->file(QStringLiteral("conta.pdf")));
            report::ReportRenderer::setUpPage(device, def.orientation);
            return report::ReportRenderer(whole).pageCount(device);
        }();

        constexpr int heldAt = Rows * 3 / 4;
        SlowRow::arm(heldAt);
        report::ReportPreview* shown = preview(text);
        QVERIFY(shown);
        // The window turns, and shows its first page, while the reading waits at the row held.
        const bool shownWhileHeld =
            turnsUntil([&] { return shown->pageCount() >= 1 && SlowRow::reached(); });
        const bool ranWhileReading = !shown->document()->rowsComplete();
        db::Transaction given(*m_db);
        m_db->execute(QStringLiteral("DELETE FROM voci WHERE id > 100"));
        given.rollback();
        m_db->execute(QStringLiteral("DELETE FROM voci WHERE id > ?"), {Rows / 2});
        m_db->execute(QStringLiteral("INSERT INTO note (testo) VALUES ('scritta')"));
        SlowRow::release();
        QVERIFY(shownWhileHeld);
        QVERIFY(ranWhileReading);
        QVERIFY(turnsUntil([&] { return shown->layoutComplete(); }));
        QCOMPARE(shown->document()->rows.rowCount(), Rows);
        QCOMPARE(shown->pageCount(), pagesPrinted);
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // A long list laid out to its last page and drawn there holds little more memory than its rows:
    // where each page starts, and the page drawn; no row's texts are kept past its page.
    void memoryAtTheLastPageIsTheRows() {
#if defined(__GLIBC__)
        constexpr int Many = 60000;
        addItems(Many);
        const report::ReportDefinition def = definition();
        const auto inUse = [] {
            malloc_trim(0);
            return double(mallinfo2().uordblks);
        };
        const auto doc = report::ReportDocument::start(m_db, def, {});
        PaintedText device(m_scratch->file(QStringLiteral("memoria.pdf")));
        report::ReportRenderer::setUpPage(device, def.orientation);
        {
            // The fonts and the caches a first page fills stay for every later report.
            report::PagedReport first(doc, device);
            first.layOut(0, 1);
            painted(first, def, 0, 1);
        }
        doc->readAllRows();
        const double rows = inUse();
        report::PagedReport pages(doc, device);
        QVERIFY(pages.layOut(0));
        const Painting last = painted(pages, def, pages.pageCount() - 1, pages.pageCount());
        QVERIFY(last.texts.contains(QStringLiteral("Voce numero %1").arg(Many)));
        const double held = inUse() - rows;
        QVERIFY2(held < 2e6, qPrintable(QStringLiteral("%1 pages hold %2 MB besides their rows")
                                            .arg(pages.pageCount())
                                            .arg(held / 1e6, 0, 'f', 1)));
#else
        QSKIP("the memory in use is read from glibc's allocator");
#endif
    }

    // A preview asked for while a write is not yet committed: inside the program's own write it shows
    // the rows that write has made (only the program's connection sees them); while another
    // connection holds a write of the file it opens at once on the rows committed.
    void previewWhileAWriteIsOpen_data() {
        QTest::addColumn<bool>("ownWrite");
        QTest::addColumn<int>("rowsShown");
        QTest::newRow("the program's own write") << true << Rows + 1;
        QTest::newRow("another connection's write") << false << Rows;
    }
    void previewWhileAWriteIsOpen() {
        QFETCH(bool, ownWrite);
        QFETCH(int, rowsShown);
        addItems(Rows);
        const db::DatabasePtr writer = ownWrite ? m_db : db::Database::openAside(*m_db);
        db::Transaction writing(*writer);
        writer->execute(QStringLiteral("INSERT INTO voci (id, gruppo, nome, importo) VALUES (?, 0, ?, 1)"),
                        {Rows + 1, QStringLiteral("Voce non ancora scritta")});
        report::ReportPreview* shown = preview();
        QVERIFY(shown);
        QTRY_VERIFY_WITH_TIMEOUT(shown->layoutComplete(), 60000);
        QCOMPARE(shown->document()->rows.rowCount(), rowsShown);
        writing.rollback();
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Rows that cannot be read past the first pages close the preview, while it lays them out or while
    // it saves them, and the error is said as any error of the data: no file is left under the name.
    void rowsThatCannotBeReadCloseThePreview_data() {
        QTest::addColumn<bool>("saving");
        QTest::newRow("laying out") << false;
        QTest::newRow("saving") << true;
    }
    void rowsThatCannotBeReadCloseThePreview() {
        QFETCH(bool, saving);
        addItems(Rows);
        // The row of id 2500 cannot be read: its value overflows. The reading is held before it until
        // the preview is shown (and its saving begun), whatever the machine's speed.
        SlowRow::arm(2400);
        report::ReportPreview* shown = preview(itemList(QStringLiteral(
            "id, gruppo, nome, importo, slow_row(id) AS lenta, "
            "abs(CASE WHEN id = 2500 THEN -9223372036854775807 - 1 ELSE 0 END) AS guasto")));
        QVERIFY(shown);
        QVERIFY(!shown->document()->rowsComplete());
        const QString pdf = QDir(m_scratch->path()).filePath(QStringLiteral("voci.pdf"));
        if (saving) {
            ui::CommonDialogs::queueResult(pdf);
            shown->findChild<QAction*>(QStringLiteral("savePdf"))->trigger();
        }
        SlowRow::release();
        QTRY_VERIFY_WITH_TIMEOUT(!report::Form2::instance(), 60000);
        QTRY_COMPARE(ui::Messages::shown().size(), 1);
        QVERIFY2(ui::Messages::last().text.contains(QStringLiteral("overflow")),
                 qPrintable(ui::Messages::last().text));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestListReading)
#include "tst_listreading.moc"
