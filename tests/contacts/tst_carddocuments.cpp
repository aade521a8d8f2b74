/*
 * Checks the document tabs of the customer and supplier cards: which rows they list, how a date
 * narrows them, and what the Vedi button opens. A test inserts parties and document headers by
 * SQL, opens the card, and reaches a tab through page(), which waits until the list has been read;
 * shown() then reads the grid's model by column title. init and cleanup give every test its own
 * database and scripted answers for the message boxes and the date picker. An answer therefore has
 * to be queued before the click that asks for it.
 */
#include "ListsRead.h"
#include "Scratch.h"

#include "contacts/CardDocumentPage.h"
#include "contacts/ContactCard.h"
#include "contacts/GestioneClienti.h"
#include "contacts/IFornitori.h"
#include "contacts/registerWindows.h"
#include "documents/ddt/registerWindows.h"
#include "documents/frame/DocumentEditor.h"
#include "documents/invoice/registerWindows.h"
#include "documents/orders/registerWindows.h"
#include "documents/quotes/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using contacts::CardDocumentPage;
using contacts::ContactCard;
using contacts::GestioneClienti;
using contacts::IFornitori;
using docframe::DocumentEditor;
using ui::Answer;
using ui::DatePicker;
using ui::Messages;
using ui::Windows;

// The cards' document tabs: the party's documents, the date filter and "Vedi" into the real editors.
class TestCardDocuments : public QObject {
    Q_OBJECT

private:
    // Has to outlive m_db: cleanup releases the connection first, and the order of declaration
    // gives the same order on destruction.
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Takes the highest key as that of the row just written, so it must be called right after the
    // insert. Table and column names cannot be bound as parameters, which is why they are set into
    // the text in brackets.
    qint64 lastId(const QString& table, const QString& key) {
        return m_db->scalar(QStringLiteral("SELECT max([%1]) FROM [%2]").arg(key, table)).toLongLong();
    }
    qint64 addCustomer(const QString& name) {
        m_db->execute(QStringLiteral("INSERT INTO clienti (nominativo) VALUES (?)"), {name});
        return lastId(QStringLiteral("clienti"), QStringLiteral("id cliente"));
    }
    qint64 addSupplier(const QString& name) {
        m_db->execute(QStringLiteral("INSERT INTO fornitori (nominativo) VALUES (?)"), {name});
        return lastId(QStringLiteral("fornitori"), QStringLiteral("id fornitore"));
    }
    // A document header of a customer or supplier, dated "yyyy-mm-dd", numbered in its year.
    qint64 addDocument(const QString& table, qint64 party, int number, const QString& isoDate,
                       const QString& name = QStringLiteral("CLIENTE")) {
        // ordifor keeps its party in [id fornitore]; the customer tables used here keep it in
        // id_paziente and get a listino as well.
        const bool supplier = table == QLatin1String("ordifor");
        // The year is cut from the ISO date, so "2003-12-15" gives anno_fattura 2003 and the two
        // cannot disagree. inlire is 0, a document in Euro, which vediOnSupplierOrder checks in
        // the editor.
        m_db->execute(
            QStringLiteral("INSERT INTO [%1] ([%2], fattura_n, anno_fattura, data_fattura, nominativo, "
                           "inlire) VALUES (?, ?, ?, ?, ?, 0)")
                .arg(table, supplier ? QStringLiteral("id fornitore") : QStringLiteral("id_paziente")),
            {party, number, isoDate.left(4).toInt(), isoDate, name});
        // There is no WHERE, so the rows already in the table are set to '1' again along with the
        // new one.
        if (!supplier) m_db->execute(QStringLiteral("UPDATE [%1] SET listino = '1'").arg(table));
        return lastId(table, QStringLiteral("id fattura"));
    }
    // The amounts are fixed at a total of 100 with 50 still to pay; the "50,00" expected under "Da
    // liquidare" comes from here.
    void addSupplierDocument(qint64 supplier, const QString& type, const QString& number,
                             const QString& isoDate) {
        m_db->execute(
            QStringLiteral("INSERT INTO PagamentiFornitori ([id fornitore], Fornitore, tipo_doc, doc_num, "
                           "data, totale, [da pagare]) VALUES (?, 'F', ?, ?, ?, 100, 50)"),
            {supplier, type, number, isoDate});
    }

