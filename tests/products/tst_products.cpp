/*
 * Drives the product windows as a user does, by keys, clicks and commands, and checks the rows
 * stored, the messages shown and the texts left in the boxes. Each test gets its own scratch
 * folder and database from init, which also starts the scripts that answer messages, file choosers
 * and input boxes; cleanup closes the windows before the database goes. The lists are read off the
 * window's thread, so a step that makes a list read again is followed by a wait on listsRead
 * before its rows are compared. Tests about what happens during such a read or write hold it with
 * SlowRow, HeldStarts or HeldStep, check that the window still answers, and then release it.
 */
#include "HeldReads.h"
#include "HeldStep.h"
#include "ListsRead.h"
#include "MenuMainWindow.h"
#include "Scratch.h"
#include "ShownReport.h"
#include "SlowRow.h"

#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/money/Money.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/system/Modulo1.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Windows.h"
#include "products/GestioneInventario.h"
#include "products/GestioneListini.h"
#include "products/GestioneProdotti.h"
#include "products/Laformfamiglia.h"
#include "products/ListCombo.h"
#include "products/ManualPrices.h"
#include "products/Modificaprezzi.h"
#include "products/PriceRule.h"
#include "products/immiartfam.h"
#include "products/immiarticolo.h"
#include "products/registerWindows.h"
#include "products/vedilimmagine.h"
#include "products/xricarico.h"

#include <QAccessible>
#include <QGroupBox>
#include "schema/Schema.h"
#include "shell/boxinputta2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace products;
using ui::Answer;
using ui::Messages;
using ui::Windows;

namespace {

// Stands for the program's input boxes: answers with the next scripted text (none: cancelled).
struct InputScript {
    // Taken from the front, one text for each box shown, whichever of the two registered names
    // opened it. A test that expects a box sets the list just before the command.
    static inline QStringList answers;
    // Gets the title of each box as it is shown, so an empty list proves that a command asked
    // nothing.
    static inline QStringList captions;
};

// Stands in for both input windows. Its edit box carries the object name "testo", the same name by
// which a test finds the box of the real window, and the outcome is told by accept or reject like
// that of an ordinary dialog.
class FakeInputBox : public QDialog {
public:
    FakeInputBox() {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label"));
        testo = new QLineEdit(this);
        testo->setObjectName(QStringLiteral("testo"));
    }
    QLineEdit* testo;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        InputScript::captions << windowTitle();
        // The answer waits for the next turn of the event loop, so the box is fully shown before
        // it closes again. Tying the timer to the box drops the answer if the box is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            if (InputScript::answers.isEmpty()) {
                reject();
                return;
            }
            testo->setText(InputScript::answers.takeFirst());
            accept();
        });
    }
};

// The settings window's markup boxes, as far as the repricing dialog writes them.
class FakeSettings : public QWidget {
public:
    // The boxes are named Text4_0 to Text4_4, one for each price list counted from 0, so the
    // markup of list 3 lands in Text4_2. repricingDialog looks that box up by name after the
    // dialog has written it.
    FakeSettings() {
        for (int i = 0; i < 5; ++i)
            (new QLineEdit(this))->setObjectName(QStringLiteral("Text4_%1").arg(i));
    }
};

// Hands the focus-out event straight to the field, which runs its leave rule even in a dialog that
// was never shown. The application's focus widget does not change, so tests about where the focus
// goes use real keys instead.
void leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Counterpart of leave: the field's entry rule runs, but the field does not become the focus
// widget.
void enter(QWidget* field) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
}

// The text a report paints on its pages, rendered as a PDF would be.
QString paintedText(const report::ReportDocument& document, const QString& pdfPath) {
    QPdfWriter pdf(pdfPath);
    // The page is set up from the report's own orientation before the renderer is asked for its
    // pages, because the layout is made for the page the device has at that moment. The texts of
    // all pages are then joined with line breaks, so a caller can search them with contains.
    report::ReportRenderer::setUpPage(pdf, document.definition.orientation);
    QStringList out;
    for (const QStringList& page : report::ReportRenderer(document).pageTexts(pdf))
        out << page;
    return out.join(u'\n');
}

// Runs `act` on the modal dialog a command opens, once it shows.
void onModal(std::function<void(QWidget*)> act) {
    // Has to be called before the command that opens the box, because that command may not return
    // until the box closes; the timer then fires inside the box's event loop. When no modal box is
    // active yet, the function posts itself again and hands the action on by move, which is why
    // the lambda is mutable. It keeps trying for as long as events are processed.
    QTimer::singleShot(0, [act = std::move(act)]() mutable {
        // A command that reads its list first opens its box once the rows are read.
        if (QWidget* box = QApplication::activeModalWidget())
            act(box);
        else
            onModal(std::move(act));
    });
}

