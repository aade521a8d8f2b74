/*
 * Drives the header part of six document windows with simulated keys and mouse clicks, then
 * compares what the window shows with what the database holds. A data row names a window class;
 * from that name one lookup gives the table and field names used to store parties and documents,
 * and another creates the window itself. Rows are stored first and the window is opened
 * afterwards, because it reads its document on opening. Questions and text boxes that a command
 * raises are met by answers prepared before the command's key is pressed. The date, message script
 * and text prompt are process-wide settings, set and withdrawn around the tests.
 */
#include "Scratch.h"

#include "documents/ddt/DDdT.h"
#include "documents/ddt/DeliveryNoteKind.h"
#include "documents/frame/EditorPictures.h"
#include "documents/frame/FrameServices.h"
#include "documents/invoice/DFattura.h"
#include "documents/invoice/InvoiceKind.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/orders/DOrdiFor.h"
#include "documents/orders/OrderKinds.h"
#include "documents/quotes/DPreventivo.h"
#include "documents/quotes/QuoteKind.h"
#include "documents/receipt/DRicevuta.h"
#include "documents/receipt/ReceiptKind.h"
#include "platform/db/Database.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/boxinputta.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using docframe::DocumentEditor;
using ui::Answer;
using ui::Messages;

namespace {

const QString Year = QStringLiteral("2004");

// Creates the window for a class name given by a data row; the caller owns it and it closes with
// the test. The last return serves "DOrdiFor" and any string not matched above it, so a new window
// class needs its own line here and in kindOf().
std::unique_ptr<DocumentEditor> openEditor(const QString& windowClass) {
    if (windowClass == QLatin1String("DFattura")) return std::make_unique<invoice::DFattura>();
    if (windowClass == QLatin1String("DDdT")) return std::make_unique<ddt::DDdT>();
    if (windowClass == QLatin1String("DRicevuta")) return std::make_unique<receipt::DRicevuta>();
    if (windowClass == QLatin1String("DPreventivo")) return std::make_unique<quotes::DPreventivo>();
    if (windowClass == QLatin1String("DOrdiCli")) return std::make_unique<orders::DOrdiCli>();
    return std::make_unique<orders::DOrdiFor>();
}

// Pairs with openEditor(): both must map a name to the same document type, since a test stores
// rows through the kind and then expects the window to find them. Tests keep the returned
// reference for their whole run.
const docframe::DocumentKind& kindOf(const QString& windowClass) {
    if (windowClass == QLatin1String("DFattura")) return invoice::invoiceKind();
    if (windowClass == QLatin1String("DDdT")) return ddt::deliveryNoteKind();
    if (windowClass == QLatin1String("DRicevuta")) return receipt::receiptKind();
    if (windowClass == QLatin1String("DPreventivo")) return quotes::quoteKind();
    if (windowClass == QLatin1String("DOrdiCli")) return orders::customerOrderKind();
    return orders::supplierOrderKind();
}

// What the user met in the text input box that a command opened, answered at the keyboard.
struct BoxAnswer {
    // Set as soon as the wait is over, also when no text box was found. The caption then stays
    // empty, so a test waiting on this flag goes on and fails at its comparison instead of
    // hanging.
    bool done = false;
    QString caption;
    bool openAfterEsc = false;
    QString typed; // the box's text before Enter
};

// Answers the next modal window, which must be the program's text input box, as the user does: Esc
// first, then the keys and Enter. Any other modal window is closed unanswered, so that nothing blocks.
std::shared_ptr<BoxAnswer> answerNextBox(const QString& keys) {
    // Shared between the timer's function and the test, so that it stays valid whichever of the
    // two lets go of it first.
    auto answer = std::make_shared<BoxAnswer>();
    // A modal box holds the call that opened it until it is answered, so the answer has to come
    // from a timer running in the box's own event loop. For that reason this function is called
    // before the key that opens the box, not after it.
    auto* poll = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, keys, ticks] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks are counted only while no modal window is up. At 10 ms a tick, the 500th comes
        // after about 5 seconds; the function then goes on with a null modal, which ends the wait
        // with nothing answered.
        if (!modal && ++*ticks < 500) return;
        // Stopped before any key is sent, so that no further tick can answer the same box twice.
        // The timer is running this very function, hence deleteLater() and not a direct delete.
        poll->stop();
        poll->deleteLater();
        answer->done = true;
        auto* box = qobject_cast<boxinputta*>(modal);
        // The cast gives null both for a wait that ran out and for a modal window of another type;
        // only in the second case is there something to close.
        if (!box) {
            if (modal) modal->close();
            return;
        }
        answer->caption = box->windowTitle();
        QTest::keyClick(box->testo, Qt::Key_Escape);
        answer->openAfterEsc = box->isVisible();
        // The text is read back between the letters and Return, because Return may close the box.
        // It can differ from the keys sent: "12a" is expected back as "12A".
        QTest::keyClicks(box->testo, keys);
        answer->typed = box->testo->text();
        QTest::keyClick(box->testo, Qt::Key_Return);
    });
    poll->start(10);
    return answer;
}

// Alt with a letter on the widget that has the focus, as the user presses it.
void alt(Qt::Key key) {
    // Some widget must have the focus, which is why tests call showActive() first and make the
    // window active again after a modal box. The key goes to the focused widget and not to the
    // window, so it takes the same path as a real key press.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QTest::qWait(20); // the window presses the button once the key has been delivered
}

} // namespace

