#include "HeldStep.h"
#include "Scratch.h"

#include "reports/Eliminazioni.h"
#include "reports/Purge.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <memory>

// The purge as the user starts it from its window, with the keys: it runs aside while the program
// answers, it removes what the purge removes, a failure midway leaves every table as it was, and a
// bad date is refused once.
class TestPurgeWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
    std::unique_ptr<reports::Eliminazioni> m_dialog;

    // Every row of every table of the file, in rowid order.
    static QStringList dump(db::Database& d) {
        QStringList tables;
        db::Statement names(d,
                            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                           "LIKE 'sqlite%' ORDER BY name"));
        while (names.next())
            tables << names.value(0).toString();
        QStringList out;
        for (const QString& t : tables) {
            db::Statement st(d, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(t));
            while (st.next()) {
                QStringList r{t};
                for (int c = 0; c < st.columnCount(); ++c)
                    r << st.value(c).toString();
                out << r.join(u'|');
            }
        }
        return out;
    }
    int count(const QString& table) {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    void exec(const QString& sql, const QVariantList& params = {}) { m_db->execute(sql, params); }

    // Rows of every kind the purge deletes, dated inside 2002 and outside it, with lines and the
    // article totals they make.
    void fill() {
        exec(QStringLiteral(
            "INSERT INTO [articoli] ([id articolo], [codice], [descrizione]) VALUES (1, 'A1', 'Uno')"));
        for (const char* t : {"ddt", "fattura", "ricevuta", "preventivi", "ordcli", "ordifor"}) {
            for (const char* date : {"2001-12-31", "2002-03-01", "2002-12-31 18:00:00", "2003-01-01"})
                exec(QStringLiteral(
                         "INSERT INTO [%1] ([fattura_n], [anno_fattura], [data_fattura]) VALUES (1, ?, ?)")
                         .arg(QLatin1String(t)),
                     {QString::fromLatin1(date).left(4).toInt(), QString::fromLatin1(date)});
        }
        for (const char* lines : {"fattura_voci", "ricevuta_voci"})
            exec(QStringLiteral("INSERT INTO [%1] ([id fattura], [codice], [rifarticolo], [qtà], [importo]) "
                                "SELECT [id fattura], 'A1', 1, 2, 10 FROM [%2]")
                     .arg(QLatin1String(lines), QString::fromLatin1(lines).section(u'_', 0, 0)));
        for (const char* kind : {"FT", "RF", "NC"})
            for (const char* date : {"2002-05-05", "2003-05-05"})
                exec(QStringLiteral(
                         "INSERT INTO [PagamentiClienti] ([tipo_documento], [data_documento], [anno], "
                         "[Importo]) VALUES (?, ?, ?, 100)"),
                     {QString::fromLatin1(kind), QString::fromLatin1(date),
                      QString::fromLatin1(date).left(4).toInt()});
        // A cash-book row of a document of the year's last day closed the day after stays with "Fattura".
        for (const char* kind : {"FT", "RF", "NC"})
            for (const auto& [reg, doc] :
                 {std::pair{"2002-05-05", "2002-05-05"}, std::pair{"2003-01-01", "2002-12-31"},
                  std::pair{"2003-02-02", "2003-02-02"}})
                exec(QStringLiteral(
                         "INSERT INTO [Primanota] ([tipo], [data_reg], [data doc]) VALUES (?, ?, ?)"),
                     {QString::fromLatin1(kind), QString::fromLatin1(reg), QString::fromLatin1(doc)});
        for (const char* t : {"PagamentiFornitori", "bollette", "movimenti"})
            for (const char* date : {"2002-07-07", "2003-07-07"})
                exec(QStringLiteral("INSERT INTO [%1] ([data]) VALUES (?)").arg(QLatin1String(t)),
                     {QString::fromLatin1(date)});
        m_db->schemaChanged();
    }

    // The purge window, its dates typed and every box ticked as the user does it.
    void openWindow(const QString& from, const QString& to) {
        m_dialog = std::make_unique<reports::Eliminazioni>();
        ui::installAccessKeys(m_dialog.get());
        m_dialog->show();
        m_dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        for (int i = 0; i < 2; ++i) {
            auto* box = m_dialog->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, i == 0 ? from : to);
        }
        for (QCheckBox* box : m_dialog->findChildren<QCheckBox*>())
            if (box->isEnabled()) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::mouseClick(m_dialog->findChild<QLineEdit*>(QStringLiteral("Text1_1")), Qt::LeftButton);
    }
    void startWithKeys() {
        ui::Messages::queueAnswer(ui::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    }
    bool ended() {
        const QList<ui::Message> shown = ui::Messages::shown();
        return !shown.isEmpty() && shown.last().text != shown.first().text;
    }

private slots:
    void initTestCase() { HeldStep::install(); }
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        ui::Messages::startScript();
    }
    void cleanup() {
        m_dialog.reset();
        ui::Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Started with Alt+O, the purge runs while the program answers: a timer armed before it runs
    // while a step of the purge is held, the window says which step, the other windows take no key
    // (a second Alt+O starts nothing) and the program's connection writes nothing meanwhile. It
    // removes the rows the purge removed on the program's connection, and the program's record sets
    // and counts read the file as the purge left it.
    void purgeAnswersWhileItWorks() {
        fill();
        m_db->executeScript(QStringLiteral(
            "CREATE TRIGGER [hold] AFTER DELETE ON [movimenti] BEGIN SELECT held_step(); END"));
        m_db->executeScript(
            QStringLiteral("VACUUM INTO '%1'").arg(m_scratch->file(QStringLiteral("before.mdb"))));
        db::Recordset invoices(m_db, QStringLiteral("fattura"));
        QCOMPARE(invoices.recordCount(), 4);

        openWindow(QStringLiteral("01/01/2002"), QStringLiteral("31/12/2002"));
        QString panel;
        bool writeRefused = false;
        int questionsMeanwhile = -1;
        const HeldStep::Watch held([&] {
            panel = m_dialog->findChild<QLabel*>(QStringLiteral("Panel1"))->text();
            try {
                m_db->execute(QStringLiteral("DELETE FROM [articoli]"));
            } catch (const db::DbError& e) {
                writeRefused =
                    e.text().startsWith(QStringLiteral("Il programma sta eseguendo un'operazione"));
            }
            ui::Messages::queueAnswer(ui::Answer::Yes);
            QTest::keyClick(m_dialog->windowHandle(), Qt::Key_O, Qt::AltModifier);
            QCoreApplication::processEvents();
            questionsMeanwhile = int(ui::Messages::shown().size());
        });
        startWithKeys();
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 20000);

        QVERIFY(held.answered());
        QVERIFY(held.modal());
        QCOMPARE(held.step(), QStringLiteral("Eliminazione: Movimenti C/C (archivio movimenti)"));
        QCOMPARE(panel, QStringLiteral("PROCEDURA IN FUNZIONE..."));
        QVERIFY(writeRefused);
        QCOMPARE(questionsMeanwhile, 1);
        QCOMPARE(ui::Messages::last().text, QStringLiteral("Procedura effettuata !"));
        QCOMPARE(ui::Messages::shown().size(), 2);
        QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("Panel1"))->text(),
                 QStringLiteral("Procedura inattiva..."));
        QCOMPARE(count(QStringLiteral("articoli")), 1);

        // The same rows as the purge run on the program's own connection.
        const db::DatabasePtr before = db::Database::open(QStringLiteral("before.mdb"));
        QSet<int> every;
        for (int i = 0; i < 12; ++i)
            every.insert(i);
        before->executeScript(QStringLiteral("DROP TRIGGER [hold]"));
        reports::purge(*before, every, QDate(2002, 1, 1), QDate(2002, 12, 31));
        QCOMPARE(dump(*m_db), dump(*before));
        QCOMPARE(count(QStringLiteral("fattura")), 2);
        QCOMPARE(count(QStringLiteral("movimenti")), 1);

        // The program's sets and counts see the purge.
        QCOMPARE(db::Recordset(m_db, QStringLiteral("fattura")).recordCount(), 2);
        invoices.refresh();
        QCOMPARE(invoices.recordCount(), 2);
        QCOMPARE(invoices.text(QStringLiteral("data_fattura")), QStringLiteral("31/12/2001"));
    }

    // The purge's progress window is a dialog over the purge's window: a caption of its own, no
    // minimise, maximise or close button, whole on the screen with its step and bar, and a step that
    // lasts has its bar moving.
    void progressWindowIsADialog() {
        fill();
        m_db->executeScript(QStringLiteral(
            "CREATE TRIGGER [hold] AFTER DELETE ON [movimenti] BEGIN SELECT held_step(); END"));
        openWindow(QStringLiteral("01/01/2002"), QStringLiteral("31/12/2002"));
        QString caption;
        Qt::WindowFlags flags;
        bool whole = false, counted = false, moving = false;
        const HeldStep::Watch held([&] {
            QWidget* window = QApplication::activeModalWidget();
            caption = window->windowTitle();
            flags = window->windowFlags();
            const auto* bar = window->findChild<QProgressBar*>(QStringLiteral("avanzamento"));
            const auto* step = window->findChild<QLabel*>(QStringLiteral("passo"));
            const QRect screen = window->screen()->availableGeometry();
            whole = screen.contains(window->frameGeometry()) && window->rect().contains(step->geometry()) &&
                    window->rect().contains(bar->geometry());
            counted = bar->maximum() > 0;
            // While the step is held (at most ten seconds) its bar starts moving.
            moving = QTest::qWaitFor([bar] { return bar->maximum() == 0; }, 9000);
        });
        startWithKeys();
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 20000);
        QVERIFY(held.answered());
        QCOMPARE(caption, QStringLiteral("Operazione in corso"));
        QVERIFY(caption != m_dialog->windowTitle());
        QVERIFY(flags.testFlag(Qt::Dialog));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType button :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            QVERIFY(!flags.testFlag(button));
        QVERIFY(whole);
        QVERIFY(counted);
        QVERIFY(moving);
    }

    // A failure at the purge's last statement, after every other has deleted its rows: every table is
    // as it was, and the window says in Italian that nothing was deleted.
    void failureMidwayLeavesEveryTable() {
        fill();
        m_db->executeScript(QStringLiteral("CREATE TRIGGER [guasto] BEFORE DELETE ON [movimenti] "
                                           "BEGIN SELECT RAISE(ABORT, 'guasto del disco'); END"));
        const QStringList before = dump(*m_db);
        openWindow(QStringLiteral("01/01/2002"), QStringLiteral("31/12/2002"));
        startWithKeys();
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 20000);
        QVERIFY(ui::Messages::last().text.startsWith(
            QStringLiteral("Cancellazione non eseguita, nessun dato è stato cancellato.\n")));
        QVERIFY(ui::Messages::last().text.contains(QStringLiteral("movimenti")));
        QCOMPARE(dump(*m_db), before);
        // The program writes again afterwards.
        exec(QStringLiteral("DELETE FROM [bollette]"));
        QCOMPARE(count(QStringLiteral("bollette")), 0);
    }

    // A first date that is not a date, confirmed with Alt+O from its box or with a click on the start:
    // one message, and the keys are in the box again.
    void badFirstDateIsRefusedOnce_data() {
        QTest::addColumn<bool>("click");
        QTest::newRow("Alt+O") << false;
        QTest::newRow("click") << true;
    }
    void badFirstDateIsRefusedOnce() {
        QFETCH(bool, click);
        fill();
        openWindow(QString(), QStringLiteral("31/12/2002"));
        auto* first = m_dialog->findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::keyClicks(first, QStringLiteral("32/01/2002"));
        ui::Messages::clearShown();
        if (click)
            QTest::mouseClick(m_dialog->findChild<QWidget*>(QStringLiteral("Command3d1_1")), Qt::LeftButton);
        else
            QTest::keyClick(first, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(50);
        QCOMPARE(ui::Messages::shown().size(), 1);
        QCOMPARE(ui::Messages::last().text, QStringLiteral("Data in formato non valido !"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        QTest::keyClick(first, Qt::Key_Backspace);
        QTest::keyClick(first, Qt::Key_3);
        QCOMPARE(first->text(), QStringLiteral("32/01/2003"));
        QCOMPARE(count(QStringLiteral("fattura")), 4);
    }
};

QTEST_MAIN(TestPurgeWindow)
#include "tst_purgewindow.moc"