// Types the text key by key, as the user does; a letter beyond ASCII comes as a key with its text.
void type(QWidget* field, const QString& text) {
    // Works one UTF-16 unit at a time, which is enough for the texts used here. For "àss" the
    // first letter goes as an unknown key carrying its text, and the two others as plain key
    // clicks.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void flushDeletes() {
    // Qt leaves deferred deletions pending when posted events are merely processed, so they are
    // asked for by type. The null receiver covers every object; cleanup needs this so that closed
    // windows are destroyed before the database is released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The helpers above the slots prepare articles, dialogs and windows; the slots are the tests. A
// helper cannot end a test by itself, since the QTest macros return only from the function they
// stand in, so the helpers just wait and leave the verdict to the assertions that follow.
class TestProducts : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Builds the column list and the value list side by side, so the n-th mark always belongs to
    // the n-th name. The values are bound, which lets a test store apostrophes and brackets
    // freely, while the names go into the SQL text inside brackets. The extra columns must not
    // repeat codice or descrizione, which are already there. Returns the greatest id in the table,
    // that of the row just inserted.
    qint64 addArticle(const QString& code, const QString& description, const QVariantMap& more = {}) {
        QStringList names{QStringLiteral("codice"), QStringLiteral("descrizione")};
        QVariantList values{code, description};
        for (auto it = more.begin(); it != more.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        m_db->execute(QStringLiteral("INSERT INTO articoli ([%1]) VALUES (%2)")
                          .arg(names.join(QStringLiteral("],[")), marks.join(u',')),
                      values);
        return m_db->scalar(QStringLiteral("SELECT max([id articolo]) FROM articoli")).toLongLong();
    }
    // First column of the first row, read from the database itself and not from a window's record
    // set. A comparison through it therefore tells what was really stored.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    int count(const QString& table) {
        return value(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    // Questions and notices come back in one list, in the order they were shown, since init
    // started the script or since the last clearShown. Comparing the whole list also proves that
    // nothing else was said.
    QStringList messages() {
        QStringList out;
        for (const ui::Message& m : Messages::shown())
            out << m.text;
        return out;
    }

    // A new-article dialog over its own record set, as the product list prepares it.
    struct Entry {
        // Declared before the dialog on purpose: members are destroyed in reverse order, so the
        // dialog, which is given a plain pointer to this record set, goes first.
        std::unique_ptr<db::Recordset> data1;
        std::unique_ptr<immiarticolo> dialog;
    };
    // The mode text decides what the dialog does on confirm: "nuovo" adds an article, "vecchio"
    // changes the one the record set stands on. Only the second loads the boxes from the current
    // row, so the record set is moved to the wanted article before that. With current left at 0
    // the record set stays where it opened.
    Entry entry(const QString& mode, qint64 current = 0) {
        Entry e;
        e.data1 =
            std::make_unique<db::Recordset>(m_db, QStringLiteral("Select * from articoli order by [codice]"));
        if (current) e.data1->findFirst(QStringLiteral("[id articolo] = ?"), {current});
        e.dialog = std::make_unique<immiarticolo>();
        e.dialog->setArticles(e.data1.get());
        e.dialog->Text2->setText(mode);
        if (mode == QLatin1String("vecchio")) e.dialog->loadFrom(*e.data1);
        return e;
    }

    // The entry dialog of a new article, shown and active, with the code and description typed.
    Entry shownEntry(const QString& code) {
        Entry e = entry(QStringLiteral("nuovo"));
        e.dialog->show();
        e.dialog->activateWindow();
        // If the window never becomes active the entry is returned with its boxes untyped, and the
        // caller's first comparison then fails. Typing without this wait could send keys to a
        // dialog that does not have the focus yet.
        if (!QTest::qWaitForWindowActive(e.dialog.get())) return e;
        QTest::mouseClick(e.dialog->Text1[0], Qt::LeftButton);
        type(e.dialog->Text1[0], code);
        QTest::mouseClick(e.dialog->Text1_1, Qt::LeftButton);
        type(e.dialog->Text1_1, QStringLiteral("Articolo"));
        return e;
    }

    // The window belongs to Windows and is closed by name in cleanup, so the pointer is good for
    // the length of one test. The result of the wait is not looked at: when the rows do not arrive
    // in time, the caller's next comparison fails.
    GestioneProdotti* openList() {
        auto* w = Windows::open<GestioneProdotti>();
        // The list is read aside: its rows, once read.
        QTest::qWaitFor([w] { return listsRead(w); });
        return w;
    }

    // A window whose list is read aside, once active and its rows read.
    template <class Window> Window* openRead() {
        // Besides the rows this waits for the window to be active, which keys and focus changes
        // need. Both results are dropped explicitly, since only the calling test can fail on them.
        auto* w = Windows::open<Window>();
        static_cast<void>(QTest::qWaitForWindowActive(w));
        static_cast<void>(QTest::qWaitFor([w] { return listsRead(w); }));
        return w;
    }

private slots:
    void initTestCase() {
        // Runs once, before init opens the first database. Both helpers supply functions that the
        // tests later call from SQL, slow_row in views of held tables and held_step in a trigger.
        SlowRow::install();
        HeldStep::install();
        products::registerWindows();
        // The fakes are registered after the program's own windows. A later registration under the
        // same name takes the earlier one's place, which
        // codeTypedInTheDialogIsFoundByTheCodeSearch also relies on when it swaps the real box in
        // and the fake back.
        Windows::registerFactory(QStringLiteral("boxinputta"), [] { return new FakeInputBox; },
                                 {.opening = ui::Opening::Modal});
        Windows::registerFactory(QStringLiteral("boxinputta2"), [] { return new FakeInputBox; },
                                 {.opening = ui::Opening::Modal});
        Windows::registerFactory(QStringLiteral("Confi"), [] { return new FakeSettings; });
    }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        // The reports are run from files, so a copy of each has to be in this test's scratch
        // folder before any preview or print.
        for (const char* r : {"k4prodo1.rpt", "k4prodo2.rpt", "k4prodo3.rpt", "k4prodo4.rpt", "k4artfam.rpt",
                              "k4listino1.rpt", "k4listino2.rpt", "k4licli3.rpt", "k4inve.rpt"})
            m_scratch->copyResource(QStringLiteral("reports/") + QString::fromLatin1(r));
        Messages::startScript();
        // The rate is a global of the program and manualPrices sets it to 0, so each test has to
        // start from the real one. The article dialog goes by the rate stored in the configura
        // table instead.
        Modulo1::valoreeuro = 1936.27;
        ui::CommonDialogs::startScript();
        InputScript::answers.clear();
        InputScript::captions.clear();
    }

    void cleanup() {
        // The order matters: windows and the report preview are closed, then their pending
        // deletions are carried out, and only then does the database go, because the windows hold
        // record sets on it. QTest calls this after a failed test too, so a window left open by an
        // early return does not reach the next one.
        Windows::closeByName(QStringLiteral("GestioneProdotti"));
        Windows::closeByName(QStringLiteral("GestioneListini"));
        Windows::closeByName(QStringLiteral("GestioneInventario"));
        // The print target is shared by the whole process; priceListsPrint points it to a file in
        // a scratch folder that is about to vanish.
        report::setPrintToFile(QString());
        Windows::closeByName(QStringLiteral("Confi"));
        report::Form2::closeIfOpen();
        flushDeletes();
        ui::CommonDialogs::stopScript();
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // A new Euro article: the Lire cost follows the Euro cost, the prices follow the default markups
    // as stored at the moment of saving, and the dialog stays open, emptied, for the next article.
    void newArticleIsPricedFromTheDefaultMarkups() {
        Entry e = entry(QStringLiteral("nuovo"));
        immiarticolo& d = *e.dialog;
        // In Text1 the code is 0, the Lire cost 2, the minimum stock 3, the picture path 4 and the
        // Euro cost 5. Only the cost box of the article's own currency is enabled; the other is
        // filled by conversion, and a new article starts in Euro.
        QVERIFY(!d.Text1[2]->isEnabled());
        QVERIFY(d.Text1[5]->isEnabled());
        d.Text1[0]->setText(QStringLiteral("A/1"));
        d.Text1_1->setPlainText(QStringLiteral("Vite zincata"));
        // Entering the Euro box must not touch the Lire cost yet. The conversion belongs to
        // leaving it: 10 * 1936.27 is 19362.7, shown as 19363.
        enter(d.Text1[5]);
        QCOMPARE(d.Text1[2]->text(), QStringLiteral("0"));
        d.Text1[5]->setText(QStringLiteral("10,00"));
        leave(d.Text1[5]);
        QCOMPARE(d.Text1[2]->text(), QStringLiteral("19363"));
        // Fifty characters are typed and the first thirty are stored; "FORNITORE DAL NOME MOLTO
        // LUNGO" is exactly thirty long.
        d.combo[2]->setEditText(QStringLiteral("FORNITORE DAL NOME MOLTO LUNGO CHE SUPERA I TRENTA"));
        // The markups change after the dialog was built, so a dialog that had kept the values from
        // its opening would store the wrong prices.
        m_db->execute(QStringLiteral("UPDATE Numerazioni SET ricarico0 = 30, ricarico4 = 100"));
        d.confirm();
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        QCOMPARE(count(QStringLiteral("articoli")), 1);
        const auto row = [&](const char* field) {
            return value(QStringLiteral("SELECT [%1] FROM articoli").arg(QString::fromLatin1(field)));
        };
        QCOMPARE(row("codice").toString(), QStringLiteral("A/1"));
        QCOMPARE(row("costo").toDouble(), 19363.0);
        QCOMPARE(row("costoeuro").toDouble(), 10.0);
        // The price follows the Lire cost already rounded: 19363 at 30% is 25171.9, stored as
        // 25172. List 5 at 100% doubles the cost to 38726, and list 2, whose markup was not set,
        // stores the bare cost.
        QCOMPARE(row("pre1").toDouble(), 25172.0);
        QCOMPARE(row("euro1").toDouble(), 13.0);
        QCOMPARE(row("ric1").toInt(), 30);
        QCOMPARE(row("pre5").toDouble(), 38726.0);
        QCOMPARE(row("pre2").toDouble(), 19363.0);
        QCOMPARE(row("man1").toInt(), 0);
        QCOMPARE(row("inLire").toInt(), 0);
        QCOMPARE(row("totale").toDouble(), 0.0);
        QCOMPARE(row("fornitore").toString(), QStringLiteral("FORNITORE DAL NOME MOLTO LUNGO"));
        // Emptied for a further article, in Euro again.
        QCOMPARE(d.Text1[0]->text(), QString());
        for (int i : {2, 3, 5, 6})
            QCOMPARE(d.Text1[i]->text(), QStringLiteral("0"));
        QVERIFY(!d.Text1[2]->isEnabled());
        QVERIFY(!d.Check1->isChecked());
    }

    // The Lire cost derived from a large Euro cost is longer than the Lire box lets the user type:
    // it is shown and stored whole, and the prices follow it.
    void largeEuroCostStoresTheWholeLireCost() {
        // Expected figures: 600000 * 1936.27 is 1161762000, which at 10% gives 1277938200 for list
        // 1 and unchanged the price of list 2 at 0%. The Euro price of list 1 is 660000.
        m_db->execute(QStringLiteral("UPDATE Numerazioni SET ricarico0 = 10, ricarico1 = 0"));
        Entry e = shownEntry(QStringLiteral("A1"));
        immiarticolo& d = *e.dialog;
        QTest::mouseClick(d.Text1[5], Qt::LeftButton);
        QCoreApplication::processEvents(); // the box selects its text on entry
        // The click has selected the "0" in the box, so the digits replace it. Without the events
        // processed above, the selection could come in the middle of the typing.
        type(d.Text1[5], QStringLiteral("600000"));
        // Tab is a real focus change here, so the conversion is started by the box's own leave
        // rule and not by the leave helper.
        QTest::keyClick(d.Text1[5], Qt::Key_Tab);
        QCOMPARE(d.Text1[2]->text(), QStringLiteral("1161762000"));
        QTest::mouseClick(d.bottone[0], Qt::LeftButton);
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        const auto row = [&](const char* field) {
            return value(QStringLiteral("SELECT [%1] FROM articoli").arg(QString::fromLatin1(field)))
                .toDouble();
        };
        QCOMPARE(row("costoeuro"), 600000.0);
        QCOMPARE(row("costo"), 1161762000.0);
        QCOMPARE(row("pre1"), 1277938200.0);
        QCOMPARE(row("pre2"), 1161762000.0);
        QCOMPARE(row("euro1"), 660000.0);
    }

    // Every code the entry dialog takes is found by the code search, typed the same way in its box.
    void codeTypedInTheDialogIsFoundByTheCodeSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("accented capital") << "àss"
                                          << "ÀSS";
        QTest::newRow("cyrillic and slash") << "жук/1"
                                            << "ЖУК/1";
        QTest::newRow("ideograms") << "中文2"
                                   << "中文2";
    }
    void codeTypedInTheDialogIsFoundByTheCodeSearch() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The search has to go through the program's real box, since the point is that it treats
        // typed keys as the entry dialog does.
        Windows::registerWindow<boxinputta2>({.opening = ui::Opening::Modal});
        // The guard puts the fake box back even when a comparison below returns early; later tests
        // would otherwise wait on a real box that nobody answers.
        const auto scripted = qScopeGuard([] {
            Windows::registerFactory(QStringLiteral("boxinputta2"), [] { return new FakeInputBox; },
                                     {.opening = ui::Opening::Modal});
        });
        // The two neighbours give the list other rows to stand on. It opens on AAA, so the final
        // comparison cannot pass unless the search has really moved the record set.
        addArticle(QStringLiteral("AAA"), QStringLiteral("Primo"));
        addArticle(QStringLiteral("ZZZ"), QStringLiteral("Ultimo"));
        {
            // The inner scope destroys the dialog and its record set before the product list is
            // opened.
            Entry e = shownEntry(typed);
            QTest::mouseClick(e.dialog->bottone[0], Qt::LeftButton);
            QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        }
        QCOMPARE(
            value(QStringLiteral("SELECT codice FROM articoli WHERE descrizione = 'Articolo'")).toString(),
            stored);

        GestioneProdotti* w = openList();
        db::Recordset* rs = w->recordset();
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AAA"));
        QString boxCaption;
        // Armed before the click, as the box runs its own event loop. The caption is copied out
        // while the box exists, and the Return key ends it.
        onModal([&](QWidget* box) {
            boxCaption = box->windowTitle();
            auto* testo = box->findChild<QLineEdit*>(QStringLiteral("testo"));
            type(testo, typed);
            QTest::keyClick(testo, Qt::Key_Return);
        });
        QTest::mouseClick(w->Opzioni[6], Qt::LeftButton);
        QTRY_COMPARE(boxCaption, QStringLiteral("Ricerca per Codice e/o con lettore BarCode"));
        // Still only the message of the save: a code that was not found would have added a second
        // one.
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        QCOMPARE(rs->text(QStringLiteral("codice")), stored);
    }

    // Conferma by its key from the Euro cost box runs the box's leave rule first, as a click does:
    // the Lire cost stored is the one derived from the Euro cost typed.
    void confirmSeesTheCostTyped_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Alt+O") << true;
        QTest::newRow("click") << false;
    }
    void confirmSeesTheCostTyped() {
        QFETCH(bool, byKey);
        Entry e = entry(QStringLiteral("nuovo"));
        immiarticolo& d = *e.dialog;
        ui::installAccessKeys(&d);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClicks(d.Text1[0], QStringLiteral("A1"));
        QTest::keyClicks(d.Text1_1, QStringLiteral("Vite"));
        // The cost is typed and the focus stays in its box, so no leave rule has run when the
        // confirmation comes. An access key does not move the focus as a click does, and without
        // the rule the Lire cost would still be the one from before: 12.5 * 1936.27 is 24203.375,
        // stored as 24203.
        d.Text1[5]->setFocus();
        QTest::keyClicks(d.Text1[5], QStringLiteral("12,50"));
        if (byKey)
            QTest::keyClick(d.Text1[5], Qt::Key_O, Qt::AltModifier);
        else
            QTest::mouseClick(d.bottone[0], Qt::LeftButton);
        QTRY_COMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        QCOMPARE(value(QStringLiteral("SELECT costoeuro FROM articoli")).toDouble(), 12.5);
        QCOMPARE(value(QStringLiteral("SELECT costo FROM articoli")).toDouble(), 24203.0);
    }

    void lireCostGivesEuroCost_data() {
        QTest::addColumn<QString>("lire");
        QTest::addColumn<QString>("euro");
        QTest::newRow("968") << "968"
                             << ",50";
        QTest::newRow("0") << "0"
                           << ",00";
        // An emptied Lire box counts as 0 and is not refused at this point; confirmRefusals shows
        // that the confirmation does refuse an empty cost.
        QTest::newRow("empty") << ""
                               << ",00";
        QTest::newRow("49956") << "49956"
                               << "25,80";
    }
    void lireCostGivesEuroCost() {
        QFETCH(QString, lire);
        QFETCH(QString, euro);
        Entry e = entry(QStringLiteral("nuovo"));
        // Ticking Check1 makes it an article in Lire: the Lire box opens, the Euro box closes, and
        // the conversion runs the other way. 49956 / 1936.27 is 25.8001, shown as "25,80".
        e.dialog->Check1->click();
        QVERIFY(e.dialog->Text1[2]->isEnabled());
        QVERIFY(!e.dialog->Text1[5]->isEnabled());
        e.dialog->Text1[2]->setText(lire);
        leave(e.dialog->Text1[2]);
        QCOMPARE(e.dialog->Text1[5]->text(), euro);
    }

    void rateZeroRefusesTheConversion() {
        // Only the stored rate is set to 0 while the program's global one is still 1936.27, so the
        // refusal proves that the dialog goes by the table. The Lire cost stays as it was instead
        // of being filled with a made-up figure.
        m_db->execute(QStringLiteral("UPDATE configura SET euro = '0'"));
        Entry e = entry(QStringLiteral("nuovo"));
        e.dialog->Text1[5]->setText(QStringLiteral("10"));
        leave(e.dialog->Text1[5]);
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Cambio Lire/Euro non valido: verificare la Configurazione !")});
        QCOMPARE(e.dialog->Text1[2]->text(), QStringLiteral("0"));
    }

    void confirmRefusals_data() {
        QTest::addColumn<int>("emptied"); // -1: all of them
        QTest::addColumn<QString>("message");
        // With everything missing, one message comes and it is about the code: the checks run in
        // order and stop at the first that fails, so the user is told one thing at a time.
        QTest::newRow("all empty") << -1 << "Inserire il Codice Articolo !";
        QTest::newRow("description") << 1 << "Inserire la Descrizione Articolo !";
        QTest::newRow("lire cost") << 2 << "Inserire il Costo in Lire !";
        QTest::newRow("euro cost") << 5 << "Inserire il Costo in Euro !";
        QTest::newRow("minimum stock") << 3 << "Inserire il Sottoscorta Articolo !";
        // 50 is no box number but the mark for this case, which needs text that is present yet not
        // a number.
        QTest::newRow("two commas") << 50 << QString::fromUtf8("Il Costo in Euro non è un numero valido !");
    }
    void confirmRefusals() {
        QFETCH(int, emptied);
        QFETCH(QString, message);
        Entry e = entry(QStringLiteral("nuovo"));
        immiarticolo& d = *e.dialog;
        d.Text1[0]->setText(QStringLiteral("A1"));
        d.Text1_1->setPlainText(QStringLiteral("Dado"));
        if (emptied == -1) {
            d.Text1[0]->clear();
            d.Text1_1->clear();
            for (int i : {2, 3, 5})
                d.Text1[i]->clear();
        } else if (emptied == 1) {
            d.Text1_1->clear();
        } else if (emptied == 50) {
            d.Text1[5]->setText(QStringLiteral("1,,2")); // a paste the key filter never saw
        } else {
            // Here the row's number is the index of the box in Text1: 2, 3 or 5. The other boxes
            // keep valid content, so the message can come only from the one emptied.
            d.Text1[emptied]->clear();
        }
        d.confirm();
        QCOMPARE(messages(), QStringList{message});
        QCOMPARE(count(QStringLiteral("articoli")), 0);
    }

    void duplicateCodeIsRefusedThenCorrected() {
        addArticle(QStringLiteral("A1"), QStringLiteral("Primo"));
        Entry e = entry(QStringLiteral("nuovo"));
        // The code box changes keys as they come: letters turn into capitals, and the space and
        // the hyphen are dropped. "a 1-" therefore becomes A1 and clashes with the article already
        // stored.
        QTest::keyClicks(e.dialog->Text1[0], QStringLiteral("a 1-"));
        QCOMPARE(e.dialog->Text1[0]->text(), QStringLiteral("A1"));
        e.dialog->Text1_1->setPlainText(QStringLiteral("Secondo"));
        e.dialog->confirm();
        QCOMPARE(messages(), QStringList{QString::fromUtf8("Codice già presente in archivio !")});
        QCOMPARE(count(QStringLiteral("articoli")), 1);
        // A refusal leaves the boxes as they are, so the user corrects the code alone and confirms
        // again.
        QCOMPARE(e.dialog->Text1_1->toPlainText(), QStringLiteral("Secondo"));
        Messages::clearShown();
        e.dialog->Text1[0]->setText(QStringLiteral("A2"));
        e.dialog->confirm();
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        QCOMPARE(count(QStringLiteral("articoli")), 2);
    }

    // Changing an article keeps its prices, markups and stock values; the currency stays.
    void modifiedArticleKeepsItsPrices() {
        // Stored in Lire with a price already 50% above its cost. Doubling the cost to 2000 would
        // give 3000 if the price were worked out again, so the 1500 read back shows that it was
        // not.
        const qint64 id = addArticle(QStringLiteral("B1"), QStringLiteral("Bullone"),
                                     {{QStringLiteral("costo"), 1000},
                                      {QStringLiteral("costoeuro"), 0.52},
                                      {QStringLiteral("inLire"), 1},
                                      {QStringLiteral("pre1"), 1500},
                                      {QStringLiteral("euro1"), 0.77},
                                      {QStringLiteral("ric1"), 50},
                                      {QStringLiteral("totale"), 3000},
                                      {QStringLiteral("nomefile"), "/x/y.bmp"}});
        Entry e = entry(QStringLiteral("vecchio"), id);
        immiarticolo& d = *e.dialog;
        QVERIFY(d.Check1->isChecked());
        QVERIFY(d.Text1[2]->isEnabled());
        QVERIFY(!d.Text1[5]->isEnabled());
        QCOMPARE(d.Text1[2]->text(), QStringLiteral("1000"));
        d.Text1_1->setPlainText(QStringLiteral("Bullone inox"));
        d.Text1[2]->setText(QStringLiteral("2000"));
        leave(d.Text1[2]);
        d.confirm();
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        QCOMPARE(value(QStringLiteral("SELECT descrizione FROM articoli")).toString(),
                 QStringLiteral("Bullone inox"));
        QCOMPARE(value(QStringLiteral("SELECT costo FROM articoli")).toDouble(), 2000.0);
        // 2000 / 1936.27 is 1.0329, stored as 1.03: the Euro cost follows the new Lire cost
        // although the prices do not.
        QCOMPARE(value(QStringLiteral("SELECT costoeuro FROM articoli")).toDouble(), 1.03);
        QCOMPARE(value(QStringLiteral("SELECT pre1 FROM articoli")).toDouble(), 1500.0);
        QCOMPARE(value(QStringLiteral("SELECT euro1 FROM articoli")).toDouble(), 0.77);
        QCOMPARE(value(QStringLiteral("SELECT ric1 FROM articoli")).toInt(), 50);
        QCOMPARE(value(QStringLiteral("SELECT totale FROM articoli")).toDouble(), 3000.0);
        QCOMPARE(value(QStringLiteral("SELECT inLire FROM articoli")).toInt(), 1);
        // A change closes the dialog with Accepted, whereas a new article leaves it open for the
        // next one.
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // The chooser: a cancel keeps the stored path; a long path is stored whole.
    void pictureChooser() {
        const QString longPath =
            QStringLiteral("/immagini/articoli/catalogo/duemila/ferramenta/viteria/vite_zincata.jpg");
        const qint64 id = addArticle(QStringLiteral("C1"), QStringLiteral("Chiodo"),
                                     {{QStringLiteral("nomefile"), "/old.bmp"}});
        Entry e = entry(QStringLiteral("vecchio"), id);
        // Nothing is queued for the chooser, which then answers as if cancelled.
        e.dialog->choosePicture(); // cancelled
        QCOMPARE(e.dialog->Text1[4]->text(), QStringLiteral("/old.bmp"));
        // Choosing a file in another folder must not move the program's working folder, on which
        // relative paths depend.
        const QString before = QDir::currentPath();
        ui::CommonDialogs::queueResult(longPath);
        e.dialog->choosePicture();
        QCOMPARE(QDir::currentPath(), before);
        // Guards the test data: with a path of fifty characters or fewer, the comparison below
        // would not show that a long path is kept whole.
        QVERIFY(longPath.size() > 50);
        e.dialog->confirm();
        QCOMPARE(value(QStringLiteral("SELECT nomefile FROM articoli")).toString(),
                 QDir::toNativeSeparators(longPath));
    }

    void deleteAsksAndIdsAreNeverReused() {
        const qint64 composite = addArticle(QStringLiteral("F1"), QStringLiteral("Famiglia"),
                                            {{QStringLiteral("articolocomposto"), 1}});
        // The component row is left behind when its article is deleted. It is harmless only as
        // long as the id is not given out again, since a later composite article with the same id
        // would show it as its own.
        m_db->execute(
            QStringLiteral("INSERT INTO articoli_famiglia ([ID Articolo], Codice, [Qtà], Rifarticolo) "
                           "VALUES (?, 'X', 1, 0)"),
            {composite});
        GestioneProdotti* w = openList();
        // The answers are queued one at a time, each before its question. The first deletion is
        // declined and must change nothing; the second is confirmed.
        Messages::queueAnswer(Answer::No);
        w->run(GestioneProdotti::Command::Delete);
        QCOMPARE(count(QStringLiteral("articoli")), 1);
        Messages::queueAnswer(Answer::Yes);
        w->run(GestioneProdotti::Command::Delete);
        QCOMPARE(messages(), (QStringList{QStringLiteral("Cancello Articolo F1?"),
                                          QStringLiteral("Cancello Articolo F1?"),
                                          QStringLiteral("Articolo cancellato!")}));
        QCOMPARE(count(QStringLiteral("articoli")), 0);
        QCOMPARE(count(QStringLiteral("articoli_famiglia")), 1); // left as it was
        const qint64 next = addArticle(QStringLiteral("F2"), QStringLiteral("Nuova famiglia"),
                                       {{QStringLiteral("articolocomposto"), 1}});
        // A greater id than the deleted one, although the table was empty in between. The family
        // window opened for the new article then finds no component, not the one left from the
        // old.
        QVERIFY(next > composite);
        Laformfamiglia family;
        family.Text2->setText(QString::number(next));
        family.reloadComponents();
        QCOMPARE(family.components()->recordCount(), 0);
    }

    void sortsAndFilters() {
        // Two suppliers differ in one character only, the apostrophe against an X, so the supplier
        // filter below can show what the apostrophe matches. B and C store an empty category and A
        // one with brackets, for the filters by category.
        addArticle(QStringLiteral("B"), QStringLiteral("beta"),
                   {{QStringLiteral("costo"), 5},
                    {QStringLiteral("fornitore"), "D'ANGELO SRL"},
                    {QStringLiteral("categoria"), ""}});
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"),
                   {{QStringLiteral("costo"), 9}, {QStringLiteral("categoria"), "VITI [M6]"}});
        addArticle(QStringLiteral("C"), QStringLiteral("gamma"),
                   {{QStringLiteral("articolocomposto"), 1},
                    {QStringLiteral("fornitore"), "DXANGELO SRL"},
                    {QStringLiteral("categoria"), ""}});
        GestioneProdotti* w = openList();
        // Reads the rows by position, so the current row does not move and no window has to follow
        // it.
        const auto codes = [w] {
            QStringList out;
            for (int r = 0; r < w->recordset()->recordCount(); ++r)
                out << w->recordset()
                           ->valueAt(r, w->recordset()->fieldIndex(QStringLiteral("codice")))
                           .toString();
            return out;
        };
        QCOMPARE(codes(), (QStringList{"A", "B", "C"}));
        w->option(5);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), (QStringList{"A", "B", "C"}));
        w->option(4);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), (QStringList{"C", "B", "A"}));
        w->option(3);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), (QStringList{"C", "B", "A"}));
        w->option(8);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), QStringList{"C"});
        // A supplier's apostrophe matches any one character; brackets are taken as typed.
        w->combo1[0]->setEditText(QStringLiteral("D'ANGELO SRL"));
        // Stands for the user closing the box's list, which is the moment the filter is applied;
        // setting the text alone does nothing to the rows.
        emit w->combo1[0]->listClosed();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), (QStringList{"B", "C"}));
        w->combo1[1]->setEditText(QStringLiteral("VITI [M6]"));
        emit w->combo1[1]->listClosed();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), QStringList{"A"});
        // The two filters exclude each other: choosing a category empties the supplier box, so the
        // list is never narrowed by a supplier that is no longer in force.
        QCOMPARE(w->combo1[0]->currentText(), QString());
        w->combo1[1]->setEditText(QString());
        emit w->combo1[1]->listClosed();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(codes(), (QStringList{"B", "C"})); // no category: the empty text
    }

    // A ten-digit Lire cost, and the Euro cost beside it, show whole in the product list: each
    // column is as wide as its cells need to draw their text.
    // The supplier box: after a pick, letters typed start a new name and Enter filters by the
    // supplier the box shows; a name no supplier starts with is said, the box and the filter kept.
    // A picked name is never edited into one no supplier has: Backspace takes back only the letters
    // typed after the pick, then nothing more.
    void supplierBoxTypedAgain() {
        for (const char* name : {"ROSSI SRL", "VERDI FORNITURE"})
            m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?)"),
                          {QString::fromLatin1(name)});
        addArticle(QStringLiteral("A1"), QStringLiteral("Vite"),
                   {{QStringLiteral("fornitore"), QStringLiteral("ROSSI SRL")}});
        addArticle(QStringLiteral("V1"), QStringLiteral("Dado"),
                   {{QStringLiteral("fornitore"), QStringLiteral("VERDI FORNITURE")}});
        GestioneProdotti* w = openList();
        ListCombo* box = w->combo1[0];
        box->setFocus(Qt::OtherFocusReason);
        db::Recordset* rs = w->recordset();
        // "ros" is completed to the one supplier that starts so, regardless of capitals, and Enter
        // applies it as the filter.
        QTest::keyClicks(box, QStringLiteral("ros"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(box->currentText(), QStringLiteral("ROSSI SRL"));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("A1"));
        // No deletion in between: the first letter after a pick replaces the whole name, instead
        // of being added to "ROSSI SRL".
        QTest::keyClicks(box, QStringLiteral("ver"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(box->currentText(), QStringLiteral("VERDI FORNITURE"));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("V1"));
        // "ve" would still lead to VERDI FORNITURE, but no supplier starts with "vex", so the box
        // shows the bare letters. Enter then brings back the supplier whose articles are still
        // listed.
        QTest::keyClicks(box, QStringLiteral("vex"));
        QCOMPARE(box->currentText(), QStringLiteral("vex"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(messages().last(), QStringLiteral("Fornitore non presente in archivio !"));
        QCOMPARE(box->currentText(), QStringLiteral("VERDI FORNITURE"));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("V1"));
        // Counted here so that the end of the test can prove the editing below raised no further
        // message.
        const qsizetype said = messages().size();
        QTest::keyClicks(box, QStringLiteral("ro"));
        QCOMPARE(box->currentText(), QStringLiteral("ROSSI SRL"));
        // Two letters were typed and four Backspaces and a Delete follow. The first two take the
        // letters back and return the box to the name picked before; the others find nothing typed
        // and must leave that name whole.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->currentText(), QStringLiteral("VERDI FORNITURE"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(box->currentText(), QStringLiteral("VERDI FORNITURE"));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("V1"));
        QCOMPARE(messages().size(), said);
    }

    // Tab or Shift+Tab in the open list of any of the window's boxes closes it choosing nothing (the
    // row reached in the list is not taken) and moves on as the same key on the closed box does.
    void tabLeavesAnOpenList_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("back");
        QTest::newRow("report choice, Tab") << "Combo2" << false;
        QTest::newRow("report choice, Shift+Tab") << "Combo2" << true;
        QTest::newRow("supplier filter, Tab") << "combo1_0" << false;
        QTest::newRow("category filter, Shift+Tab") << "combo1_1" << true;
    }
    void tabLeavesAnOpenList() {
        QFETCH(QString, box);
        QFETCH(bool, back);
        m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES ('ROSSI SRL')"));
        m_db->execute(QStringLiteral("INSERT INTO TabeCatego (descrizione) VALUES ('VITI')"));
        GestioneProdotti* w = openList();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* combo = w->findChild<QComboBox*>(box);
        const QString shown = combo->currentText();
        const Qt::Key tab = back ? Qt::Key_Backtab : Qt::Key_Tab;
        combo->setFocus(Qt::TabFocusReason);
        // Tab is first tried on the closed box to learn which widget follows it. The test thus
        // holds no fixed tab order, only that the open list leads to the same place.
        QTest::keyClick(combo, tab);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next && next != combo);
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(combo->view()->isVisible());
        // Moves the highlight to another row first; if Tab took the highlighted row, the box's
        // text would differ from the one remembered.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), tab);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(combo->currentText(), shown);
    }

    // The article entry's supplier box takes a text of its own: letters typed after a name was taken
    // start a new name, Backspace takes a typed letter back and finds again, and a name no supplier
    // starts with stays as typed and is stored so.
    void entrySupplierBoxTyping() {
        for (const char* name : {"ROSSI SRL", "VERDI FORNITURE"})
            m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?)"),
                          {QString::fromLatin1(name)});
        Entry e = shownEntry(QStringLiteral("X1"));
        ListCombo* box = e.dialog->combo[2];
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("ros"));
        // The letters can arrive before the suppliers, so the completed name appears a little
        // later. The comparisons further down need no wait, as the names are there by then.
        QTRY_COMPARE(box->currentText(), QStringLiteral("ROSSI SRL")); // the suppliers are read aside
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("ROSSI SRL"));
        // The fourth letter spoils the match and the box falls back to what was typed. Taking it
        // back leaves "ver", which is looked up again and completes to VERDI FORNITURE.
        QTest::keyClicks(box, QStringLiteral("verx"));
        QCOMPARE(box->currentText(), QStringLiteral("verx"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QStringLiteral("VERDI FORNITURE"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("Nuovo"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("Nuovo"));
        // The name is not in the suppliers' table and is stored as typed, capitals and small
        // letters included. The filter box of the product list refuses such a name.
        QTest::mouseClick(e.dialog->bottone[0], Qt::LeftButton);
        QCOMPARE(messages().last(), QStringLiteral("Articolo memorizzato !"));
        QCOMPARE(value(QStringLiteral("SELECT fornitore FROM articoli WHERE codice = 'X1'")).toString(),
                 QStringLiteral("Nuovo"));
    }

    // After the rows are read again (a refresh after a save, a new order) the keys are in the column
    // the rows are ordered by: a code or a description typed lands on its row.
    void typedTextAfterTheRowsAreReadAgain() {
        addArticle(QStringLiteral("AB10"), QStringLiteral("Vite"));
        addArticle(QStringLiteral("AB20"), QStringLiteral("Dado"));
        addArticle(QStringLiteral("ZZ"), QStringLiteral("Anello"));
        GestioneProdotti* w = openList();
        db::Recordset* rs = w->recordset();
        const auto typed = [w](const QString& text) {
            // The grid joins keys that follow each other quickly into one search text. Waiting a
            // little longer than that interval makes each text start a search of its own.
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(w->grid, text);
        };
        // The row is changed behind the record set's back and then read again, which resets the
        // grid's model. The key search must still look in the code column afterwards.
        m_db->execute(QStringLiteral("UPDATE articoli SET descrizione = 'Bullone' WHERE codice = 'ZZ'"));
        rs->refresh();
        typed(QStringLiteral("ab2"));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB20"));
        // The order decides where the letters are sought: "vi" finds Vite, the article AB10, only
        // because the rows now go by description.
        QTest::mouseClick(w->Opzioni[2], Qt::LeftButton); // by description
        typed(QStringLiteral("vi"));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB10"));
        QTest::mouseClick(w->Opzioni[1], Qt::LeftButton); // by code, descending
        typed(QStringLiteral("ab1"));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB10"));
    }

    void largeCostsShowWhole() {
        addArticle(QStringLiteral("A1"), QStringLiteral("Pressa"),
                   {{QStringLiteral("costo"), 1234567890.0}, {QStringLiteral("costoeuro"), 637602.27}});
        GestioneProdotti* w = openList();
        QTableView* grid = w->grid;
        const QFontMetrics metrics(grid->font());
        for (const auto& [heading, shown] :
             {std::pair{QStringLiteral("Costo Lire"), QStringLiteral("1.234.567.890")},
              std::pair{QStringLiteral("Costo Euro"), QStringLiteral("637.602,27")}}) {
            // Looks the column up by its heading, so the order of the columns may change. If the
            // heading is not there, the count runs to the end, the cell is invalid and the text
            // comparison fails.
            int column = 0;
            while (column < grid->model()->columnCount() &&
                   grid->model()->headerData(column, Qt::Horizontal).toString() != heading)
                ++column;
            const QModelIndex cell = grid->model()->index(0, column);
            QCOMPARE(cell.data().toString(), shown);
            // The cell's own need, as its delegate lays it out, and one pixel of grid line.
            const int needed = grid->sizeHintForIndex(cell).width() + 1;
            const int width = grid->columnWidth(column);
            QVERIFY2(width > metrics.horizontalAdvance(shown) && width >= needed,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(heading).arg(width).arg(needed)));
        }
    }

    void searches() {
        addArticle(QStringLiteral("AB10"), QStringLiteral("Sconto 50%* speciale"));
        addArticle(QStringLiteral("AB20"), QStringLiteral("sconto 50 normale"));
        addArticle(QStringLiteral("ZZ"), QStringLiteral("L'anello"));
        GestioneProdotti* w = openList();
        db::Recordset* rs = w->recordset();
        // Orders by description on purpose, so that the code search below has to put the list back
        // in the order of the codes by itself; its record source is compared for that.
        w->option(2); // by description
        QTRY_VERIFY(listsRead(w));
        InputScript::answers = {QStringLiteral("AB2")};
        w->option(6);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB20"));
        QCOMPARE(rs->recordSource(), QStringLiteral("Select * from articoli order by [codice]"));
        // No code starts with Q. The user is told, and the list is not emptied.
        InputScript::answers = {QStringLiteral("Q")};
        w->option(6);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(messages().last(), QStringLiteral("Articolo con questo Codice non presente in archivio !"));
        // A typed "*" is no wildcard; an apostrophe stands for any one character.
        Messages::clearShown();
        InputScript::answers = {QStringLiteral("SCONTO 50%*")};
        w->option(7);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB10"));
        // As a wildcard, "5*0" would match both descriptions with "50". Taken as typed it matches
        // none, so the message comes.
        InputScript::answers = {QStringLiteral("SCONTO 5*0")};
        w->option(7);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo non presente in archivio !")});
        QCOMPARE(InputScript::captions.last(), QStringLiteral("Ricerca per descrizione"));
        InputScript::answers = {QStringLiteral("L'ANELLO")};
        w->option(7);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("ZZ"));
        // Anywhere in the description: the list holds the matches only, none gives an empty list.
        w->Check->setChecked(true);
        InputScript::answers = {QStringLiteral("50")};
        w->option(7);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 2);
        Messages::clearShown();
        InputScript::answers = {QStringLiteral("NIENTE")};
        w->option(7);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 0);
        QVERIFY(Messages::shown().isEmpty());
        // Sorting by code also lifts the filter, and all three articles are back.
        w->option(0);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 3);
    }

    // Inside the main window, the list's "Cod." and "Descr." buttons answer the keys their tooltips
    // name, Alt+T ahead of the main menu's "&Tabelle".
    void searchButtonsAnswerTheirKeys_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("Alt+B by code") << Qt::Key_B << "AB2"
                                       << "AB20";
        QTest::newRow("Alt+T by description") << Qt::Key_T << "L'ANELLO"
                                              << "ZZ";
    }
    void searchButtonsAnswerTheirKeys() {
        QFETCH(Qt::Key, key);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        addArticle(QStringLiteral("AB10"), QStringLiteral("Vite"));
        addArticle(QStringLiteral("AB20"), QStringLiteral("Dado"));
        addArticle(QStringLiteral("ZZ"), QStringLiteral("L'anello"));
        // The main window carries a menu whose access key is also T. The list's button has to win
        // that key while its window is in use, and the menu must stay shut.
        MenuMainWindow main({QStringLiteral("&Tabelle")});
        auto* w = qobject_cast<GestioneProdotti*>(main.open(QStringLiteral("GestioneProdotti")));
        QVERIFY(w);
        QTRY_VERIFY(listsRead(w));
        w->grid->setFocus();
        InputScript::answers = {typed};

        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        // The scripted text being gone shows that the key has opened an input box and that the box
        // has taken its answer.
        QTRY_VERIFY(InputScript::answers.isEmpty());
        QCOMPARE(w->recordset()->text(QStringLiteral("codice")), found);
        QVERIFY(!main.menu(Qt::Key_T)->isVisible());
    }

    void emptyListCommandsDoNothing() {
        GestioneProdotti* w = openList();
        // None of these has a current article to act on, and each must return quietly. The
        // description search does not even open its box, which the empty list of captions proves.
        for (auto c : {GestioneProdotti::Command::Modify, GestioneProdotti::Command::Delete,
                       GestioneProdotti::Command::Family, GestioneProdotti::Command::Preview,
                       GestioneProdotti::Command::Print})
            w->run(c);
        w->option(7);
        QTRY_VERIFY(listsRead(w));
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(InputScript::captions.isEmpty());
        // The report on low stock is the one command here that speaks up when there is no article.
        w->underStock();
        QTRY_COMPARE(messages(), QStringList{QStringLiteral("Nessun articolo in archivio !")});
    }

    void familyNeedsACompositeArticle() {
        addArticle(QStringLiteral("S1"), QStringLiteral("Singolo"));
        GestioneProdotti* w = openList();
        w->run(GestioneProdotti::Command::Family);
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo singolo e non composto (Famiglia) !")});
    }

    void picturePreviewFailures_data() {
        QTest::addColumn<QString>("name"); // in the scratch folder
        QTest::addColumn<QString>("message");
        // A missing folder and a missing file have messages of their own. A file that is there but
        // holds no picture gives neither message, only an empty preview.
        QTest::newRow("no folder") << "manca/foto.bmp"
                                   << QString::fromUtf8("Il percorso specificato è errato !");
        QTest::newRow("no file") << "foto.bmp"
                                 << QString::fromUtf8("Il File specificato è errato o mancante !");
        QTest::newRow("not a picture") << "testo.bmp" << QString();
        QTest::newRow("a picture") << "vera.png" << QString();
    }
    void picturePreviewFailures() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Plain text under a picture's extension, so the failure comes from reading the content
        // and not from looking for the file.
        QFile text(m_scratch->file(QStringLiteral("testo.bmp")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("non sono un'immagine");
        text.close();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_scratch->file(QStringLiteral("vera.png"))));
        addArticle(QStringLiteral("P1"), QStringLiteral("Con foto"),
                   {{QStringLiteral("nomefile"), m_scratch->file(name)}});
        GestioneProdotti* w = openList();
        w->previewPicture();
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(!w->Image1->pixmap().isNull(), name == QLatin1String("vera.png"));
    }

    void viewerScrollArithmetic_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide and low") << QSize(900, 100);
        // The viewport's size is known only once the viewer exists, so an empty size stands for
        // it. The test then makes the picture 17 pixels smaller than the window each way, where
        // both maxima must be exactly 0.
        QTest::newRow("as large as the viewport") << QSize(0, 0); // sized below
        QTest::newRow("large") << QSize(2000, 1500);
    }
    void viewerScrollArithmetic() {
        QFETCH(QSize, size);
        vedilimmagine shown;
        QImage picture(size.isEmpty() ? QSize(shown.width() - 17, shown.height() - 17) : size,
                       QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString path = m_scratch->file(QStringLiteral("foto.bmp"));
        QVERIFY(picture.save(path));
        shown.load(path);
        QVERIFY(Messages::shown().isEmpty());
        // The maximum is the picture's extent less the viewport's, so it is negative when the
        // picture is the smaller one. A picture 900 wide in a viewport 600 wide would give 300,
        // and one 100 high in a viewport 400 high would give -300.
        const int maxH = picture.width() - shown.Picture1->width();
        const int maxV = picture.height() - shown.Picture1->height();
        QCOMPARE(shown.horizontalMaximum(), maxH);
        QCOMPARE(shown.verticalMaximum(), maxV);
        QCOMPARE(shown.Picture2->size(), picture.size());
        // The value runs from 0 towards the maximum, negative ones too, and shifts the picture by it.
        shown.HScroll1->setValue(maxH);
        shown.VScroll1->setValue(maxV);
        QCOMPARE(shown.Picture2->pos(), QPoint(-maxH, -maxV));
        if (size.isEmpty()) {
            QCOMPARE(maxH, 0);
            QCOMPARE(maxV, 0);
        }
    }

    void componentsAreAddedChangedAndRemoved() {
        const qint64 composite = addArticle(QStringLiteral("K1"), QStringLiteral("Kit"),
                                            {{QStringLiteral("articolocomposto"), 1}});
        const qint64 part =
            addArticle(QStringLiteral("V1"), QStringLiteral("Vite"), {{QStringLiteral("unita"), "PZ"}});
        Laformfamiglia family;
        QTRY_VERIFY(listsRead(&family));
        family.Text2->setText(QString::number(composite));
        family.reloadComponents();
        // The article to add is the one the form's own article list stands on, so that list is
        // moved to the part first, once its rows are read.
        family.articles()->findFirst(QStringLiteral("[id articolo] = ?"), {part});
        Messages::queueAnswer(Answer::Yes);
        family.addArticle();
        // The same article may be in a family more than once. Each addition asks, and each makes a
        // row of its own with quantity 1 instead of raising the quantity of the first.
        Messages::queueAnswer(Answer::Yes);
        family.addArticle();
        QCOMPARE(family.components()->recordCount(), 2);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM articoli_famiglia WHERE [ID Articolo] = ? AND "
                                      "Rifarticolo = ? AND [Qtà] = 1 AND [Unità] = 'PZ'"),
                       {composite, part})
                     .toInt(),
                 2);

        // A free component: entered by hand, never modified.
        immiartfam entry;
        // The dialog writes through the form's own component record set, under the id of the
        // composite article passed along with it.
        entry.setComponents(family.components(), composite);
        entry.Text2->setText(QStringLiteral("nuovo"));
        entry.Text1[0]->setText(QStringLiteral("LIBERO"));
        entry.Text1_1->setPlainText(QStringLiteral("Componente libero"));
        entry.Text1[2]->setText(QString());
        entry.confirm();
        // An empty quantity and one that is not a number are refused with the same message. The
        // first two messages, skipped by the comparison below, are the questions asked when the
        // part was added.
        entry.Text1[2]->setText(QStringLiteral("1,,5"));
        entry.confirm();
        QCOMPARE(messages().mid(2), (QStringList{QString::fromUtf8("Inserire Quantità !"),
                                                 QString::fromUtf8("Inserire Quantità !")}));
        entry.Text1[2]->setText(QStringLiteral("2,5"));
        entry.confirm();
        QCOMPARE(messages().last(), QStringLiteral("Articolo memorizzato nella Famiglia !"));
        QCOMPARE(entry.Text1[2]->text(), QStringLiteral("0"));
        // A reference of 0 marks a component typed by hand. The family window goes by it when it
        // refuses to modify such a row.
        QCOMPARE(value(QStringLiteral("SELECT Rifarticolo FROM articoli_famiglia WHERE Codice = 'LIBERO'"))
                     .toInt(),
                 0);
        QCOMPARE(value(QStringLiteral("SELECT [ID Articolo] FROM articoli_famiglia WHERE Codice = 'LIBERO'"))
                     .toLongLong(),
                 composite);
        QCOMPARE(
            value(QStringLiteral("SELECT [Qtà] FROM articoli_famiglia WHERE Codice = 'LIBERO'")).toDouble(),
            2.5);

        family.reloadComponents();
        family.components()->moveLast(); // the free one
        bool opened = false;
        // A safety net: if the dialog opened after all, run would wait in it for good. The timer
        // closes it and records that it was there.
        QTimer::singleShot(0, [&] {
            if (auto* dialog =
                    qobject_cast<QDialog*>(Windows::instanceByName(QStringLiteral("immiartfam")))) {
                opened = true;
                dialog->reject();
            }
        });
        family.run(Laformfamiglia::Command::Modify);
        // When run returns at once the timer has not fired yet. It is let through here, so that it
        // cannot strike the dialog opened in the next step.
        QCoreApplication::processEvents();
        QVERIFY(!opened);

        // A component taken from an article is changed and keeps its reference.
        family.components()->moveFirst();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<immiartfam*>(Windows::instanceByName(QStringLiteral("immiartfam")));
            // Inside the lambda QVERIFY returns from the lambda only. The flag is set after it, so
            // the check on the flag below fails the test itself if the dialog was missing.
            QVERIFY(dialog);
            opened = true;
            QCOMPARE(dialog->Text1[0]->text(), QStringLiteral("V1"));
            dialog->Text1[2]->setText(QStringLiteral("4"));
            dialog->confirm();
        });
        family.run(Laformfamiglia::Command::Modify);
        QVERIFY(opened);
        // Just one of the two rows for the same part has the new quantity: the change goes to the
        // current row, not to each row with that reference.
        QCOMPARE(value(QStringLiteral(
                           "SELECT count(*) FROM articoli_famiglia WHERE Rifarticolo = ? AND [Qtà] = 4"),
                       {part})
                     .toInt(),
                 1);

        Messages::clearShown();
        Messages::queueAnswer(Answer::Yes);
        family.run(Laformfamiglia::Command::Delete);
        QCOMPARE(messages().first(), QStringLiteral("Cancello Articolo V1 dalla Famiglia ?"));
        QCOMPARE(family.components()->recordCount(), 2);
    }

    void repricingDialog() {
        addArticle(QStringLiteral("R1"), QStringLiteral("Uno"),
                   {{QStringLiteral("costo"), 1234},
                    {QStringLiteral("costoeuro"), 2.3},
                    {QStringLiteral("man3"), 1}});
        Windows::openByName(QStringLiteral("Confi"));
        auto* settingsBox = Windows::instanceByName(QStringLiteral("Confi"))
                                ->findChild<QLineEdit*>(QStringLiteral("Text4_2"));
        xricarico d;
        d.Label2->setText(QStringLiteral("3"));
        // Buttons 1 and 2 add 5 and 10, and buttons 5, 6 and 7 take off 1, 5 and 10. The clicks
        // climb to 35 and come down by 21, to 14.
        for (int i : {2, 2, 2, 1, 5, 6, 6, 7})
            d.scelta[i]->click(); // 10+10+10+5, then -1 -5 -5 -10
        QCOMPARE(d.Text1->text(), QStringLiteral("14"));
        // More is taken off than is left, and the markup rests at 0 instead of going negative.
        // Eleven clicks of button 9 from 1000 further down end at 0 as well, so the four clicks
        // after them give 35.
        for (int i : {9, 8})
            d.scelta[i]->click();
        QCOMPARE(d.Text1->text(), QStringLiteral("0"));
        for (int i = 0; i < 10; ++i)
            d.scelta[4]->click();
        QCOMPARE(d.Text1->text(), QStringLiteral("1000"));
        for (int i : {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 2, 2, 2, 1})
            d.scelta[i]->click();
        QCOMPARE(d.Text1->text(), QStringLiteral("35"));

        // Declining cancels the repricing but not the box in the settings window, which already
        // shows the new markup. The prices and the stored default markup stay untouched.
        Messages::queueAnswer(Answer::No);
        d.confirm();
        QCOMPARE(messages(),
                 (QStringList{QStringLiteral("Eseguo un ricalcolo dei prezzi degli articoli in base alla "
                                             "nuova  % 35 ?"),
                              QStringLiteral("Procedura annullata !")}));
        QCOMPARE(settingsBox->text(), QStringLiteral("35"));
        QCOMPARE(value(QStringLiteral("SELECT pre3 FROM articoli")).toDouble(), 0.0);
        QCOMPARE(value(QStringLiteral("SELECT ricarico2 FROM Numerazioni")).toInt(), 0);

        Messages::clearShown();
        Messages::queueAnswer(Answer::Yes);
        d.confirm();
        QCOMPARE(messages().last(), QStringLiteral("Modifica eseguita correttamente !"));
        // 1234 at 35% is 1665.9, cut to 1665, while 3.105 Euro becomes 3.11. The article's manual
        // mark is cleared as well, since its price follows the cost again.
        QCOMPARE(value(QStringLiteral("SELECT pre3 FROM articoli")).toDouble(), 1665.0);
        QCOMPARE(value(QStringLiteral("SELECT euro3 FROM articoli")).toDouble(), 3.11);
        QCOMPARE(value(QStringLiteral("SELECT man3 FROM articoli")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("SELECT ricarico2 FROM Numerazioni")).toInt(), 35);
    }

    // Confirmed with Alt+O, the repricing runs aside: a timer armed before it runs while its write is
    // held, and a record set the program read before shows the new prices; a failure is said and
    // changes no price.
    void repricingAnswersWhileItWorks_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        QTest::newRow("held") << "SELECT held_step()"
                              << "Modifica eseguita correttamente !";
        QTest::newRow("failure") << "SELECT RAISE(ABORT, 'guasto')"
                                 << "Ricalcolo non eseguito";
    }
    void repricingAnswersWhileItWorks() {
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        addArticle(QStringLiteral("R1"), QStringLiteral("Uno"),
                   {{QStringLiteral("costo"), 1000}, {QStringLiteral("costoeuro"), 0.52}});
        addArticle(QStringLiteral("R2"), QStringLiteral("Due"),
                   {{QStringLiteral("costo"), 999}, {QStringLiteral("costoeuro"), 10.01}});
        // The row's text becomes the body of a trigger on each updated article. It either holds
        // the writing from within or makes it fail, without the program's code knowing of the
        // test.
        m_db->executeScript(
            QStringLiteral("CREATE TRIGGER [hold] AFTER UPDATE ON [articoli] BEGIN %1; END").arg(trigger));
        // Opened before the repricing and read once, so that it has the old prices in hand. The
        // comparisons at the end ask the same object again, without an explicit refresh.
        db::Recordset articles(m_db, QStringLiteral("articoli"));
        QCOMPARE(articles.field(QStringLiteral("pre2")).toDouble(), 0.0);
        xricarico d;
        ui::installAccessKeys(&d);
        d.Label2->setText(QStringLiteral("2"));
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Buttons 2 and 1 add 10 and 5, so the list is repriced at 15%.
        for (int i : {2, 1})
            QTest::mouseClick(d.scelta[i], Qt::LeftButton);
        // Set up before the key, as it has to be watching when the write reaches the trigger.
        const HeldStep::Watch held;
        Messages::queueAnswer(Answer::Yes);
        QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);
        // Two messages end the wait, the question and the outcome. The limit is wide because the
        // writing is held for a while on purpose.
        QTRY_VERIFY_WITH_TIMEOUT(Messages::shown().size() == 2, 20000);
        QVERIFY(Messages::last().text.startsWith(message));
        if (trigger.contains(QLatin1String("RAISE"))) {
            // The sums cover both articles and both currencies, so one row written and not taken
            // back would show. The default markup must be as before too.
            QCOMPARE(value(QStringLiteral("SELECT sum(pre2) + sum(euro2) FROM articoli")).toDouble(), 0.0);
            QCOMPARE(value(QStringLiteral("SELECT ricarico1 FROM Numerazioni")).toInt(), 0);
            return;
        }
        QVERIFY(held.answered());
        QVERIFY(held.modal());
        QCOMPARE(held.step(), QStringLiteral("Ricalcolo dei prezzi del listino 2"));
        // 1000 at 15% is 1150, and 0.52 Euro gives 0.598, stored as 0.60. The next article's 999
        // gives 1148.85, cut to 1148.
        QCOMPARE(articles.field(QStringLiteral("pre2")).toDouble(), 1150.0);
        QCOMPARE(articles.field(QStringLiteral("euro2")).toDouble(), 0.60);
        articles.moveNext();
        QCOMPARE(articles.field(QStringLiteral("pre2")).toDouble(), 1148.0);
        QCOMPARE(value(QStringLiteral("SELECT ricarico1 FROM Numerazioni")).toInt(), 15);
    }

    void reportsRun_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("rows");
        QTest::newRow("Singolo Prodotto") << 0 << 1;
        QTest::newRow("x Codice") << 1 << 2;
        QTest::newRow("x Famiglia") << 2 << 1;
        QTest::newRow("x Fornitore") << 3 << 2;
        QTest::newRow("x Categoria") << 4 << 2;
    }
    void reportsRun() {
        QFETCH(int, choice);
        QFETCH(int, rows);
        const qint64 kit = addArticle(QStringLiteral("K1"), QStringLiteral("Kit"),
                                      {{QStringLiteral("articolocomposto"), 1}});
        addArticle(QStringLiteral("V1"), QStringLiteral("Vite"), {{QStringLiteral("fornitore"), "ROSSI"}});
        m_db->execute(
            QStringLiteral(
                "INSERT INTO articoli_famiglia ([ID Articolo], Codice, Descrizione, [Qtà], Rifarticolo) "
                "VALUES (?, 'V1', 'Vite', 2, 0)"),
            {kit});
        GestioneProdotti* w = openList();
        // With nothing chosen in the box, the preview does nothing and opens no window.
        w->run(GestioneProdotti::Command::Preview);
        QVERIFY(!report::Form2::instance()); // no report chosen
        w->Combo2->setCurrentIndex(choice);
        // The last article by code is V1. The report on a single product therefore has one row,
        // and the one by family has the single component of K1.
        w->recordset()->moveLast();
        w->run(GestioneProdotti::Command::Preview);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), rows);
        // A field the report names but the data does not supply is gathered here by name. The
        // report would still open, so the row count alone would not reveal it.
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
    }

    // Leaving a markup box derives that list's prices from the costs shown and unticks "Man"; moving
    // to another article and back shows the stored values again.
    void priceListsFollowTheMarkup_data() {
        QTest::addColumn<double>("costo");
        QTest::addColumn<double>("costoEuro");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("lire");
        QTest::addColumn<QString>("euro");
        QTest::newRow("markup 30") << 10000.0 << 5.16 << 1 << "30"
                                   << "13000"
                                   << "6,71";
        // 1010 at 5% is 1060.5, and the half goes up to 1061. Here the Lire are rounded, unlike in
        // the repricing of a whole list, which cuts them.
        QTest::newRow("half away from zero") << 1010.0 << 5.0 << 2 << "5"
                                             << "1061"
                                             << "5,25";
        QTest::newRow("two decimals up to list 4") << 10000.0 << 5.0 << 4 << "30"
                                                   << "13000"
                                                   << "6,50";
        // List 5 shows 6.5 as "6,5", while lists 1 to 4 show it with two decimals as "6,50".
        QTest::newRow("list 5 in plain form") << 10000.0 << 5.0 << 5 << "30"
                                              << "13000"
                                              << "6,5";
        QTest::newRow("emptied markup is 0") << 1010.0 << 5.0 << 3 << ""
                                             << "1010"
                                             << "5,00";
    }
    void priceListsFollowTheMarkup() {
        QFETCH(int, list);
        QFETCH(QString, markup);
        QFETCH(double, costo);
        QFETCH(double, costoEuro);
        QVariantMap stored{{QStringLiteral("costo"), costo}, {QStringLiteral("costoeuro"), costoEuro}};
        // Each list starts with prices that do not follow from the costs and with its manual mark
        // set. A box that was computed again can then be told from one that was left alone.
        for (int k = 1; k <= 5; ++k) {
            stored[QStringLiteral("ric%1").arg(k)] = 50;
            stored[QStringLiteral("pre%1").arg(k)] = 9999;
            stored[QStringLiteral("euro%1").arg(k)] = 5.5;
            stored[QStringLiteral("man%1").arg(k)] = 1;
        }
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"), stored);
        addArticle(QStringLiteral("B"), QStringLiteral("beta"));
        auto* w = openRead<GestioneListini>();
        QLineEdit* box = w->Text1[size_t(GestioneListini::markupBox(list))];
        box->setText(markup);
        leave(box);
        QCOMPARE(box->text(), markup.isEmpty() ? QStringLiteral("0") : markup);
        QTEST(w->Text1[size_t(GestioneListini::lireBox(list))]->text(), "lire");
        QTEST(w->Text1[size_t(GestioneListini::euroBox(list))]->text(), "euro");
        QVERIFY(!w->Check1[size_t(list - 1)]->isChecked());
        // The marks count from 0, so index list % 5 is the list after the one changed, and list 5
        // wraps round to list 1.
        QVERIFY(w->Check1[size_t(list % 5)]->isChecked()); // other lists untouched
        // The new prices are so far only in the boxes; the database keeps 9999 until the save.
        // Moving away and back below therefore drops them.
        QCOMPARE(value("SELECT pre" + QString::number(list) + " FROM articoli WHERE codice = 'A'").toInt(),
                 9999);

        w->recordset()->moveNext();
        w->recordset()->moveFirst();
        QCOMPARE(w->Text1[size_t(GestioneListini::lireBox(list))]->text(), QStringLiteral("9999"));
        QCOMPARE(w->Text1[size_t(GestioneListini::euroBox(list))]->text(), QStringLiteral("5,5"));
        QVERIFY(w->Check1[size_t(list - 1)]->isChecked());
    }

    // The save stores the twenty fields as the boxes hold them; text that is not a number stores
    // nothing, at the save as at a recomputation.
    void priceListsSave() {
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"),
                   {{QStringLiteral("costo"), 2000}, {QStringLiteral("costoeuro"), 1.03}});
        auto* w = openRead<GestioneListini>();
        const auto box = [w](int i) { return w->Text1[size_t(i)]; };
        // 2000 at 10% gives 2200 Lire, and 1.03 gives 1.133, stored as 1.13. List 3 is typed by
        // hand instead, with its manual mark set; index 2 is list 3.
        box(GestioneListini::markupBox(1))->setText(QStringLiteral("10"));
        leave(box(GestioneListini::markupBox(1)));
        box(GestioneListini::lireBox(3))->setText(QStringLiteral("7777"));
        box(GestioneListini::euroBox(3))->setText(QStringLiteral("4,5"));
        w->Check1[2]->setChecked(true);
        // One unreadable box among the twenty blocks the whole save. The markup of list 1, which
        // was valid, is not stored either, so an article never ends up half changed.
        box(GestioneListini::lireBox(4))->setText(QStringLiteral(",,"));
        w->run(GestioneListini::Command::Save);
        QCOMPARE(messages(), QStringList{InvalidValueMessage});
        QCOMPARE(value("SELECT ifnull(ric1, 0) FROM articoli").toInt(), 0);

        box(GestioneListini::lireBox(4))->setText(QStringLiteral("12"));
        w->run(GestioneListini::Command::Save);
        QCOMPARE(Messages::last().text, QStringLiteral("Memorizzazione effettuata !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Conferma"));
        // Packs markup, Lire price, Euro price and manual mark of each list into one text, so a
        // value that strayed into another list shows at a glance.
        const QString stored = [this] {
            QStringList out;
            for (int k = 1; k <= 5; ++k)
                out << value(QStringLiteral(
                                 "SELECT ric%1 || '/' || pre%1 || '/' || euro%1 || '/' || man%1 FROM "
                                 "articoli")
                                 .arg(k))
                           .toString();
            return out.join(u' ');
        }();
        QCOMPARE(stored,
                 QStringLiteral("10/2200.0/1.13/0 0/0.0/0.0/0 0/7777.0/4.5/1 0/12.0/0.0/0 0/0.0/0.0/0"));

        Messages::clearShown();
        // Box 0 is read when prices are worked out. With a bare comma in it the recomputation is
        // refused, and the price of list 2 stays at 0.
        box(0)->setText(QStringLiteral(","));
        box(GestioneListini::markupBox(2))->setText(QStringLiteral("20"));
        leave(box(GestioneListini::markupBox(2)));
        QCOMPARE(messages(), QStringList{InvalidValueMessage});
        QCOMPARE(box(GestioneListini::lireBox(2))->text(), QStringLiteral("0"));
    }

    void priceListsSearches() {
        addArticle(QStringLiteral("AB10"), QStringLiteral("Vite 50%* ottone"));
        addArticle(QStringLiteral("AB20"), QStringLiteral("L'anello"));
        addArticle(QStringLiteral("ZZ"), QStringLiteral("Dado"));
        auto* w = openRead<GestioneListini>();
        db::Recordset* rs = w->recordset();
        w->Check->setChecked(true);
        InputScript::answers = {QStringLiteral("50%*")};
        w->run(GestioneListini::Command::FindDescription);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB10"));
        InputScript::answers = {QStringLiteral("nulla")};
        w->run(GestioneListini::Command::FindDescription);
        QTRY_VERIFY(listsRead(w));
        // In this window a filter without matches empties the list and says so as well, whereas
        // the product list leaves it at the empty list.
        QCOMPARE(rs->recordCount(), 0);
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo non presente in archivio !")});
        // A code search brings every article back first.
        InputScript::answers = {QStringLiteral("AB2")};
        w->run(GestioneListini::Command::FindCode);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 3);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB20"));
        w->Check->setChecked(false);
        w->run(GestioneListini::Command::SortDescription);
        QTRY_VERIFY(listsRead(w));
        InputScript::answers = {QStringLiteral("L'A")};
        // With the box unticked the search only moves within the rows already listed, so there is
        // no new reading to wait for.
        w->run(GestioneListini::Command::FindDescription);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("AB20"));
    }

    // Each option prints its own file, without a question; the customer list shows list n's prices.
    void priceListsPrint_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("internal Lire") << 0 << "k4listino1.rpt"
                                       << "12.345";
        QTest::newRow("internal Euro") << 1 << "k4listino2.rpt"
                                       << "6,38";
        QTest::newRow("customer list 3") << 2 << "k4licli3.rpt"
                                         << "3.333";
    }
    void priceListsPrint() {
        QFETCH(int, option);
        QFETCH(QString, file);
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"),
                   {{QStringLiteral("pre1"), 12345},
                    {QStringLiteral("euro1"), 6.38},
                    {QStringLiteral("pre3"), 3333},
                    {QStringLiteral("euro3"), 1.72}});
        auto* w = openRead<GestioneListini>();
        w->Option1[size_t(option)]->setChecked(true);
        // The number of the price list matters only to the customer's report; the two internal
        // ones are run with it filled in as well.
        w->Text2->setText(QStringLiteral("3"));
        w->run(GestioneListini::Command::Preview);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->definition.fileName.toLower(), file);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
        QFETCH(QString, shown);
        // The amount is sought in the text as painted, so this covers the report's number format
        // too: 3333 has to appear as "3.333".
        QVERIFY(paintedText(*doc, m_scratch->file(QStringLiteral("p.pdf"))).contains(shown));

        const QString printed = m_scratch->file(QStringLiteral("printed.pdf"));
        report::setPrintToFile(printed);
        w->run(GestioneListini::Command::Print);
        QVERIFY(Messages::shown().isEmpty()); // no question
        QVERIFY(QFileInfo(printed).size() > 0);

        // The customer list needs its number.
        w->Text2->clear();
        // Without a number only the customer's report is refused. The other two options open their
        // preview and say nothing.
        w->run(GestioneListini::Command::Preview);
        QCOMPARE(messages(), option == 2
                                 ? QStringList{QStringLiteral("Inserire un numero valido per il Listino !")}
                                 : QStringList{});
    }

    // Prices typed in one currency convert into the other at the rate; confirming stores the lists
    // whose Lire price changed as manual prices and the window shows the same article again.
    void manualPrices() {
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"));
        addArticle(QStringLiteral("B"), QStringLiteral("beta"),
                   {{QStringLiteral("ric1"), 30},
                    {QStringLiteral("pre1"), 12992},
                    {QStringLiteral("euro1"), 6.71},
                    {QStringLiteral("ric2"), 30},
                    {QStringLiteral("ric3"), 30},
                    {QStringLiteral("pre3"), 100}});
        auto* w = openRead<GestioneListini>();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The dialog works on the article that is current in the list, here B.
        w->recordset()->moveLast();
        onModal([this](QWidget* modal) {
            auto* d = qobject_cast<Modificaprezzi*>(modal);
            QVERIFY(d);
            // The boxes go in pairs of Lire and Euro, one pair for each list: 7 and 8 for list 1,
            // 9 and 10 for list 2, 13 and 14 for list 4. Check1 decides which box of each pair may
            // be typed in.
            QCOMPARE(d->Text1[7]->text(), QStringLiteral("12992"));
            QVERIFY(d->Text1[9]->isEnabled() && !d->Text1[10]->isEnabled());
            d->Text1[9]->setText(QStringLiteral("25000"));
            QVERIFY(d->convertFrom(9));
            QCOMPARE(d->Text1[10]->text(), QStringLiteral("12,91"));
            // An empty box is no number. convertFrom says so, and the confirmation that follows
            // must neither store nor close, which the result still at 0 shows.
            d->Text1[11]->setText(QString()); // no number: refused, stores nothing
            QVERIFY(!d->convertFrom(11));
            QCOMPARE(Messages::last().text, InvalidValueMessage);
            d->confirm();
            QCOMPARE(d->result(), 0);
            d->Text1[11]->setText(QStringLiteral("100"));
            d->Check1->setChecked(false);
            QVERIFY(!d->Text1[9]->isEnabled() && d->Text1[10]->isEnabled());
            // 6.7096 * 1936.27 is 12991.6, which rounds to the 12992 already there. A change is
            // judged by the Lire price, so list 1 keeps its markup and its stored 6.71.
            d->Text1[8]->setText(QStringLiteral("6,7096")); // converts to the Lire shown: list 1 unchanged
            QVERIFY(d->convertFrom(8));
            QCOMPARE(d->Text1[7]->text(), QStringLiteral("12992"));
            d->Text1[14]->setText(QStringLiteral("3,50"));
            QVERIFY(d->convertFrom(14));
            QCOMPARE(d->Text1[13]->text(), QStringLiteral("6777"));
            d->confirm();
        });
        w->run(GestioneListini::Command::ManualPrices);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(
            value("SELECT ric1 || '/' || pre1 || '/' || euro1 || '/' || ifnull(man1, 0) FROM articoli WHERE "
                  "codice = 'B'")
                .toString(),
            QStringLiteral("30/12992.0/6.71/0"));
        // 25000 / 1936.27 is 12.911, stored as 12.91. A price typed by hand no longer follows the
        // cost, so the markup is set to 0 and the manual mark is set.
        QCOMPARE(
            value(
                "SELECT ric2 || '/' || pre2 || '/' || euro2 || '/' || man2 FROM articoli WHERE codice = 'B'")
                .toString(),
            QStringLiteral("0/25000.0/12.91/1"));
        QCOMPARE(
            value(
                "SELECT ric4 || '/' || pre4 || '/' || euro4 || '/' || man4 FROM articoli WHERE codice = 'B'")
                .toString(),
            QStringLiteral("0/6777.0/3.5/1"));
        // List 3 was typed again as the same 100, so it does not count as changed and keeps its
        // markup of 30.
        QCOMPARE(value("SELECT ric3 FROM articoli WHERE codice = 'B'").toInt(), 30);
        QCOMPARE(w->recordset()->text(QStringLiteral("codice")), QStringLiteral("B"));
        QCOMPARE(w->Text1[size_t(GestioneListini::markupBox(2))]->text(), QStringLiteral("0"));
        QCOMPARE(w->Text1[size_t(GestioneListini::euroBox(2))]->text(), QStringLiteral("12,91"));
        QVERIFY(w->Check1[1]->isChecked());
        Messages::clearShown();

        // A rate of 0 converts nothing; a box left empty for Cancel holds nothing up; Cancel writes
        // nothing.
        Modulo1::valoreeuro = 0;
        onModal([](QWidget* modal) {
            auto* d = qobject_cast<Modificaprezzi*>(modal);
            QVERIFY(d);
            d->Text1[9]->setFocus();
            d->Text1[9]->clear();
            // Moving the focus to Cancel runs the emptied box's leave rule. It must let the focus
            // go without a message, or the user could not leave the dialog without first typing a
            // number.
            d->bottone[1]->setFocus();
            QCoreApplication::processEvents();
            QVERIFY(d->bottone[1]->hasFocus());
            QVERIFY(Messages::shown().isEmpty());
            d->Text1[15]->setText(QStringLiteral("5000"));
            QVERIFY(!d->convertFrom(15));
            QCOMPARE(Messages::last().text, BadRateMessage);
            d->bottone[1]->click();
        });
        w->run(GestioneListini::Command::ManualPrices);
        QCOMPARE(value("SELECT ifnull(pre5, 0) FROM articoli WHERE codice = 'B'").toInt(), 0);
    }

    // Saving an article has the product list read again off the window's thread: while the reading
    // is held the window answers its keys; then it lists the article as saved, the first current as
    // ever.
    void articleSavedListReadAside() {
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"));
        addArticle(QStringLiteral("B"), QStringLiteral("beta"));
        GestioneProdotti* w = openList();
        QVERIFY(shownActive(w));
        w->recordset()->moveLast();
        // Empty until the dialog is up. Holding earlier would also stop the readings that the
        // dialog and the window need to open.
        std::optional<HeldStarts> held;
        onModal([&held](QWidget* modal) {
            auto* d = qobject_cast<immiarticolo*>(modal);
            QVERIFY(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            d->Text1_1->setFocus();
            d->Text1_1->selectAll();
            type(d->Text1_1, QStringLiteral("bianco"));
            held.emplace(); // the list's reading after the save waits
            QTest::mouseClick(d->bottone[0], Qt::LeftButton);
            // If the save did not close the dialog, it is closed here; its event loop would
            // otherwise keep the test from ever reaching its checks.
            if (d->isVisible()) d->reject();
        });
        QTest::mouseClick(w->findChild<QToolButton*>(
                              QStringLiteral("ordinati_%1").arg(int(GestioneProdotti::Command::Modify))),
                          Qt::LeftButton);
        // Empty would mean that the action on the dialog never got as far as the save.
        QVERIFY(held);
        QCOMPARE(value("SELECT descrizione FROM articoli WHERE codice = 'B'").toString(),
                 QStringLiteral("bianco"));
        // The article is already stored while the list's reading waits. The grid has no rows at
        // that moment, so nothing out of date is shown or can be acted on.
        QTRY_VERIFY(held->holding());
        QVERIFY(!listsRead(w));
        QCOMPARE(w->grid->model()->rowCount(), 0);
        w->grid->setFocus();
        // Tab moving the focus on is the proof that the window still handles its keys during the
        // reading.
        QTest::keyClick(w->grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != w->grid);

        held->release();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->grid->model()->rowCount(), 2);
        QCOMPARE(w->recordset()->text(QStringLiteral("codice")), QStringLiteral("A"));
        QCOMPARE(
            w->recordset()->valueAt(1, w->recordset()->fieldIndex(QStringLiteral("descrizione"))).toString(),
            QStringLiteral("bianco"));
        QCOMPARE(messages(), QStringList{QStringLiteral("Articolo memorizzato !")});
        held.reset();
    }

    // The composite articles' form reads every article off its thread: while the reading holds, the
    // form is shown with no article listed and answers its keys; then it lists them all.
    void compositeFormArticlesReadAside() {
        for (const char* code : {"A", "B", "C"})
            addArticle(QString::fromLatin1(code), QStringLiteral("Vite"));
        // Puts the table behind a condition that calls slow_row for each id, with the rows kept
        // under the second name; the greatest id is therefore asked of articoli_tenuti. The
        // reading then stops at the article armed, and until it is released no row at all is
        // listed.
        holdTable(*m_db, QStringLiteral("articoli"), QStringLiteral("articoli_tenuti"),
                  QStringLiteral("slow_row([id articolo]) = 1"));
        SlowRow::arm(int(value("SELECT max([id articolo]) FROM articoli_tenuti").toLongLong()));
        Laformfamiglia family;
        QVERIFY(shownActive(&family));
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(family.grid1->isVisible());
        QCOMPARE(family.grid1->model()->rowCount(), 0);
        family.Check->setFocus();
        // Space ticking the box shows that the form takes keys while its articles are still being
        // read.
        QTest::keyClick(family.Check, Qt::Key_Space);
        QVERIFY(family.Check->isChecked());

        SlowRow::release();
        QTRY_COMPARE(family.grid1->model()->rowCount(), 3);
        QCOMPARE(family.grid1->model()->index(0, 0).data().toString(), QStringLiteral("A"));
    }

    // Confirming an article's prices has the list read again off the window's thread: while the
    // reading is held the window answers its keys; then the article saved is current again, its
    // prices shown, not the list's first.
    void manualPricesListReadAside() {
        addArticle(QStringLiteral("A"), QStringLiteral("alfa"));
        addArticle(QStringLiteral("B"), QStringLiteral("beta"));
        auto* w = openRead<GestioneListini>();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // B is the last row and not the one a fresh reading starts on. That makes the final check
        // on the current article meaningful.
        w->recordset()->moveLast();
        std::optional<HeldStarts> held;
        onModal([&held](QWidget* modal) {
            auto* d = qobject_cast<Modificaprezzi*>(modal);
            QVERIFY(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            d->Text1[9]->setFocus();
            d->Text1[9]->selectAll();
            type(d->Text1[9], QStringLiteral("25000"));
            // Taken only now, after the dialog has opened and the price is typed, so that the
            // first reading to be held is the one the save brings about.
            held.emplace(); // the list's reading after the save waits
            QTest::mouseClick(d->bottone[0], Qt::LeftButton);
            if (d->isVisible()) d->reject();
        });
        QTest::mouseClick(w->findChild<QToolButton*>(
                              QStringLiteral("ordinati_%1").arg(int(GestioneListini::Command::ManualPrices))),
                          Qt::LeftButton);
        QVERIFY(held);
        QCOMPARE(value("SELECT pre2 FROM articoli WHERE codice = 'B'").toInt(), 25000);
        QTRY_VERIFY(held->holding());
        QVERIFY(!listsRead(w));
        QCOMPARE(w->grid->model()->rowCount(), 0);
        w->Text2->setFocus();
        w->Text2->selectAll();
        // The number box still takes a digit while the grid is empty and the reading waits.
        QTest::keyClick(w->Text2, Qt::Key_3);
        QCOMPARE(w->Text2->text(), QStringLiteral("3"));

        held->release();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(w->grid->model()->rowCount(), 2);
        // The window goes back to the article just priced. The product list, after a change of an
        // article, goes to its first row instead.
        QCOMPARE(w->recordset()->text(QStringLiteral("codice")), QStringLiteral("B"));
        QCOMPARE(w->Text1[size_t(GestioneListini::lireBox(2))]->text(), QStringLiteral("25000"));
        held.reset();
    }

    // Each bound lists its articles by code under its caption; the number box closes after a confirm.
    void inventorySelections_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("caption");
        QTest::newRow("all") << 5 << "" << QStringList{"A", "B", "C"} << "Archivio Articoli completo";
        // The bound itself counts although the caption shows a plain ">": A has a stock of exactly
        // 5 and is listed. The same holds for the cost of 100 in the row further down.
        QTest::newRow("stock at least")
            << 0 << "5" << QStringList{"A", "C"} << "Archivio Articoli con esistenza > 5";
        // An empty box is read as 0 and the caption says so; B, with a stock of -2, is the one
        // article below it.
        QTest::newRow("empty bound is 0")
            << 1 << "" << QStringList{"B"} << "Archivio Articoli con esistenza < 0";
        QTest::newRow("cost in Lire at least")
            << 2 << "100" << QStringList{"A", "B"} << "Archivio Articoli con costo > 100";
        QTest::newRow("cost at most") << 3 << "99" << QStringList{"C"} << "Archivio Articoli con costo < 99";
        QTest::newRow("VAT") << 4 << "20" << QStringList{"A", "C"} << "Archivio Articoli con aliquota = 20";
    }
    void inventorySelections() {
        // Inserted in the order C, A, B, so that the order by code must come from the query and
        // not from the table.
        addArticle(
            QStringLiteral("C"), QStringLiteral("gamma"),
            {{QStringLiteral("esistenza"), 7}, {QStringLiteral("costo"), 50}, {QStringLiteral("iva"), 20}});
        addArticle(
            QStringLiteral("A"), QStringLiteral("alfa"),
            {{QStringLiteral("esistenza"), 5}, {QStringLiteral("costo"), 100}, {QStringLiteral("iva"), 20}});
        addArticle(
            QStringLiteral("B"), QStringLiteral("beta"),
            {{QStringLiteral("esistenza"), -2}, {QStringLiteral("costo"), 150}, {QStringLiteral("iva"), 10}});
        auto* w = openRead<GestioneInventario>();
        QCOMPARE(w->gridCaption(), QStringLiteral("Archivio Articoli completo"));
        QVERIFY(!w->Text1->isEnabled());
        QFETCH(int, option);
        QFETCH(QString, typed);
        w->Option1[size_t(option)]->click();
        // Option 5 lists everything and needs no number, so it alone leaves the box closed.
        QCOMPARE(w->Text1->isEnabled(), option != 5);
        w->Text1->setText(typed);
        w->bottone[0]->click();
        QTRY_VERIFY(listsRead(w));
        QStringList codes;
        for (int r = 0; r < w->recordset()->recordCount(); ++r)
            codes << w->recordset()
                         ->valueAt(r, w->recordset()->fieldIndex(QStringLiteral("codice")))
                         .toString();
        QTEST(codes, "codes");
        QTEST(w->gridCaption(), "caption");
        // Once the list is made, the bound is shown by the caption alone. The number box is
        // emptied and closed, while the option chosen stays marked.
        QVERIFY(!w->Text1->isEnabled());
        QVERIFY(w->Text1->text().isEmpty());
        QVERIFY(w->Option1[size_t(option)]->isChecked());
    }

    // Inventario's supplier box reads its suppliers aside: while their reading holds, the window
    // answers the keys given to the box (the letters shown as typed, the list not yet there) and loses
    // none. Once the suppliers are read, the letters find their supplier as if typed then and the Tab
    // or Enter given meanwhile takes it, listing its articles (a name typed after the Enter follows it);
    // a text no supplier starts with is refused once, the box and the list as they were. The list
    // asked to open meanwhile opens on the suppliers read.
    void supplierBoxReadAside_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key"); // "list": the list asked to open
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("after"); // typed after the key, then Enter
        const QString verdi = QStringLiteral("VERDI FORNITURE E RICAMBI");
        QTest::newRow("letters, Tab") << "ver"
                                      << "Tab" << verdi << QString();
        QTest::newRow("letters, Enter") << "ro"
                                        << "Enter"
                                        << "ROSSI SRL" << QString();
        // Here keys go on after the Enter. They must be replayed in order: "ro" is taken as ROSSI
        // SRL first, and then "ve" starts a new name, so VERDI is what remains.
        QTest::newRow("letters, Enter, another name") << "ro"
                                                      << "Enter" << verdi << "ve";
        QTest::newRow("no supplier, Tab") << "rox"
                                          << "Tab" << QString() << QString();
        QTest::newRow("no supplier, Enter") << "q"
                                            << "Enter" << QString() << QString();
        QTest::newRow("list opened") << QString() << "list" << QString() << QString();
    }
    void supplierBoxReadAside() {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, chosen);
        QFETCH(QString, after);
        // Stored with VERDI first, so that the opened list can show that it goes by name. The two
        // articles tell by their code whose list is shown.
        const QStringList suppliers{"VERDI FORNITURE E RICAMBI", "ROSSI SRL"};
        for (const QString& name : suppliers)
            m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?)"), {name});
        addArticle(QStringLiteral("R1"), QStringLiteral("Vite"),
                   {{QStringLiteral("fornitore"), suppliers[1]}});
        addArticle(QStringLiteral("V1"), QStringLiteral("Dado"),
                   {{QStringLiteral("fornitore"), suppliers[0]}});
        auto* w = openRead<GestioneInventario>();
        db::Recordset* rs = w->recordset();
        // Done after the window is open, so that only the reading of the suppliers is held and the
        // articles are already listed.
        holdTable(*m_db, QStringLiteral("Fornitori"), QStringLiteral("fornitori_tenuti"),
                  QStringLiteral("slow_row([id fornitore]) = 1"));
        SlowRow::arm(
            int(value(QStringLiteral("SELECT max([id fornitore]) FROM fornitori_tenuti")).toLongLong()));
        ListCombo* box = w->combo[0];
        box->setFocus(Qt::TabFocusReason);
        if (key == QLatin1String("list")) {
            // F4 asks for the list although there is nothing to show yet; the request has to be
            // remembered until the names are in.
            QTest::keyClick(box, Qt::Key_F4);
        } else {
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, key == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
            if (!after.isEmpty()) {
                QTest::keyClicks(box, after);
                QTest::keyClick(box, Qt::Key_Return);
            }
        }
        QTRY_VERIFY(SlowRow::reached());
        // Meanwhile: the keys answered, nothing taken or said yet.
        QCOMPARE(box->count(), 0);
        // Only the letters before the Tab or Enter are shown. Those typed after it belong to the
        // next name and wait their turn.
        QCOMPARE(box->currentText(), typed);
        QVERIFY(messages().isEmpty());
        QCOMPARE(rs->recordCount(), 2);

        SlowRow::release();
        if (key == QLatin1String("list")) {
            QTRY_VERIFY(box->view()->isVisible());
            QAbstractItemView* list = box->view();
            QCOMPARE(list->model()->rowCount(), 2);
            QCOMPARE(list->model()->index(0, 0).data().toString(), suppliers[1]); // in name order
            // A valid rectangle for the second row means that the list was laid out for the names
            // read, and not for the empty box it was asked to open on.
            QVERIFY(list->visualRect(list->model()->index(1, 0)).isValid());
            QTest::keyClick(list, Qt::Key_Escape);
            QTRY_VERIFY(!list->isVisible());
            QVERIFY(messages().isEmpty());
            return;
        }
        // An expected name left out stands for the refusal. The message must come once, although
        // both the key and the end of the reading could give rise to it.
        if (chosen.isEmpty()) {
            QTRY_COMPARE(messages(), QStringList{QStringLiteral("Fornitore non presente in archivio !")});
            QCOMPARE(box->currentText(), QString());
            QTRY_VERIFY(listsRead(w));
            QCOMPARE(rs->recordCount(), 2);
            QCOMPARE(w->gridCaption(), QStringLiteral("Archivio Articoli completo"));
            QCOMPARE(messages().size(), 1);
            return;
        }
        // The text, the caption and the rows settle one after the other, so each is waited for. In
        // the case with two names they pass through ROSSI SRL before they rest on VERDI.
        QTRY_COMPARE(box->currentText(), chosen);
        QTRY_COMPARE(w->gridCaption(), QStringLiteral("Archivio Articoli del Fornitore ") + chosen);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")),
                 chosen == suppliers[1] ? QStringLiteral("R1") : QStringLiteral("V1"));
        QVERIFY(messages().isEmpty());
    }

    // Inventario closed while its supplier box reads closes at once and leaves nothing open on the
    // file: the journal folds back into it whole.
    void supplierBoxClosedWhileRead() {
        m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES ('ROSSI SRL')"));
        auto* w = openRead<GestioneInventario>();
        holdTable(*m_db, QStringLiteral("Fornitori"), QStringLiteral("fornitori_tenuti"),
                  QStringLiteral("slow_row([id fornitore]) = 1"));
        SlowRow::arm(
            int(value(QStringLiteral("SELECT max([id fornitore]) FROM fornitori_tenuti")).toLongLong()));
        ListCombo* box = w->combo[0];
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("ro"));
        QTRY_VERIFY(SlowRow::reached());
        QCOMPARE(box->count(), 0);
        // Closed while the reading is still held, and the window must be gone before the release.
        // A close that waited for the reading would never come back here.
        Windows::closeByName(QStringLiteral("GestioneInventario"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!Windows::instance<GestioneInventario>());
        SlowRow::release();
        // The released reading may still be finishing on its own thread. Only after it has ended
        // can the journal show whether it left something open on the file.
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        QVERIFY(messages().isEmpty());
    }

    // A supplier or a category lists its articles and drops the bound in force; the value, the
    // searches, the widening and the report act on what the user sees.
    void inventoryListsValuesAndPrints() {
        const QString longName = QStringLiteral("Ferramenta D'Angelo & Figli di Mario Rossi");
        m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?), ('Altro')"), {longName});
        m_db->execute(QStringLiteral("INSERT INTO TabeCatego (descrizione) VALUES ('VITI'), ('DADI')"));
        // The article holds the first thirty characters of the supplier's name, in capitals. The
        // supplier chosen by its full name still has to find it.
        addArticle(QStringLiteral("A"), QStringLiteral("Vite inox"),
                   {{QStringLiteral("fornitore"), longName.left(30).toUpper()},
                    {QStringLiteral("categoria"), "VITI"},
                    {QStringLiteral("costoeuro"), 1.19},
                    {QStringLiteral("esistenza"), 10}});
        addArticle(QStringLiteral("B"), QStringLiteral("Dado"),
                   {{QStringLiteral("fornitore"), "Altro"},
                    {QStringLiteral("categoria"), "DADI"},
                    {QStringLiteral("costoeuro"), 2.5},
                    {QStringLiteral("esistenza"), 3.125}});
        // Negative stock and a leftover Euro total of 9. Neither may enter the value of the
        // inventory or the report.
        addArticle(QStringLiteral("C"), QStringLiteral("Rondella"),
                   {{QStringLiteral("costoeuro"), 4},
                    {QStringLiteral("esistenza"), -2},
                    {QStringLiteral("totaleeu"), 9}});
        auto* w = openRead<GestioneInventario>();
        db::Recordset* rs = w->recordset();

        // Picks a bound first, to show that choosing a supplier puts the options back to the
        // complete list and closes the number box.
        w->Option1[2]->click();
        // Opening the list is what makes the box read its names. They must be there before the
        // list is closed with a text, which is then looked up among them.
        emit w->combo[0]->listOpening();
        QTRY_COMPARE(w->combo[0]->count(), 2); // the suppliers are read aside
        w->combo[0]->setEditText(longName);
        emit w->combo[0]->listClosed();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("A"));
        QCOMPARE(w->gridCaption(), QStringLiteral("Archivio Articoli del Fornitore ") + longName);
        // The "&" of the name is shown as typed, not taken as the frame's access key.
        QStringList frames;
        // The accessible name is the caption as a reader of the screen gets it, with access key
        // marks resolved. A single "&" passed on as it is would be missing from it.
        for (QGroupBox* frame : w->findChildren<QGroupBox*>())
            frames << QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name);
        QVERIFY2(frames.contains(QStringLiteral("Archivio Articoli del Fornitore ") + longName),
                 qPrintable(frames.join(u'|')));
        QVERIFY(w->Option1[5]->isChecked() && !w->Text1->isEnabled());
        QCOMPARE(w->combo[0]->currentText(), longName);

        emit w->combo[1]->listOpening();
        QTRY_COMPARE(w->combo[1]->count(), 2);
        w->combo[1]->setEditText(QStringLiteral("DADI"));
        emit w->combo[1]->listClosed();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("B"));
        QCOMPARE(w->gridCaption(), QStringLiteral("Archivio Articoli Categoria DADI"));
        // The category replaces the supplier: its box is emptied and the caption names the
        // category alone.
        QCOMPARE(w->combo[0]->currentText(), QString());

        w->run(GestioneInventario::Command::Value);
        QCOMPARE(Messages::last().title, QStringLiteral("Valore Inventario"));
        // 1.19 * 10 plus 2.5 * 3.125 is 19.7125, shown as 19,71. The figure takes in A as well,
        // although the category lists only B, and leaves out C with its negative stock.
        QCOMPARE(Messages::last().text,
                 QStringLiteral("VALORE Inventario in EURO : ") +
                     money::formatPattern(1.19 * 10 + 2.5 * 3.125, QStringLiteral("###,###,###,##0.00")) +
                     QStringLiteral("       \n"));

        // Sorting brings all articles back; by description Dado comes first, which is B.
        w->run(GestioneInventario::Command::SortDescription);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 3);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("B"));
        InputScript::answers = {QStringLiteral("C")};
        w->run(GestioneInventario::Command::FindCode);
        QCOMPARE(rs->text(QStringLiteral("codice")), QStringLiteral("C"));
        w->Check->setChecked(true);
        InputScript::answers = {QStringLiteral("nulla")};
        w->run(GestioneInventario::Command::FindDescription);
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 0);
        InputScript::captions.clear();
        // The list is empty after the search before, so a further search has nothing to look
        // through and opens no box.
        w->run(GestioneInventario::Command::FindDescription);
        QVERIFY(InputScript::captions.isEmpty()); // nothing listed: nothing asked
        w->bottone[1]->click();
        QTRY_VERIFY(listsRead(w));
        QCOMPARE(rs->recordCount(), 3);

        const int normal = w->width();
        // The command works as a switch: the second call must return to exactly the width of
        // before, not just to a smaller one.
        w->run(GestioneInventario::Command::Widen);
        QVERIFY(w->width() > normal);
        w->run(GestioneInventario::Command::Widen);
        QCOMPARE(w->width(), normal);

        // The report values the articles in stock, whatever the list shows.
        w->Option1[0]->click();
        // No article has a stock of 100, so the list is empty when the report is asked for. The
        // report still values A and B, to the same 19,71, and leaves out Rondella.
        w->Text1->setText(QStringLiteral("100"));
        w->bottone[0]->click();
        QTRY_VERIFY(listsRead(w));
        w->run(GestioneInventario::Command::Preview);
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
        const QString painted = paintedText(*doc, m_scratch->file(QStringLiteral("inve.pdf")));
        QVERIFY(painted.contains(QStringLiteral("Vite inox")));
        QVERIFY(painted.contains(QStringLiteral("19,71"))); // the total of the values
        QVERIFY(!painted.contains(QStringLiteral("Rondella")));
    }
};

// The test class is declared in a source file, so its generated meta-object code has to be
// included here, after the class; the slots could not be found and run without it.
QTEST_MAIN(TestProducts)
#include "tst_products.moc"
