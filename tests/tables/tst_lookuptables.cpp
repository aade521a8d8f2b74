/*
 * Drives the lookup table windows as a user would, through their buttons, fields and grid, and
 * compares the outcome in the window, in the recorded messages and in the database. Before each
 * test function, and each data row of one, init sets up a new folder, the database, the report
 * files and the message script; cleanup takes them down in the reverse sense, windows first. The
 * helpers open, press, type and add carry most tests. An answer to a question has to be queued
 * before the click that raises it.
 */
#include "Scratch.h"
#include "ShownReport.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "tables/LookupTableWindow.h"
#include "tables/registerWindows.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using tables::LookupTableWindow;
using ui::Answer;
using ui::Messages;
using ui::Windows;

namespace {

const QString Duplicate = QStringLiteral("Descrizione già presente in archivio !");
const QString CloseQuestion = QStringLiteral("Vuoi uscire senza salvare le modifiche ?");
// The field background expected while a window is browsing. During editing the tests compare
// fields away from the focus with ui::restingFieldColour instead.
const QColor Browsing{0xE0, 0xE0, 0xE0};

// The eleven windows in the order the Tabelle menu opens and closes them all.
const QStringList AllTables = {
    QStringLiteral("tabealiquote"),    QStringLiteral("tabellaaspetto"), QStringLiteral("tabeunita"),
    QStringLiteral("tapagamenti"),     QStringLiteral("Taporto"),        QStringLiteral("tatraspoamezzo"),
    QStringLiteral("tatrasporto"),     QStringLiteral("tabebanche"),     QStringLiteral("TabeCorrieri"),
    QStringLiteral("TaContocorrente"), QStringLiteral("TabeCat"),
};

// Destroys at once what was given to deleteLater. A test function does not go back to the event
// loop by itself, so without this a closed window could still be found by the next check.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Base is the palette colour a QLineEdit paints behind its text, so colours are compared without
// rendering the widget.
QColor background(QWidget* field) {
    return field->palette().color(QPalette::Base);
}

} // namespace

