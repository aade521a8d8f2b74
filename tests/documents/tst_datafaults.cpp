/*
 * Drives real document windows against a scratch database whose storage is made to fail, then
 * checks both what the user is told and what the file holds. The damage tests store a document,
 * close the connections, overwrite one page of its lines table and hash the file. They then click
 * through the window and compare the hash once it is gone. The last two tests save a new quote,
 * one on a full disk and one with control characters in its note. Messages are recorded instead of
 * shown, so an answer has to be queued before the click that asks for it.
 */
#include "DiskFull.h"
#include "Scratch.h"
#include "documents/ddt/DDdT.h"
#include "documents/frame/FrameServices.h"
#include "documents/invoice/DFattura.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/orders/DOrdiFor.h"
#include "documents/quotes/DPreventivo.h"
#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/ui/DataErrors.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using docframe::DocumentEditor;
using ui::Answer;
using ui::Messages;

// Faults of the file and of the disk met while a document window works: said in Italian, never the
// end of the program, nothing written.
class TestDataFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;

    // A kind that matches none of the four names opens the invoice window, so a misspelt data row
    // would run the invoice again without complaint.
    static std::unique_ptr<DocumentEditor> openWindow(const QString& kind) {
        if (kind == QLatin1String("quote")) return std::make_unique<quotes::DPreventivo>();
        if (kind == QLatin1String("ddt")) return std::make_unique<ddt::DDdT>();
        if (kind == QLatin1String("customer order")) return std::make_unique<orders::DOrdiCli>();
        if (kind == QLatin1String("supplier order")) return std::make_unique<orders::DOrdiFor>();
        return std::make_unique<invoice::DFattura>();
    }

    // One document of the kind in 2004 with enough lines to fill many pages of its lines table.
    static void addDocument(db::Database& d, const QString& header, const QString& lines) {
        const db::TableInfo* info = d.tableInfo(header);
        // Inside a helper QVERIFY returns from the helper only: the failure is recorded, but the
        // calling test carries on.
        QVERIFY(info);
        const bool supplier = info->indexOf(QStringLiteral("id fornitore")) >= 0;
        const bool discounts = info->indexOf(QStringLiteral("sconto")) >= 0;
        const bool typed = info->indexOf(QStringLiteral("tipofattura")) >= 0;
        // The header tables differ in their columns, so the optional ones are added in pairs: %3
        // with %5, %4 with %6. A table with sconto but no tipofattura gets "listino, sconto,
        // sconto2" and the values '1', 0, 0. Changing one half of a pair alone makes the column
        // and value counts disagree.
        d.execute(
            QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, %2, nominativo%3%4) "
                           "values (1, 2004, '2004-03-01', 1, 'Verdi Luigi'%5%6)")
                .arg(header, supplier ? QStringLiteral("[id fornitore]") : QStringLiteral("id_paziente"),
                     discounts ? QStringLiteral(", listino, sconto, sconto2") : QString(),
                     typed ? QStringLiteral(", tipofattura") : QString(),
                     discounts ? QStringLiteral(", '1', 0, 0") : QString(),
                     typed ? QStringLiteral(", 'Fattura Immediata'") : QString()));
        const qint64 id = d.scalar(QStringLiteral("Select max([id fattura]) from [%1]").arg(header)).toLongLong();
        for (int i = 1; i <= 300; ++i)
            d.execute(QStringLiteral("Insert into [%1] ([id fattura], articolo, iva, [qtà], prezzo, importo) "
                                     "values (?, ?, 20, 1, 10, 10)")
                          .arg(lines),
                      {id, QStringLiteral("Riga %1 della descrizione lunga quanto basta").arg(i)});
    }

    // Overwrites the last leaf page of a table in ambrevo4.mdb: its rows can no longer be read.
    static void damageLastLeaf(const QString& table) {
        // Kept outside the block below, so that the database handle is gone before the file is
        // written directly.
        qint64 page = 0;
        qint64 size = 0;
        {
            db::DatabasePtr d = db::Database::open(QStringLiteral("ambrevo4.mdb"));
            // SQLite's dbstat gives one row per page of a table's tree. Asking for leaves leaves
            // out the inner pages that only point to others. With no match the result is null,
            // which reads as 0 and stops at the check on the page below.
            page = d->scalar(QStringLiteral("select max(pageno) from dbstat where name = ? and pagetype = 'leaf'"),
                             {table})
                       .toLongLong();
            size = d->scalar(QStringLiteral("pragma page_size")).toLongLong();
        }
        // With no connection left, the next one has to read the overwritten bytes from disk, not
        // pages it had cached.
        db::Database::closeAll();
        // Page 1 holds the SQLite file header and the schema; overwriting it would spoil the whole
        // database instead of one table.
        QVERIFY(page > 1);
        QFile file(QStringLiteral("ambrevo4.mdb"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1: page 5 of 4096 bytes starts at (5 - 1) * 4096 = 16384.
        QVERIFY(file.seek((page - 1) * size));
        // A page filled with 0xFF has no valid b-tree page type, so SQLite reports corruption on
        // reading it. The file keeps its length.
        file.write(QByteArray(int(size), '\xff'));
    }

    static QByteArray fileHash() {
        QFile file(QStringLiteral("ambrevo4.mdb"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Looks through everything shown since the last clearShown(), so clear before each action or
    // an earlier message will satisfy it. Only the start of the text is compared, leaving what
    // follows the colon free.
    static bool damageSaid() {
        for (const ui::Message& m : Messages::shown())
            if (m.title == QLatin1String("Attenzione") &&
                m.text.startsWith(QStringLiteral("Il file \"ambrevo4.mdb\" è danneggiato:")))
                return true;
        return false;
    }

    // tabRect() is in the tab bar's own coordinates, so the click must go to the bar and not to
    // the tab widget.
    static void clickTab(DocumentEditor& w, int tab) {
        QTabBar* bar = w.tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

private slots:
    void initTestCase() { diskfull::install(); }

    // Runs before every test function and every data row, so each starts from its own scratch
    // folder and an empty message script.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        schema::openAmbrevo();
        Messages::startScript();
        // Puts today in 2004, the year of the document addDocument() stores; the damage tests
        // expect their window to open on that document.
        docframe::setToday(QDate(2004, 3, 15));
    }

    void cleanup() {
        docframe::setToday(std::nullopt);
        Messages::stopScript();
        m_scratch.reset();
    }

    // A damaged page of the lines: the lines scroll and the summary opens without ending the
    // program; the damage is said once for each, naming the file; the window stays usable; the file is
    // left as it was.
    void damagedLinesPage_data() {
        // The three columns must agree: header and lines go straight into the SQL as table names,
        // and have to be the tables that the window of that kind reads.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        QTest::newRow("quote") << "quote" << "preventivi" << "preventi_voci";
        QTest::newRow("invoice") << "invoice" << "fattura" << "fattura_voci";
    }

    void damagedLinesPage() {
        QFETCH(QString, kind);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        addDocument(*db::Database::open(QStringLiteral("ambrevo4.mdb")), header, lines);
        damageLastLeaf(lines);
        // Taken after the damage, so the comparison at the end shows any byte the window wrote, a
        // repair included.
        const QByteArray damaged = fileHash();

        {
            // The block destroys the window before the connections are closed and the file is
            // hashed again.
            auto w = openWindow(kind);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QCOMPARE(w->text(QStringLiteral("Text1_0")), QStringLiteral("1"));
            Messages::clearShown();

            clickTab(*w, 1);
            QCOMPARE(w->tabs()->currentIndex(), 1);
            auto* grid = w->findChild<ui::LinesGrid*>();
            QVERIFY(grid);
            grid->setFocus();
            // Ctrl+End jumps to the end of the grid, which makes it fetch the last of the 300
            // lines.
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            // Retries while events are processed, since the message may come after the key press
            // has returned.
            QTRY_VERIFY(damageSaid());

            // Forgets the grid's message, so that the count of 1 below belongs to the summary
            // alone.
            Messages::clearShown();
            clickTab(*w, 2);
            QTRY_VERIFY(damageSaid());
            QCOMPARE(Messages::shown().size(), 1);

            // Still at work: back to the header, which shows the document.
            clickTab(*w, 0);
            QCOMPARE(w->tabs()->currentIndex(), 0);
            QVERIFY(w->isVisible());
            QCOMPARE(w->text(QStringLiteral("Text1_0")), QStringLiteral("1"));
        }
        // Objects waiting on deleteLater() are not deleted without a running event loop; this
        // deletes them before the connections close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::Database::closeAll();
        QCOMPARE(fileHash(), damaged);
    }

    // A damaged page of the lines met by Anteprima: every kind says the damage, naming the file, and
    // leaves no preview open, empty or not.
    void damagedLinesPreview_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        QTest::newRow("invoice") << "invoice"
                                 << "fattura"
                                 << "fattura_voci";
        QTest::newRow("ddt") << "ddt"
                             << "ddt"
                             << "ddt_voci";
        QTest::newRow("quote") << "quote"
                               << "preventivi"
                               << "preventi_voci";
        QTest::newRow("customer order") << "customer order"
                                        << "ordcli"
                                        << "ordcli_voci";
        QTest::newRow("supplier order") << "supplier order"
                                        << "ordifor"
                                        << "ordifor_voci";
    }

    void damagedLinesPreview() {
        QFETCH(QString, kind);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        // The preview gets its report files, so that the damaged page is the fault it meets and
        // not a missing report.
        for (const QString& file :
             QDir(Scratch::resourcesFolder() + QStringLiteral("/reports")).entryList(QDir::Files))
            m_scratch->copyResource(QStringLiteral("reports/") + file);
        addDocument(*db::Database::open(QStringLiteral("ambrevo4.mdb")), header, lines);
        damageLastLeaf(lines);
        const QByteArray damaged = fileHash();
        {
            auto w = openWindow(kind);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QCOMPARE(w->text(QStringLiteral("Text1_0")), QStringLiteral("1"));
            Messages::clearShown();

            auto* anteprima = w->findChild<QToolButton*>(
                QStringLiteral("ordinati_%1").arg(int(DocumentEditor::PreviewCmd)));
            QVERIFY(anteprima && anteprima->isVisible());
            QTest::mouseClick(anteprima, Qt::LeftButton);
            QTRY_VERIFY(damageSaid());
            // A preview closed with deleteLater() would still exist here; deleting it now lets the
            // next check see whether one was really left open.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!report::Form2::instance());
            QVERIFY(w->isVisible());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::Database::closeAll();
        QCOMPARE(fileHash(), damaged);
    }

    // A full disk during a save: the Italian message, and the document is not stored.
    void diskFullDuringSave() {
        db::DatabasePtr d = db::Database::open(QStringLiteral("ambrevo4.mdb"));
        d->execute(QStringLiteral("Insert into clienti (nominativo, indirizzo, listino) values ('Bianchi Srl', "
                                  "'Via Roma 1', '1')"));
        const qint64 customer = d->scalar(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
        quotes::DPreventivo w;
        w.runCommand(DocumentEditor::NewCmd);
        w.chooseParty(customer);
        Messages::clearShown();
        Messages::queueAnswer(Answer::Yes);
        {
            // The disk is full for this click only: the customer is inserted before it, and the
            // counts below are read after it.
            diskfull::Scope full(diskfull::Mode::Everything);
            QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("ordinati_1")), Qt::LeftButton);
        }
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Non c'è spazio libero sul disco che contiene il file \"ambrevo4.mdb\": "
                                "l'operazione è stata annullata e i dati già registrati restano come erano. "
                                "Liberare spazio sul disco e riprovare."));
        QCOMPARE(d->scalar(QStringLiteral("Select count(*) from preventivi")).toInt(), 0);
        // The number counter must be undone together with the document. Had it moved to 1, the
        // next quote would be number 2 with no number 1 stored.
        QCOMPARE(d->scalar(QStringLiteral("Select PR from Numerazioni")).toInt(), 0);
    }

    // A note pasted with control characters is stored with its line breaks and tabs only.
    void pastedNoteKeepsOnlyText() {
        db::DatabasePtr d = db::Database::open(QStringLiteral("ambrevo4.mdb"));
        d->execute(QStringLiteral("Insert into clienti (nominativo, indirizzo, listino) values ('Bianchi Srl', "
                                  "'Via Roma 1', '1')"));
        const qint64 customer = d->scalar(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
        quotes::DPreventivo w;
        // Shown, unlike the quote in the full disk test, because the paste needs the keyboard
        // focus in the note.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.runCommand(DocumentEditor::NewCmd);
        w.chooseParty(customer);
        auto* note = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1_18"));
        QVERIFY(note);
        note->setFocus();
        // The null is appended separately because fromUtf8() stops at the first null of a literal,
        // which would lose the "!". The space after each \x escape also ends it: without one, the
        // "e" of "entro" would be read as a hex digit. Four characters have to disappear, at 01,
        // 07, 1b and 00, while the line break and tab stay.
        QGuiApplication::clipboard()->setText(QString::fromUtf8("consegna\x01 entro\x07 il 20\n\tpiano\x1b terra") +
                                              QChar(0) + QStringLiteral("!"));
        // Ctrl+V takes the widget's own paste path, which setting the text from code would bypass.
        QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
        Messages::queueAnswer(Answer::Yes);
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("ordinati_1")), Qt::LeftButton);
        QCOMPARE(d->scalar(QStringLiteral("Select note from preventivi")).toString(),
                 QStringLiteral("consegna entro il 20\n\tpiano terra!"));
    }
};

// Written out in place of QTEST_MAIN, which would create a plain QApplication; the windows here
// run under the program's own application class, built before the test object.
int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    TestDataFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datafaults.moc"
