#include "Scratch.h"
#include "SlowRow.h"

#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/db/SetOpening.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

// A read aside told to stop stops where it is, whatever it is doing, and what it read is never taken
// for the whole. The reading thread is held where the test says (slow_row(), in the row or the query
// it names) while the stop comes; the test lets it go, waits for every read to have ended and looks at
// what the document was handed.

namespace {

constexpr int Items = 3000;

// The firm's row is a view that holds where the test says: a list reads it before its own query.
const char* const HeldFirm =
    "CREATE VIEW [Anagrafica Azienda] AS SELECT 'Ditta' AS ragione FROM (SELECT 1) WHERE slow_row(0);";

const char* const ItemList = R"({
  "title": "Voci", "layout": "list", "select": "id, nome, slow_row(id) AS tenuto", "from": "voci",
  "orderBy": "id", "columns": [{"title": "Nome", "field": "nome", "width": 4}]
})";
const char* const ItemCards = R"({
  "title": "Schede", "layout": "card", "select": "id, nome, slow_row(id) AS tenuto", "from": "voci",
  "where": "id <= 12", "orderBy": "id", "fields": [{"label": "Nome", "field": "nome"}]
})";
// Three documents of two lines each; a line's query holds at the line the test names.
const char* const ItemDocuments = R"({
  "title": "Documento", "layout": "document", "select": "id, nome", "from": "voci",
  "where": "id <= 3", "orderBy": "id",
  "header": {"fields": [{"label": "Voce", "field": "nome"}]},
  "lines": {"select": "id, voce, descrizione, slow_row(id) AS tenuto", "from": "righe", "key": "voce",
            "headerKey": "id", "orderBy": "id",
            "columns": [{"title": "Descrizione", "field": "descrizione", "width": 4}]}
})";

// What a document was handed once its reading had ended.
struct Taken {
    bool threw = false;
    QString error;
    bool complete = false;
};

Taken takeWhatCame(report::ReportDocument& doc) {
    Taken taken;
    try {
        while (doc.pending->take()) {
        }
    } catch (const report::ReportError& e) {
        taken.threw = true;
        taken.error = e.text;
    }
    taken.complete = doc.rowsComplete();
    return taken;
}

// A gate the reading thread waits at until the test opens it.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::atomic<bool> reached{false};
};

} // namespace