// Qt Test runs the private slots as tests, apart from initTestCase, init, cleanup and the _data
// methods, which feed the test of the same name. The helpers stay in the plain private section,
// because a slot without arguments would be run as a test too.
class TestLookupTables : public QObject {
    Q_OBJECT

private:
    // Declared before m_db, so that even an implicit destruction drops the database handle first
    // and the folder last, the order cleanup follows.
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Counts with a query of its own through m_db, independent of the rows a window holds in its
    // recordset.
    int count(const QString& table) {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    // Gives one field of every row in the order the query returns them. The expected lists are
    // written in the order of insertion, and a changed row is expected to keep its place.
    QStringList column(const QString& table, const QString& field) {
        QStringList out;
        db::Recordset rs(m_db, QStringLiteral("SELECT [%1] FROM [%2]").arg(field, table));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(field);
        return out;
    }

    // Null when the name does not give a LookupTableWindow. The wait of zero milliseconds runs the
    // event loop, so that work queued by the opening is done before the test touches the window.
    static LookupTableWindow* open(const QString& name) {
        auto* window = qobject_cast<LookupTableWindow*>(Windows::openByName(name));
        if (window) QTest::qWait(0); // the cascade on load
        return window;
    }
    // The fields are named Text1_0, Text1_1 and so on. The result is null past the last one, which
    // is what ends the loop in add().
    static QLineEdit* text1(QWidget* w, int i) {
        return w->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
    }
    // The enum value of the button is the number in its object name. click() does nothing on a
    // disabled button, so a press that should have no effect can be tested whether the window
    // disables the button or ignores it.
    static void press(QWidget* w, LookupTableWindow::Button b) {
        w->findChild<QToolButton*>(QStringLiteral("bottone_%1").arg(int(b)))->click();
    }
    // The two editing buttons share one base name: index 1 saves and index 0 cancels.
    static void saveButton(QWidget* w) {
        w->findChild<QToolButton*>(QStringLiteral("Command3d1_1"))->click();
    }
    static void cancelButton(QWidget* w) {
        w->findChild<QToolButton*>(QStringLiteral("Command3d1_0"))->click();
    }
    // Types as the user does, through the field's key filter and length.
    static void type(QLineEdit* field, const QString& text) {
        // clear() goes around the key filter and leaves an empty field, so the typed text replaces
        // the old one; an empty text just empties the field. The keys are sent straight to the
        // field, whether or not it has the focus.
        field->clear();
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else // keyClick knows only ASCII; an accented letter comes as a key with its text
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // QApplication::focusWidget() only tells something while a window of the program is active, so
    // tests that check the focus call this first. QVERIFY leaves only this helper: the failure is
    // recorded, but the calling test goes on.
    static void activate(QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // Adds a row through the window: key typed into field `key`, "12" into every other field.
    static void add(LookupTableWindow* w, int key, const QString& value) {
        // Expects a window that is browsing, and leaves it adding when the row is refused. The
        // filler "12" also passes fields that take digits only, such as the bank codes.
        press(w, LookupTableWindow::Button::New);
        for (int i = 0; QLineEdit* f = text1(w, i); ++i)
            type(f, i == key ? value : QStringLiteral("12"));
        saveButton(w);
    }
    // Stores rows through the database, before a window opens.
    void insert(const QString& table, const QStringList& descriptions) {
        // Fits only tables that have both a descrizione and a commento column. The description is
        // bound as a parameter, so D'ANGELO needs no quoting, and the comment is stored as empty
        // text rather than Null.
        for (const QString& d : descriptions)
            m_db->execute(
                QStringLiteral("INSERT INTO [%1] ([descrizione], [commento]) VALUES (?, '')").arg(table),
                {d});
    }

private slots:
    // Runs once, before the first init: the tests open every window through its registered name.
    void initTestCase() { tables::registerWindows(); }

    void init() {
        // The folder has to come first: Scratch closes all database connections and changes the
        // working folder, so the database is opened only after it.
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        // One report file for each of the eleven windows, k4tabe1.rpt to k4tabe11.rpt.
        // copyResource keeps only the file name, so they land in the folder itself, without
        // "reports/".
        for (int i = 1; i <= 11; ++i)
            m_scratch->copyResource(QStringLiteral("reports/k4tabe%1.rpt").arg(i));
        // Scripting starts before any window opens: the tests read the messages from shown() and
        // last() and supply the answers with queueAnswer().
        Messages::startScript();
        report::setPrintToFile({});
    }

    void cleanup() {
        // A window still in editing, left so by the test or by a check that failed halfway, asks
        // before it closes, and the queued Yes lets it go. For a browsing window nothing is
        // queued, since it asks nothing and the answer would be left over.
        for (const QString& name : AllTables) {
            if (auto* w = qobject_cast<LookupTableWindow*>(Windows::instanceByName(name));
                w && w->mode() != LookupTableWindow::Mode::Browsing)
                Messages::queueAnswer(Answer::Yes);
            Windows::closeByName(name);
        }
        report::Form2::closeIfOpen();
        // The closed windows and the preview are destroyed here, while the database and the folder
        // they worked on still exist.
        flushDeletes();
        // A test that sets the MDI area or the main window uses objects local to its function,
        // which are gone by now, so the pointers to them are dropped.
        Windows::setMdiArea(nullptr);
        Windows::setMainWindow(nullptr);
        report::setPrintToFile({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Each row is a whole run of the test with its own init and cleanup, so no window sees what
    // another one stored.
    void everyWindowAddsChangesPrintsAndDeletes_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("key"); // the field no two rows share
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QStringList>("values"); // first, second, first again (refused), first changed
        QTest::addColumn<QString>("deleteQuestion");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("reportTitle");

        const QString voce = QStringLiteral("Cancello voce ");
        const QString cancellata = QStringLiteral("Voce cancellata !");
        // The third text differs from the first only in letter case, so it must be refused. The
        // fourth replaces the first in the modify step, after which the table holds "Bonifico 60
        // gg" and "RiBa 30 gg".
        const QStringList words{QStringLiteral("Rimessa diretta"), QStringLiteral("RiBa 30 gg"),
                                QStringLiteral("RIMESSA DIRETTA"), QStringLiteral("Bonifico 60 gg")};
        // Serves the windows whose unique text is field 0, stored in descrizione, and that can all
        // use the same four words. The report parameter is the title expected in the report's
        // definition, not a file name.
        auto row = [&](const char* window, const char* caption, const char* table, const char* report,
                       const QString& deleted = QStringLiteral("Voce cancellata !")) {
            QTest::newRow(window) << window << QString::fromUtf8(caption) << table << 0 << "descrizione"
                                  << words << voce << deleted << QString::fromUtf8(report);
        };
        row("tapagamenti", "Tabella Pagamenti", "TabePagamenti", "Tabella Pagamenti");
        row("Taporto", "Tabella Condizioni di trasporto", "TAbePorto", "Tabella Condizioni di trasporto");
        row("tabellaaspetto", "Tabella Aspetto dei beni", "TabeAspetto", "Tabella Aspetto dei beni",
            QStringLiteral("Aspetto dei beni cancellato !"));
        row("tatraspoamezzo", "Tabella Responsabile del trasporto", "TabeAmezzo",
            "Tabella Responsabile del trasporto");
        row("TabeCat", "Tabella Categorie", "TabeCatego", "Tabella Categorie",
            QStringLiteral("Categoria cancellata !"));
        row("tatrasporto", "Tabella Causali di Trasporto", "Trasporto", "Tabella Causali di Trasporto");
        row("tabebanche", "Tabella Banche", "TabeBanche", "Tabella Banche");
        row("TabeCorrieri", "Tabella Corrieri", "TabeCorrieri", "Tabella Corrieri");
        // Units have a row of their own because their field is too short for the common words;
        // "KG" is the repeat of "kg".
        QTest::newRow("tabeunita") << "tabeunita" << QString::fromUtf8("Tabella Unità di misura") << "Unita"
                                   << 0 << "descrizione" << QStringList{"kg", "pz", "KG", "lt"} << voce
                                   << cancellata << QString::fromUtf8("Tabella Unità di misura");
        // A rate has no letters to change the case of, so the refused third value is simply the
        // first again. The decimal sign is a comma.
        QTest::newRow("tabealiquote")
            << "tabealiquote"
            << "Tabella Aliquote"
            << "TabeAliquote" << 0 << "descrizione" << QStringList{"22", "10,5", "22", "4"} << voce
            << cancellata << "Tabella Aliquote IVA";
        // The key is field 1, the account number, since field 0 holds the bank. add() puts "12"
        // into the bank for both accounts, which also shows that a repeated bank is accepted.
        QTest::newRow("TaContocorrente")
            << "TaContocorrente"
            << "Tabella Conto Corrente"
            << "TabeCC" << 1 << "conto_numero" << QStringList{"cc 1234/a", "CC 5678", "CC 1234/A", "CC 9999"}
            << QStringLiteral("Cancello C/C ") << cancellata << "Tabella Conti Correnti";
    }

    // Takes one table through its whole life: empty, two rows added, a duplicate refused, a
    // change, preview, print and deletion. The steps build on each other, and so do the counts:
    // one that goes wrong makes the later checks fail as well.
    void everyWindowAddsChangesPrintsAndDeletes() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(int, key);
        QFETCH(QString, keyColumn);
        QFETCH(QStringList, values);
        QFETCH(QString, deleteQuestion);
        QFETCH(QString, deleted);
        QFETCH(QString, reportTitle);

        LookupTableWindow* w = open(window);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->objectName(), window);
        // Lives until the function ends and watches the grid's model through every step: row
        // signals that do not fit the model's content are reported as test failures.
        QAbstractItemModelTester tester(w->findChild<QTableView*>(QStringLiteral("grid"))->model());

        // An empty table: Modify, Delete, Preview and Print do nothing.
        for (auto b : {LookupTableWindow::Button::Modify, LookupTableWindow::Button::Delete,
                       LookupTableWindow::Button::Preview, LookupTableWindow::Button::Print})
            press(w, b);
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Browsing);
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!report::Form2::instance());

        add(w, key, values[0]);
        add(w, key, values[1]);
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::last().text));
        QCOMPARE(column(table, keyColumn), (QStringList{values[0], values[1]}));
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Browsing);
        QCOMPARE(text1(w, key)->text(), QString());
        QCOMPARE(background(text1(w, key)), Browsing);

        // The same value again, whatever its letter case: refused, nothing written, still adding.
        add(w, key, values[2]);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, Duplicate);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QCOMPARE(count(table), 2);
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Adding);
        QCOMPARE(text1(w, key)->text(), values[2]);
        // Cancel drops the typed row without the question that closing the window would raise: the
        // message count further down is still one.
        cancelButton(w);
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Browsing);
        QCOMPARE(count(table), 2);

        // Modify shows the current (first) row and writes it back changed.
        press(w, LookupTableWindow::Button::Modify);
        QCOMPARE(text1(w, key)->text(), values[0]);
        type(text1(w, key), values[3]);
        saveButton(w);
        // Still only the duplicate's message, so saving the change raised none.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(column(table, keyColumn), (QStringList{values[3], values[1]}));

        // Preview shows every row of the table.
        press(w, LookupTableWindow::Button::Preview);
        QVERIFY(report::Form2::instance());
        // shownReport reads the rows without running the event loop; only completePreview, further
        // down, turns it until the pages are laid out.
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->definition.title, reportTitle);
        QCOMPARE(doc->rows.rowCount(), 2);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
        QVERIFY(completePreview());
        // The second call returns without turning the event loop, because turnsUntil checks its
        // condition before the first turn.
        QVERIFY(completePreview()->pageCount() >= 1);

        // Print asks nothing and closes the open preview first.
        const QString pdf = m_scratch->file(QStringLiteral("stampa.pdf"));
        // With a file set, the print goes there and the test needs no printer; cleanup sets the
        // target back to none.
        report::setPrintToFile(pdf);
        press(w, LookupTableWindow::Button::Print);
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(!report::Form2::instance());
        // QFileInfo gives size 0 for a file that does not exist, so this fails both for a missing
        // file and for an empty one.
        QVERIFY(QFileInfo(pdf).size() > 0);

        // Delete asks about the current row; No keeps it, Yes removes it.
        Messages::clearShown();
        // The click returns only when the question has been answered and the deletion is done or
        // dropped, so the answer must already be waiting.
        Messages::queueAnswer(Answer::No);
        press(w, LookupTableWindow::Button::Delete);
        // For the payments this reads "Cancello voce Bonifico 60 gg ?": the changed text, not the
        // one first stored.
        QCOMPARE(Messages::last().text, deleteQuestion + values[3] + QStringLiteral(" ?"));
        QCOMPARE(Messages::last().title, QStringLiteral("Richiesta"));
        QCOMPARE(Messages::last().defaultAnswer, Answer::No);
        QCOMPARE(count(table), 2);
        Messages::queueAnswer(Answer::Yes);
        press(w, LookupTableWindow::Button::Delete);
        // After a Yes the last message is the confirmation; the question comes just before it.
        QCOMPARE(Messages::last().text, deleted);
        QCOMPARE(Messages::last().title, QStringLiteral("Conferma"));
        QCOMPARE(column(table, keyColumn), QStringList{values[1]});
        // The deleted row stood at position 0, and the row behind it has moved up into that place
        // and become the current one.
        QCOMPARE(w->recordset()->absolutePosition(), 0);
    }

    // The duplicate check compares whole texts, letter case ignored; an apostrophe typed stands for
    // any one character, every other character only for itself.
    void duplicateCheck_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: saved

        const QString ok;
        QTest::newRow("apostrophe, other case") << QStringList{"D'ANGELO"} << "d'angelo" << Duplicate;
        // Typed, D'ANGELO fits any text with one character between D and ANGELO, so the X is
        // enough. The next row turns it round: a stored apostrophe is an ordinary character, which
        // a typed blank does not match.
        QTest::newRow("apostrophe matches any one") << QStringList{"DXANGELO"} << "D'ANGELO" << Duplicate;
        QTest::newRow("blank for apostrophe") << QStringList{"D'ANGELO"} << "D ANGELO" << ok;
        QTest::newRow("asterisk is literal") << QStringList{"ABCD"} << "AB*" << ok;
        QTest::newRow("asterisk stored") << QStringList{"AB*"} << "ab*" << Duplicate;
        QTest::newRow("question mark is literal") << QStringList{"ABC"} << "A?C" << ok;
        QTest::newRow("number sign is literal") << QStringList{"A1C"} << "A#C" << ok;
        QTest::newRow("bracket is literal") << QStringList{"B"} << "[B]" << ok;
        // Were the per cent sign a wildcard, "5%" would fit the stored "5X" and be refused. The
        // asterisk, question mark, number sign and bracket rows work the same way for their own
        // signs.
        QTest::newRow("per cent is literal") << QStringList{"5X"} << "5%" << ok;
        QTest::newRow("per cent stored") << QStringList{"5%"} << "5%" << Duplicate;
        // Letter case has to be ignored beyond ASCII too, which SQLite's built-in LIKE does not
        // do: À equals à here, while the plain A of the next row stays a different letter.
        QTest::newRow("accented capital")
            << QStringList{QString::fromUtf8("CITTÀ")} << QString::fromUtf8("città") << Duplicate;
        QTest::newRow("accent is distinct") << QStringList{QString::fromUtf8("CITTÀ")} << "CITTA" << ok;
        QTest::newRow("longer text") << QStringList{"ALFA"} << "ALFA BETA" << ok;
        // Blanks count as a description and are stored untrimmed; only the empty text is refused.
        QTest::newRow("blanks only") << QStringList{} << "   " << ok;
        QTest::newRow("empty") << QStringList{} << ""
                               << "Inserire Descrizione valida !";
    }

    void duplicateCheck() {
        QFETCH(QStringList, stored);
        QFETCH(QString, typed);
        QFETCH(QString, message);

        // The rows are stored before the window opens, so its check finds them from the start. An
        // empty list leaves the table empty.
        insert(QStringLiteral("TabeAspetto"), stored);
        LookupTableWindow* w = open(QStringLiteral("tabellaaspetto"));
        add(w, 0, typed);
        const QStringList rows = column(QStringLiteral("TabeAspetto"), QStringLiteral("descrizione"));
        if (message.isEmpty()) {
            QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::last().text));
            QCOMPARE(rows, stored + QStringList{typed}); // stored exactly as typed
            // insert() stored empty comments, so the "12" in the last row can only come from the
            // row just added.
            QCOMPARE(column(QStringLiteral("TabeAspetto"), QStringLiteral("commento")).last(),
                     QStringLiteral("12"));
        } else {
            QCOMPARE(Messages::last().text, message);
            QCOMPARE(Messages::last().icon, ui::Icon::Information);
            QCOMPARE(rows, stored);
            QCOMPARE(w->mode(), LookupTableWindow::Mode::Adding);
        }
    }

    // The duplicate check must leave out the row being changed: "Alfa" equals the stored ALFA of
    // that same row and is saved, while "beta" meets the other row and is refused.
    void modifyMayKeepItsOwnDescription() {
        insert(QStringLiteral("TabeCatego"), {"ALFA", "BETA"});
        LookupTableWindow* w = open(QStringLiteral("TabeCat"));
        activate(w);
        press(w, LookupTableWindow::Button::Modify);
        // Text2 has to read "old" once Modify is pressed; vatRateRefusedByTheIndex expects the
        // same text after its refused save.
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("old"));
        QCOMPARE(background(text1(w, 1)), ui::restingFieldColour);
        type(text1(w, 0), QStringLiteral("Alfa"));
        saveButton(w);
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(column(QStringLiteral("TabeCatego"), QStringLiteral("descrizione")),
                 (QStringList{"Alfa", "BETA"}));
        // An empty annotation is stored as the empty text and shown as an empty field.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM TabeCatego WHERE commento = ''")).toInt(),
                 2);

        press(w, LookupTableWindow::Button::Modify);
        // The first row is still the current one, so this tries to turn Alfa into a second BETA.
        type(text1(w, 0), QStringLiteral("beta"));
        saveButton(w);
        QCOMPARE(Messages::last().text, Duplicate);
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Modifying);
        QCOMPARE(QApplication::focusWidget(), text1(w, 0));
        QCOMPARE(background(text1(w, 1)), ui::restingFieldColour);

        // Cancel leaves the table and the current row alone.
        cancelButton(w);
        QCOMPARE(text1(w, 0)->text(), QString());
        QCOMPARE(background(text1(w, 0)), Browsing);
        QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("frame"))->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w->findChild<QTableView*>(QStringLiteral("grid")));
        QCOMPARE(column(QStringLiteral("TabeCatego"), QStringLiteral("descrizione")),
                 (QStringList{"Alfa", "BETA"}));
    }

    // While a row is being typed only Exit acts on the toolbar.
    void toolBarWaitsWhileEditing() {
        insert(QStringLiteral("TabePagamenti"), {"ALFA"});
        LookupTableWindow* w = open(QStringLiteral("tapagamenti"));
        press(w, LookupTableWindow::Button::New);
        type(text1(w, 0), QStringLiteral("NUOVO"));
        for (auto b : {LookupTableWindow::Button::New, LookupTableWindow::Button::Modify,
                       LookupTableWindow::Button::Delete, LookupTableWindow::Button::Preview,
                       LookupTableWindow::Button::Print})
            press(w, b);
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!report::Form2::instance());
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Adding);
        QCOMPARE(text1(w, 0)->text(), QStringLiteral("NUOVO"));
        // Only the ALFA stored at the start: NUOVO is still just typed. The window is left adding,
        // and cleanup answers its closing question.
        QCOMPARE(count(QStringLiteral("TabePagamenti")), 1);
    }

    void closeQuestion() {
        LookupTableWindow* w = open(QStringLiteral("tabeunita"));
        QVERIFY(Windows::closeByName(QStringLiteral("tabeunita"))); // browsing: no question
        QVERIFY(Messages::shown().isEmpty());
        // Destroys the closed window, so that the next open() starts with a new one.
        flushDeletes();

        w = open(QStringLiteral("tabeunita"));
        press(w, LookupTableWindow::Button::New);
        type(text1(w, 0), QStringLiteral("mtq")); // at most three characters
        QCOMPARE(text1(w, 0)->text(), QStringLiteral("mtq").left(3));
        // No must leave the window open with its typed text. The Yes queued further down closes
        // it, and the unsaved unit is lost.
        Messages::queueAnswer(Answer::No);
        press(w, LookupTableWindow::Button::Exit);
        QCOMPARE(Messages::last().text, CloseQuestion);
        QCOMPARE(Messages::last().defaultAnswer, Answer::No);
        QCOMPARE(Windows::instanceByName(QStringLiteral("tabeunita")), w);
        QCOMPARE(text1(w, 0)->text(), QStringLiteral("mtq"));

        Messages::queueAnswer(Answer::Yes);
        // Closing by name has to respect an unsaved row just as the Exit button does, so it needs
        // an answer as well.
        QVERIFY(Windows::closeByName(QStringLiteral("tabeunita")));
        flushDeletes();
        QVERIFY(!Windows::instanceByName(QStringLiteral("tabeunita")));
        QCOMPARE(count(QStringLiteral("Unita")), 0);
    }

    void vatRateField() {
        LookupTableWindow* w = open(QStringLiteral("tabealiquote"));
        press(w, LookupTableWindow::Button::New);
        QLineEdit* rate = text1(w, 0);
        // The field takes digits and a comma: the letter, point, per cent sign, minus and blank
        // are all dropped, and only the 2 is left.
        type(rate, QStringLiteral("a.%- 2"));
        QCOMPARE(rate->text(), QStringLiteral("2"));
        // The last 5 is not taken, so a rate such as 10,5 is as long as the field allows. The
        // annotation below has no such filter and keeps every sign.
        type(rate, QStringLiteral("10,55"));
        QCOMPARE(rate->text(), QStringLiteral("10,5"));
        type(text1(w, 1), QStringLiteral("Ridotta - 10,5% (art. 1)"));
        QCOMPARE(text1(w, 1)->text(), QStringLiteral("Ridotta - 10,5% (art. 1)"));

        rate->clear();
        saveButton(w);
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire % IVA valida !"));
        QCOMPARE(count(QStringLiteral("TabeAliquote")), 0);

        // The refused save left the window adding, so the rate can be typed and saved without
        // pressing New again.
        type(rate, QStringLiteral("10,5"));
        saveButton(w);
        QCOMPARE(column(QStringLiteral("TabeAliquote"), QStringLiteral("descrizione")), QStringList{"10,5"});

        // Entering the rate selects it whole, so the first digit typed replaces it.
        activate(w);
        press(w, LookupTableWindow::Button::Modify);
        QCOMPARE(QApplication::focusWidget(), rate);
        QCOMPARE(rate->selectedText(), QStringLiteral("10,5"));
        // keyClicks is used rather than type(), which would clear the field first and hide whether
        // the digit really replaced the selection.
        QTest::keyClicks(rate, QStringLiteral("4"));
        QCOMPARE(rate->text(), QStringLiteral("4"));
    }

    // A rate the window's check lets through but the unique index refuses: the duplicate message,
    // nothing written and the window back to browsing with empty fields.
    void vatRateRefusedByTheIndex() {
        insert(QStringLiteral("TabeAliquote"), {"10", "20"});
        LookupTableWindow* w = open(QStringLiteral("tabealiquote"));
        press(w, LookupTableWindow::Button::Modify);
        QCOMPARE(text1(w, 0)->text(), QStringLiteral("10"));
        // Meanwhile the row changes elsewhere and another takes its rate.
        m_db->execute(QStringLiteral("UPDATE TabeAliquote SET descrizione = '5' WHERE descrizione = '10'"));
        m_db->execute(
            QStringLiteral("INSERT INTO TabeAliquote (descrizione, commento) VALUES ('10', 'altra')"));
        // The stored rates are now 5, 20 and 10, while the window still edits its row as 10. Only
        // the annotation is typed, so the save tries to write a second 10.
        type(text1(w, 1), QStringLiteral("ordinaria"));
        saveButton(w);
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, Duplicate);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QCOMPARE(w->mode(), LookupTableWindow::Mode::Browsing);
        QCOMPARE(text1(w, 0)->text(), QString());
        QCOMPARE(text1(w, 1)->text(), QString());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("old"));
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT count(*) FROM TabeAliquote WHERE commento = 'ordinaria'"))
                .toInt(),
            0);
        // The two rows stored at the start and the one put in meanwhile; the refused save neither
        // added nor removed any.
        QCOMPARE(count(QStringLiteral("TabeAliquote")), 3);

        // The window goes on working from the stored rows.
        add(w, 0, QStringLiteral("22"));
        QCOMPARE(count(QStringLiteral("TabeAliquote")), 4);
    }

    void vatWindowClosingRaisesTheMainWindow() {
        QWidget main;
        main.show();
        Windows::setMainWindow(&main);
        LookupTableWindow* w = open(QStringLiteral("tabealiquote"));
        // The table window has to be active before it closes; otherwise the main window could have
        // been active all along and the check would prove nothing.
        activate(w);
        QVERIFY(Windows::closeByName(QStringLiteral("tabealiquote")));
        // Window activation arrives through the event loop, so the comparison is retried until it
        // holds or the time is up.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
    }

    void transportGridWarnings_data() {
        QTest::addColumn<int>("descriptionLength");
        QTest::addColumn<int>("commentLength");
        QTest::addColumn<int>("currentColumn");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("message");

        const QString description = QStringLiteral("Fine spazio inserimento campo Descrizione !");
        const QString comment = QStringLiteral("Fine spazio inserimento campo Commento !");
        // The limits are 30 characters for the description and 25 for the comment. The warning
        // depends on the text in the current cell, not on the key: Backspace raises it too.
        QTest::newRow("description full") << 30 << 0 << 0 << int(Qt::Key_A) << description;
        QTest::newRow("description full, backspace") << 30 << 0 << 0 << int(Qt::Key_Backspace) << description;
        // The comment is full at 25, but the current cell is the description with 29, so nothing
        // is shown. "comment 24" is the mirror case.
        QTest::newRow("description 29") << 29 << 25 << 0 << int(Qt::Key_A) << QString();
        QTest::newRow("comment full") << 1 << 25 << 1 << int(Qt::Key_A) << comment;
        QTest::newRow("comment 24") << 30 << 24 << 1 << int(Qt::Key_A) << QString();
        QTest::newRow("empty cell") << 0 << 0 << 1 << int(Qt::Key_A) << QString();
    }

    // A description as long as its field shows whole in the grid: the column is widened to its
    // field's ordinary texts where the window has the room.
    void descriptionsShowWholeInTheGrid_data() {
        QTest::addColumn<QString>("window");
        // (The couriers' grid is wider than its window by design and scrolls sideways: no room.)
        for (const char* window :
             {"tapagamenti", "Taporto", "tabellaaspetto", "tatraspoamezzo", "TabeCat", "tatrasporto"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    void descriptionsShowWholeInTheGrid() {
        QFETCH(QString, window);
        LookupTableWindow* w = open(window);
        // The window is shown and exposed first, because the column widths and visualRect() mean
        // something only once the grid has been laid out.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // An ordinary text in capitals, longer than the field: the window keeps as much as it holds.
        const QString typed = QStringLiteral("MERCE IN CONTO VISIONE PRESSO IL CLIENTE FINALE, FRANCO");
        add(w, 0, typed);
        QVERIFY(Messages::shown().isEmpty());
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        QCOMPARE(grid->model()->rowCount(), 1);
        const QModelIndex cell = grid->model()->index(0, 0);
        const QString stored = cell.data().toString();
        // The stored text must be a shortened start of the typed one. That proves the field was
        // filled to its limit, so the longest description is the one measured.
        QVERIFY(typed.startsWith(stored) && stored.size() < typed.size());
        // The cell's text is elided where it is wider than the cell less its margins.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        // The margin counts on both sides: with a margin of 3, a cell 200 pixels wide leaves 194
        // for the text.
        const int room = grid->visualRect(cell).width() - 2 * margin;
        // elidedText gives the text back unchanged when it fits, so equality means that nothing
        // was cut.
        QCOMPARE(QFontMetrics(grid->font()).elidedText(stored, Qt::ElideRight, room), stored);
    }

    void transportGridWarnings() {
        QFETCH(int, descriptionLength);
        QFETCH(int, commentLength);
        QFETCH(int, currentColumn);
        QFETCH(int, key);
        QFETCH(QString, message);

        // Writes texts of the exact lengths straight to the table, here rows of the letters D and
        // C, so that no field limit or filter of the window plays a part.
        m_db->execute(QStringLiteral("INSERT INTO Trasporto (descrizione, commento) VALUES (?, ?)"),
                      {QString(descriptionLength, u'D'), QString(commentLength, u'C')});
        LookupTableWindow* w = open(QStringLiteral("tatrasporto"));
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        grid->setCurrentIndex(grid->model()->index(0, currentColumn));
        // The clipboard needs some text now, so that its emptying at the end can be told from one
        // that was empty already.
        QGuiApplication::clipboard()->setText(QStringLiteral("appunti"));
        QTest::keyClick(grid, Qt::Key(key));
        if (message.isEmpty()) {
            QVERIFY(Messages::shown().isEmpty());
        } else {
            QCOMPARE(Messages::shown().size(), 1);
            QCOMPARE(Messages::last().text, message);
            QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        }
        // The grid clears the clipboard when it receives the focus (it has it from the opening: the
        // focus leaves it first).
        activate(w);
        // This button only serves as another place for the focus: setFocus() on a grid that
        // already has it would send no focus event, and the clipboard would keep its text.
        w->findChild<QWidget*>(QStringLiteral("bottone_0"))->setFocus();
        QTRY_VERIFY(!grid->hasFocus());
        grid->setFocus();
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void bankCodesTakeDigitsOnly() {
        LookupTableWindow* w = open(QStringLiteral("tabebanche"));
        press(w, LookupTableWindow::Button::New);
        type(text1(w, 0), QStringLiteral("Banca Popolare - Sede 1"));
        for (int i : {1, 2}) {
            // The digits in this text are 0, 3, 0, 6, 9, 1 and 2. The letter, blank, minus and
            // point are dropped and the field stops at five, which leaves 03069.
            type(text1(w, i), QStringLiteral("0a3 -0.6912"));
            QCOMPARE(text1(w, i)->text(), QStringLiteral("03069"));
            QCOMPARE(text1(w, i)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        }
        // A code shorter than five digits must be accepted as well: 0306 is what the first bank
        // stores.
        text1(w, 1)->backspace();
        QCOMPARE(text1(w, 1)->text(), QStringLiteral("0306"));
        saveButton(w);
        // Two banks may share their codes; empty codes are allowed.
        add(w, 1, QStringLiteral("0306"));
        press(w, LookupTableWindow::Button::New);
        type(text1(w, 0), QStringLiteral("Cassa Rurale"));
        saveButton(w);
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(column(QStringLiteral("TabeBanche"), QStringLiteral("ABI")),
                 (QStringList{"0306", "0306", ""}));
        QCOMPARE(column(QStringLiteral("TabeBanche"), QStringLiteral("CAB")),
                 (QStringList{"03069", "12", ""}));

        // A refused name turns both codes silver and leaves the focus on the name.
        activate(w);
        add(w, 1, QStringLiteral("9"));
        QCOMPARE(Messages::last().text, Duplicate); // its name "12" was stored by the second add
        QCOMPARE(background(text1(w, 1)), ui::restingFieldColour);
        QCOMPARE(background(text1(w, 2)), ui::restingFieldColour);
        QCOMPARE(QApplication::focusWidget(), text1(w, 0));
    }

    // Follows the accounts through one window: a bank is required, the number must be unique, and
    // an empty number counts as a number. The message counts run on through the whole test, since
    // nothing clears them.
    void bankAccountRules() {
        const QString table = QStringLiteral("TabeCC");
        LookupTableWindow* w = open(QStringLiteral("TaContocorrente"));
        activate(w);
        QCOMPARE(w->findChild<QTableView*>(QStringLiteral("grid"))->isColumnHidden(0), true);

        press(w, LookupTableWindow::Button::New);
        type(text1(w, 1), QStringLiteral("1234"));
        saveButton(w);
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire una Banca valida !"));
        QCOMPARE(QApplication::focusWidget(), text1(w, 0));
        QCOMPARE(count(table), 0);
        cancelButton(w);

        // Two accounts at one bank; the first without a number is accepted, a second is not.
        auto addAccount = [&](const QString& bank, const QString& number) {
            // add() would put the same filler into the bank; here both the bank and the number are
            // chosen, and the number may be empty.
            press(w, LookupTableWindow::Button::New);
            type(text1(w, 0), bank);
            type(text1(w, 1), number);
            saveButton(w);
        };
        addAccount(QStringLiteral("Banca Alfa"), QStringLiteral("1234"));
        addAccount(QStringLiteral("Banca Alfa"), QString());
        // The one message is still that of the missing bank, so the second account at Banca Alfa,
        // with its empty number, was accepted.
        QVERIFY(Messages::shown().size() == 1);
        // Two empty numbers are equal: the account is refused for its number although its bank is
        // new, and the focus goes to the number.
        addAccount(QStringLiteral("Banca Beta"), QString());
        QCOMPARE(Messages::last().text, Duplicate);
        QCOMPARE(QApplication::focusWidget(), text1(w, 1));
        QCOMPARE(background(text1(w, 0)), ui::restingFieldColour);
        cancelButton(w);
        QCOMPARE(count(table), 2);

        // Modify fills each field from its own column although the grid shows the number first;
        // keeping the number or changing only the bank is saved.
        press(w, LookupTableWindow::Button::Modify);
        QCOMPARE(text1(w, 0)->text(), QStringLiteral("Banca Alfa"));
        QCOMPARE(text1(w, 1)->text(), QStringLiteral("1234"));
        // The number box takes fifteen characters.
        type(text1(w, 1), QStringLiteral("1234567890123456"));
        QCOMPARE(text1(w, 1)->text(), QStringLiteral("123456789012345"));
        type(text1(w, 1), QStringLiteral("1234"));
        type(text1(w, 0), QStringLiteral("Banca Gamma"));
        saveButton(w);
        // The missing bank and the duplicate are the two messages; saving with the account's own
        // number unchanged added none.
        QCOMPARE(Messages::shown().size(), 2);
        QCOMPARE(column(table, QStringLiteral("descrizione_banca")),
                 (QStringList{"Banca Gamma", "Banca Alfa"}));

        // Deleting the account without a number names the empty number.
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        // Row 1 is the account without a number. The cell is taken from column 1 because column 0
        // is hidden.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        Messages::queueAnswer(Answer::Yes);
        press(w, LookupTableWindow::Button::Delete);
        // The last message is the confirmation, so the question is the one before it. The empty
        // number stands between "Cancello C/C " and " ?", hence the two blanks.
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text, QStringLiteral("Cancello C/C  ?"));
        QCOMPARE(column(table, QStringLiteral("conto_numero")), QStringList{"1234"});
    }

    // The movements keep an account's id: a deleted account's id never comes back.
    void bankAccountIdIsNeverReused() {
        LookupTableWindow* w = open(QStringLiteral("TaContocorrente"));
        auto addAccount = [&](const QString& number) {
            press(w, LookupTableWindow::Button::New);
            type(text1(w, 0), QStringLiteral("Banca"));
            type(text1(w, 1), number);
            saveButton(w);
        };
        addAccount(QStringLiteral("A"));
        addAccount(QStringLiteral("B"));
        auto* grid = w->findChild<QTableView*>(QStringLiteral("grid"));
        grid->setCurrentIndex(grid->model()->index(1, 1));
        // Makes sure that the grid's current cell has moved the recordset to B, since Delete acts
        // on the current row.
        QCOMPARE(w->recordset()->text(QStringLiteral("conto_numero")), QStringLiteral("B"));
        Messages::queueAnswer(Answer::Yes);
        press(w, LookupTableWindow::Button::Delete);
        // A and B were given 1 and 2. With B deleted, numbering from the highest id present would
        // give C the 2 again; the check below wants 3.
        addAccount(QStringLiteral("C"));
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT [id conto] FROM TabeCC WHERE conto_numero = 'A'")).toInt(),
            1);
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT [id conto] FROM TabeCC WHERE conto_numero = 'C'")).toInt(),
            3);
    }

    // Inside the main window, the child's own access keys act on it, not on the menu titles that
    // share their letters ("&Anagrafiche", "&Magazzino").
    void accessKeysActOnTheChildWindow() {
        QMainWindow main;
        QMenu* registry = main.menuBar()->addMenu(QStringLiteral("&Anagrafiche"));
        // The menu gets an action so that it could really open: if the key reached the menu bar,
        // the menu would be visible.
        registry->addAction(QStringLiteral("Anagrafica &Clienti"));
        main.menuBar()->addMenu(QStringLiteral("&Magazzino"))->addAction(QStringLiteral("&Inventario"));
        // The main window takes ownership of its central widget, so the area is created with new
        // and goes together with it.
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        Windows::setMdiArea(area);
        Windows::setMainWindow(&main);
        // A row is needed, because Preview and Modify do nothing on an empty table.
        m_db->execute(
            QStringLiteral("insert into TabeAliquote (descrizione, commento) values ('20', 'Ordinaria')"));

        LookupTableWindow* w = open(QStringLiteral("tabealiquote"));
        QVERIFY(w);
        w->findChild<QTableView*>(QStringLiteral("grid"))->setFocus();
        QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));

        // Alt+A belongs both to the window's preview button and to the title "&Anagrafiche". The
        // preview must open and the menu stay closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(report::Form2::instance());
        QVERIFY(!registry->isVisible());
        report::Form2::closeIfOpen();

        // The preview is closed and the focus put back into the grid, so that Alt+M starts from
        // the child window too; it must press Modify and not open "&Magazzino".
        w->findChild<QTableView*>(QStringLiteral("grid"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(w->mode(), LookupTableWindow::Mode::Modifying);
        QCOMPARE(text1(w, 0)->text(), QStringLiteral("20"));
    }

    // Opening all tables in the menu's order leaves the last in front; closing them all in the same
    // order skips none but the one whose closing question is answered No.
    void openAndCloseAllTables() {
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        Windows::setMdiArea(&area);

        for (const QString& name : AllTables)
            QVERIFY2(open(name), qPrintable(name));
        QCOMPARE(area.subWindowList().size(), AllTables.size());
        QVERIFY(area.activeSubWindow());
        QCOMPARE(area.activeSubWindow()->widget()->objectName(), QStringLiteral("TabeCat"));
        // Opening one again brings the open one forward.
        QWidget* vat = Windows::instanceByName(QStringLiteral("tabealiquote"));
        // The same pointer and an unchanged number of subwindows show that no second window was
        // created.
        QCOMPARE(Windows::openByName(QStringLiteral("tabealiquote")), vat);
        QCOMPARE(area.subWindowList().size(), AllTables.size());
        QCOMPARE(area.activeSubWindow()->widget(), vat);

        auto* editing =
            qobject_cast<LookupTableWindow*>(Windows::instanceByName(QStringLiteral("tatraspoamezzo")));
        // This window is sixth of the eleven, so there are windows to close both before and after
        // the one that stays.
        press(editing, LookupTableWindow::Button::New);
        type(text1(editing, 0), QStringLiteral("Mittente"));

        // A single answer is enough: the other ten windows are browsing and close without a
        // question.
        Messages::queueAnswer(Answer::No);
        for (const QString& name : AllTables)
            Windows::closeByName(name);
        // The closed windows must be destroyed before the instances and subwindows are counted.
        flushDeletes();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().text, CloseQuestion);
        for (const QString& name : AllTables)
            QCOMPARE(Windows::instanceByName(name) != nullptr, name == QStringLiteral("tatraspoamezzo"));
        QCOMPARE(area.subWindowList().size(), 1);
        QCOMPARE(text1(editing, 0)->text(), QStringLiteral("Mittente"));
    }
};

// Makes the main function with the QApplication that widgets need. The class is declared in a
// source file, so its moc output is included below.
QTEST_MAIN(TestLookupTables)
#include "tst_lookuptables.moc"
