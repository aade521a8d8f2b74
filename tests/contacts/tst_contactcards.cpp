/*
 * Works the customer and supplier cards through their commands, boxes, tabs and Alt keys, then
 * checks the messages shown and the rows left in clienti and fornitori. A test queues the answers
 * to questions and text prompts first, runs the command, and reads the last message and the
 * database directly. The card is opened on its own, in a bare MDI area, or inside MenuMainWindow
 * where its keys meet menu titles with the same letters. init and cleanup renew the database and
 * the scripts, so nothing passes from one test to the next. birthDate alone needs no card and
 * calls the rule itself.
 */
#include "MenuMainWindow.h"
#include "Scratch.h"

#include "contacts/ContactRules.h"
#include "contacts/GestioneClienti.h"
#include "contacts/IFornitori.h"
#include "contacts/LookupCombo.h"
#include "contacts/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using contacts::ContactCard;
using contacts::GestioneClienti;
using contacts::IFornitori;
using ui::Answer;
using ui::Messages;
using ui::TextPrompt;
using ui::Windows;

// The main menu's titles whose letters the cards' tabs and commands share.
const QStringList MenuTitles{QStringLiteral("&Magazzino"), QStringLiteral("&Varie"),
                             QStringLiteral("&Tabelle"), QStringLiteral("&Finestre")};

// Boxes are reached by index. On the customer card Text1[0] is the name, 2 the street, 7 the VAT
// number, 9 the telephone, 13 the listino, 14 and 15 the two discounts. On the supplier card
// Text1[14] is the date of birth instead, so an index cannot be carried from one card to the
// other.
class TestContactCards : public QObject {
    Q_OBJECT

private:
    // Declared before m_db so that it is destroyed after it, the same order cleanup follows by
    // hand.
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Town and tax code are filled with 'X' so that only the VAT number decides whether Save finds
    // the data incomplete: without it the question comes, with it Save goes straight through. A
    // listino not given is stored as NULL, which nullDefaultsShowAndStore relies on.
    qint64 addCustomer(const QString& name, const QString& vat = {}, const QVariant& listino = QVariant()) {
        m_db->execute(QStringLiteral("INSERT INTO clienti (nominativo, piva, listino, citta, codfis) "
                                     "VALUES (?, ?, ?, 'X', 'X')"),
                      {name, vat, listino});
        return m_db->scalar(QStringLiteral("SELECT max([id cliente]) FROM clienti")).toLongLong();
    }
    int count(const QString& table) {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    // Sorted by rowid, not by name as the card does, so the result is independent of the card's
    // own order.
    QStringList names(const QString& table) {
        QStringList out;
        db::Recordset rs(m_db, QStringLiteral("SELECT nominativo FROM [%1] ORDER BY rowid").arg(table));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("nominativo"));
        return out;
    }
    static QString lastText() { return Messages::last().text; }

private slots:
    void initTestCase() { contacts::registerWindows(); }

