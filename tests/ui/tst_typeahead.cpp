#include "ListsRead.h"
#include "Scratch.h"

#include "contacts/Elencoclienti.h"
#include "contacts/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "products/GestioneProdotti.h"
#include "products/registerWindows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

using ui::Windows;

// Letters typed into a full-window list over a record set find the row through the data layer, in
// the column the current cell is in.
class TestTypeAhead : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    static QTableView* gridOf(QWidget* window) {
        auto* grid = window->findChild<QTableView*>(QStringLiteral("grid"));
        grid->setFocus();
        QApplication::processEvents();
        return grid;
    }
    static QString shown(QTableView* grid, int column) {
        return grid->model()->index(grid->currentIndex().row(), column).data().toString();
    }
    // The time of the next key typed, in milliseconds, as the system stamps a key.
    quint64 m_stamp = 0;

    // Types `text` into the grid key by key, 50 ms apart by the keys' own times, each key's answer
    // painted before the next; the most rows the data layer read for one key.
    quint64 typeKeyByKey(QTableView* grid, const QString& text) {
        quint64 most = 0;
        for (const QChar c : text) {
            const quint64 before = m_db->rowsRead();
            const auto key = Qt::Key(c.toUpper().unicode()); // a Latin-1 letter's key is its capital
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, QString(c));
                event.setTimestamp(m_stamp);
                QApplication::sendEvent(grid, &event);
            }
            m_stamp += 50;
            grid->viewport()->repaint();
            most = std::max(most, m_db->rowsRead() - before);
        }
        return most;
    }
    // A pause longer than the keyboard's input interval before the next key.
    void pause() { m_stamp += quint64(QApplication::keyboardInputInterval()) + 100; }