    // Gives null when the list is not read in time or when the tab's widget is of another class.
    // Callers that only want the change of tab ignore the result.
    static CardDocumentPage* page(ContactCard* card, int tab) {
        auto* tabs = card->findChild<QTabWidget*>();
        tabs->setCurrentIndex(tab);
        // The tab's list is read aside: its rows, once read.
        if (!QTest::qWaitFor([card] { return listsRead(card); })) return nullptr;
        return qobject_cast<CardDocumentPage*>(tabs->currentWidget());
    }
    // The texts a list shows in one column, top to bottom.
    static QStringList shown(CardDocumentPage* page, const QString& title) {
        QAbstractItemModel* model = page->grid->model();
        // Searched by caption, so the tests do not depend on the order of the columns. If two
        // captions were equal the last one would be taken.
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title) column = c;
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, column).data().toString();
        return out;
    }
    static QString dateBox(ContactCard* card) {
        return card->findChild<QLineEdit*>(QStringLiteral("Text3"))->text();
    }
    // An empty answer stands for a cancelled picker. The result of the wait is dropped, so a list
    // that is not read in time shows up in the caller's next comparison.
    static void pickDate(ContactCard* card, const QString& answer) {
        DatePicker::queueAnswer(answer);
        card->findChild<QToolButton*>(QStringLiteral("ladata_0"))->click();
        QTest::qWaitFor([card] { return listsRead(card); });
    }