// Qt Test calls each test slot once per row of the slot with the same name and "_data", with
// init() and cleanup() around each of those calls. Nothing stored by one row is there for the
// next, so tests can count on small tables and low numbers.
class TestDocumentHeader : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Declared after m_scratch so that it is destroyed before it, the same order that cleanup()
    // follows.
    db::DatabasePtr m_db;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }

    // Table and field names cannot be bound as SQL parameters, so they are put into the text from
    // the kind, while the values are bound. Returns the number the database gave the new party.
    qint64 addParty(const docframe::DocumentKind& kind, const QString& name, const QString& address) {
        m_db->execute(
            QStringLiteral("Insert into [%1] (nominativo, indirizzo) values (?, ?)").arg(kind.partyTable),
            {name, address});
        // The new row is taken to be the one with the highest number, which holds as long as
        // numbers grow with each insert and nothing else writes in between.
        return value(QStringLiteral("Select max([%1]) from [%2]").arg(kind.partyIdField, kind.partyTable))
            .toLongLong();
    }
    // A stored document of the kind: number, date, party and address; the other fields Null.
    qint64 addDocument(const docframe::DocumentKind& kind, int number, qint64 party, const QString& name,
                       const QString& address) {
        // The year and the date are fixed to match the day that init() sets as today, so the
        // document belongs to the current year of the test. The bound values must follow the order
        // of the question marks: number, party, name, address.
        m_db->execute(QStringLiteral("Insert into [%1] ([%2], [%3], [%4], [%5], nominativo, indirizzo) "
                                     "values (?, 2004, '2004-03-15', ?, ?, ?)")
                          .arg(kind.headerTable, kind.numberField, kind.yearField, kind.dateField,
                               kind.headerPartyIdField),
                      {number, party, name, address});
        const qint64 id =
            value(QStringLiteral("Select max([%1]) from [%2]").arg(kind.idField, kind.headerTable))
                .toLongLong();
        // Brings the kind's counter in line with the number just stored. It is overwritten, not
        // raised, so tests store documents in ascending order: after 12 and then 13 it stands at
        // 13.
        m_db->execute(QStringLiteral("Update Numerazioni set [%1] = ?").arg(kind.counter), {number});
        // Only the invoice table has this column filled here, so for an invoice the type is one
        // more field that is not Null.
        if (kind.headerTable == QLatin1String("fattura"))
            m_db->execute(QStringLiteral("Update fattura set tipofattura = 'Fattura' where [id fattura]=?"),
                          {id});
        return id;
    }
    // Every header field the kind shows gets a value of its column's type, in the form its box takes.
    void fillEveryField(const docframe::DocumentKind& kind, qint64 id) {
        // The column's type decides the form of the value, so the kind's header list is matched
        // against the table's real columns. Fields and values are collected side by side and must
        // stay in step, because the question marks are bound by position.
        const db::TableInfo* table = m_db->tableInfo(kind.headerTable);
        QStringList sets;
        QVariantList values;
        for (const docframe::HeaderField& f : kind.header) {
            const int c = table->indexOf(f.field);
            // These fields keep what addDocument() stored. Changing the number or the party would
            // turn it into another document, and filling the closed flag would close it before the
            // test does. The address is not in the list, so it may be replaced.
            const QStringList fixed{kind.numberField, kind.dateField, kind.headerPartyIdField,
                                    QStringLiteral("nominativo"), kind.closedField};
            // A header box with no column behind it gives -1 and is passed over. Names are
            // compared without regard to case, as the kind and this list may spell them
            // differently.
            if (c < 0 || fixed.contains(f.field, Qt::CaseInsensitive)) continue;
            QVariant v;
            const db::FieldKind type = table->columns[c].kind;
            const bool text = type == db::FieldKind::Text || type == db::FieldKind::Memo;
            // The first matching branch wins: column type, then the first item of a fixed list,
            // then the keys the box accepts. A text column that takes digits and a comma gets
            // "12,5", a real column the number 12.5. A text box one character long gets "3", not a
            // letter. Plain text is cut to the box: a length of 3 gives "TES", no length gives
            // "TESTO".
            if (type == db::FieldKind::Boolean)
                v = 1;
            else if (type == db::FieldKind::Date)
                v = QStringLiteral("2004-03-20");
            else if (!f.items.isEmpty())
                v = f.items.first();
            else if (f.filter == ui::KeyFilter::DigitsSlash)
                v = QStringLiteral("20/03/2004");
            else if (f.filter == ui::KeyFilter::Digits || f.maxLength == 1 || type == db::FieldKind::Integer)
                v = text ? QVariant(QStringLiteral("3")) : QVariant(3);
            else if (f.filter == ui::KeyFilter::DigitsComma || type == db::FieldKind::Real)
                v = text ? QVariant(QStringLiteral("12,5")) : QVariant(12.5);
            else
                v = QStringLiteral("TESTO").left(f.maxLength > 0 ? f.maxLength : 5);
            sets << QStringLiteral("[%1]=?").arg(f.field);
            values << v;
        }
        // The id goes in last because its question mark stands in the where clause, after those of
        // the fields. At least one field must have been collected, or the statement would have
        // nothing to set.
        values << id;
        m_db->execute(QStringLiteral("Update [%1] set %2 where [%3]=?")
                          .arg(kind.headerTable, sets.join(QStringLiteral(", ")), kind.idField),
                      values);
    }
    // Installs the access keys that alt() relies on, then waits until the window is really active.
    // Before that Qt reports no focus widget, and the keys and focus checks that follow would have
    // no target.
    static void showActive(DocumentEditor& w) {
        ui::installAccessKeys(&w);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    // The scratch object is made before the database is opened, and the script is started before
    // any window can ask a question. Setting today to 15 March 2004 makes the stored documents
    // those of the current year, whatever the real date.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
    }
    // Runs also after a test that stopped at a failed check, so the process-wide settings are
    // withdrawn here and not only in the tests. The connection is let go before the scratch
    // object, the reverse of init().
    void cleanup() {
        ui::TextPrompt::setProvider({});
        docframe::setToday(std::nullopt);
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The user leaves the party box without picking a row (the list closed with Esc, or the next
    // document shown by Alt+P while the box has the focus) and clicks another header box, then saves:
    // the stored header is the one shown, never refilled from the party's record of today.
    void browsingNeverRewrites_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("browse");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"}) {
            QTest::addRow("%s, list closed with Esc", cls) << QString::fromLatin1(cls) << false;
            QTest::addRow("%s, Alt+P from the box", cls) << QString::fromLatin1(cls) << true;
        }
    }
    // The party's own record and the stored header hold different addresses on purpose: ROSSI is
    // at VIA NUOVA 5 in his record but at VIA VERDI 3 in document 1. A header refilled from the
    // record would therefore show at once in the address box.
    void browsingNeverRewrites() {
        QFETCH(QString, windowClass);
        QFETCH(bool, browse);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 rossi = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        const qint64 a =
            addDocument(kind, 1, rossi, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA VERDI 3"));
        const qint64 b =
            addDocument(kind, 2, bianchi, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        // The window opens on the document stored last, number 2, so Alt+P has a previous one to
        // go to.
        QCOMPARE(w->documentId(), b);

        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        auto* address = w->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        // The click lands on the line edit inside the combo box, but the focus widget is the combo
        // box, because Qt makes it the focus proxy of its line edit. Keys in these tests are
        // therefore sent to the combo box.
        QCOMPARE(QApplication::focusWidget(), party);
        QTest::keyClick(party, Qt::Key_F4);
        QTRY_VERIFY(party->view()->isVisible());
        QCOMPARE(party->count(), 2);
        // While the list is open its view takes the keys, so Esc goes there and not to the closed
        // box.
        QTest::keyClick(party->view(), Qt::Key_Escape);
        QTRY_VERIFY(!party->view()->isVisible());
        // The offscreen platform leaves the closed list active; a desktop gives the window back.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), party);
        // The document expected on the screen when saving: the previous one if Alt+P was pressed,
        // otherwise the one the window opened on. The stored address is read back from this row.
        const qint64 shown = browse ? a : b;
        if (browse) {
            alt(Qt::Key_P);
            QCOMPARE(w->documentId(), a);
        }
        // Leaving the party box is the step under test, as it is then that an unfinished choice
        // could be taken for a pick. The address is compared before saving, and the stored one
        // after it.
        QTest::mouseClick(address, Qt::LeftButton);
        const QString stored = browse ? QStringLiteral("VIA VERDI 3") : QStringLiteral("VIA VECCHIA 9");
        QCOMPARE(address->text(), stored);

        // The answer is queued before the key, because the question comes up while Alt+L is being
        // handled.
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_L);
        QCOMPARE(Messages::last().text, kind.messages.saved);
        QCOMPARE(
            value(
                QStringLiteral("Select indirizzo from [%1] where [%2]=?").arg(kind.headerTable, kind.idField),
                {shown})
                .toString(),
            stored);
    }

    // A stored header whose boxes have a capitals rule (the province, the tax code) is shown as it is
    // stored and saved back unchanged: the rule is for letters typed.
    void storedHeaderKeepsItsCase_data() {
        QTest::addColumn<QString>("windowClass");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(cls) << QString::fromLatin1(cls);
    }
    // "Mi" is the telling value: a capitals rule applied while loading or saving would turn it
    // into "MI". The name, in mixed case and with digits, is compared at the end to show that
    // saving leaves it alone as well.
    void storedHeaderKeepsItsCase() {
        QFETCH(QString, windowClass);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 party = addParty(kind, QStringLiteral("Barbieri Serra 12"), QStringLiteral("Via Po 3"));
        const qint64 id =
            addDocument(kind, 1, party, QStringLiteral("Barbieri Serra 12"), QStringLiteral("Via Po 3"));
        // Every box of the header with a capitals rule holds a mixed-case stored value.
        QStringList fields;
        for (const docframe::HeaderField& f : kind.header)
            if (f.filter == ui::KeyFilter::UpperCase || f.filter == ui::KeyFilter::PlainCapitals)
                fields << f.field;
        // Without this check a kind with no capitals rule would pass with its loops run over
        // nothing.
        QVERIFY(!fields.isEmpty());
        for (const QString& f : fields)
            m_db->execute(QStringLiteral("Update [%1] set [%2] = 'Mi' where [%3]=?")
                              .arg(kind.headerTable, f, kind.idField),
                          {id});
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        QCOMPARE(w->documentId(), id);
        // The window is asked by the name of the control, the database by the name of the field;
        // the kind's header list links the two.
        for (const docframe::HeaderField& f : kind.header)
            if (fields.contains(f.field)) QCOMPARE(w->text(f.control), QStringLiteral("Mi"));
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_L);
        QCOMPARE(Messages::last().text, kind.messages.saved);
        for (const QString& f : fields)
            QCOMPARE(value(QStringLiteral("Select [%1] from [%2] where [%3]=?")
                               .arg(f, kind.headerTable, kind.idField),
                           {id})
                         .toString(),
                     QStringLiteral("Mi"));
        QCOMPARE(value(QStringLiteral("Select nominativo from [%1] where [%2]=?")
                           .arg(kind.headerTable, kind.idField),
                       {id})
                     .toString(),
                 QStringLiteral("Barbieri Serra 12"));
    }

    // Both searches by number ask in the program's text input box (Esc leaves it open, letters
    // become capitals) and look for the number the answer begins with: "12a" shows document 12,
    // "a12" finds none, says so in the kind's words and leaves the document shown; "1b" is party 1.
    void findByNumberAtTheKeyboard_data() {
        QTest::addColumn<QString>("windowClass");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(cls) << QString::fromLatin1(cls);
    }
    void findByNumberAtTheKeyboard() {
        QFETCH(QString, windowClass);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 party = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        // The later search types "1b" and expects this party, so the test stops here if the first
        // party is not number 1.
        QCOMPARE(party, 1);
        const qint64 twelve = addDocument(kind, 12, party, QStringLiteral("ROSSI MARIO"), QString());
        const qint64 thirteen = addDocument(kind, 13, party, QStringLiteral("ROSSI MARIO"), QString());
        // Puts the real input box behind the prompt, so that the search passes through a modal
        // window. cleanup() takes it away again.
        ui::TextPrompt::setProvider(&boxinputta::ask);
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        // The window starts on 13, so finding 12 can only come from the search.
        QCOMPARE(w->documentId(), thirteen);
        // The offscreen platform leaves no window active after a modal box; a desktop gives it back.
        const auto backFromTheBox = [&w] {
            w->activateWindow();
            return QTest::qWaitForWindowActive(w.get());
        };

        // The letter becomes a capital and the digits in front of it count: "12a" is shown as
        // "12A" and finds 12. The empty message list confirms that a search with a result says
        // nothing.
        auto answer = answerNextBox(QStringLiteral("12a"));
        alt(Qt::Key_T);
        QTRY_VERIFY(answer->done);
        QVERIFY(backFromTheBox());
        QCOMPARE(answer->caption, QStringLiteral("Ricerca per numero"));
        QVERIFY(answer->openAfterEsc);
        QCOMPARE(answer->typed, QStringLiteral("12A"));
        QCOMPARE(w->documentId(), twelve);
        QVERIFY(Messages::shown().isEmpty());

        // The answer begins with a letter, so there is no leading number to look for, even though
        // 12 follows. Document 12 must stay on the screen, not the 13 the window opened with.
        answer = answerNextBox(QStringLiteral("a12"));
        alt(Qt::Key_T);
        QTRY_VERIFY(answer->done);
        QVERIFY(backFromTheBox());
        QCOMPARE(answer->typed, QStringLiteral("A12"));
        QCOMPARE(Messages::last().text, kind.messages.notFound);
        QCOMPARE(w->documentId(), twelve);

        // The party search is tried in a new document, where the party box starts without a name,
        // so ROSSI MARIO can only have come from the answer "1b".
        alt(Qt::Key_N);
        QCOMPARE(w->state(), DocumentEditor::State::New);
        answer = answerNextBox(QStringLiteral("1b"));
        alt(Qt::Key_W);
        QTRY_VERIFY(answer->done);
        QVERIFY(backFromTheBox());
        QCOMPARE(answer->caption, QStringLiteral("Ricerca per numero"));
        QCOMPARE(w->text(QStringLiteral("combo")), QStringLiteral("ROSSI MARIO"));
        // Confirms giving up the new document, so that the window is back to browsing before it is
        // destroyed.
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_X);
        QCOMPARE(w->state(), DocumentEditor::State::Browsing);
    }

    // After Save the focus is on the box each kind names: the price list on the receipt, the date
    // elsewhere, whatever box the user was in.
    void saveLeavesTheFocusOnItsBox_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("box");
        QTest::newRow("invoice") << "DFattura" << "Text1_1";
        QTest::newRow("delivery note") << "DDdT" << "Text1_1";
        QTest::newRow("receipt") << "DRicevuta" << "Text1_15";
        QTest::newRow("quote") << "DPreventivo" << "Text1_1";
        QTest::newRow("customer order") << "DOrdiCli" << "Text1_1";
        QTest::newRow("supplier order") << "DOrdiFor" << "Text1_1";
    }
    // The address box is clicked and checked first, so the focus has to move during the save. Had
    // it been on the expected box already, the test would prove nothing.
    void saveLeavesTheFocusOnItsBox() {
        QFETCH(QString, windowClass);
        QFETCH(QString, box);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 rossi = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        addDocument(kind, 1, rossi, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA VERDI 3"));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        auto* address = w->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), address);
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_L);
        QCOMPARE(Messages::last().text, kind.messages.saved);
        // Checked before the next line reads the object name, since there may be no focus widget
        // at all.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), box);
    }

    // A window opening on a closed document shows the closed padlock at once.
    void openingOnAClosedDocument_data() {
        QTest::addColumn<QString>("windowClass");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta"})
            QTest::newRow(cls) << QString::fromLatin1(cls);
    }
    void openingOnAClosedDocument() {
        QFETCH(QString, windowClass);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 rossi = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        addDocument(kind, 1, rossi, QStringLiteral("ROSSI MARIO"), QString());
        // No where clause is needed because the table holds a single document. The update comes
        // before the window is opened, so the picture must be right from loading alone, without
        // any command.
        m_db->execute(QStringLiteral("Update [%1] set stampata = 1").arg(kind.headerTable));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        auto* closing = w->findChild<QToolButton*>(QStringLiteral("ordinati_13"));
        QVERIFY(closing);
        // Both icons are drawn at the button's own size and turned into images, because QImage
        // compares by content while QPixmap has no such comparison.
        const QSize size = closing->iconSize();
        QCOMPARE(closing->icon().pixmap(size).toImage(),
                 docframe::pictures::documentState(true).pixmap(size).toImage());
    }

    // Letters typed in the open list make current the first name that starts with them, digits the
    // party of that number; Enter picks it. The closed box shows the start of a long name.
    void typingInTheOpenList() {
        // In name order ROSSETTI comes before ROSSI, so "ross" stops at ROSSETTI ANNA and the
        // added "i" moves on to the long name. The document starts with BIANCHI ELENA, so the pick
        // at the end is a real change of party.
        const docframe::DocumentKind& kind = kindOf(QStringLiteral("DFattura"));
        const QString longName = QStringLiteral("ROSSI MARIO COSTRUZIONI EDILI E RISTRUTTURAZIONI SRL");
        addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        const qint64 rossi = addParty(kind, longName, QStringLiteral("VIA NUOVA 5"));
        addParty(kind, QStringLiteral("ROSSETTI ANNA"), QStringLiteral("VIA VERDI 3"));
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI ELENA"), QStringLiteral("VIA VECCHIA 9"));
        addDocument(kind, 1, bianchi, QStringLiteral("BIANCHI ELENA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(QStringLiteral("DFattura"));
        showActive(*w);

        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        QTest::keyClick(party, Qt::Key_F4);
        QTRY_VERIFY(party->view()->isVisible());
        QAbstractItemView* list = party->view();
        // Column 1 holds the name; only the row is taken from the current index, so it does not
        // matter which column is current.
        const auto currentName = [list] { return list->model()->index(list->currentIndex().row(), 1).data(); };
        QTest::keyClicks(list, QStringLiteral("ross"));
        QCOMPARE(currentName().toString(), QStringLiteral("ROSSETTI ANNA"));
        QTest::keyClicks(list, QStringLiteral("i"));
        QCOMPARE(currentName().toString(), longName);
        // Keys typed within the input interval add up to one search text. Waiting a little longer
        // starts a new search; without it the number would be added to "rossi" and match nothing.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(list, QString::number(bianchi));
        QCOMPARE(currentName().toString(), QStringLiteral("BIANCHI ELENA"));
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(list, QStringLiteral("rossi"));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(w->text(QStringLiteral("Text1_2")), QString::number(rossi));
        QCOMPARE(party->currentText(), longName);
        // Makes sure the name really is wider than the box. If it fitted, a cursor at position 0
        // would say nothing about which end of the name is visible.
        QVERIFY(party->lineEdit()->fontMetrics().horizontalAdvance(longName) > party->lineEdit()->width());
        QTRY_COMPARE(party->lineEdit()->cursorPosition(), 0);
    }

    // Letters typed into the closed party box find the party as the open list does (a number, the
    // party of that number) and the box shows it; Tab or Enter takes it and fills the header as a
    // pick does. A text no party starts with shows as typed, every letter kept, and takes no party:
    // Tab leaves the stored party. Backspace takes a typed letter back. Esc, or a click into another
    // box, gives the box back the party shown before and fills nothing.
    void typingIntoTheClosedBox_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("typed"); // "#": the number of VERDI ANNA; "<": Backspace
        QTest::addColumn<QString>("leave"); // "Tab", "Enter", "Esc" or "click"
        QTest::addColumn<QString>("shown"); // the box's text before leaving
        QTest::addColumn<bool>("taken");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"}) {
            QTest::addRow("%s, Tab", cls) << QString::fromLatin1(cls) << "ver"
                                          << "Tab"
                                          << "VERDI ANNA" << true;
            // Here a name with no match is left with Tab: the box shows it exactly as typed until
            // then, and afterwards the stored party is back.
            QTest::addRow("%s, a name not there", cls) << QString::fromLatin1(cls) << "Xenon Srl"
                                                       << "Tab"
                                                       << "Xenon Srl" << false;
        }
        QTest::newRow("invoice, capitals, Enter") << "DFattura"
                                                  << "VER"
                                                  << "Enter"
                                                  << "VERDI ANNA" << true;
        QTest::newRow("invoice, number, Tab") << "DFattura"
                                              << "#"
                                              << "Tab"
                                              << "VERDI ANNA" << true;
        QTest::newRow("invoice, a number not there") << "DFattura"
                                                     << "99999999"
                                                     << "Tab"
                                                     << "99999999" << false;
        QTest::newRow("invoice, no name starts so, Enter") << "DFattura"
                                                           << "vex"
                                                           << "Enter"
                                                           << "vex" << false;
        QTest::newRow("invoice, a letter taken back") << "DFattura"
                                                      << "verx<"
                                                      << "Tab"
                                                      << "VERDI ANNA" << true;
        QTest::newRow("invoice, Esc") << "DFattura"
                                      << "ver"
                                      << "Esc"
                                      << "VERDI ANNA" << false;
        QTest::newRow("supplier order, click elsewhere") << "DOrdiFor"
                                                         << "ver"
                                                         << "click"
                                                         << "VERDI ANNA" << false;
    }
    // VERDI comes before VERONESI in name order, so "ver" means VERDI ANNA. The other parties are
    // there to catch wrong matches: if the "X" of "Xenon Srl" were dropped, the "e" would find
    // ESPOSITO AMATO.
    void typingIntoTheClosedBox() {
        QFETCH(QString, windowClass);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QString, shown);
        QFETCH(bool, taken);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        const qint64 verdi = addParty(kind, QStringLiteral("VERDI ANNA"), QStringLiteral("VIA VERDI 1"));
        addParty(kind, QStringLiteral("VERONESI LUCA"), QStringLiteral("VIA VERONA 2"));
        addParty(kind, QStringLiteral("ESPOSITO AMATO"), QStringLiteral("VIA MARE 7"));
        addParty(kind, QStringLiteral("9 ANTONIO"), QStringLiteral("VIA NOVE 9"));
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        addDocument(kind, 1, bianchi, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA VECCHIA 9"));
        // Gives a party the number 9, next to one whose name starts with 9. The first digit of
        // "99999999" thus has something to match and the longer text has not, so a match kept from
        // the first digit would be noticed. The direct insert sets the number, which addParty()
        // leaves to the database.
        m_db->execute(
            QStringLiteral("Insert into [%1] ([%2], nominativo, indirizzo) values (9, 'NOVE SPA', 'VIA 9')")
                .arg(kind.partyTable, kind.partyIdField));
        // The number is known only once the party has been stored, so the data row carries a
        // placeholder that is replaced here.
        if (typed == QLatin1String("#")) typed = QString::number(verdi);
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);

        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), party);
        // Keys are sent one at a time, so the box searches after each. With "verx<" the text
        // matches VERDI ANNA up to "ver", matches nothing with the "x", and finds her again once
        // Backspace has taken it away.
        for (const QChar c : typed) {
            if (c == u'<')
                QTest::keyClick(party, Qt::Key_Backspace);
            else
                QTest::keyClicks(party, QString(c));
        }
        QCOMPARE(party->currentText(), shown);
        QVERIFY(!party->view()->isVisible());
        QCOMPARE(w->text(QStringLiteral("Text1_4")), QStringLiteral("VIA VECCHIA 9")); // not yet taken
        // The click goes to the address box, the same box that is read next: its text tells
        // whether the party was taken, VIA VERDI 1, or the stored header kept, VIA VECCHIA 9.
        if (leave == QLatin1String("click"))
            QTest::mouseClick(w->findChild<QLineEdit*>(QStringLiteral("Text1_4")), Qt::LeftButton);
        else
            QTest::keyClick(party, leave == QLatin1String("Tab")     ? Qt::Key_Tab
                                   : leave == QLatin1String("Enter") ? Qt::Key_Return
                                                                     : Qt::Key_Escape);
        QCOMPARE(party->currentText(), taken ? QStringLiteral("VERDI ANNA") : QStringLiteral("BIANCHI LUCA"));
        QCOMPARE(w->text(QStringLiteral("Text1_4")),
                 taken ? QStringLiteral("VIA VERDI 1") : QStringLiteral("VIA VECCHIA 9"));
        QCOMPARE(w->text(QStringLiteral("Text1_2")), QString::number(taken ? verdi : bianchi));
        // Saved, the header keeps the party shown.
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_L);
        QCOMPARE(value(QStringLiteral("Select [%1] from [%2]").arg(kind.headerPartyIdField, kind.headerTable))
                     .toLongLong(),
                 taken ? verdi : bianchi);
    }

    // In a new document a name that is not there, then Tab, leaves the header with no party, as
    // when nothing was typed.
    void newDocumentTakesNoPartyNotThere_data() {
        QTest::addColumn<QString>("windowClass");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(cls) << QString::fromLatin1(cls);
    }
    // ESPOSITO AMATO again stands ready for an "e" searched without the "X" before it. Unlike the
    // test on a stored document, there is no earlier party to go back to, so the box must end up
    // empty and the address too.
    void newDocumentTakesNoPartyNotThere() {
        QFETCH(QString, windowClass);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        addParty(kind, QStringLiteral("ESPOSITO AMATO"), QStringLiteral("VIA MARE 7"));
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        addDocument(kind, 1, bianchi, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        alt(Qt::Key_N);
        QCOMPARE(w->state(), DocumentEditor::State::New);
        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(party, QStringLiteral("Xenon Srl"));
        QCOMPARE(party->currentText(), QStringLiteral("Xenon Srl"));
        QTest::keyClick(party, Qt::Key_Tab);
        QCOMPARE(party->currentText(), QString());
        QCOMPARE(w->text(QStringLiteral("Text1_4")), QString());
        // Either form counts as no party, since the number box may be empty or show 0.
        QVERIFY(w->text(QStringLiteral("Text1_2")).isEmpty() || w->text(QStringLiteral("Text1_2")) == u'0');
    }

    // Characters typed into the year list, closed or open (Alt+Down), are discarded: the year, and
    // the document shown, change only by an item chosen in its list with the arrows, the paging keys,
    // Return or the mouse.
    void yearListTakesNoTypedCharacters_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("open");
        QTest::newRow("invoice") << "DFattura" << false;
        QTest::newRow("supplier order") << "DOrdiFor" << false;
        QTest::newRow("invoice, open list") << "DFattura" << true;
        QTest::newRow("quote, open list") << "DPreventivo" << true;
    }
    // For the open list Return follows the digits: had they moved the current row, Return would
    // choose that row and change the year. For the closed list Tab leaves the box, so a change
    // held back until then would also show.
    void yearListTakesNoTypedCharacters() {
        QFETCH(QString, windowClass);
        QFETCH(bool, open);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        const qint64 shown =
            addDocument(kind, 1, bianchi, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        auto* years = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
        const QString year = years->currentText();
        years->setFocus(Qt::TabFocusReason);
        // An open list takes the keys through its view, a closed one through the combo box itself.
        QWidget* keys = years;
        if (open) {
            QTest::keyClick(years, Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(years->view()->isVisible());
            keys = years->view();
        }
        QTest::keyClicks(keys, QStringLiteral("1999"));
        QTest::keyClick(keys, open ? Qt::Key_Return : Qt::Key_Tab);
        QTRY_VERIFY(!years->view()->isVisible());
        QCOMPARE(years->currentText(), year);
        QCOMPARE(w->documentId(), shown);
    }

    // The paging keys on the closed party box neither open its list nor change the party; in the
    // open list Tab closes it as Esc does, the party as it was. Saved, the stored party is unchanged.
    void pagingKeysKeepTheParty_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("closed box") << false;
        QTest::newRow("open list") << true;
    }
    // CORTI PIA is third of four in name order, with DONATI UGO after her, so a Page Down that
    // acted on the box would have a party to move to. The key is pressed twice and followed by
    // Tab, which must not take a row reached on the way.
    void pagingKeysKeepTheParty() {
        QFETCH(bool, open);
        const docframe::DocumentKind& kind = kindOf(QStringLiteral("DFattura"));
        for (const char* name : {"AMATO ELSA", "BIANCHI LUCA", "CORTI PIA", "DONATI UGO"})
            addParty(kind, QString::fromLatin1(name), QStringLiteral("VIA ROMA 1"));
        // The loop does not keep the numbers it gets, so this one is looked up by name.
        const qint64 corti = value(QStringLiteral("Select [%1] from [%2] where nominativo='CORTI PIA'")
                                       .arg(kind.partyIdField, kind.partyTable))
                                 .toLongLong();
        addDocument(kind, 1, corti, QStringLiteral("CORTI PIA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(QStringLiteral("DFattura"));
        showActive(*w);
        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        if (open) {
            QTest::keyClick(party, Qt::Key_F4);
            QTRY_VERIFY(party->view()->isVisible());
        }
        // The cast gives both branches one type; the view and the combo box are unrelated pointer
        // types that the conditional operator could not join.
        QWidget* keys = open ? static_cast<QWidget*>(party->view()) : party;
        QTest::keyClick(keys, Qt::Key_PageDown);
        QTest::keyClick(keys, Qt::Key_PageDown);
        // One check serves both rows: the closed box must not have opened its list, and the open
        // list must not have closed.
        QCOMPARE(party->view()->isVisible(), open);
        QTest::keyClick(keys, Qt::Key_Tab);
        QTRY_VERIFY(!party->view()->isVisible());
        QCOMPARE(party->currentText(), QStringLiteral("CORTI PIA"));
        QCOMPARE(w->text(QStringLiteral("Text1_2")), QString::number(corti));
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_L);
        QCOMPARE(value(QStringLiteral("Select [%1] from fattura").arg(kind.headerPartyIdField)).toLongLong(),
                 corti);
        QCOMPARE(value(QStringLiteral("Select nominativo from fattura")).toString(),
                 QStringLiteral("CORTI PIA"));
    }

    // The party list is read again once anything has been written: letters typed into the closed box
    // find a party added since they were last typed, and the open list shows it.
    void partyAddedMeanwhileIsFound() {
        // The first search makes the window read its party list while VERDI ANNA is the only match
        // for "ver". Esc then puts the stored party back, so the second search starts from the
        // same point.
        const docframe::DocumentKind& kind = kindOf(QStringLiteral("DFattura"));
        addParty(kind, QStringLiteral("VERDI ANNA"), QStringLiteral("VIA VERDI 1"));
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        addDocument(kind, 1, bianchi, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(QStringLiteral("DFattura"));
        showActive(*w);
        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(party, QStringLiteral("ver"));
        QCOMPARE(party->currentText(), QStringLiteral("VERDI ANNA"));
        QTest::keyClick(party, Qt::Key_Escape);
        QCOMPARE(party->currentText(), QStringLiteral("BIANCHI LUCA"));

        // Written through the test's own connection, without telling the window. VERA comes before
        // VERDI, so the same three letters must now find her; a list kept from the first search
        // would still give VERDI ANNA.
        const qint64 vera = addParty(kind, QStringLiteral("VERA LUCIA"), QStringLiteral("VIA NUOVA 2"));
        QTest::keyClicks(party, QStringLiteral("ver"));
        QCOMPARE(party->currentText(), QStringLiteral("VERA LUCIA"));
        QTest::keyClick(party, Qt::Key_Return);
        QCOMPARE(w->text(QStringLiteral("Text1_2")), QString::number(vera));

        // This name sorts before the others, so the newly read list must have it in row 0. No row
        // is current when the list opens, although the header has a party.
        addParty(kind, QStringLiteral("AZZURRI EVA"), QStringLiteral("VIA MARE 3"));
        QTest::keyClick(party, Qt::Key_F4);
        QTRY_VERIFY(party->view()->isVisible());
        QCOMPARE(party->view()->model()->index(0, 1).data().toString(), QStringLiteral("AZZURRI EVA"));
        QVERIFY(!party->view()->currentIndex().isValid());
        QTest::keyClick(party->view(), Qt::Key_Escape);
    }

    // A row picked in the open list, by Enter or by a click, fills the header from that party.
    void pickingFillsHeader_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("click");
        QTest::newRow("invoice, Enter") << "DFattura" << false;
        QTest::newRow("supplier order, click") << "DOrdiFor" << true;
    }
    // The party picked is not the one stored, and the address expected is the one in his record,
    // VIA NUOVA 5. That is the opposite of merely leaving the box, which keeps the stored address.
    void pickingFillsHeader() {
        QFETCH(QString, windowClass);
        QFETCH(bool, click);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 rossi = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        const qint64 bianchi = addParty(kind, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA ROMA 1"));
        addDocument(kind, 1, bianchi, QStringLiteral("BIANCHI LUCA"), QStringLiteral("VIA VECCHIA 9"));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);

        auto* party = w->findChild<QComboBox*>(QStringLiteral("combo"));
        QTest::mouseClick(party->lineEdit(), Qt::LeftButton);
        QTest::keyClick(party, Qt::Key_Down);
        QTRY_VERIFY(party->view()->isVisible());
        QAbstractItemView* list = party->view();
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), kind.partyIdCaption);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nominativo"));
        // Name order: BIANCHI, then ROSSI, each with its number.
        QCOMPARE(list->model()->index(1, 0).data().toString(), QString::number(rossi));
        const QModelIndex row = list->model()->index(1, 1);
        QCOMPARE(row.data().toString(), QStringLiteral("ROSSI MARIO"));
        if (click) {
            // Lets the double-click interval since the click on the box run out, so that the next
            // one counts as a click of its own.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            // Item positions are relative to the viewport, so the click is sent there and not to
            // the view around it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        } else {
            list->setCurrentIndex(row);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(party->currentText(), QStringLiteral("ROSSI MARIO"));
        QCOMPARE(w->text(QStringLiteral("Text1_4")), QStringLiteral("VIA NUOVA 5"));
        QCOMPARE(w->text(QStringLiteral("Text1_2")), QString::number(rossi));
    }

    // Closing a document shown and closed at once is never refused, whether its fields are Null or
    // all filled; a change the user typed into the header is refused until it is saved.
    void closingComparesWhatIsShown_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QString>("typed");
        for (const char* cls : {"DFattura", "DDdT", "DRicevuta"}) {
            const QString c = QString::fromLatin1(cls);
            QTest::addRow("%s, Null fields", cls) << c << false << QString();
            QTest::addRow("%s, every field filled", cls) << c << true << QString();
            QTest::addRow("%s, address typed", cls) << c << true << QStringLiteral("X");
        }
    }
    // The fields are filled before the window opens, so what it shows comes from the database. A
    // difference in form between a loaded box and its column, such as a date or a decimal comma,
    // would otherwise pass for a change and block the closing.
    void closingComparesWhatIsShown() {
        QFETCH(QString, windowClass);
        QFETCH(bool, filled);
        QFETCH(QString, typed);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 party = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        const qint64 id =
            addDocument(kind, 1, party, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA VERDI 3"));
        if (filled) fillEveryField(kind, id);
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        QCOMPARE(w->documentId(), id);
        if (!typed.isEmpty()) {
            auto* address = w->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
            QTest::mouseClick(address, Qt::LeftButton);
            // End puts the cursor after the stored text, so the typed letter is added to it
            // wherever the click landed.
            QTest::keyClick(address, Qt::Key_End);
            QTest::keyClicks(address, typed);
        }
        Messages::queueAnswer(Answer::Ok);
        alt(Qt::Key_H);
        const QString stampata =
            QStringLiteral("Select stampata from [%1] where [%2]=?").arg(kind.headerTable, kind.idField);
        // The message and the stored flag are checked together. On refusal the flag was never
        // written, and a Null also reads as 0 through toInt().
        if (typed.isEmpty()) {
            QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
            QCOMPARE(value(stampata, {id}).toInt(), 1);
        } else {
            QCOMPARE(Messages::last().text,
                     QStringLiteral("Il Documento a video è diverso da quello memorizzato ! Memorizzare le "
                                    "modifiche prima della chiusura."));
            QCOMPARE(value(stampata, {id}).toInt(), 0);
        }
    }
    // After New, Annulla and Save the focus is on the kind's box (the date; "Listino n°" on the
    // receipt), so Enter typed next never presses a button.
    void focusWhereTheUserTypesNext_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("box");
        QTest::newRow("invoice") << "DFattura"
                                 << "Text1_1";
        QTest::newRow("delivery note") << "DDdT"
                                       << "Text1_1";
        QTest::newRow("receipt") << "DRicevuta"
                                 << "Text1_15";
        QTest::newRow("quote") << "DPreventivo"
                               << "Text1_1";
        QTest::newRow("customer order") << "DOrdiCli"
                                        << "Text1_1";
        QTest::newRow("supplier order") << "DOrdiFor"
                                        << "Text1_1";
    }
    void focusWhereTheUserTypesNext() {
        QFETCH(QString, windowClass);
        QFETCH(QString, box);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 party = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        addDocument(kind, 1, party, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA VERDI 3"));
        // Answers the party search directly with the stored number, so that no modal box opens and
        // takes the focus, which is what this test watches.
        docframe::setAskText([party](const docframe::TextRequest&) { return QString::number(party); });
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        // Gives an empty name when nothing has the focus, so the comparison fails with a readable
        // message instead of using a null pointer.
        const auto focused = [] {
            QWidget* focus = QApplication::focusWidget();
            return focus ? focus->objectName() : QString();
        };

        alt(Qt::Key_N);
        QCOMPARE(w->state(), DocumentEditor::State::New);
        QCOMPARE(focused(), box);
        // If the focus were on a button, Return could press it and start a command; the state
        // still being New shows that it did not.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w->state(), DocumentEditor::State::New);

        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_X);
        QCOMPARE(w->state(), DocumentEditor::State::Browsing);
        QCOMPARE(focused(), box);

        // The second round ends with Save instead of giving up. Alt+W fills in the party first, so
        // that the new document has one when it is stored.
        alt(Qt::Key_N);
        alt(Qt::Key_W);
        QCOMPARE(w->text(QStringLiteral("combo")), QStringLiteral("ROSSI MARIO"));
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_L);
        QCOMPARE(Messages::last().text, kind.messages.saved);
        QCOMPARE(focused(), box);
        docframe::setAskText({});
    }

    // Deleting the only document of the year leaves the window's keys working: Alt+N starts a new one.
    void keysAfterDeletingTheLast_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("quote") << "DPreventivo";
        QTest::newRow("receipt") << "DRicevuta";
    }
    // The stored document is the only one, so after the deletion there is none left to show and
    // the window goes to its empty state.
    void keysAfterDeletingTheLast() {
        QFETCH(QString, windowClass);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 party = addParty(kind, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA NUOVA 5"));
        addDocument(kind, 1, party, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA VERDI 3"));
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        Messages::queueAnswer(Answer::Yes);
        alt(Qt::Key_C);
        QCOMPARE(Messages::last().text, QStringLiteral("Nessun documento presente !"));
        QCOMPARE(w->state(), DocumentEditor::State::Empty);
        // alt() sends its key to the focused widget, so the focus must still be inside this window
        // for Alt+N to reach it.
        QVERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        alt(Qt::Key_N);
        QCOMPARE(w->state(), DocumentEditor::State::New);
    }

    // On the lines tab the line commands stay usable when the user comes back from another window.
    void lineCommandsBackFromAnotherWindow() {
        // Needs a real MDI area, because the test is about one subwindow losing and regaining
        // activation. The window is opened through ui::Windows and not openEditor(), so it is
        // closed that way too and the test holds only a plain pointer.
        const qint64 party = addParty(ddt::deliveryNoteKind(), QStringLiteral("ROSSI MARIO"), QString());
        addDocument(ddt::deliveryNoteKind(), 1, party, QStringLiteral("ROSSI MARIO"), QString());
        QMdiArea area;
        ui::Windows::setMdiArea(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        auto* w = ui::Windows::open<ddt::DDdT>();
        ui::installAccessKeys(w);
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        alt(Qt::Key_I);
        QTRY_COMPARE(w->tabs()->currentIndex(), 1);
        auto* deleteAll = w->findChild<QToolButton*>(QStringLiteral("ordinati_14"));
        QVERIFY(deleteAll->isEnabled());
        // Activating a second subwindow and then the first again reproduces leaving and coming
        // back. The document's parent widget is its subwindow, which is what the area expects.
        QMdiSubWindow* other = area.addSubWindow(new QWidget);
        other->show();
        area.setActiveSubWindow(other);
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QVERIFY(deleteAll->isEnabled());
        // Going back to the first tab must switch the command off, which shows that it follows the
        // tab and is not simply left enabled.
        alt(Qt::Key_G);
        QTRY_COMPARE(w->tabs()->currentIndex(), 0);
        QVERIFY(!deleteAll->isEnabled());
        ui::Windows::closeAll();
        // Carries out pending deletions at once, while the area on this function's stack still
        // exists. Only then is the area withdrawn from ui::Windows, which would otherwise keep a
        // pointer to a destroyed object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Windows::setMdiArea(nullptr);
    }

    // What the user sees of the document shown: the closing button's picture of an open or closed
    // document, the currency picture and the summary's zeros in its currency, also without lines.
    void stateShown_data() {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<bool>("closed");
        // Compared only for kinds that have a summary: "0,00" for Euro, "0" for Lire.
        QTest::addColumn<QString>("zero");
        QTest::newRow("invoice, Euro, open") << "DFattura" << false << false << "0,00";
        QTest::newRow("invoice, Lire, closed") << "DFattura" << true << true << "0";
        QTest::newRow("quote, Lire") << "DPreventivo" << true << false << "0";
        QTest::newRow("delivery note, Lire, closed") << "DDdT" << true << true << "";
    }
    void stateShown() {
        QFETCH(QString, windowClass);
        QFETCH(bool, lire);
        QFETCH(bool, closed);
        QFETCH(QString, zero);
        const docframe::DocumentKind& kind = kindOf(windowClass);
        const qint64 party = addParty(kind, QStringLiteral("ROSSI MARIO"), QString());
        const qint64 id = addDocument(kind, 1, party, QStringLiteral("ROSSI MARIO"), QString());
        m_db->execute(
            QStringLiteral("Update [%1] set inlire = ? where [%2]=?").arg(kind.headerTable, kind.idField),
            {lire ? 1 : 0, id});
        // Has no where clause, so it must run before the second document is stored; only the first
        // is closed then.
        if (closed) m_db->execute(QStringLiteral("Update [%1] set stampata = 1").arg(kind.headerTable));
        // Another document shown first, in the other currency and state.
        const qint64 other = addDocument(kind, 2, party, QStringLiteral("ROSSI MARIO"), QString());
        m_db->execute(
            QStringLiteral("Update [%1] set inlire = ? where [%2]=?").arg(kind.headerTable, kind.idField),
            {lire ? 0 : 1, other});
        std::unique_ptr<DocumentEditor> w = openEditor(windowClass);
        showActive(*w);
        // Pixmaps are compared as images, by their content.
        const auto same = [](const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); };
        auto* picture = w->findChild<QLabel*>(QStringLiteral("Image1"));
        // Visiting the summary while document 2 is shown fills it in the other currency. Document
        // 1 must then replace those zeros: an invoice in Lire has to go from "0,00" to "0".
        if (kind.summary) {
            alt(Qt::Key_R);
            QTRY_COMPARE(w->tabs()->currentIndex(), kind.summaryTab);
            alt(Qt::Key_G);
        }
        alt(Qt::Key_P);
        QCOMPARE(w->documentId(), id);
        if (kind.summary) {
            alt(Qt::Key_R);
            QTRY_COMPARE(w->tabs()->currentIndex(), kind.summaryTab);
            QCOMPARE(w->text(QStringLiteral("Text5_4")), zero);
        }
        QVERIFY(same(picture->pixmap(), docframe::pictures::currency(lire)));
        // Comparing with the opposite picture as well shows that the two differ; if they were the
        // same image, the check above would pass for either currency.
        QVERIFY(!same(picture->pixmap(), docframe::pictures::currency(!lire)));
        // The picture is checked only where the button exists and the kind has no copy command.
        if (auto* closing = w->findChild<QToolButton*>(QStringLiteral("ordinati_13"));
            closing && !kind.copyCommand) {
            const QSize size = closing->iconSize();
            QCOMPARE(closing->icon().pixmap(size).toImage(),
                     docframe::pictures::documentState(closed).pixmap(size).toImage());
            QVERIFY(closing->icon().pixmap(size).toImage() !=
                    docframe::pictures::documentState(!closed).pixmap(size).toImage());
        }
    }
};

// Supplies main() with an application object and runs the slots of the class. The .moc file is
// included below because the class, with its Q_OBJECT, is declared in a source file and not in a
// header.
QTEST_MAIN(TestDocumentHeader)
#include "tst_documentheader.moc"