private slots:
    void initTestCase() {
        products::registerWindows();
        contacts::registerWindows();
    }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        ui::Messages::startScript();
        m_stamp = 1'000'000;
    }

    void cleanup() {
        Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // 100,000 articles by code: a code typed into the Codice column lands on it, each key reading a
    // screenful or so, whatever the size of the list; a text nothing starts with leaves the row.
    void codeOnABigList() {
        {
            db::Transaction tx(*m_db);
            m_db->execute(QStringLiteral(
                "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 99999) "
                "INSERT INTO articoli (codice, descrizione) SELECT printf('A%07d', x), 'Articolo ' || x FROM "
                "n"));
            tx.commit();
        }
        auto* window = Windows::open<products::GestioneProdotti>();
        QTRY_VERIFY(listsRead(window));
        QTableView* grid = gridOf(window);
        const int codice = 1;
        QCOMPARE(grid->currentIndex().column(), codice); // the column the list is ordered by

        const quint64 most = typeKeyByKey(grid, QStringLiteral("A0075000"));
        QCOMPARE(shown(grid, codice), QStringLiteral("A0075000"));
        QCOMPARE(grid->currentIndex().row(), 75000);
        QCOMPARE(window->recordset()->text(QStringLiteral("codice")), QStringLiteral("A0075000"));
        QVERIFY2(most <= 200, qPrintable(QStringLiteral("%1 rows read for one key").arg(most)));

        // A pause starts a new text; keys typed quickly go on with it.
        pause();
        typeKeyByKey(grid, QStringLiteral("A0099"));
        QCOMPARE(shown(grid, codice), QStringLiteral("A0099000"));

        // Nothing starts with "A0099X": the row stays where "A0099" put it, at the same bounded cost.
        const quint64 missing = typeKeyByKey(grid, QStringLiteral("X"));
        QCOMPARE(shown(grid, codice), QStringLiteral("A0099000"));
        QCOMPARE(grid->currentIndex().row(), 99000);
        QVERIFY2(missing <= 200, qPrintable(QStringLiteral("%1 rows read for one key").arg(missing)));

        // In another column the keys find there: the description.
        pause();
        QTest::keyClick(grid, Qt::Key_Right);
        typeKeyByKey(grid, QStringLiteral("articolo 4242"));
        QCOMPARE(shown(grid, codice + 1), QStringLiteral("Articolo 4242"));

        // In a number column, by the digits the number is written with; a letter finds nothing there.
        pause();
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(grid->currentIndex().column(), codice - 1);
        const quint64 byNumber = typeKeyByKey(grid, QStringLiteral("99999"));
        QCOMPARE(shown(grid, codice), QStringLiteral("A0099998"));
        QVERIFY2(byNumber <= 200, qPrintable(QStringLiteral("%1 rows read for one key").arg(byNumber)));
        typeKeyByKey(grid, QStringLiteral("A"));
        QCOMPARE(shown(grid, codice), QStringLiteral("A0099998"));
    }

    // A list ordered by name finds a name as its order has it: any letter case, an accented letter
    // apart from its base letter.
    void nameAsTheOrderHasIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("accented, lower case") << QStringLiteral("àrgenti") << QStringLiteral("Àrgenti Luca");
        QTest::newRow("plain, upper case") << QStringLiteral("ARGENTI") << QStringLiteral("argenti Bruno");
        QTest::newRow("mixed case, with a blank")
            << QStringLiteral("ArGeNtI l") << QStringLiteral("ARGENTI LIA");
        QTest::newRow("nothing") << QStringLiteral("zeta") << QStringLiteral("ARGO");
    }

    void nameAsTheOrderHasIt() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        for (const char* name :
             {"Àrgenti Luca", "argenti Bruno", "ARGO", "ARGENTI LIA", "àrgento", "BIANCHI"})
            m_db->execute(QStringLiteral("INSERT INTO clienti (nominativo) VALUES (?)"),
                          {QString::fromUtf8(name)});
        auto* window = Windows::open<contacts::Elencoclienti>();
        QTRY_VERIFY(listsRead(window));
        QTableView* grid = gridOf(window);
        const int nominativo = 1;
        QCOMPARE(grid->currentIndex().column(), nominativo); // the column the list is ordered by
        typeKeyByKey(grid, QStringLiteral("ARGO"));
        QCOMPARE(shown(grid, nominativo), QStringLiteral("ARGO"));
        pause();
        typeKeyByKey(grid, typed);
        QCOMPARE(shown(grid, nominativo), found);
        QCOMPARE(window->records().text(QStringLiteral("nominativo")), found);
    }

    // Keys are joined into one text by the times they were typed at, not by when the list answers
    // them: keys typed quickly that wait behind a slow answer still make one text; a pause between
    // the keys themselves starts a new one.
    void keysJoinedByTheirOwnTimes_data() {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QString>("found");
        QTest::newRow("typed quickly, answered late") << 100 << QStringLiteral("BRUNI");
        QTest::newRow("a pause between the keys")
            << QApplication::keyboardInputInterval() + 100 << QStringLiteral("ROSSI");
    }

    void keysJoinedByTheirOwnTimes() {
        QFETCH(int, gapMs);
        QFETCH(QString, found);
        for (const char* name : {"BERTI", "BRUNI", "ROSSI"})
            m_db->execute(QStringLiteral("INSERT INTO clienti (nominativo) VALUES (?)"),
                          {QString::fromUtf8(name)});
        auto* window = Windows::open<contacts::Elencoclienti>();
        QTRY_VERIFY(listsRead(window));
        QTableView* grid = gridOf(window);
        QCOMPARE(grid->currentIndex().column(), 1); // the names, which the list is ordered by
        quint64 stamp = 100'000;
        for (const QChar c : QStringLiteral("br")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
            press.setTimestamp(stamp);
            QApplication::sendEvent(grid, &press);
            stamp += quint64(gapMs);
            // Each key is handled well after the interval, as behind a slow answer.
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
        }
        QCOMPARE(window->records().text(QStringLiteral("nominativo")), found);
    }
};

QTEST_MAIN(TestTypeAhead)
#include "tst_typeahead.moc"