class TestReadAside : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    std::shared_ptr<report::ReportDocument> startReport(const char* definition) {
        return report::ReportDocument::start(m_db, report::ReportDefinition::parse(definition), QString());
    }

    // Folds the journal back into the file: 0 when no read holds it any more.
    int checkpointBusy() {
        db::Statement st(*m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return st.next() ? int(st.int64(0)) : -1;
    }

private slots:
    void initTestCase() { SlowRow::install(); }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("ambrevo4.mdb"));
        m_db->executeScript(
            QStringLiteral("CREATE TABLE voci (id INTEGER PRIMARY KEY, nome TEXT);"
                           "CREATE TABLE righe (id INTEGER PRIMARY KEY, voce INTEGER, descrizione TEXT);"));
        m_db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO voci (id, nome) SELECT i, 'Voce ' || i FROM n"),
            {Items});
        m_db->execute(
            QStringLiteral("INSERT INTO righe (voce, descrizione) SELECT id, 'Riga ' || id FROM voci "
                           "WHERE id <= 3 UNION ALL SELECT id, 'Altra ' || id FROM voci WHERE id <= 3 "
                           "ORDER BY 1"));
    }

    void cleanup() {
        SlowRow::release();
        db::ReadAside::setThreadStart({});
        db::ReadAside::waitForAll();
        m_db.reset();
        m_scratch.reset();
    }

    // Stopped wherever its thread is (before its query, inside a step, between batches, at its last
    // row, between a document's headers), by the preview or by the end of the program: the reading
    // ends reading no further row, holds nothing of the file, and is said as stopped, never as
    // complete, whether the document takes its parts or waits for them.
    void aStoppedReadIsNeverWhole_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<bool>("heldFirm");
        QTest::addColumn<int>("heldAt");
        QTest::addColumn<bool>("byPreview"); // else by the end of the program (stopAll())
        QTest::addColumn<int>("mostRows");   // the rows the document may hold at most
        QTest::newRow("a list, reading the firm's name before its rows") << QByteArray(ItemList) << true << 0 << false << 0;
        QTest::newRow("a list, inside a step") << QByteArray(ItemList) << false << 5 << true << 4;
        QTest::newRow("a list, inside a step, at the end")
            << QByteArray(ItemList) << false << 5 << false << 4;
        QTest::newRow("a list, between batches") << QByteArray(ItemList) << false << 513 << false << 512;
        QTest::newRow("a list, at its last row")
            << QByteArray(ItemList) << false << Items << false << Items - 1;
        QTest::newRow("cards, inside their query") << QByteArray(ItemCards) << false << 2 << false << 0;
        QTest::newRow("documents, between their headers")
            << QByteArray(ItemDocuments) << false << 2 << false << 0;
        QTest::newRow("documents, between their headers, by the preview")
            << QByteArray(ItemDocuments) << false << 4 << true << 0;
    }
    void aStoppedReadIsNeverWhole() {
        QFETCH(QByteArray, definition);
        QFETCH(bool, heldFirm);
        QFETCH(int, heldAt);
        QFETCH(bool, byPreview);
        QFETCH(int, mostRows);
        if (heldFirm) m_db->executeScript(QString::fromLatin1(HeldFirm));
        SlowRow::arm(heldAt);
        const std::shared_ptr<report::ReportDocument> doc = startReport(definition.constData());
        QVERIFY(doc->pending);
        QTRY_VERIFY(SlowRow::reached());
        // Written after the report began: the journal folds back whole once the reading let go.
        m_db->execute(QStringLiteral("UPDATE voci SET nome = 'Cambiata' WHERE id = 1"));

        if (byPreview)
            doc->pending->stop();
        else
            db::ReadAside::stopAll();
        SlowRow::release();
        db::ReadAside::waitForAll();

        QCOMPARE(checkpointBusy(), 0);
        const Taken taken = takeWhatCame(*doc);
        QVERIFY2(taken.threw, "a stopped read was handed over as complete, or never ended");
        QVERIFY2(taken.error.contains(QStringLiteral("interrotta")), qPrintable(taken.error));
        QVERIFY(!taken.complete);
        QVERIFY2(doc->rows.rowCount() <= mostRows, qPrintable(QString::number(doc->rows.rowCount())));
        QVERIFY(doc->lines.size() <= doc->rows.rowCount());
        QCOMPARE(doc->pending->state(), report::PendingRows::State::Stopped);
        QVERIFY_THROWS_EXCEPTION(report::ReportError, doc->pending->waitAndTake());
        QVERIFY(!doc->rowsComplete());
    }

    // A read left complete, then stopped (the preview closing once every row is there): complete, every
    // row in the document.
    void aReadThatEndedStaysComplete() {
        const std::shared_ptr<report::ReportDocument> doc = startReport(ItemList);
        doc->readAllRows();
        doc->pending->stop();
        db::ReadAside::stopAll();
        QVERIFY(doc->rowsComplete());
        QCOMPARE(doc->rows.rowCount(), Items);
        QCOMPARE(doc->pending->state(), report::PendingRows::State::Complete);
    }

    // Stopped while its thread is between two statements, none running: the next one reads no row.
    void aStopBetweenStatementsIsSeen() {
        Gate gate;
        std::atomic<int> rowsAfter{0};
        std::atomic<bool> failed{false};
        db::ReadAside read(
            m_db,
            [&](db::Database& connection, const db::ReadAside::Stopped&) {
                db::Statement first(connection, QStringLiteral("SELECT count(*) FROM voci"));
                first.next();
                first.reset();
                gate.reached = true;
                gate.opened.wait();
                db::Statement second(connection, QStringLiteral("SELECT id FROM voci"));
                while (second.next())
                    ++rowsAfter;
            },
            [&](const db::DbError&) { failed = true; });
        QTRY_VERIFY(gate.reached.load());
        read.stop();
        gate.open.set_value();
        db::ReadAside::waitForAll();
        QCOMPARE(rowsAfter.load(), 0);
        QVERIFY(!failed);
    }

    // Once waitForAll() returns, the reading thread holds nothing: neither what its work and the one
    // told of a failure kept, nor the program's connection, whether its connection opened or not.
    void waitForAllOutlastsWhatTheReadHeld_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("a read stopped inside a step") << true;
        QTest::newRow("a read whose connection cannot open") << false;
    }
    void waitForAllOutlastsWhatTheReadHeld() {
        QFETCH(bool, opens);
        const QString path = m_db->path();
        const long programOwners = m_db.use_count();
        auto kept = std::make_shared<int>(1);
        const std::weak_ptr<int> seen = kept;
        std::atomic<bool> failed{false};
        {
            SlowRow::arm(5);
            if (!opens) QVERIFY(QFile::rename(path, path + QStringLiteral(".via")));
            db::ReadAside read(
                m_db,
                [kept](db::Database& connection, const db::ReadAside::Stopped&) {
                    db::Statement st(connection, QStringLiteral("SELECT slow_row(id) FROM voci"));
                    while (st.next()) {
                    }
                },
                [kept, &failed](const db::DbError&) { failed = true; });
            kept.reset();
            if (opens) {
                QTRY_VERIFY(SlowRow::reached());
                read.stop();
                SlowRow::release();
            }
            db::ReadAside::waitForAll();
            QVERIFY(seen.expired());
        }
        if (!opens) QVERIFY(QFile::rename(path + QStringLiteral(".via"), path));
        QCOMPARE(failed.load(), !opens);
        QCOMPARE(m_db.use_count(), programOwners);
    }

    // Reads one after the other take the connection the read before left open: each still lists the
    // file as it is when it begins (a row written since, a column added since).
    void aConnectionKeptBetweenReadsReadsTheFileAsItIsNow() {
        const auto readVoci = [this] {
            db::ReadRows rows;
            QString failure;
            {
                const db::ReadAside aside(
                    m_db,
                    [&rows](db::Database& connection, const db::ReadAside::Stopped& stopped) {
                        rows = db::SetOpening::readRows(connection, QStringLiteral("voci"), {}, stopped);
                    },
                    [&failure](const db::DbError& e) { failure = e.text(); });
                db::ReadAside::waitForReads();
            }
            [&] { QVERIFY2(failure.isEmpty(), qPrintable(failure)); }();
            return rows;
        };
        QCOMPARE(int(readVoci().ids.size()), Items);
        m_db->execute(QStringLiteral("INSERT INTO voci (id, nome) VALUES (?, 'Nuova')"), {Items + 1});
        QCOMPARE(int(readVoci().ids.size()), Items + 1);
        m_db->executeScript(QStringLiteral("ALTER TABLE voci ADD COLUMN nota TEXT;"
                                           "UPDATE voci SET nota = 'Scritta' WHERE id = 1;"));
        const db::ReadRows after = readVoci();
        QCOMPARE(int(after.ids.size()), Items + 1);
        const int nota = after.plan ? after.plan->fieldIndex.value(QStringLiteral("nota"), -1) : -1;
        QVERIFY(nota >= 0);
        QCOMPARE(after.first.front().second.at(nota).toString(), QStringLiteral("Scritta"));
    }

    // A list longer than a screen is handed its first rows before the rest of its ids; a set opened
    // on them and then given the whole keeps what the user did on it (the row moved to stays current,
    // one found past them is placed in the whole list) and shows nothing again; once a row was written
    // meanwhile it takes nothing, and is opened afresh instead.
    void theRestOfAListJoinsItsFirstRows_data() {
        QTest::addColumn<QString>("done");
        QTest::addColumn<int>("positionAfter");
        QTest::addColumn<bool>("placedAgain");
        QTest::newRow("moved on the first rows") << "moved" << 2 << false;
        QTest::newRow("found past them") << "found" << 2499 << true;
        QTest::newRow("the last of them asked for") << "last" << -1 << false; // -1: the last of them
        QTest::newRow("a row written meanwhile") << "written" << -1 << false;
    }
    void theRestOfAListJoinsItsFirstRows() {
        QFETCH(QString, done);
        QFETCH(int, positionAfter);
        QFETCH(bool, placedAgain);
        std::optional<db::ReadRows> first;
        db::ReadRows whole;
        {
            const db::ReadAside aside(
                m_db,
                [&](db::Database& connection, const db::ReadAside::Stopped& stopped) {
                    whole = db::SetOpening::readRows(connection, QStringLiteral("voci"), {}, stopped,
                                                     [&first](const db::ReadRows& rows) { first = rows; });
                },
                [](const db::DbError&) {});
            db::ReadAside::waitForReads();
        }
        QVERIFY(first);
        db::Recordset set(m_db);
        const quint64 generation = m_db->generation();
        db::SetOpening(set).open(QStringLiteral("voci"), {}, std::move(*first), generation);
        const int firstRows = set.recordCount();
        QVERIFY(firstRows > 2 && firstRows < Items);
        if (done == QLatin1String("moved")) set.setAbsolutePosition(2);
        if (done == QLatin1String("found")) QVERIFY(set.findFirst(QStringLiteral("id = 2500")));
        if (done == QLatin1String("last")) set.moveLast();
        if (done == QLatin1String("written"))
            m_db->execute(QStringLiteral("UPDATE voci SET nome = 'Cambiata' WHERE id = 1"));
        QSignalSpy resets(&set, &db::Recordset::reset);
        QSignalSpy moves(&set, &db::Recordset::currentChanged);
        const bool joined = db::SetOpening(set).continueWith(whole, generation);
        QCOMPARE(joined, done != QLatin1String("written"));
        if (!joined) {
            QCOMPARE(set.recordCount(), firstRows);
            return;
        }
        if (positionAfter < 0) positionAfter = firstRows - 1;
        QCOMPARE(set.recordCount(), Items);
        QCOMPARE(set.absolutePosition(), positionAfter);
        QCOMPARE(set.field(QStringLiteral("id")).toInt(), positionAfter + 1);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(moves.count(), placedAgain ? 1 : 0);
        if (placedAgain) QCOMPARE(moves.at(0).at(0).toInt(), positionAfter);
    }

    // A reading thread the system cannot make: the read fails as any read that cannot be made does,
    // and neither the program's next write nor its end waits for it.
    void aThreadThatCannotBeMadeHoldsNothing() {
        db::ReadAside::setThreadStart([](const std::function<void()>&) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        QString told;
        {
            const db::ReadAside read(
                m_db, [](db::Database&, const db::ReadAside::Stopped&) {},
                [&told](const db::DbError& e) { told = e.text(); });
            QVERIFY2(told.startsWith(QStringLiteral("Errore imprevisto")), qPrintable(told));
            QCOMPARE(m_db->execute(QStringLiteral("UPDATE voci SET nome = 'Cambiata' WHERE id = 1")), 1);
            db::ReadAside::waitForAll();
        }
        const std::shared_ptr<report::ReportDocument> doc = startReport(ItemList);
        const Taken taken = takeWhatCame(*doc);
        QVERIFY(taken.threw);
        QVERIFY2(taken.error.startsWith(QStringLiteral("Errore imprevisto")), qPrintable(taken.error));
        QCOMPARE(doc->pending->state(), report::PendingRows::State::Failed);
        QCOMPARE(m_db->execute(QStringLiteral("UPDATE voci SET nome = 'Voce 1' WHERE id = 1")), 1);
        db::ReadAside::waitForAll();
    }
};

QTEST_MAIN(TestReadAside)
#include "tst_readaside.moc"
