#include "HeldReads.h"
#include "HeldStep.h"
#include "KeyedMessageBoxes.h"
#include "ListsRead.h"
#include "MenuMainWindow.h"
#include "Scratch.h"
#include "ShownReport.h"
#include "SlowRow.h"

#include "contacts/ContactCard.h"
#include "contacts/ContactList.h"
#include "contacts/ElencoFornitori.h"
#include "contacts/Elencoclienti.h"
#include "contacts/GestioneClienti.h"
#include "contacts/IFornitori.h"
#include "contacts/LaRubrica.h"
#include "contacts/Letichette.h"
#include "contacts/datirubrica.h"
#include "contacts/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextPrompt.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace contacts;
using ui::Answer;
using ui::Messages;
using ui::TextPrompt;
using ui::Windows;

class TestContactLists : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    void insert(const QString& table, const QStringList& names) {
        for (const QString& n : names)
            m_db->execute(QStringLiteral("INSERT INTO [%1] (nominativo, indirizzo, citta, cap, pr, tel) "
                                         "VALUES (?, 'VIA ROMA 1', 'MILANO', '20100', 'MI', '02 1')")
                              .arg(table),
                          {n});
    }
    int count(const QString& table) {
        return m_db->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
    static QStringList listed(db::Recordset& rs) {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.valueAt(r, rs.fieldIndex(QStringLiteral("nominativo"))).toString();
        return out;
    }
    static QString lastText() { return Messages::last().text; }
    // Runs a command of the labels window, then waits for the list it reads.
    static void labelCommand(Letichette* labels, int command) {
        labels->command(command);
        (void)QTest::qWaitFor([labels] { return listsRead(labels); });
    }

    // Alt+U on the labels window while its reading is held: the window goes at once; the reading,
    // released, leaves nothing open on the file (the journal folds back whole).
    void closedWhileHeld(Letichette* labels) {
        QTest::keyClick(labels, Qt::Key_U, Qt::AltModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!Windows::instance<Letichette>());
        HeldStep::release();
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
    }

private slots:
    void initTestCase() {
        SlowRow::install();
        HeldStep::install();
        contacts::registerWindows();
    }

    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        for (const char* f : {"k4clienti1.rpt", "k4fornitori1.rpt", "k4telcli.rpt", "k4telfor.rpt",
                              "k4telaltri.rpt", "k4eti.rpt", "K4CLIENTI.RPT", "k4fornitori.rpt"})
            m_scratch->copyResource(QStringLiteral("reports/") + QLatin1String(f));
        Messages::startScript();
        TextPrompt::startScript();
    }

    void cleanup() {
        Windows::closeAll();
        report::Form2::closeIfOpen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SlowRow::release();
        HeldStep::release();
        db::ReadAside::waitForAll();
        Messages::stopScript();
        TextPrompt::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Letters, sorts, the count box, find, delete and the card of the selected row.
    void customerList() {
        insert(QStringLiteral("clienti"),
               {"bianchi", "Rossi", "BERTI", "DELL'ORTO", "12 BAR", " BLU", "b*x"});
        auto* list = Windows::open<Elencoclienti>();
        QTRY_VERIFY(listsRead(list));
        QCOMPARE(listed(list->records()).first(), QStringLiteral(" BLU"));
        list->iniziale[1]->click(); // "B"
        QTRY_VERIFY(listsRead(list));
        QCOMPARE(list->Text1->text(), QStringLiteral("3"));
        QStringList b = listed(list->records());
        b.sort(Qt::CaseInsensitive);
        QCOMPARE(b, (QStringList{"b*x", "BERTI", "bianchi"}));
        list->command(ContactList::Ascending);
        QTRY_VERIFY(listsRead(list));
        QCOMPARE(list->records().recordCount(), 7);
        QCOMPARE(list->Text1->text(), QStringLiteral("3")); // written only by letters and activation
        QCOMPARE(list->iniziale[26]->text(), QStringLiteral("Tutti i Clienti"));
        list->command(ContactList::Descending);
        QTRY_VERIFY(listsRead(list));
        QCOMPARE(listed(list->records()).first(), QStringLiteral("Rossi"));

        // Find: an apostrophe stands for any one character; the current filter holds.
        TextPrompt::queueAnswer(QStringLiteral("dell'o"));
        list->command(ContactList::Find);
        QCOMPARE(list->records().text(QStringLiteral("nominativo")), QStringLiteral("DELL'ORTO"));
        list->iniziale[1]->click();
        QTRY_VERIFY(listsRead(list));
        TextPrompt::queueAnswer(QStringLiteral("r"));
        list->command(ContactList::Find);
        QCOMPARE(lastText(), QStringLiteral("Cliente non presente in archivio !"));
        TextPrompt::queueAnswer(QStringLiteral("B*"));
        list->command(ContactList::Find);
        QCOMPARE(list->records().text(QStringLiteral("nominativo")), QStringLiteral("b*x"));

        // Delete asks with the shown name and removes that row only.
        Messages::queueAnswer(Answer::Yes);
        list->command(ContactList::Delete);
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Cancello Cliente b*x ?"));
        QCOMPARE(lastText(), QStringLiteral("Cliente cancellato !"));
        QCOMPARE(count(QStringLiteral("clienti")), 6);
        QTRY_VERIFY(listsRead(list));
        QCOMPARE(list->Text1->text(), QStringLiteral("2"));

        // Show the card: opened on the chosen record.
        list->command(ContactList::ShowCard);
        auto* card = Windows::instance<GestioneClienti>();
        QVERIFY(card);
        QCOMPARE(card->Text1[0]->text(), list->records().text(QStringLiteral("nominativo")));

        list->command(ContactList::Preview);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 6); // the report lists every customer whatever the filter
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
    }

    // The list reads its rows again when the user comes back to it from another window, not when its
    // own message box closes: a name not found leaves the row found before current, and the keys in
    // the list.
    void notFoundKeepsTheCurrentRow() {
        insert(QStringLiteral("clienti"), {"BIANCHI", "ROSSI", "VERDI"});
        MenuMainWindow main({});
        auto* list = qobject_cast<Elencoclienti*>(main.open(QStringLiteral("Elencoclienti")));
        QVERIFY(list);
        QTRY_VERIFY(listsRead(list));
        TextPrompt::queueAnswer(QStringLiteral("ros"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(list->records().text(QStringLiteral("nominativo")), QStringLiteral("ROSSI"));
        QWidget* had = QApplication::focusWidget();
        {
            KeyedMessageBoxes boxes;
            TextPrompt::queueAnswer(QStringLiteral("zz"));
            QTest::keyClick(had, Qt::Key_T, Qt::AltModifier);
            QVERIFY(boxes.answered());
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Cliente non presente in archivio !")});
        }
        QTRY_COMPARE(QApplication::focusWidget(), had);
        QCOMPARE(list->records().text(QStringLiteral("nominativo")), QStringLiteral("ROSSI"));

        // Back from another window the list is read again, the customer added meanwhile counted.
        insert(QStringLiteral("clienti"), {"NERI"});
        QVERIFY(main.open(QStringLiteral("GestioneClienti")));
        QVERIFY(main.open(QStringLiteral("Elencoclienti")));
        QTRY_COMPARE(list->Text1->text(), QStringLiteral("4"));
    }

    // After the list's own order keys the keys are in the names' column: a name typed lands on its
    // row, in either order, in the customer and the supplier list.
    void typedNameAfterANewOrder_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<Qt::Key>("order");
        QTest::newRow("customers, Alt+9") << "Elencoclienti"
                                          << "clienti" << Qt::Key_9;
        QTest::newRow("customers, Alt+1") << "Elencoclienti"
                                          << "clienti" << Qt::Key_1;
        QTest::newRow("suppliers, Alt+9") << "ElencoFornitori"
                                          << "fornitori" << Qt::Key_9;
    }
    void typedNameAfterANewOrder() {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(Qt::Key, order);
        insert(table, {"BIANCHI", "ROSSI", "VERDI", "NERI"});
        MenuMainWindow main({});
        auto* list = qobject_cast<ContactList*>(main.open(window));
        QVERIFY(list);
        QTRY_VERIFY(qobject_cast<QTableView*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), order, Qt::AltModifier);
        QTRY_VERIFY(listsRead(list));
        QTRY_COMPARE(list->records().text(QStringLiteral("nominativo")),
                     order == Qt::Key_9 ? QStringLiteral("VERDI") : QStringLiteral("BIANCHI"));
        QTRY_VERIFY(qobject_cast<QTableView*>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ros"));
        QCOMPARE(list->records().text(QStringLiteral("nominativo")), QStringLiteral("ROSSI"));
    }

    // Letters typed into the list before its first rows are read are not lost: the latest text typed
    // is found once the rows come.
    void lettersTypedBeforeTheRows_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("a name") << "ru"
                                << "RUSSO";
        QTest::newRow("one letter") << "v"
                                    << "VERDI";
    }
    void lettersTypedBeforeTheRows() {
        QFETCH(QString, typed);
        insert(QStringLiteral("clienti"), {"BIANCHI", "ROSSI", "VERDI", "NERI", "RUSSO"});
        holdTable(*m_db, QStringLiteral("clienti"), QStringLiteral("clienti_tenuti"),
                  QStringLiteral("slow_row([id cliente]) = 1"));
        SlowRow::arm(1);
        auto* list = qobject_cast<ContactList*>(shownActive(Windows::open<Elencoclienti>()));
        QVERIFY(list);
        auto* grid = list->findChild<QTableView*>(QStringLiteral("grid"));
        QTRY_VERIFY(SlowRow::reached());
        QTRY_COMPARE(QApplication::focusWidget(), grid);
        QTest::keyClicks(grid, typed);
        QCOMPARE(grid->model()->rowCount(), 0);

        SlowRow::release();
        QTRY_VERIFY(listsRead(list));
        QTEST(list->records().text(QStringLiteral("nominativo")), "found");
        QCOMPARE(grid->currentIndex().row(), list->records().absolutePosition());
    }

    void supplierListOpensTheSupplierCard() {
        insert(QStringLiteral("fornitori"), {"ALFA", "BETA"});
        auto* list = Windows::open<ElencoFornitori>();
        QCOMPARE(list->iniziale[26]->text(), QStringLiteral("Tutti i Fornitori"));
        list->command(ContactList::Descending);
        QTRY_VERIFY(listsRead(list));
        list->command(ContactList::ShowCard);
        QCOMPARE(Windows::instance<IFornitori>()->Text1[0]->text(), QStringLiteral("BETA"));
        list->iniziale[25]->click();
        QTRY_VERIFY(listsRead(list));
        QCOMPARE(list->Text1->text(), QStringLiteral("0"));
        list->command(ContactList::Delete); // nothing listed: nothing asked
        QVERIFY(Messages::shown().isEmpty());
    }

    // The address book refuses to add or delete customers and suppliers, and an edit changes one row.
    void addressBookEditsOneRow() {
        insert(QStringLiteral("clienti"), {"ALFA", "BETA"});
        auto* book = Windows::open<LaRubrica>();
        QTRY_VERIFY(listsRead(book));
        QCOMPARE(book->records().recordCount(), 2);
        book->command(LaRubrica::New);
        QCOMPARE(lastText(),
                 QStringLiteral(
                     "Non è consentito in questa sede aggiungere nuovi nomi per Clienti e Fornitori !"));
        book->command(LaRubrica::Delete);
        QTRY_VERIFY(listsRead(book));
        QCOMPARE(lastText(),
                 QStringLiteral("Non è consentito in questa sede cancellare Clienti o Fornitori !"));

        book->command(LaRubrica::Following); // BETA
        QCOMPARE(book->Text1[0]->text(), QStringLiteral("02 1"));
        datirubrica dialog;
        dialog.Text1->setText(QStringLiteral("old"));
        for (int i = 0; i < 11; ++i)
            dialog.testo[i]->setText(
                book->records().text(QStringList{"nominativo", "indirizzo", "citta", "cap", "pr", "tel",
                                                 "fax", "nazione", "contatto", "telcont", "email"}[i]));
        dialog.testo[5]->setText(QStringLiteral("06 999"));
        dialog.testo[6]->clear();
        dialog.setTarget(&book->records(), [book] { book->records().refresh(); });
        dialog.save();
        QCOMPARE(lastText(), QStringLiteral("Nominativo aggiornato e memorizzato"));
        QCOMPARE(m_db->scalar("SELECT tel FROM clienti WHERE nominativo = 'BETA'").toString(),
                 QStringLiteral("06 999"));
        QCOMPARE(m_db->scalar("SELECT tel FROM clienti WHERE nominativo = 'ALFA'").toString(),
                 QStringLiteral("02 1"));
        QCOMPARE(m_db->scalar("SELECT count(*) FROM clienti WHERE fax = '' AND listino IS NULL").toInt(), 1);
    }

    void addressBookOtherNames() {
        auto* book = Windows::open<LaRubrica>();
        QTRY_VERIFY(listsRead(book));
        book->Option1[2]->click();
        QTRY_VERIFY(listsRead(book));
        QCOMPARE(book->list(), LaRubrica::List::Others);
        datirubrica dialog;
        dialog.Text1->setText(QStringLiteral("new"));
        dialog.setTarget(&book->records(), [book] { book->records().refresh(); });
        dialog.save();
        QCOMPARE(lastText(), QStringLiteral("Compilare almeno il campo Nominativo !"));
        for (const char* name : {"zeta", "ALFA"}) {
            QTest::keyClicks(dialog.testo[0], QLatin1String(name));
            QTest::keyClicks(dialog.testo[4], QStringLiteral("mia"));
            dialog.save();
        }
        QCOMPARE(lastText(), QStringLiteral("Nominativo memorizzato"));
        QCOMPARE(m_db->scalar("SELECT count(*) FROM altrinomi WHERE pr = 'MI'").toInt(), 2);
        Messages::queueAnswer(Answer::Yes);
        dialog.leave();
        QCOMPARE(book->records().text(QStringLiteral("nominativo")), QStringLiteral("ALFA"));
        QCOMPARE(book->records().text(QStringLiteral("pr")), QStringLiteral("MI"));

        Messages::queueAnswer(Answer::Yes);
        book->command(LaRubrica::Delete);
        QTRY_VERIFY(listsRead(book));
        QCOMPARE(lastText(), QStringLiteral("Nominativo cancellato !"));
        QCOMPARE(m_db->scalar("SELECT nominativo FROM altrinomi").toString(), QStringLiteral("ZETA"));
        book->command(LaRubrica::Previous);
        QCOMPARE(lastText(), QStringLiteral("Raggiunto il primo nominativo !"));
    }

    // The entry dialog has no default button: Return in a field runs no command (the defaults button
    // would overwrite town, postcode, province and country), an Alt chord nothing claims types
    // nothing, and the save stores the name as it was shown.
    void addressBookEntryKeysRunOnlyWhatIsPressed() {
        m_db->execute(QStringLiteral("UPDATE configura SET citta = 'MILANO', cap = '20100', pr = 'MI', "
                                     "nazione = 'ITALIA'"));
        m_db->execute(QStringLiteral("INSERT INTO altrinomi (nominativo, indirizzo, citta, cap, pr, nazione) "
                                     "VALUES ('ZELTO SRL', 'VIA EMILIA 3', 'BOLOGNA', '40100', 'BO', "
                                     "'SAN MARINO')"));
        MenuMainWindow main({QStringLiteral("&File"), QStringLiteral("&Tabelle")});
        auto* book = qobject_cast<LaRubrica*>(main.open(QStringLiteral("LaRubrica")));
        QVERIFY(book);
        book->Option1[2]->click();
        QTRY_VERIFY(listsRead(book));
        QCOMPARE(book->records().text(QStringLiteral("nominativo")), QStringLiteral("ZELTO SRL"));
        QString shownAfterKeys;
        bool saved = false;
        std::function<void()> act = [&] {
            auto* dialog = qobject_cast<datirubrica*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(0, act); // the key's command has not opened it yet
                return;
            }
            if (QTest::qWaitForWindowActive(dialog)) {
                QLineEdit* address = dialog->testo[1];
                QTest::mouseClick(address, Qt::LeftButton);
                QTest::keyClick(address, Qt::Key_End);
                QTest::keyClick(address, Qt::Key_Return);
                QTest::keyClick(address, Qt::Key_Enter, Qt::KeypadModifier);
                for (Qt::Key key : {Qt::Key_G, Qt::Key_J, Qt::Key_Q})
                    QTest::keyClick(address, key, Qt::AltModifier);
                shownAfterKeys =
                    QStringList{address->text(), dialog->testo[2]->text(), dialog->testo[3]->text(),
                                dialog->testo[4]->text(), dialog->testo[7]->text()}
                        .join(u'|');
                QTest::keyClick(address, Qt::Key_O, Qt::AltModifier);
                saved = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
            }
            if (dialog->isVisible()) dialog->reject();
        };
        QTimer::singleShot(0, act);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(saved);
        QCOMPARE(shownAfterKeys, QStringLiteral("VIA EMILIA 3|BOLOGNA|40100|BO|SAN MARINO"));
        QCOMPARE(lastText(), QStringLiteral("Nominativo aggiornato e memorizzato"));
        QCOMPARE(m_db->scalar("SELECT indirizzo || '|' || citta || '|' || cap || '|' || pr || '|' || nazione "
                              "FROM altrinomi")
                     .toString(),
                 QStringLiteral("VIA EMILIA 3|BOLOGNA|40100|BO|SAN MARINO"));
    }

    // The entry dialog shows a stored name, and the other stored fields its capitals rule covers, as
    // they are, and the save writes them back unchanged: the rule is for letters typed.
    void addressBookEntryKeepsStoredCase_data() {
        QTest::addColumn<int>("list"); // the option of the list
        QTest::addColumn<QString>("table");
        QTest::newRow("customers") << 0 << "clienti";
        QTest::newRow("suppliers") << 1 << "fornitori";
        QTest::newRow("other names") << 2 << "altrinomi";
    }
    void addressBookEntryKeepsStoredCase() {
        QFETCH(int, list);
        QFETCH(QString, table);
        m_db->execute(QStringLiteral("INSERT INTO [%1] (nominativo, indirizzo, citta, pr) "
                                     "VALUES ('Barbieri Serra 12', 'Via Po 3', 'Milano', 'Mi')")
                          .arg(table));
        MenuMainWindow main({QStringLiteral("&File"), QStringLiteral("&Tabelle")});
        auto* book = qobject_cast<LaRubrica*>(main.open(QStringLiteral("LaRubrica")));
        QVERIFY(book);
        book->Option1[list]->click();
        QTRY_VERIFY(listsRead(book));
        QCOMPARE(book->records().text(QStringLiteral("nominativo")), QStringLiteral("Barbieri Serra 12"));
        QString shown;
        bool saved = false;
        std::function<void()> act = [&] {
            auto* dialog = qobject_cast<datirubrica*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(0, act); // the key's command has not opened it yet
                return;
            }
            if (QTest::qWaitForWindowActive(dialog)) {
                shown = dialog->testo[0]->text() + u'|' + dialog->testo[4]->text();
                QTest::mouseClick(dialog->testo[1], Qt::LeftButton);
                QTest::keyClick(dialog->testo[1], Qt::Key_O, Qt::AltModifier);
                saved = QTest::qWaitFor([dialog] { return !dialog->isVisible(); });
            }
            if (dialog->isVisible()) dialog->reject();
        };
        QTimer::singleShot(0, act);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(saved);
        QCOMPARE(shown, QStringLiteral("Barbieri Serra 12|Mi"));
        QCOMPARE(lastText(), QStringLiteral("Nominativo aggiornato e memorizzato"));
        QCOMPARE(
            m_db->scalar(QStringLiteral("SELECT nominativo || '|' || pr FROM [%1]").arg(table)).toString(),
            QStringLiteral("Barbieri Serra 12|Mi"));
    }

    // Every name of a list into the queue runs aside: the program answers while the write is held and
    // takes no key meanwhile; the queue holds every name in the list's order, the customers' second
    // line with them; a failure leaves the queue as it was and is said.
    void everyNameIntoTheQueueAnswersWhileItWorks_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("queued");
        QTest::newRow("customers") << int(Letichette::Customers) << "SELECT held_step()"
                                   << QStringList{"ALFA|SECONDA", "BETA|SECONDA"};
        QTest::newRow("suppliers") << int(Letichette::Suppliers) << "SELECT held_step()"
                                   << QStringList{"DELTA|", "GAMMA|"};
        QTest::newRow("failure") << int(Letichette::Customers) << "SELECT RAISE(ABORT, 'guasto')"
                                 << QStringList{};
    }
    void everyNameIntoTheQueueAnswersWhileItWorks() {
        QFETCH(int, source);
        QFETCH(QString, trigger);
        QFETCH(QStringList, queued);
        insert(QStringLiteral("clienti"), {"BETA", "ALFA"});
        m_db->execute("UPDATE clienti SET seconda_riga = 'SECONDA'");
        insert(QStringLiteral("fornitori"), {"GAMMA", "DELTA"});
        m_db->executeScript(
            QStringLiteral("CREATE TRIGGER [hold] AFTER INSERT ON [dastampare] BEGIN %1; END").arg(trigger));
        auto* labels = Windows::open<Letichette>();
        labelCommand(labels, source);
        const HeldStep::Watch held;
        Messages::queueAnswer(Answer::Yes);
        labelCommand(labels, Letichette::AddAll);
        QStringList found;
        db::Statement rows(*m_db, QStringLiteral("SELECT nominativo, seconda FROM dastampare ORDER BY id"));
        while (rows.next())
            found << rows.value(0).toString() + u'|' + rows.value(1).toString();
        QCOMPARE(found, queued);
        if (queued.isEmpty()) {
            QVERIFY(lastText().startsWith(QStringLiteral("Nessun nominativo caricato: ")));
            return;
        }
        QVERIFY(held.answered());
        QVERIFY(held.modal());
        QCOMPARE(held.step(), QStringLiteral("Inserimento dei nominativi nelle etichette"));
        QVERIFY(
            lastText().startsWith(QStringLiteral("Il gruppo di nominativi è stato caricato per la stampa.")));
        QCOMPARE(labels->queue().recordCount(), 2);
    }

    // The customers, read through a view that picks them by `held` (SlowRow, HeldStep), the labels
    // window open on them and shown.
    Letichette* labelsOnHeldCustomers(const QString& held) {
        holdTable(*m_db, QStringLiteral("clienti"), QStringLiteral("clienti_tenuti"), held);
        auto* labels = qobject_cast<Letichette*>(shownActive(Windows::open<Letichette>()));
        if (labels && !QTest::qWaitFor([labels] { return listsRead(labels); })) return nullptr;
        return labels;
    }

    // The names of a source are read off the window's thread: while their reading holds, the window
    // shows the list empty and answers its keys (Aggiunge adds nothing); then it lists the names of the
    // moment the reading began, a customer saved meanwhile not among them.
    void labelNamesReadAside() {
        insert(QStringLiteral("clienti"), {"BETA", "ALFA", "GAMMA"});
        SlowRow::arm(int(m_db->scalar(QStringLiteral("SELECT max([id cliente]) FROM clienti")).toLongLong()));
        Letichette* labels = labelsOnHeldCustomers(QStringLiteral("slow_row([id cliente]) = 1"));
        QVERIFY(labels);
        QTest::keyClick(labels, Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(SlowRow::reached());
        QVERIFY(labels->Grid2->isVisible());
        QCOMPARE(labels->Grid2->model()->rowCount(), 0);
        insert(QStringLiteral("clienti_tenuti"), {"AAA"});
        auto* add = labels->findChild<QToolButton*>(QStringLiteral("ordinati_%1").arg(Letichette::Add));
        QTest::keyClick(labels, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(!add->isDown()); // the button's click has run
        QCOMPARE(count(QStringLiteral("dastampare")), 0);

        SlowRow::release();
        QTRY_COMPARE(labels->Grid2->model()->rowCount(), 3);
        QTest::keyClick(labels, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(count(QStringLiteral("dastampare")), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT nominativo FROM dastampare")).toString(),
                 QStringLiteral("ALFA"));
        QVERIFY(Messages::shown().isEmpty());
    }

    // Closing the labels window while its names are read closes it at once and leaves nothing open on
    // the file: the journal folds back into it whole.
    void labelNamesClosedWhileRead() {
        insert(QStringLiteral("clienti"), {"BETA", "ALFA"});
        Letichette* labels = labelsOnHeldCustomers(QStringLiteral("held_step() = 1"));
        QVERIFY(labels);
        HeldStep::reset();
        QTest::keyClick(labels, Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(HeldStep::waiting());
        m_db->execute(QStringLiteral("UPDATE clienti_tenuti SET nominativo = 'CAMBIATO'"));
        closedWhileHeld(labels);
        if (QTest::currentTestFailed()) return;
        QVERIFY(Messages::shown().isEmpty());
    }

    // The label queue read through a view that picks its labels by `held` (SlowRow, HeldStep); labels
    // still go into it. One label is queued already; the window is open on the customers, read.
    Letichette* labelsOnHeldQueue(const QString& held) {
        insert(QStringLiteral("clienti"), {"BETA", "ALFA"});
        m_db->execute(QStringLiteral("INSERT INTO dastampare (nominativo) VALUES ('ZETA')"));
        holdTable(*m_db, QStringLiteral("dastampare"), QStringLiteral("dastampare_tenuti"), held);
        m_db->executeScript(QStringLiteral(
            "CREATE TRIGGER [accoda] INSTEAD OF INSERT ON [dastampare] BEGIN INSERT INTO [dastampare_tenuti] "
            "(nominativo, seconda, indirizzo, cap, pr, citta, nazione) VALUES (NEW.nominativo, NEW.seconda, "
            "NEW.indirizzo, NEW.cap, NEW.pr, NEW.citta, NEW.nazione); END"));
        auto* labels = qobject_cast<Letichette*>(shownActive(Windows::open<Letichette>()));
        if (!labels || !QTest::qWaitFor([labels] { return listsRead(labels); })) return nullptr;
        QTest::keyClick(labels, Qt::Key_L, Qt::AltModifier);
        if (!QTest::qWaitFor([labels] { return listsRead(labels); })) return nullptr;
        return labels;
    }

    // After "Carica tutti" the queue is read again off the window's thread: while its reading holds,
    // the window shows the queue empty and answers its keys; then it lists every label, the message
    // said as ever.
    void labelQueueReadAsideAfterAddingAll() {
        Letichette* labels = labelsOnHeldQueue(QStringLiteral("slow_row(id) = 1"));
        QVERIFY(labels);
        QCOMPARE(labels->grid->model()->rowCount(), 1);
        SlowRow::arm(3); // the last label "Carica tutti" adds
        Messages::queueAnswer(Answer::Yes);
        QTest::keyClick(labels, Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(SlowRow::reached());
        QCOMPARE(count(QStringLiteral("dastampare_tenuti")), 3);
        QVERIFY(
            lastText().startsWith(QStringLiteral("Il gruppo di nominativi è stato caricato per la stampa.")));
        QCOMPARE(labels->grid->model()->rowCount(), 0);
        labels->grid->setFocus();
        QTest::keyClick(labels->grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != labels->grid);

        SlowRow::release();
        QTRY_COMPARE(labels->grid->model()->rowCount(), 3);
        QCOMPARE(listed(labels->queue()), (QStringList{"ZETA", "ALFA", "BETA"}));
    }

    // Closing the labels window while its queue is read again closes it at once and leaves nothing
    // open on the file: the journal folds back into it whole.
    void labelQueueClosedWhileRead() {
        Letichette* labels = labelsOnHeldQueue(QStringLiteral("held_step() = 1"));
        QVERIFY(labels);
        HeldStep::reset();
        Messages::queueAnswer(Answer::Yes);
        QTest::keyClick(labels, Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(HeldStep::waiting());
        closedWhileHeld(labels);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(count(QStringLiteral("dastampare_tenuti")), 3);
    }

    // The label queue: two identical labels, one removed; all added at once; kept after closing.
    void labelQueue() {
        insert(QStringLiteral("clienti"), {"BETA", "ALFA"});
        m_db->execute("UPDATE clienti SET seconda_riga = 'SECONDA'");
        insert(QStringLiteral("fornitori"), {"GAMMA"});
        auto* labels = Windows::open<Letichette>();
        QCOMPARE(labels->source(), Letichette::Source::Others);
        labelCommand(labels, Letichette::Add); // no other names: nothing
        QCOMPARE(count(QStringLiteral("dastampare")), 0);
        labelCommand(labels, Letichette::Customers);
        QVERIFY(labels->Grid2->isVisibleTo(labels) && !labels->grid1->isVisibleTo(labels));
        labelCommand(labels, Letichette::Add);
        labelCommand(labels, Letichette::Add);
        QCOMPARE(count(QStringLiteral("dastampare")), 2);
        QCOMPARE(
            m_db->scalar("SELECT count(*) FROM dastampare WHERE nominativo = 'ALFA' AND seconda = 'SECONDA'")
                .toInt(),
            2);
        labelCommand(labels, Letichette::Remove);
        QCOMPARE(count(QStringLiteral("dastampare")), 1);

        labelCommand(labels, Letichette::Suppliers);
        labelCommand(labels, Letichette::AddAll); // answered No
        QCOMPARE(lastText(), QStringLiteral("Desideri inserire tutti i nominativi  ?"));
        QCOMPARE(count(QStringLiteral("dastampare")), 1);
        labelCommand(labels, Letichette::Customers);
        Messages::queueAnswer(Answer::Yes);
        labelCommand(labels, Letichette::AddAll);
        QVERIFY(lastText().startsWith(
            QStringLiteral("Il gruppo di nominativi è stato caricato per la stampa. \r\n")));
        QCOMPARE(lastText().count(QStringLiteral("\r\n")), 6);
        db::Recordset queue(m_db, QStringLiteral("SELECT nominativo FROM dastampare ORDER BY id"));
        QStringList names;
        for (; !queue.eof(); queue.moveNext())
            names << queue.text(QStringLiteral("nominativo"));
        QCOMPARE(names, (QStringList{"ALFA", "ALFA", "BETA"}));

        // The report: one label per queued row, on a sheet of labels.
        labelCommand(labels, Letichette::Preview);
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        QCOMPARE(doc->rows.rowCount(), 3);
        QVERIFY2(doc->missingFields.isEmpty(), qPrintable(doc->missingFields.join(u',')));
        QPdfWriter pdf(m_scratch->file(QStringLiteral("eti.pdf")));
        report::ReportRenderer::setUpPage(pdf, doc->definition.orientation);
        const QList<QStringList> pages = report::ReportRenderer(*doc).pageTexts(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().join(u'\n').contains(
            QStringLiteral("ALFA / SECONDA / VIA ROMA 1 / 20100 MILANO MI")));

        // The queue outlives the window and the program; only its command empties it.
        Windows::close<Letichette>();
        db::Database::closeAll();
        m_db = schema::openAmbrevo();
        labels = Windows::open<Letichette>();
        QTRY_COMPARE(labels->queue().recordCount(), 3);
        Messages::queueAnswer(Answer::Yes);
        labelCommand(labels, Letichette::EmptyQueue);
        QCOMPARE(count(QStringLiteral("dastampare")), 0);
        Messages::clearShown();
        labelCommand(labels, Letichette::EmptyQueue);
        QVERIFY(Messages::shown().isEmpty());
    }

    // A label sheet holds columns x rows labels a page.
    void labelSheetsFillPages() {
        for (int i = 0; i < 25; ++i)
            m_db->execute("INSERT INTO dastampare (nominativo) VALUES (?)",
                          {QStringLiteral("NOME %1").arg(i)});
        const report::ReportDefinition def = report::ReportDefinition::load(QStringLiteral("k4eti.rpt"));
        const report::ReportDocument doc = report::ReportDocument::build(*m_db, def, {});
        QPdfWriter pdf(m_scratch->file(QStringLiteral("eti.pdf")));
        report::ReportRenderer::setUpPage(pdf, def.orientation);
        const QList<QStringList> pages = report::ReportRenderer(doc).pageTexts(pdf);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages.at(0).size(), 1 + 8); // title entry, then 8 rows of labels
        QCOMPARE(pages.at(1).size(), 1 + 1);
        QCOMPARE(pages.at(1).at(1), QStringLiteral("NOME 24"));
    }

    // Each card's report shows the one record the formula names.
    // A name as long as its field shows whole where the window has the room: the other columns give
    // up width, none narrower than its heading, and the columns fill the list without scrolling it.
    // A name and every other text on screen read whole at any width of the window: the room goes to
    // the texts cut, the other columns give up what they have over their headings and texts, and a
    // window too narrow for all of them scrolls sideways.
    void namesShowWholeInTheList_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("width");
        const QList<std::pair<const char*, const char*>> windows{
            {"Elencoclienti", "clienti"}, {"ElencoFornitori", "fornitori"}, {"LaRubrica", "clienti"}};
        for (const auto& [window, table] : windows) {
            QTest::addRow("%s, wide", window) << window << table << 1280;
            QTest::addRow("%s, middle", window) << window << table << 1060;
            QTest::addRow("%s, narrowest", window) << window << table << 900;
        }
    }

    void namesShowWholeInTheList() {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(int, width);
        const QString name = QStringLiteral("COSTRUZIONI MECCANICHE FRATELLI BIANCHINI & FIGLI SRL").left(50);
        m_db->execute(
            QStringLiteral("INSERT INTO [%1] (nominativo, tel, piva, email) VALUES "
                           "(?, '+39 0543 1234567', 'IT01234567890', 'amministrazione@bianchini.it')")
                .arg(table),
            {name});
        QWidget* list = nullptr;
        QTableView* grid = nullptr;
        int nameColumn = 1;
        if (window == QLatin1String("Elencoclienti")) {
            auto* w = Windows::open<Elencoclienti>();
            std::tie(list, grid) = std::pair(w, w->grid);
        } else if (window == QLatin1String("ElencoFornitori")) {
            auto* w = Windows::open<ElencoFornitori>();
            std::tie(list, grid) = std::pair(w, w->grid);
        } else {
            auto* w = Windows::open<LaRubrica>();
            std::tie(list, grid) = std::pair(w, w->grid);
            nameColumn = 0;
        }
        QTRY_VERIFY(listsRead(list));
        list->resize(width, list->height());
        QVERIFY(QTest::qWaitForWindowExposed(list));
        QCOMPARE(list->width(), width);
        QCOMPARE(grid->model()->index(0, nameColumn).data().toString(), name);
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const QFontMetrics metrics(grid->font());
        bool othersAtTheirLeast = true;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
            const int least = grid->horizontalHeader()->sectionSizeHint(c);
            QVERIFY2(grid->columnWidth(c) >= least, qPrintable(heading));
            const QString text = grid->model()->index(0, c).data().toString();
            const int room = grid->columnWidth(c) - 2 * margin - (grid->showGrid() ? 1 : 0);
            QVERIFY2(metrics.elidedText(text, Qt::ElideRight, room) == text,
                     qPrintable(heading + ": " + text));
            if (c != nameColumn &&
                grid->columnWidth(c) > std::max(least, metrics.horizontalAdvance(text) + 2 * margin + 2))
                othersAtTheirLeast = false;
        }
        // The grid scrolls sideways only where no other column has width to give.
        if (grid->horizontalHeader()->length() != grid->viewport()->width()) {
            QVERIFY(grid->horizontalHeader()->length() > grid->viewport()->width());
            QVERIFY(othersAtTheirLeast);
        }
    }

    void cardReports_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("formula");
        QTest::newRow("customer") << "K4CLIENTI.RPT"
                                  << "{clienti.id cliente}=2";
        QTest::newRow("supplier") << "k4fornitori.rpt"
                                  << "{fornitori.id fornitore}=2";
        QTest::newRow("customer list") << "k4clienti1.rpt"
                                       << "";
        QTest::newRow("supplier list") << "k4fornitori1.rpt"
                                       << "";
        QTest::newRow("phone customers") << "k4telcli.rpt"
                                         << "";
        QTest::newRow("phone suppliers") << "k4telfor.rpt"
                                         << "";
        QTest::newRow("phone others") << "k4telaltri.rpt"
                                      << "";
    }

    void cardReports() {
        QFETCH(QString, file);
        QFETCH(QString, formula);
        for (const char* t : {"clienti", "fornitori", "altrinomi"})
            insert(QLatin1String(t), {"ALFA", "BETA"});
        const report::ReportDefinition def = report::ReportDefinition::load(file);
        const report::ReportDocument doc = report::ReportDocument::build(*m_db, def, formula);
        QCOMPARE(doc.rows.rowCount(), formula.isEmpty() ? 2 : 1);
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
    }
};

QTEST_MAIN(TestContactLists)
#include "tst_contactlists.moc"