private slots:
    // The document modules are registered besides the contacts because Vedi leads into their
    // editors, which the tests look up by window name.
    void initTestCase() {
        contacts::registerWindows();
        invoice::registerWindows();
        quotes::registerWindows();
        orders::registerWindows();
        ddt::registerWindows();
    }

    // The scratch is made before the database is opened, and the scripts start before any card can
    // ask or tell the user something.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        DatePicker::startScript();
    }

    void cleanup() {
        Messages::queueAnswer(Answer::Yes); // an editor left with a new document closes
        Windows::closeAll();
        report::Form2::closeIfOpen();
        // Runs the pending deleteLater calls now, while the database and the scripts still exist;
        // otherwise closed windows could be destroyed after m_db is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Messages::stopScript();
        DatePicker::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Each document tab lists the shown customer's documents of its kind, newest first, and only hers.
    void customerListsNewestFirst_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("table");
        QTest::newRow("invoices") << 2 << "fattura";
        QTest::newRow("quotes") << 3 << "preventivi";
        QTest::newRow("orders") << 4 << "ordcli";
        QTest::newRow("delivery notes") << 5 << "ddt";
    }
    // The rows go in with the numbers 1, 9, 2 and must come out by date: 9 has the highest number
    // but is of 2003, so it is last.
    void customerListsNewestFirst() {
        QFETCH(int, tab);
        QFETCH(QString, table);
        const qint64 rossi = addCustomer(QStringLiteral("ROSSI"));
        const qint64 other = addCustomer(QStringLiteral("VERDI"));
        addDocument(table, rossi, 1, QStringLiteral("2004-02-03"));
        addDocument(table, rossi, 9, QStringLiteral("2003-12-15"));
        addDocument(table, rossi, 2, QStringLiteral("2004-02-03"));
        // VERDI's document has the latest date of all, so it would head ROSSI's list if the party
        // were not respected.
        addDocument(table, other, 3, QStringLiteral("2004-05-05"));
        auto* card = Windows::open<GestioneClienti>();
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("ROSSI"));
        CardDocumentPage* list = page(card, tab);
        QCOMPARE(shown(list, QStringLiteral("Data")),
                 (QStringList{"03/02/2004", "03/02/2004", "15/12/2003"}));
        const QStringList numbers = shown(list, QStringLiteral("Numero"));
        // Documents 1 and 2 share the date 03/02/2004 and their order is left open, so the first
        // two numbers are compared as a set.
        QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cbegin() + 2), (QSet<QString>{"1", "2"}));
        // The record buttons are off while a document tab is in front and come back on the data
        // tab, checked below with the first of them.
        for (int i = 0; i <= ContactCard::Following; ++i)
            QVERIFY(!card->findChild<QToolButton*>(QStringLiteral("ordinati_%1").arg(i))->isEnabled());
        page(card, 0);
        QVERIFY(card->findChild<QToolButton*>(QStringLiteral("ordinati_0"))->isEnabled());
    }

    // A delivery note shows the start of transport as typed, and a customer without documents
    // (or a card without a customer id) lists nothing.
    void deliveryNoteTransportAndEmptyLists() {
        const qint64 rossi = addCustomer(QStringLiteral("ROSSI"));
        addCustomer(QStringLiteral("VERDI"));
        const qint64 note = addDocument(QStringLiteral("ddt"), rossi, 1, QStringLiteral("2004-02-03"));
        // The column data is apart from data_fattura. With 5 February here and 3 February as the
        // document's date, the check below tells which of the two the list shows.
        m_db->execute(QStringLiteral("UPDATE ddt SET data = '05/02/2004' WHERE [id fattura] = ?"), {note});
        auto* card = Windows::open<GestioneClienti>();
        QCOMPARE(shown(page(card, 5), QStringLiteral("Data in.trasporto")), QStringList{"05/02/2004"});
        // Back to the data tab first, because the record buttons work only there.
        page(card, 0);
        card->command(ContactCard::Following);
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("VERDI"));
        QCOMPARE(page(card, 2)->grid->model()->rowCount(), 0);
        QCOMPARE(page(card, 5)->grid->model()->rowCount(), 0);
    }

    // The date filter keeps the documents dated on or after the chosen day; a cancel changes
    // nothing; the next tab change empties the date and lists every document again.
    void customerDateFilter() {
        // The three dates lie around the day picked later: 31/12/2003 falls out, 01/01/2004 is the
        // limit itself and stays, 02/01/2004 stays.
        const qint64 rossi = addCustomer(QStringLiteral("ROSSI"));
        addDocument(QStringLiteral("ordcli"), rossi, 7, QStringLiteral("2003-12-31"));
        addDocument(QStringLiteral("ordcli"), rossi, 1, QStringLiteral("2004-01-01"));
        addDocument(QStringLiteral("ordcli"), rossi, 2, QStringLiteral("2004-01-02"));
        auto* card = Windows::open<GestioneClienti>();
        page(card, 0);
        card->findChild<QToolButton*>(QStringLiteral("ladata_0"))->click(); // no dialog on the data tab
        QVERIFY(DatePicker::asked().isEmpty());
        QVERIFY(dateBox(card).isEmpty());

        CardDocumentPage* orders = page(card, 4);
        pickDate(card, QString()); // cancelled
        QCOMPARE(shown(orders, "Numero"), (QStringList{"2", "1", "7"}));
        pickDate(card, QStringLiteral("01/01/2004"));
        // The cancelled picker is logged too, hence two entries for the one date that took effect.
        QCOMPARE(DatePicker::asked(), (QStringList{"Clientiord", "Clientiord"}));
        QCOMPARE(dateBox(card), QStringLiteral("01/01/2004"));
        QCOMPARE(shown(orders, "Numero"), (QStringList{"2", "1"}));
        // Leaving the orders tab is enough to drop the date; coming back to tab 4 then shows order
        // 7 of 2003 again.
        page(card, 3);
        QVERIFY(dateBox(card).isEmpty());
        QCOMPARE(shown(page(card, 4), "Numero"), (QStringList{"2", "1", "7"}));
    }

    // Received invoices are the rows typed "FT" whatever the case; from a date on only those; the
    // orders from a date on come in the order they were written.
    void supplierListsAndFilter() {
        // A3 is of another type and Z1 of another supplier, both dated 11 March, later than A1 and
        // A2, so either would come first if it were let through.
        const qint64 bianchi = addSupplier(QStringLiteral("BIANCHI"));
        addSupplierDocument(bianchi, QStringLiteral("FT"), QStringLiteral("A1"),
                            QStringLiteral("2004-03-10"));
        addSupplierDocument(bianchi, QStringLiteral("ft"), QStringLiteral("A2"),
                            QStringLiteral("2004-03-09"));
        addSupplierDocument(bianchi, QStringLiteral("NC"), QStringLiteral("A3"),
                            QStringLiteral("2004-03-11"));
        addSupplierDocument(addSupplier(QStringLiteral("ZETA")), QStringLiteral("FT"), QStringLiteral("Z1"),
                            QStringLiteral("2004-03-11"));
        addDocument(QStringLiteral("ordifor"), bianchi, 7, QStringLiteral("2003-12-31"));
        addDocument(QStringLiteral("ordifor"), bianchi, 1, QStringLiteral("2004-01-01"));
        addDocument(QStringLiteral("ordifor"), bianchi, 2, QStringLiteral("2004-01-02"));
        auto* card = Windows::open<IFornitori>();
        QCOMPARE(card->Text1[0]->text(), QStringLiteral("BIANCHI"));

        CardDocumentPage* invoices = page(card, 2);
        QCOMPARE(shown(invoices, "Numero"), (QStringList{"A1", "A2"}));
        QCOMPARE(shown(invoices, "Da liquidare").first(), QStringLiteral("50,00"));
        // A1 is dated on the very day picked and stays; A2 is of the day before and goes.
        pickDate(card, QStringLiteral("10/03/2004"));
        QCOMPARE(shown(invoices, "Numero"), QStringList{"A1"});

        CardDocumentPage* orders = page(card, 3);
        QVERIFY(dateBox(card).isEmpty());
        QCOMPARE(shown(orders, "Numero"), (QStringList{"2", "1", "7"}));
        pickDate(card, QStringLiteral("01/01/2004"));
        // Each tab asks under its own name, so the log also shows which list the date was meant
        // for.
        QCOMPARE(DatePicker::asked(), (QStringList{"Fornitorifat", "FornitoriOrd"}));
        // The order turns round once a date is set: 2, 1, 7 without it, but 1, 2 with it, since
        // order 1 was inserted before 2.
        QCOMPARE(shown(orders, "Numero"), (QStringList{"1", "2"}));
    }

    // A card moved to another party while a document tab is on show lists that party's documents,
    // with the date in force.
    void movedCardListsTheNewParty() {
        const qint64 rossi = addCustomer(QStringLiteral("ROSSI"));
        const qint64 verdi = addCustomer(QStringLiteral("VERDI"));
        addDocument(QStringLiteral("fattura"), rossi, 1, QStringLiteral("2004-01-10"));
        addDocument(QStringLiteral("fattura"), verdi, 5, QStringLiteral("2003-06-01"));
        addDocument(QStringLiteral("fattura"), verdi, 6, QStringLiteral("2004-06-01"));
        auto* card = Windows::open<GestioneClienti>();
        CardDocumentPage* invoices = page(card, 2);
        QCOMPARE(shown(invoices, "Numero"), QStringList{"1"});
        QVERIFY(card->showById(verdi));
        // showById leaves the tab where it is, so page() is not needed, but the new party's list
        // is still read aside and has to be waited for.
        QTRY_VERIFY(listsRead(card));
        QCOMPARE(shown(invoices, "Numero"), (QStringList{"6", "5"}));
        pickDate(card, QStringLiteral("01/01/2004"));
        // Two moves with no wait between them: the list must end on the second. ROSSI's invoice 1
        // of 10/01/2004 also passes the date, so rows of hers arriving late would show "1" in
        // place of "6".
        QVERIFY(card->showById(rossi));
        QVERIFY(card->showById(verdi));
        QTRY_VERIFY(listsRead(card));
        QCOMPARE(shown(invoices, "Numero"), QStringList{"6"});
    }

    // "Vedi" shows the chosen document of another year in its editor, that year loaded.
    void vediOpensTheEditor_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("editor");
        QTest::newRow("invoice") << 2 << "fattura"
                                 << "DFattura";
        QTest::newRow("quote") << 3 << "preventivi"
                               << "DPreventivo";
        QTest::newRow("order") << 4 << "ordcli"
                               << "DOrdiCli";
        QTest::newRow("delivery note") << 5 << "ddt"
                                       << "DDdT";
    }
    // No row is selected before the click, so Vedi acts on the top one, the newest. That is number
    // 8 of 2003, and the editor must show its id, its year and its number.
    void vediOpensTheEditor() {
        QFETCH(int, tab);
        QFETCH(QString, table);
        QFETCH(QString, editor);
        const qint64 rossi = addCustomer(QStringLiteral("ROSSI"));
        addDocument(table, rossi, 4, QStringLiteral("2002-05-06"), QStringLiteral("ROSSI"));
        const qint64 newest =
            addDocument(table, rossi, 8, QStringLiteral("2003-11-28"), QStringLiteral("ROSSI SRL"));
        auto* card = Windows::open<GestioneClienti>();
        CardDocumentPage* list = page(card, tab);
        QCOMPARE(list->vedi->text(), QStringLiteral("Vedi"));
        list->vedi->click();
        // The cast also gives null when no window of that name is open, so the check below covers
        // both cases.
        auto* window = qobject_cast<DocumentEditor*>(Windows::instanceByName(editor));
        QVERIFY(window);
        QCOMPARE(window->text(QStringLiteral("Text2")), QString::number(newest));
        QCOMPARE(window->text(QStringLiteral("Combo1")), QStringLiteral("2003"));
        QCOMPARE(window->text(QStringLiteral("Text1_0")), QStringLiteral("8"));
        QCOMPARE(window->state(), DocumentEditor::State::Browsing);
    }

    // The supplier's order opens in the supplier order window with the name stored in the order; with
    // a new order pending there the question comes first, and No keeps the new order as it was.
    void vediOnSupplierOrder() {
        // The supplier's present name differs from the one written in the order, so the test can
        // tell which of them the editor shows.
        const qint64 bianchi = addSupplier(QStringLiteral("BIANCHI NUOVO"));
        const qint64 old = addDocument(QStringLiteral("ordifor"), bianchi, 5, QStringLiteral("2002-04-02"),
                                       QStringLiteral("BIANCHI VECCHIO"));
        auto* card = Windows::open<IFornitori>();
        CardDocumentPage* orders = page(card, 3);
        QCOMPARE(orders->vedi->objectName(), QStringLiteral("Ladata1_2"));

        // The editor is opened beforehand and put into a new order. The text typed into Text1_18
        // is the mark that shows whether that entry survives the click on Vedi.
        auto* window = qobject_cast<DocumentEditor*>(Windows::openByName(QStringLiteral("DOrdiFor")));
        window->runCommand(DocumentEditor::NewCmd);
        window->findChild<QPlainTextEdit*>(QStringLiteral("Text1_18"))->setPlainText(QStringLiteral("in corso"));
        Messages::clearShown();
        Messages::queueAnswer(Answer::No);
        orders->vedi->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Desideri annullare il nuovo inserimento ?"));
        QCOMPARE(window->state(), DocumentEditor::State::New);
        QCOMPARE(window->text(QStringLiteral("Text1_18")), QStringLiteral("in corso"));

        // The same click answered Yes gives up the new order and loads the stored one of 2002.
        Messages::queueAnswer(Answer::Yes);
        orders->vedi->click();
        QCOMPARE(window->state(), DocumentEditor::State::Browsing);
        QCOMPARE(window->text(QStringLiteral("Text2")), QString::number(old));
        QCOMPARE(window->text(QStringLiteral("Combo1")), QStringLiteral("2002"));
        QCOMPARE(window->text(QStringLiteral("combo")), QStringLiteral("BIANCHI VECCHIO"));
        QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("opti_1"))->isChecked()); // in Euro
        // Only the order inserted at the start is there: the abandoned entry left no row.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM ordifor")).toInt(), 1);
    }

    // "Vedi" on a document deleted since the list was read refuses and reads the list again; on an
    // empty list it does nothing.
    void vediOnDeletedOrEmpty() {
        const qint64 rossi = addCustomer(QStringLiteral("ROSSI"));
        const qint64 gone = addDocument(QStringLiteral("ordcli"), rossi, 1, QStringLiteral("2004-01-01"));
        auto* card = Windows::open<GestioneClienti>();
        CardDocumentPage* orders = page(card, 4);
        // Deleted by SQL after the list was read, so the grid still offers a row that no longer
        // exists.
        m_db->execute(QStringLiteral("DELETE FROM ordcli WHERE [id fattura] = ?"), {gone});
        orders->vedi->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Documento non presente in archivio !"));
        QVERIFY(!Windows::instanceByName(QStringLiteral("DOrdiCli")));
        QCOMPARE(orders->grid->model()->rowCount(), 0);
        // Emptied so that the next check sees only what the click on the empty list produces.
        Messages::clearShown();
        orders->vedi->click();
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!Windows::instanceByName(QStringLiteral("DOrdiCli")));
    }
};

// The test class has its Q_OBJECT in a .cpp, so the moc file must be included after it for the
// program to link.
QTEST_MAIN(TestCardDocuments)
#include "tst_carddocuments.moc"