    // The message script must run before a card is opened, since a card over an empty table shows
    // a message at once.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        TextPrompt::startScript();
    }

    void cleanup() {
        Windows::closeAll();
        report::Form2::closeIfOpen();
        // The closed windows are really destroyed here, before the scripts stop and the database
        // is released below them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Messages::stopScript();
        TextPrompt::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // A customer is entered on an empty card, stored with its defaults, found, changed and deleted.
    void customerLifeOnTheCard() {
        // The table is empty, so the card opens with a message and its tabs disabled; New is what
        // opens them for typing.
        auto* card = Windows::open<GestioneClienti>();
        QCOMPARE(Messages::last().text, QStringLiteral("Nessun Cliente in archivio !"));
        QVERIFY(!card->findChild<QTabWidget*>(QStringLiteral("Tabbe"))->isEnabled());

        card->command(ContactCard::New);
        QCOMPARE(card->windowTitle(), QStringLiteral("Gestione Clienti  -  Modalità Immissione"));
        QCOMPARE(card->Text1[13]->text(), QStringLiteral("1"));
        // Tab 2 lists the invoices issued to the customer, and a customer not stored yet has none.
        QVERIFY(!card->findChild<QTabWidget*>(QStringLiteral("Tabbe"))->isTabEnabled(2));
        // Typed in small letters key by key; the stored row is expected in capitals.
        QTest::keyClicks(card->Text1[0], QStringLiteral("rossi spa"));
        // Both boxes are emptied on purpose: the row must still get listino 1 and sconto 0, the
        // defaults for a new customer.
        card->Text1[13]->clear();
        card->Text1[14]->clear();
        Messages::queueAnswer(Answer::Yes); // incomplete data: save all the same
        card->command(ContactCard::Save);
        QCOMPARE(lastText(), QStringLiteral("Memorizzazione Cliente effettuata !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Salva dati Cliente"));
        QCOMPARE(card->mode(), ContactCard::Mode::Old);
        QCOMPARE(card->windowTitle(), QStringLiteral("Gestione Clienti  -  Modalità Modifica"));

        db::Recordset row(m_db, QStringLiteral("SELECT * FROM clienti"));
        QCOMPARE(row.text("nominativo"), QStringLiteral("ROSSI SPA"));
        QCOMPARE(row.text("listino"), QStringLiteral("1"));
        QCOMPARE(row.text("sconto"), QStringLiteral("0"));
        // SQLite keeps a type with each value, so a discount written as text would read "text"
        // here. The two names are joined, hence "integerinteger".
        QCOMPARE(m_db->scalar("SELECT typeof(sconto) || typeof([2sconto]) FROM clienti").toString(),
                 QStringLiteral("integerinteger")); // discounts are whole numbers
        QVERIFY(!row.isNull("seconda_riga"));       // empty text, never Null
        QVERIFY(!row.isNull("rigaiva2"));

        // Inserted behind the card's back; it sorts before ROSSI SPA, which matters after the next
        // Save.
        addCustomer(QStringLiteral("BIANCHI"));
        // The three letters are a prefix in another case and still find ROSSI SPA.
        TextPrompt::queueAnswer(QStringLiteral("ros"));
        card->command(ContactCard::Find);
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("ROSSI SPA"));
        card->Text1[9]->setText(QStringLiteral("02 123"));
        Messages::queueAnswer(Answer::Yes); // no town: save all the same
        card->command(ContactCard::Save);
        QCOMPARE(m_db->scalar("SELECT tel FROM clienti WHERE nominativo = 'ROSSI SPA'").toString(),
                 QStringLiteral("02 123"));
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("BIANCHI")); // the first in name order

        // Save has just moved the card to BIANCHI, so that is the customer deleted here and not
        // the one edited before.
        Messages::queueAnswer(Answer::Yes);
        card->command(ContactCard::Delete);
        // Two messages come in turn, the question and then the confirmation, so the question is
        // the last but one.
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Cancello Cliente BIANCHI ?"));
        QCOMPARE(lastText(), QStringLiteral("Cliente cancellato !"));
        QCOMPARE(names("clienti"), QStringList{QStringLiteral("ROSSI SPA")});
        Messages::queueAnswer(Answer::Yes);
        card->command(ContactCard::Delete);
        QCOMPARE(Messages::last().title, QStringLiteral("Conferma"));
        QCOMPARE(count("clienti"), 0);
        // With the last customer gone the caption names no mode, neither entry nor modify.
        QCOMPARE(card->windowTitle(), QStringLiteral("Gestione Clienti"));
    }

    // A box holds one line: tabs, line breaks and other control characters pasted with a name or a
    // telephone number are not stored.
    void pastedTextKeepsToOneLine() {
        auto* card = Windows::open<GestioneClienti>();
        card->activateWindow();
        // The click and Ctrl+V need the focus, which a box gets only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(card));
        card->command(ContactCard::New);
        // The order matters: click first, then fill the clipboard, then paste. Filled before the
        // click, the clipboard would be empty again by the time of Ctrl+V.
        const auto paste = [](QLineEdit* box, const QString& text) {
            QTest::mouseClick(box, Qt::LeftButton); // entering a box empties the clipboard
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        };
        paste(card->Text1[0], QStringLiteral("A\tB\nC"));
        // Carriage return, line feed, NUL and escape are mixed into the digits, and "02123" must
        // remain. The escape stands at the end of its literal because a hex escape would take in
        // any hex digits after it.
        paste(card->Text1[9], QStringLiteral("02\r\n12") + QChar(0) + QStringLiteral("3\x1b"));
        // The characters are dropped, not turned into blanks: "A", "B" and "C" close up.
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("ABC"));
        Messages::queueAnswer(Answer::Yes); // incomplete data: save all the same
        card->command(ContactCard::Save);
        QCOMPARE(lastText(), QStringLiteral("Memorizzazione Cliente effettuata !"));
        db::Recordset row(m_db, QStringLiteral("SELECT * FROM clienti"));
        QCOMPARE(row.text("nominativo"), QStringLiteral("ABC"));
        QCOMPARE(row.text("tel"), QStringLiteral("02123"));
    }

    // Save's refusals in order: each shows its message and stores nothing.
    void saveRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        // The new entry has no town, so the question about incomplete data comes in every case
        // that has a name. This Yes gets past it to the check under test.
        const QList<int> yes{int(Answer::Yes)};
        // Yes goes to the incomplete data, No to the namesake question that follows it.
        const QList<int> yesNo{int(Answer::Yes), int(Answer::No)};
        // No answer is queued: the missing name is refused before any question is asked.
        QTest::newRow("empty name") << ""
                                    << "" << QList<int>{} << "Inserire Ragione Sociale !" << false;
        QTest::newRow("incomplete, no") << "NUOVO"
                                        << "" << QList<int>{int(Answer::No)}
                                        << "Dati anagrafici incompleti ! Salvo ugualmente ?" << false;
        // "it0001" meets the stored "IT0001" although the case differs. This refusal is a plain
        // message, so the user cannot save all the same as with a namesake.
        QTest::newRow("vat of another, other case")
            << "NUOVO"
            << "it0001" << yes << "P.IVA già presente per il Nominativo : DELL'ORTO" << false;
        // Read as a pattern, "IT000*" would match the stored "IT0001" and be refused; taken
        // literally it is a new number and is stored.
        QTest::newRow("vat with wildcards is literal")
            << "NUOVO"
            << "IT000*" << yes << "Memorizzazione Cliente effettuata !" << true;
        QTest::newRow("same name but case, no")
            << "dell'orto"
            << "" << yesNo << "Nominativo già presente o comunque omonimo ! Salvo ugualmente ?" << false;
        // The same for names: "DELL*" as a pattern would match DELL'ORTO and bring up the namesake
        // question.
        QTest::newRow("star is literal") << "DELL*"
                                         << "" << yes << "Memorizzazione Cliente effettuata !" << true;
        // An opening bracket without its partner and a hash must neither upset the search nor
        // match anything.
        QTest::newRow("bracket and hash") << "[DELL#"
                                          << "" << yes << "Memorizzazione Cliente effettuata !" << true;
    }

    // One customer, DELL'ORTO with IT0001, is there beforehand, so the table holds 2 rows after a
    // save and 1 after a refusal.
    void saveRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, vat);
        QFETCH(QList<int>, answers);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        addCustomer(QStringLiteral("DELL'ORTO"), QStringLiteral("IT0001"));
        auto* card = Windows::open<GestioneClienti>();
        card->command(ContactCard::New);
        card->Text1[0]->setText(name);
        card->Text1[7]->setText(vat);
        for (int a : answers)
            Messages::queueAnswer(Answer(a));
        card->command(ContactCard::Save);
        QCOMPARE(lastText(), message);
        QCOMPARE(count("clienti"), stored ? 2 : 1);
        // After a refusal the card is still in New, so what was typed can be corrected and saved
        // again.
        QCOMPARE(card->mode(), stored ? ContactCard::Mode::Old : ContactCard::Mode::New);
    }

    // An existing customer saved with its own VAT number and name is not its own duplicate.
    void ownValuesAreNoDuplicate() {
        addCustomer(QStringLiteral("ALFA"), QStringLiteral("IT01"));
        auto* card = Windows::open<GestioneClienti>();
        card->command(ContactCard::Save);
        QCOMPARE(lastText(), QStringLiteral("Memorizzazione Cliente effettuata !"));
        // Just the confirmation: no question about a duplicate, and none about incomplete data
        // either, as the VAT number, town and tax code are all filled.
        QCOMPARE(Messages::shown().size(), 1);
    }

    // A NULL is shown as a default and written back as a real value by the next Save. A NULL
    // listino shows as 5, not the 1 a new entry starts with, so the two defaults must be kept
    // apart.
    void nullDefaultsShowAndStore() {
        addCustomer(QStringLiteral("ALFA"));
        m_db->execute("UPDATE clienti SET sconto = NULL, ivasino = NULL");
        auto* card = Windows::open<GestioneClienti>();
        QCOMPARE(card->Text1[13]->text(), QStringLiteral("5"));
        QCOMPARE(card->Text1[14]->text(), QStringLiteral("0"));
        QVERIFY(!card->Check->isChecked());
        // Text6[0] follows the check box: disabled while it is clear, enabled as soon as it is
        // set.
        QVERIFY(!card->Text6[0]->isEnabled());
        card->Check->setChecked(true);
        QVERIFY(card->Text6[0]->isEnabled());
        Messages::queueAnswer(Answer::Yes); // no VAT number: save all the same
        card->command(ContactCard::Save);
        // Nobody typed this 5; it was only shown in place of the NULL, and Save stored what the
        // box showed.
        QCOMPARE(m_db->scalar("SELECT listino FROM clienti").toString(), QStringLiteral("5"));
        QCOMPARE(m_db->scalar("SELECT ivasino FROM clienti").toInt(), 1);
    }

    // Stepping past either end shows a message and leaves the card on the record it had, with no
    // wrap to the other end.
    void browsingStopsAtBothEnds() {
        addCustomer(QStringLiteral("BETA"));
        addCustomer(QStringLiteral("alfa"));
        auto* card = Windows::open<GestioneClienti>();
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("alfa")); // as stored, before BETA whatever the case
        card->command(ContactCard::Previous);
        QCOMPARE(lastText(), QStringLiteral("Raggiunto il primo Cliente !"));
        card->command(ContactCard::Following);
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("BETA"));
        card->command(ContactCard::Following);
        QCOMPARE(lastText(), QStringLiteral("Raggiunto l'ultimo Cliente !"));
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("BETA"));
        // The record buttons work on the first tab only.
        card->findChild<QTabWidget*>(QStringLiteral("Tabbe"))->setCurrentIndex(1);
        QVERIFY(!card->findChild<QToolButton*>(QStringLiteral("ordinati_4"))->isEnabled());
        card->findChild<QTabWidget*>(QStringLiteral("Tabbe"))->setCurrentIndex(0);
        QVERIFY(card->findChild<QToolButton*>(QStringLiteral("ordinati_4"))->isEnabled());
    }

    void findByNameAndNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byNumber");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prefix in other case") << "dell" << false << "DELL'ORTO";
        // An apostrophe also delimits text in SQL, so the typed one has to reach the search as an
        // ordinary character.
        QTest::newRow("apostrophe any one") << "dell'o" << false << "DELL'ORTO";
        // Among the names are both "AXB" and "A*B"; only the second begins with a literal "A*".
        QTest::newRow("literal star") << "A*" << false << "A*B";
        QTest::newRow("literal bracket") << "[X" << false << "[X] SRL";
        // The name "11 BAR" is there for this case: a hash read as "any digit" would match it too.
        QTest::newRow("literal hash") << "#1" << false << "#1 BAR";
        QTest::newRow("no match") << "ZZ" << false << "Cliente non presente in archivio !";
        // The ids follow the order of insertion, so number 3 is DELL'ORTO, the third name in the
        // list.
        QTest::newRow("number") << "3" << true << "DELL'ORTO";
        QTest::newRow("number between blanks") << " 3 " << true << "DELL'ORTO";
        // Neither rounded to 2 nor cut to 1, both of which exist: a number that is not whole finds
        // nobody.
        QTest::newRow("decimal number") << "1.5" << true << "Numero Cliente non presente in archivio !";
        QTest::newRow("decimal comma") << "1,5" << true << "Numero Cliente non presente in archivio !";
        // The leading 3 alone would find DELL'ORTO; the letters after it make the whole entry
        // invalid.
        QTest::newRow("digits then letters") << "3abc" << true << "Numero Cliente non presente in archivio !";
        QTest::newRow("no leading digit") << "abc" << true << "Numero Cliente non presente in archivio !";
    }

    void findByNameAndNumber() {
        QFETCH(QString, typed);
        QFETCH(bool, byNumber);
        QFETCH(QString, shown);
        for (const char* n : {"AXB", "A*B", "DELL'ORTO", "[X] SRL", "#1 BAR", "11 BAR"})
            addCustomer(QString::fromUtf8(n));
        m_db->execute("UPDATE clienti SET [id cliente] = [id cliente] * 1"); // ids 1..6
        auto* card = Windows::open<GestioneClienti>();
        const QString first = card->Text1[0]->text();
        TextPrompt::queueAnswer(typed);
        card->command(byNumber ? ContactCard::FindNumber : ContactCard::Find);
        // The column holds either a message or a name. Messages here end in " !", which none of
        // the names does, and after one the card must still show the record it had.
        if (shown.endsWith(QStringLiteral(" !"))) {
            QCOMPARE(lastText(), shown);
            QCOMPARE(card->Text1[0]->text(), first);
        } else {
            QCOMPARE(card->Text1[0]->text(), shown);
        }
    }

    // A box of a few characters entered by a click or by Tab has its text selected: what is typed
    // replaces it and is what gets stored.
    void shortBoxesReplaceTheirText_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Listino by click") << 13 << true << "3"
                                          << "listino"
                                          << "3";
        QTest::newRow("Sconto by click") << 14 << true << "10"
                                         << "sconto"
                                         << "10";
        QTest::newRow("Sconto2 by Tab") << 15 << false << "25"
                                        << "2sconto"
                                        << "25";
    }

    void shortBoxesReplaceTheirText() {
        QFETCH(int, box);
        QFETCH(bool, byClick);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        addCustomer(QStringLiteral("ALFA"), QStringLiteral("01234567890"), 1);
        // With listino given as 1, all three boxes start from "1". If the text were not selected,
        // the typing would add to it and give, say, "13" for "3" or "125" for "25".
        m_db->execute("UPDATE clienti SET sconto = 1, [2sconto] = 1");
        auto* card = Windows::open<GestioneClienti>();
        QVERIFY(QTest::qWaitForWindowActive(card));
        QLineEdit* target = card->Text1[box];
        QCOMPARE(target->text(), QStringLiteral("1"));
        if (byClick) {
            // Clicked close to the right edge, where an ordinary click would put the cursor after
            // the text and select nothing.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, target->height() / 2));
        } else {
            // The focus is set on the box before, so a single Tab must lead to the target; this
            // also ties the test to the tab order.
            card->Text1[box - 1]->setFocus();
            QTest::keyClick(card->Text1[box - 1], Qt::Key_Tab);
        }
        // Checked before typing, since keyClicks sends the keys to the target whether or not it
        // has the focus.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClicks(target, typed);
        QCOMPARE(target->text(), typed);
        Messages::queueAnswer(Answer::Yes);
        card->command(ContactCard::Save);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT [%1] FROM clienti").arg(field)).toString(), stored);
    }

    // A card whose record was deleted elsewhere writes nothing and shows the first record.
    void recordDeletedElsewhere() {
        addCustomer(QStringLiteral("ALFA"));
        addCustomer(QStringLiteral("BETA"));
        auto* card = Windows::open<GestioneClienti>();
        // ALFA is the record on the card, being first by name, and it disappears without the card
        // knowing.
        m_db->execute("DELETE FROM clienti WHERE nominativo = 'ALFA'");
        card->Text1[9]->setText(QStringLiteral("999"));
        card->command(ContactCard::Save);
        QVERIFY(lastText().contains(QStringLiteral("cancellato da un'altra finestra")));
        QCOMPARE(count("clienti"), 1);
        // The typed 999 must not land anywhere, above all not on BETA, the record shown
        // afterwards.
        QCOMPARE(m_db->scalar("SELECT count(*) FROM clienti WHERE tel = '999'").toInt(), 0);
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("BETA"));
    }

    // Showing a record by id ends a new entry: the next Save changes that record, adds none.
    void showByIdEndsNewEntry() {
        // The danger is a card that shows BETA but still thinks it is in New: Save would then
        // insert a third customer instead of changing BETA.
        addCustomer(QStringLiteral("ALFA"));
        const qint64 beta = addCustomer(QStringLiteral("BETA"));
        auto* card = Windows::open<GestioneClienti>();
        card->command(ContactCard::New);
        card->Text1[0]->setText(QStringLiteral("NUOVO"));
        QVERIFY(card->showById(beta));
        QCOMPARE(card->mode(), ContactCard::Mode::Old);
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("BETA"));
        card->Text1[9]->setText(QStringLiteral("555"));
        Messages::queueAnswer(Answer::Yes); // no VAT number: save all the same
        card->command(ContactCard::Save);
        // Still ALFA and BETA only; the name NUOVO typed before showById went nowhere.
        QCOMPARE(count("clienti"), 2);
        QCOMPARE(m_db->scalar("SELECT tel FROM clienti WHERE nominativo = 'BETA'").toString(),
                 QStringLiteral("555"));
    }

    // Each activation in the main window's area gives the caption of the modify mode, even during New.
    void activationInTheMainWindow() {
        addCustomer(QStringLiteral("ALFA"));
        QMdiArea area;
        Windows::setMdiArea(&area);
        area.show();
        auto* card = Windows::open<GestioneClienti>();
        // The activation may arrive through the event loop, so the caption is waited for rather
        // than read at once.
        QTRY_COMPARE(card->windowTitle(), QStringLiteral("Gestione Clienti  -  Modalità Modifica"));
        card->command(ContactCard::New);
        QCOMPARE(card->windowTitle(), QStringLiteral("Gestione Clienti  -  Modalità Immissione"));
        auto* other = area.addSubWindow(new QWidget);
        other->show();
        area.setActiveSubWindow(other);
        // The card sits inside a QMdiSubWindow, and that parent is what the area can activate.
        // Going to the other window and back produces a fresh activation during New.
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(card->parentWidget()));
        QCOMPARE(card->windowTitle(), QStringLiteral("Gestione Clienti  -  Modalità Modifica"));
        // Only the caption changes; the card is still entering a new customer, so code must ask
        // mode() and not the title.
        QCOMPARE(card->mode(), ContactCard::Mode::New);
        // The area is a local object: the card is closed and destroyed while it still exists, and
        // the pointer is cleared so that later tests do not open windows in a dead area.
        Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::setMdiArea(nullptr);
    }

    // The card opens with the focus in the name; after another child window was used the focus is
    // back in the box the user was typing in, and typing goes on there.
    void focusComesBackWhereTheUserWas() {
        addCustomer(QStringLiteral("ALFA"));
        MenuMainWindow main(MenuTitles);
        auto* card = qobject_cast<GestioneClienti*>(main.open(QStringLiteral("GestioneClienti")));
        QVERIFY(card);
        QCOMPARE(QApplication::focusWidget(), card->Text1[0]);
        QLineEdit* address = card->Text1[2];
        QTest::mouseClick(address, Qt::LeftButton);
        QTest::keyClicks(address, QStringLiteral("VIA "));
        QMdiArea* area = Windows::mdiArea();
        auto* other = area->addSubWindow(new QLineEdit);
        other->show();
        area->setActiveSubWindow(other);
        // Waits until the focus has really left the card; without that, finding it in the address
        // box later would prove nothing.
        QTRY_VERIFY(other->isAncestorOf(QApplication::focusWidget()));
        other->close();
        QTRY_COMPARE(area->activeSubWindow(), qobject_cast<QMdiSubWindow*>(card->parentWidget()));
        QTRY_COMPARE(QApplication::focusWidget(), address);
        // The keys go to whatever has the focus, as with a real user. "ROMA" must follow "VIA ":
        // had the return selected the text, the typing would have replaced it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ROMA"));
        QCOMPARE(address->text(), QStringLiteral("VIA ROMA"));
    }

    // Inside the main window, an Alt key that names a tab of the active card brings that tab forward,
    // also where a main-menu title has the same letter; a key the card does not claim opens the menu.
    void tabKeysInTheMainWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("tab"); // the caption of the tab brought forward; none: the menu opens
        // F is also the letter of Finestre in the main menu, and V below that of Varie; in both
        // cases the card's tab must win.
        QTest::newRow("customer invoices") << "GestioneClienti" << Qt::Key_F << "&Fatture emesse";
        QTest::newRow("customer various") << "GestioneClienti" << Qt::Key_V << "&Varie";
        // No title in the menu has this letter, so here the tab has no rival.
        QTest::newRow("customer other data") << "GestioneClienti" << Qt::Key_R << "Alt&ri dati";
        QTest::newRow("supplier orders") << "IFornitori" << Qt::Key_V << "Ordini in&viati";
        // M belongs to Magazzino and to no tab of the supplier card, so the menu opens and the
        // card stays on its first tab.
        QTest::newRow("supplier: menu") << "IFornitori" << Qt::Key_M << "";
    }
    void tabKeysInTheMainWindow() {
        QFETCH(QString, window);
        QFETCH(Qt::Key, key);
        QFETCH(QString, tab);
        // Both tables get a record, whichever card is opened, because the tabs of a card without
        // records are disabled.
        addCustomer(QStringLiteral("ALFA"));
        m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES ('BETA')"));
        MenuMainWindow main(MenuTitles);
        auto* card = main.open(window);
        QVERIFY(card);
        auto* tabs = card->findChild<QTabWidget*>();
        int expected = 0;
        // Counts up to the tab with that caption, ampersand included. A caption in the data must
        // exist on the card, or the loop does not end. With no caption it stops at 0, the tab that
        // must stay in front.
        while (!tab.isEmpty() && tabs->tabText(expected) != tab)
            ++expected;

        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTRY_COMPARE(tabs->currentIndex(), expected);
        // A letter without a menu gives null and counts as not open, so one comparison covers both
        // outcomes.
        QTRY_COMPARE(main.menu(key) && main.menu(key)->isVisible(), tab.isEmpty());
    }

    // Inside the main window, the card's commands answer the keys their tooltips name from a box
    // of the card: find by name (Alt+T, also a main-menu title) and by number (Alt+W, also from
    // another tab).
    void commandKeysInTheMainWindow_data() {
        QTest::addColumn<Qt::Key>("tabKey");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("typed");
        QTest::newRow("find by name") << Qt::Key_I << Qt::Key_T << "gam";
        // GAMMA is the third customer inserted and so has number 3; the prefix "gam" and the
        // number lead to the same record.
        QTest::newRow("find by number") << Qt::Key_I << Qt::Key_W << "3";
        QTest::newRow("find by number, other data") << Qt::Key_R << Qt::Key_W << "3";
    }
    void commandKeysInTheMainWindow() {
        QFETCH(Qt::Key, tabKey);
        QFETCH(Qt::Key, key);
        QFETCH(QString, typed);
        for (const char* name : {"ALFA", "BETA", "GAMMA"})
            addCustomer(QString::fromLatin1(name));
        MenuMainWindow main(MenuTitles);
        auto* card = qobject_cast<GestioneClienti*>(main.open(QStringLiteral("GestioneClienti")));
        QVERIFY(card);
        // Goes to the wanted tab by its own key first, and the wait below makes sure the command
        // key is then pressed in a box of that tab.
        QTest::keyClick(QApplication::focusWidget(), tabKey, Qt::AltModifier);
        QTRY_VERIFY(
            card->findChild<QTabWidget*>()->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        TextPrompt::queueAnswer(typed);

        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        // The card opened on ALFA, so GAMMA can only come from the command having run with the
        // queued text.
        QTRY_COMPARE(card->Text1[0]->text(), QStringLiteral("GAMMA"));
        // Alt+T must not have opened the Tabelle menu as well as finding the customer.
        QVERIFY(!QApplication::activePopupWidget());
    }

    // A key whose command is disabled does nothing: Alt+L (Save) on the second tab, where Save is
    // disabled, neither stores nor types into the box that has the focus.
    void keyOfADisabledCommandIsSwallowed() {
        addCustomer(QStringLiteral("ALFA"));
        auto* card = Windows::open<GestioneClienti>();
        QVERIFY(QTest::qWaitForWindowActive(card));
        auto* tabs = card->findChild<QTabWidget*>();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(tabs->currentIndex(), 1);
        QWidget* box = QApplication::focusWidget();
        auto* edit = qobject_cast<QLineEdit*>(box);
        QVERIFY(edit && tabs->currentWidget()->isAncestorOf(edit));
        QTest::keyClicks(edit, QStringLiteral("AB"));
        // Read back from the box instead of assuming "AB", since the box may hold text already or
        // alter what is typed.
        const QString typed = edit->text();
        const int shown = Messages::shown().size();

        QTest::keyClick(edit, Qt::Key_L, Qt::AltModifier);
        // There is nothing to wait for when nothing should happen, so a short fixed pause gives a
        // late effect the time to appear.
        QTest::qWait(20);
        QCOMPARE(edit->text(), typed);
        // An unchanged count means that Save did not even begin: it neither confirmed nor refused.
        QCOMPARE(Messages::shown().size(), shown);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    void annullaEndsTheEntry() {
        addCustomer(QStringLiteral("ALFA"));
        auto* card = Windows::open<GestioneClienti>();
        card->command(ContactCard::New);
        // isVisibleTo asks whether the button would show with the card, so the check does not
        // depend on the card being on the screen.
        QVERIFY(card->findChild<QToolButton*>(QStringLiteral("ordinati_9"))->isVisibleTo(card));
        // No answer is queued for this question and it counts as a No, so the entry goes on; the
        // Yes queued below ends it.
        card->command(ContactCard::Annulla); // answered No
        QCOMPARE(card->mode(), ContactCard::Mode::New);
        Messages::queueAnswer(Answer::Yes);
        card->command(ContactCard::Annulla);
        QCOMPARE(card->mode(), ContactCard::Mode::Old);
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("ALFA"));
        QVERIFY(!card->findChild<QToolButton*>(QStringLiteral("ordinati_9"))->isVisibleTo(card));
    }

    // The copy is taken from the boxes, not from the record: the street was typed just before and
    // not saved.
    void destinationCopiesTheAddress() {
        addCustomer(QStringLiteral("ALFA"));
        auto* card = Windows::open<GestioneClienti>();
        card->Text1[2]->setText(QStringLiteral("VIA ROMA 1"));
        Messages::queueAnswer(Answer::Yes);
        card->inserisce->click();
        QCOMPARE(card->Text4[0]->text(), QStringLiteral("ALFA"));
        QCOMPARE(card->Text4[2]->text(), QStringLiteral("VIA ROMA 1"));
        QCOMPARE(lastText(), QStringLiteral("Dati sostituiti !"));
        Messages::queueAnswer(Answer::No);
        card->inserisce->click();
        // A No does not leave the destination as it was: the name copied by the first click is
        // emptied.
        QCOMPARE(card->Text4[0]->text(), QString());
    }

    // A name, a street and a town at their fields' length, as a firm writes them, read whole in the
    // customer's and the supplier's card.
    void longestValuesShowWhole_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("customer") << "clienti";
        QTest::newRow("supplier") << "fornitori";
    }

    void longestValuesShowWhole() {
        QFETCH(QString, table);
        const QStringList values{QStringLiteral("IMPIANTI TERMOIDRAULICI MERIDIONALI DI ROSSI & C. "),
                                 QStringLiteral("Via Zambonate Monteverde Inferiore 1234/B"),
                                 QStringLiteral("San Giovanni in Persiceto (MO)")};
        // The sizes are checked so that editing a sample cannot quietly make it shorter than the
        // test needs.
        QCOMPARE(values[0].size(), 50);
        QCOMPARE(values[1].size(), 41);
        QCOMPARE(values[2].size(), 30);
        // What is stored is 49, 40 and 30 characters long: the trailing blank of the name is
        // trimmed and the street loses its last character.
        m_db->execute(
            QStringLiteral("INSERT INTO [%1] (nominativo, indirizzo, citta) VALUES (?, ?, ?)").arg(table),
            {values[0].trimmed(), values[1].left(40), values[2]});
        // The two cards are different classes, and a conditional expression needs one common type,
        // hence the casts.
        QWidget* card = table == QLatin1String("clienti")
                            ? static_cast<QWidget*>(Windows::open<GestioneClienti>())
                            : static_cast<QWidget*>(Windows::open<IFornitori>());
        // The widths measured below are final only once the card has been laid out on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(card));
        for (const QString& field :
             {QStringLiteral("nominativo"), QStringLiteral("indirizzo"), QStringLiteral("citta")}) {
            QLineEdit* box = nullptr;
            // Finds the box by its content, as the two cards need not give a field the same index.
            // Boxes on tabs that are not in front are passed over by isVisibleTo.
            for (QLineEdit* edit : card->findChildren<QLineEdit*>())
                if (edit->isVisibleTo(card) && !edit->text().isEmpty() &&
                    m_db->scalar(QStringLiteral("SELECT [%1] FROM [%2]").arg(field, table)).toString() ==
                        edit->text())
                    box = edit;
            QVERIFY2(box, qPrintable(field));
            // The frame is drawn on both sides, so it is taken off the width twice to leave the
            // room for the text.
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            const int room = box->contentsRect().width() - 2 * frame - 4; // the edit's side margins
            // On failure the message gives the text, the pixels it needs and the pixels it has.
            QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->text()) <= room,
                     qPrintable(QStringLiteral("%1: %2 in %3")
                                    .arg(box->text())
                                    .arg(QFontMetrics(box->font()).horizontalAdvance(box->text()))
                                    .arg(room)));
        }
    }

    void birthDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const QString invalid = QStringLiteral("Inserire la data in formato valido !");
        const QString shortForm = QStringLiteral("Inserire la data nel formato 'gg/mm/aaaa'");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("full") << "05/03/1960"
                              << "";
        // 2000 divides by 400 and has a 29 February; 1900, tried further down, divides by 100 only
        // and has none.
        QTest::newRow("leap day") << "29/02/2000"
                                  << "";
        // A real date written without leading zeros gets the message that names the format; the
        // other refusals here get the general one.
        QTest::newRow("one-digit day and month") << "5/3/1960" << shortForm;
        QTest::newRow("impossible day") << "31/02/1960" << invalid;
        QTest::newRow("not a leap year") << "29/02/1900" << invalid;
        QTest::newRow("two-digit year") << "05/03/60" << invalid;
        QTest::newRow("no slashes") << "05031960" << invalid;
        QTest::newRow("month 13") << "01/13/1960" << invalid;
        // Ten characters long like a proper date, so its length alone would let it through.
        QTest::newRow("three slashes") << "1/1/1/1960" << invalid;
    }

    // An empty refusal means that the date is accepted, and an empty date is accepted too.
    void birthDate() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QCOMPARE(contacts::birthDateRefusal(typed), refusal);
    }

    // The supplier card: date of birth refused before anything is stored; a valid one stored as typed.
    void supplierBirthDateAndLookups() {
        // Gives the bank list its only row, so index 0 further down is BANCA UNO.
        m_db->execute(
            "INSERT INTO TabeBanche (descrizione, ABI, CAB) VALUES ('BANCA UNO', '01234', '05678')");
        auto* card = Windows::open<IFornitori>();
        QCOMPARE(lastText(), QStringLiteral("Nessun Fornitore in archivio !"));
        card->command(ContactCard::New);
        QCOMPARE(card->windowTitle(), QStringLiteral("Gestione Fornitori  -  Modalità Immissione"));
        card->Text1[0]->setText(QStringLiteral("VERDI"));
        card->Text1[14]->setText(QStringLiteral("31/02/1960"));
        card->command(ContactCard::Save);
        QCOMPARE(lastText(), QStringLiteral("Inserire la data in formato valido !"));
        // The refusal comes before anything is written; the card keeps the entry, so only the date
        // is corrected below.
        QCOMPARE(count("fornitori"), 0);
        card->Text1[14]->setText(QStringLiteral("01/02/1960"));
        card->Combo1->reread();
        card->Combo1->setCurrentIndex(0);
        // Choosing a row from code does not count as the user's choice, so the signal is sent by
        // hand. It fills the ABI and CAB boxes from the chosen bank.
        emit card->Combo1->rowChosen();
        QCOMPARE(card->Text2[1]->text(), QStringLiteral("01234"));
        Messages::queueAnswer(Answer::Yes);
        card->command(ContactCard::Save);
        QCOMPARE(lastText(), QStringLiteral("Memorizzazione Fornitore effettuata !"));
        db::Recordset row(m_db, QStringLiteral("SELECT * FROM fornitori"));
        // Kept as text in the order day, month, year, not turned into an ISO date as the
        // documents' dates are.
        QCOMPARE(row.text("natoil"), QStringLiteral("01/02/1960"));
        QCOMPARE(row.text("banca"), QStringLiteral("BANCA UNO"));
        QCOMPARE(row.text("bacab"), QStringLiteral("05678"));
        QVERIFY(!row.isNull("note"));
        // The supplier just stored is the only one, so stepping back stops at once with the
        // message.
        card->command(ContactCard::Previous);
        QCOMPARE(lastText(), QStringLiteral("Raggiunto il primo Fornitore !"));
    }
};

QTEST_MAIN(TestContactCards)
#include "tst_contactcards.moc"
