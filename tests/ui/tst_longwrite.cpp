/*
 * A single Qt test runs a database write through ui::runLongWrite while a timer on the test's own
 * thread looks at the window shown meanwhile. The timer callback records what it sees in a local
 * struct, minimises the main window and waits for it to return. Only then does it set the flag
 * that lets the write finish. The checks come after runLongWrite has returned, so they judge a
 * finished record.
 */
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/ui/LongWrite.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

class TestLongWrite : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
    std::unique_ptr<QWidget> m_main;

private slots:
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("prova.mdb"));
        m_db->execute(QStringLiteral("create table righe (n integer)"));
        m_main = std::make_unique<QWidget>();
        m_main->setWindowTitle(QStringLiteral("Principale"));
        m_main->resize(640, 480);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        ui::Windows::setMainWindow(m_main.get());
    }
    void cleanup() {
        // The main window is unregistered before it is destroyed, so Windows is not left with a
        // pointer to a deleted widget.
        ui::Windows::setMainWindow(nullptr);
        m_main.reset();
        m_db.reset();
        m_scratch.reset();
    }

    // While the write runs, its window has a title of its own and asks the window manager for no
    // buttons (a frame would bring minimise and close buttons), and the program's main window, once
    // minimised, comes back at once and stays on screen after the write has ended.
    void nothingHidesTheProgram() {
        // Atomic because the write polls it in a blocking loop while the timer callback sets it.
        // The timer can only fire if that loop does not hold up this thread's events.
        std::atomic<bool> go{false};
        struct Seen {
            bool window = false;
            Qt::WindowFlags flags;
            QString title;
            QString strip;
            bool minimised = false;
            bool back = false;
        } seen;
        int ticks = 0;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("LongWrite")) return;
            if (!seen.window) {
                seen.window = true;
                seen.flags = modal->windowFlags();
                seen.title = modal->windowTitle();
                if (auto* strip = modal->findChild<QLabel*>(QStringLiteral("titolo")); strip && strip->isVisible())
                    seen.strip = strip->text();
                // Minimised only once the window's looks are recorded. The return leaves the first
                // check for a later tick, 10 ms on.
                m_main->showMinimized();
                seen.minimised = m_main->isMinimized();
                return;
            }
            // Given up to five seconds to come back, as a QTRY_ would.
            seen.back = !m_main->isMinimized() && m_main->isVisible();
            // After 501 looks without success the write is released anyway, so a main window that
            // stays minimised fails the check on `back` instead of hanging the test.
            if (seen.back || ++ticks > 500) {
                watch.stop();
                go = true;
            }
        });
        watch.start();
        const auto failure = ui::runLongWrite(*m_db, QStringLiteral("Prova"), [&go](db::Database& aside, auto&) {
            while (!go)
                QThread::msleep(1);
            aside.execute(QStringLiteral("insert into righe values (1)"));
        });
        QVERIFY(!failure);
        QVERIFY(seen.window);
        // The mask strips the hint bits and leaves the window type, so the frameless hint tested
        // next does not disturb this comparison.
        QCOMPARE(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(seen.flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!(seen.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                Qt::WindowCloseButtonHint)));
        QCOMPARE(seen.title, QStringLiteral("Operazione in corso"));
        QCOMPARE(seen.strip, QStringLiteral("Operazione in corso"));
        QVERIFY(seen.minimised);
        QVERIFY(seen.back);
        QVERIFY(!m_main->isMinimized());
        // The row went in through `aside` and is counted through m_db, which shows that the write
        // is visible to the program's own connection.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from righe")).toInt(), 1);
    }
};

QTEST_MAIN(TestLongWrite)
#include "tst_longwrite.moc"
