/*
 * Drives the delivery note window DDdT as a user would, through its commands, boxes and lines
 * grid, and then checks the outcome in the database, in the last message shown and in the printed
 * text. Each test starts from a database opened anew, fills it through the small add helpers and
 * only then builds the window. Questions the window asks are answered from a script, so an answer
 * has to be queued, or a text reply installed, before the command that asks. The data-driven tests
 * run once per row of the matching _data slot.
 */
#include "Scratch.h"

#include "documents/ddt/DDdT.h"
#include "documents/ddt/DeliveryNoteKind.h"
#include "documents/frame/FrameServices.h"
#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using ddt::DDdT;
using docframe::DocumentEditor;
using ui::Answer;
using ui::Messages;

// The helpers write straight to the tables, past the window, so a test can set up states that no
// command would produce, such as a line whose article does not exist. The slots share nothing but
// the two members below, which init() fills and cleanup() empties around each test and each data
// row.
class TestDdt : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Opened after m_scratch and released before it; keep that order in init() and cleanup().
    db::DatabasePtr m_db;

    // Keeps Null apart from 0 and from empty text, so checks for an unwritten column go through
    // here with isNull().
    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    double number(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toDouble();
    }
    // Finds the box by its object name. QLineEdit::setText() sends textChanged but not textEdited,
    // so the window sees a change made by program, not typing.
    static void setText(DDdT& w, const QString& name, const QString& text) {
        w.findChild<QLineEdit*>(name)->setText(text);
    }
    // The destination goes into ragione2 and is Null unless given. The fixed values are ones
    // newNoteRoad() looks for later: price list 2, store address 'Via Po 3' and ivasino 1, which
    // makes the note exempt.
    qint64 addCustomer(const QString& name, const QVariant& destination = QVariant()) {
        m_db->execute(QStringLiteral("Insert into clienti (nominativo, indirizzo, citta, listino, ragione2, "
                                     "magazzino, ivasino, banca) values (?, 'Via Roma 1', 'Milano', '2', ?, "
                                     "'Via Po 3', 1, 'Banca Lombarda')"),
                      {name, destination});
        // The highest id is taken as that of the row just added; the other add helpers that return
        // an id do the same.
        return value(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
    }
    // The prices differ by list, euro1 1.5 and euro2 2.25, so a line's price tells which list was
    // used. Stock may be Null, and scarico starts at 0, so after closing it holds just what the
    // test unloaded.
    qint64 addArticle(const QString& code, const QVariant& stock, bool composite = false) {
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, euro1, euro2, pre2, "
                           "esistenza, scarico, articolocomposto) values (?, ?, 'PZ', 20, 1.5, 2.25, "
                           "4000, ?, 0, ?)"),
            {code, QStringLiteral("Articolo ") + code, stock, composite ? 1 : 0});
        return value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
    }
    // Adds an open note (stampata 0) dated 1 March of the given year, so 2004 gives 2004-03-01.
    // The transport columns are not named in the insert; refusals() relies on trame being Null
    // afterwards. No customer row is needed for it.
    qint64 addNote(int number, int year, bool lire = false) {
        m_db->execute(
            QStringLiteral("Insert into ddt (fattura_n, anno_fattura, data_fattura, id_paziente, "
                           "nominativo, listino, inlire, stampata) values (?, ?, ?, 1, 'Verdi Luigi', "
                           "'1', ?, 0)"),
            {number, year, QStringLiteral("%1-03-01").arg(year), lire ? 1 : 0});
        return value(QStringLiteral("Select max([id fattura]) from ddt")).toLongLong();
    }
    // The article id is stored unchecked: tests pass 0 for a line without an article and 9999 for
    // one that is not in articoli. Price, rate and amount are left unwritten.
    void addLine(qint64 note, const QVariant& article, const QVariant& qty) {
        m_db->execute(QStringLiteral("Insert into ddt_voci ([id fattura], articolo, [qtà], rifarticolo) "
                                     "values (?, 'Riga', ?, ?)"),
                      {note, qty, article});
    }
    // Closes the note the window is showing. The Ok is queued first because the command asks its
    // question while it runs; queued afterwards it would come too late.
    void closeShown(DDdT& w) {
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
    }

private slots:
    // The message script has to run before a DDdT is built, since the constructor can already show
    // a message, as newNoteRoad() checks. The fixed day, 15 March 2004, makes 2004 the year of new
    // notes and gives the date buttons a known result.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
    }
    // QtTest runs this after a failed test too. The preview window, the set day and the text reply
    // outlive a test unless undone here, and the reply installed by newNoteRoad() refers to a
    // local variable that is gone by then.
    void cleanup() {
        report::Form2::closeIfOpen();
        docframe::setToday(std::nullopt);
        docframe::setAskText({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // A new note from New to closing: customer, first Save with counter, transport on the second
    // Save, lines by code (plain and composite) and typed in the grid, preview, closing with stock.
    void newNoteRoad() {
        const qint64 customer = addCustomer(QStringLiteral("Bianchi Srl"));
        // Three kinds of stock for the closing at the end: a plain article with 10, a composite
        // with 5, and a component whose stock is Null.
        const qint64 screw = addArticle(QStringLiteral("VITE"), 10);
        const qint64 kit = addArticle(QStringLiteral("KIT"), 5, true);
        const qint64 part = addArticle(QStringLiteral("PEZZO"), QVariant());
        // One KIT holds 3 PEZZO, so a line for one kit must bring a component line with quantity
        // 3.
        m_db->execute(QStringLiteral("Insert into articoli_famiglia ([id articolo], Descrizione, [Unità], "
                                     "[Qtà], Rifarticolo) values (?, 'Pezzo del kit', 'NR', 3, ?)"),
                      {kit, part});
        // BO holds the last number given, so the next note is 18. With scarico at 1 closing moves
        // the stock; closingStock() covers the case without it.
        m_db->execute(QStringLiteral("Update Numerazioni set BO = 17, scarico = 1"));
        m_scratch->copyResource(QStringLiteral("reports/k4DTLv.rpt"));

        DDdT w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Documenti : Documento di Trasporto"));
        // The window is built on an archive with no notes, and a message has been shown by the
        // time the constructor returns.
        QCOMPARE(Messages::last().title, QStringLiteral("Documento di trasporto : Attenzione"));
        QCOMPARE(w.tabs()->count(), 3);
        QCOMPARE(w.tabs()->tabText(2), QStringLiteral("T&rasporto"));

        // New only proposes 17 + 1 = 18. Until the header is saved there is no note for lines or
        // transport data to belong to, and both tabs stay locked.
        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("18"));
        QVERIFY(!w.tabs()->isTabEnabled(1));
        QVERIFY(!w.tabs()->isTabEnabled(2));
        // Choosing the customer copies its data into the header: ragione2 is Null and shows as
        // Idem, magazzino fills the destination address, listino gives price list 2 and ivasino
        // ticks the exemption.
        w.chooseParty(customer);
        QCOMPARE(w.text(QStringLiteral("Text1_9")), QStringLiteral("Idem"));
        QCOMPARE(w.text(QStringLiteral("Text1_11")), QStringLiteral("Via Po 3"));
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QStringLiteral("2"));
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
        // Typed before the first save on purpose: trame is written by that save already, while
        // weight and packages wait for the second.
        setText(w, QStringLiteral("Text4_6"), QStringLiteral("Mittente"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Documento di Trasporto memorizzato !"));
        // The counter moves from 17 to 18 with this save, not with New.
        QCOMPARE(number(QStringLiteral("Select BO from Numerazioni")), 18.0);
        const qint64 id = w.documentId();
        QCOMPARE(value(QStringLiteral("Select destina2 from ddt where [id fattura]=?"), {id}).toString(),
                 QStringLiteral("Idem"));
        QCOMPARE(value(QStringLiteral("Select trame from ddt where [id fattura]=?"), {id}).toString(),
                 QStringLiteral("Mittente"));
        QCOMPARE(value(QStringLiteral("Select EsenteIVA from ddt where [id fattura]=?"), {id}).toInt(), 1);
        // After the first save colli is 0 but peso is still Null, although the weight box below
        // shows 0.
        QCOMPARE(number(QStringLiteral("Select colli from ddt where [id fattura]=?"), {id}), 0.0);
        QVERIFY(value(QStringLiteral("Select peso from ddt where [id fattura]=?"), {id}).isNull());
        QVERIFY(w.tabs()->isTabEnabled(2));
        QCOMPARE(w.text(QStringLiteral("Text4_3")), QStringLiteral("0"));

        // The second save writes the transport data.
        w.tabs()->setCurrentIndex(2);
        // Typed with a decimal comma; the column must hold the number 3.75.
        setText(w, QStringLiteral("Text4_3"), QStringLiteral("3,75"));
        setText(w, QStringLiteral("Text4_2"), QStringLiteral("2"));
        // The button fills in the day set in init(). The time is left alone, which is why ora is
        // expected empty after the save.
        w.findChild<QPushButton*>(QStringLiteral("dataora_0"))->click();
        QCOMPARE(w.text(QStringLiteral("Text4_4")), QStringLiteral("15/03/2004"));
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(number(QStringLiteral("Select peso from ddt where [id fattura]=?"), {id}), 3.75);
        QCOMPARE(number(QStringLiteral("Select colli from ddt where [id fattura]=?"), {id}), 2.0);
        QCOMPARE(value(QStringLiteral("Select data from ddt where [id fattura]=?"), {id}).toString(),
                 QStringLiteral("15/03/2004"));
        QVERIFY(value(QStringLiteral("Select ora from ddt where [id fattura]=?"), {id}).toString().isEmpty());

        // Lines: an article and a composite by code, on the note's price list 2, exempt.
        QString code = QStringLiteral("vi");
        // Only a request for an article code gets an answer; other requests get empty text. The
        // code is captured by reference, so assigning KIT below changes the next reply without
        // installing a new one. The first code, vi, is enough to find VITE: the beginning will do
        // and case does not matter.
        docframe::setAskText(
            [&](const docframe::TextRequest& r) { return r.articleCode ? code : QString(); });
        w.tabs()->setCurrentIndex(1);
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        code = QStringLiteral("KIT");
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        // One line for VITE, one for KIT and one for its component PEZZO.
        QCOMPARE(w.grid()->storedRows(), 3);
        // 2.25 is euro2, from the note's price list 2; list 1 would give 1.5. The rate is 0
        // although the article carries 20, because the note is exempt.
        QCOMPARE(number(QStringLiteral("Select prezzo from ddt_voci where rifarticolo=?"), {screw}), 2.25);
        QCOMPARE(number(QStringLiteral("Select iva from ddt_voci where rifarticolo=?"), {screw}), 0.0);
        QCOMPARE(number(QStringLiteral("Select [qtà] from ddt_voci where rifarticolo=?"), {kit}), 1.0);
        QCOMPARE(number(QStringLiteral("Select [qtà] from ddt_voci where rifarticolo=?"), {part}), 3.0);
        // A component line's unwritten numbers are 0; it carries no rate.
        QCOMPARE(number(QStringLiteral("Select prezzo from ddt_voci where rifarticolo=?"), {part}), 0.0);
        QVERIFY(value(QStringLiteral("Select iva from ddt_voci where rifarticolo=?"), {part}).isNull());
        // Rows count from 0, so row 3 is the free one after the three stored lines. The cells
        // reach the table with commitPending(), and the new line must then carry this note's id.
        QVERIFY(w.grid()->editCell(3, QStringLiteral("articolo"), QStringLiteral("Imballo")));
        QVERIFY(w.grid()->editCell(3, QStringLiteral("qtà"), QStringLiteral("2")));
        QVERIFY(w.grid()->commitPending());
        QCOMPARE(number(QStringLiteral("Select [id fattura] from ddt_voci where articolo='Imballo'")),
                 double(id));

        w.runCommand(DocumentEditor::PreviewCmd);
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName,
                 QStringLiteral("k4DTLv.rpt"));

        // Stock after closing: VITE 10 - 1 = 9, KIT 5 - 1 = 4, PEZZO Null taken as 0, less 3 = -3,
        // with 3 added to its scarico. The composite and its component are both unloaded.
        closeShown(w);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        QVERIFY(w.isClosedDocument());
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {screw}),
                 9.0);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {kit}), 4.0);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {part}),
                 -3.0);
        QCOMPARE(number(QStringLiteral("Select scarico from articoli where [id articolo]=?"), {part}), 3.0);
        // Closing a delivery note moves goods only: no customer payment and no Primanota entry may
        // appear.
        QCOMPARE(number(QStringLiteral("Select count(*) from PagamentiClienti")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 0.0);
    }

    // The counter moves only at the first save; Annulla gives the number back.
    void counterAndAnnulla() {
        // The counter is at 17 while the only note is number 3, so the 18 expected below can come
        // only from the counter; the highest note plus one would be 4.
        m_db->execute(QStringLiteral("Update Numerazioni set BO = 17"));
        addNote(3, 2004);
        addCustomer(QStringLiteral("Rossi"));
        DDdT w;
        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("18"));
        Messages::queueAnswer(Answer::Yes);
        // After Annulla the window goes back to browsing note 3 and BO is still 17, so the next
        // New can offer 18 again.
        w.runCommand(DocumentEditor::CancelCmd);
        QCOMPARE(number(QStringLiteral("Select BO from Numerazioni")), 17.0);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("3"));
        QCOMPARE(w.state(), DocumentEditor::State::Browsing);
        w.runCommand(DocumentEditor::NewCmd);
        w.chooseParty(1);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        // The same number 18 is now really used: the counter follows and exactly one note of 2004
        // has it.
        QCOMPARE(number(QStringLiteral("Select BO from Numerazioni")), 18.0);
        QCOMPARE(
            number(QStringLiteral("Select count(*) from ddt where fattura_n = 18 and anno_fattura = 2004")),
            1.0);
    }

    // Each refusal shows its own words and writes nothing.
    void refusals_data() {
        // Each row spoils one box of a note that is otherwise fit to save, and names the exact
        // words expected.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // A real date, but without the leading zeros that gg/mm/aaaa asks for.
        QTest::newRow("short date") << "Text1_1"
                                    << "1/2/2004"
                                    << "Inserire la data nel formato 'gg/mm/aaaa'";
        // The form is right, so this gets past the format check and fails because February has no
        // 31st.
        QTest::newRow("no such date") << "Text1_1"
                                      << "31/02/2004"
                                      << "Data in formato non valido !";
        // Valid in form and in the calendar; only the year differs from the note's 2004.
        QTest::newRow("other year") << "Text1_1"
                                    << "01/03/2003"
                                    << "Anno della data diverso da quello concesso per l'immissione ";
        QTest::newRow("empty weight") << "Text4_3"
                                      << ""
                                      << "Inserire un numero valido per Peso Kg !";
        QTest::newRow("lone comma") << "Text4_3"
                                    << ","
                                    << "Inserire un numero valido per Peso Kg !";
        QTest::newRow("two commas") << "Text4_3"
                                    << "1,,5"
                                    << "Inserire un numero valido per Peso Kg !";
    }
    void refusals() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const qint64 id = addNote(5, 2004);
        DDdT w;
        // This valid change is the witness: if any part of the save got through, trame would hold
        // cambiato. addNote() left it Null, so Null afterwards shows that the refusal came before
        // the write.
        setText(w, QStringLiteral("Text4_6"), QStringLiteral("cambiato"));
        setText(w, control, typed);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, message);
        QVERIFY(value(QStringLiteral("Select trame from ddt where [id fattura]=?"), {id}).isNull());
        // A refused weight also brings the transport tab to the front, where its box is.
        if (control == QLatin1String("Text4_3")) QCOMPARE(w.tabs()->currentIndex(), 2);
    }

    // Browsing, Find and Delete speak of the DdT; Delete removes the header only.
    void browsingTexts() {
        addNote(1, 2004);
        const qint64 last = addNote(2, 2004);
        addLine(last, 0, 1);
        DDdT w;
        // The window opens on the last note, so Next has nowhere to go. With two notes the first
        // Previous reaches note 1 and the second gives the message.
        w.runCommand(DocumentEditor::NextCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunto l'ultimo DdT !"));
        w.runCommand(DocumentEditor::PreviousCmd);
        w.runCommand(DocumentEditor::PreviousCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunto il primo DdT !"));
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("7"); });
        w.runCommand(DocumentEditor::FindCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("DdT non presente in archivio !"));
        // The text is matched as a number: 0002 finds note 2.
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("0002"); });
        w.runCommand(DocumentEditor::FindCmd);
        QCOMPARE(w.documentId(), last);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::DeleteCmd);
        // The last message is still the question itself, so a successful delete shows nothing
        // after it.
        QCOMPARE(Messages::last().text, QStringLiteral("Cancello DdT n° 2 ?"));
        QCOMPARE(number(QStringLiteral("Select count(*) from ddt")), 1.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from ddt_voci")), 1.0);
    }

    // Line amounts in the grid: Lire whole with halves up, Euro price to five decimals and amount
    // to two; a cell that is not a number is refused and never stored.
    void lineAmount_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("priceShown");
        QTest::addColumn<double>("amount");
        // 1001 less 50% is 500.5, and the half goes up to 501.
        QTest::newRow("lire 1001 at 50%") << true << "1"
                                          << "1001"
                                          << "50"
                                          << "1001" << 501.0;
        // 2 x 2499 = 4998, less 15% is 4248.3, which rounds to 4248.
        QTest::newRow("lire 2499 x2 at 15%") << true << "2"
                                             << "2499"
                                             << "15"
                                             << "2499" << 4248.0;
        // 3 x 1001 = 3003, less 5% is 2852.85, which rounds to 2853.
        QTest::newRow("lire 1001 x3 at 5%") << true << "3"
                                            << "1001"
                                            << "5"
                                            << "1001" << 2853.0;
        // As a binary double 2.675 lies just below the half, so plain rounding of the double would
        // give 2.67. The expected 2.68 holds the calculation to decimal halves.
        QTest::newRow("euro 2,675") << false << "1"
                                    << "2,675"
                                    << "0"
                                    << "2,67500" << 2.68;
        // 3 x 12.5 = 37.5, less 10% is 33.75, with nothing to round.
        QTest::newRow("euro 12,5 x3 at 10%") << false << "3"
                                             << "12,5"
                                             << "10"
                                             << "12,50000" << 33.75;
    }
    // Types one line into an empty note of the right currency. The shown price is read from the
    // grid before the commit, the amount from the table after it. The rate of 20 is typed too, yet
    // the amounts expected are without VAT.
    void lineAmount() {
        QFETCH(bool, lire);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, priceShown);
        QFETCH(double, amount);
        addNote(1, 2004, lire);
        DDdT w;
        w.tabs()->setCurrentIndex(1);
        ui::LinesGrid* g = w.grid();
        QVERIFY(g->editCell(0, QStringLiteral("articolo"), QStringLiteral("Riga")));
        QVERIFY(g->editCell(0, QStringLiteral("qtà"), qty));
        QVERIFY(g->editCell(0, QStringLiteral("iva"), QStringLiteral("20")));
        QVERIFY(g->editCell(0, QStringLiteral("prezzo"), price));
        QVERIFY(g->editCell(0, QStringLiteral("sconto"), discount));
        QCOMPARE(g->model()->index(0, g->columnOf(QStringLiteral("prezzo"))).data().toString(), priceShown);
        QVERIFY(g->commitPending());
        QCOMPARE(number(QStringLiteral("Select importo from ddt_voci")), amount);
    }

    // The article cell is valid and the quantity is not. Whatever editCell() answers for the bad
    // cell, the commit must fail, and the whole row stays out of the table, not just the one cell.
    void badNumberNeverStored() {
        addNote(1, 2004);
        DDdT w;
        w.tabs()->setCurrentIndex(1);
        ui::LinesGrid* g = w.grid();
        QVERIFY(g->editCell(0, QStringLiteral("articolo"), QStringLiteral("Riga")));
        g->editCell(0, QStringLiteral("qtà"), QStringLiteral(",,"));
        QVERIFY(!g->commitPending());
        QCOMPARE(Messages::last().text, QStringLiteral("Numero improponibile !"));
        QCOMPARE(number(QStringLiteral("Select count(*) from ddt_voci")), 0.0);
    }

    // Closing unloads every line with an article: no lower bound, Null counts as 0, a missing
    // article is passed over; without `scarico` nothing moves.
    void closingStock_data() {
        QTest::addColumn<bool>("unload");
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<double>("stockAfter");
        QTest::addColumn<double>("unloadedAfter");
        // The two lines unload 4 + 2.5 = 6.5, so 10 becomes 3.5. From a stock of 1 the result is
        // -5.5, and from Null, counted as 0, it is -6.5. With scarico off the stock stays 10 and
        // nothing is added to the unloaded total.
        QTest::newRow("10 less 4 and 2,5") << true << QVariant(10.0) << 3.5 << 6.5;
        QTest::newRow("below zero") << true << QVariant(1.0) << -5.5 << 6.5;
        QTest::newRow("null stock") << true << QVariant() << -6.5 << 6.5;
        QTest::newRow("no scarico") << false << QVariant(10.0) << 10.0 << 0.0;
    }
    void closingStock() {
        QFETCH(bool, unload);
        QFETCH(QVariant, stock);
        QFETCH(double, stockAfter);
        QFETCH(double, unloadedAfter);
        m_db->execute(QStringLiteral("Update Numerazioni set scarico = ?"), {unload ? 1 : 0});
        const qint64 article = addArticle(QStringLiteral("A"), stock);
        const qint64 id = addNote(1, 2004);
        addLine(id, article, 4);
        addLine(id, article, 2.5);
        // Neither of these two lines may count: article 9999 does not exist and 0 means no
        // article. If their quantities were added, the total would be 10.5 instead of 6.5.
        addLine(id, 9999, 1);
        addLine(id, 0, 3);
        DDdT w;
        closeShown(w);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        // articoli holds a single row here, so the queries need no condition.
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli")), stockAfter);
        QCOMPARE(number(QStringLiteral("Select scarico from articoli")), unloadedAfter);
        // Expected in every row, so the note is marked closed even when scarico is off and no
        // stock moves.
        QCOMPARE(number(QStringLiteral("Select stampata from ddt")), 1.0);
    }

    // A failure during closing leaves the note open and the stock untouched.
    void closingIsAllOrNothing() {
        m_db->execute(QStringLiteral("Update Numerazioni set scarico = 1"));
        const qint64 first = addArticle(QStringLiteral("A"), 10);
        const qint64 second = addArticle(QStringLiteral("B"), 10);
        const qint64 id = addNote(1, 2004);
        addLine(id, first, 1);
        addLine(id, second, 1);
        // Makes the update of article B fail while A's would succeed. RAISE(ABORT) undoes only the
        // statement that hit it, so A's stock is back at 10 only if closing runs in one
        // transaction that is rolled back as a whole.
        m_db->executeScript(
            QStringLiteral("CREATE TRIGGER fail_b BEFORE UPDATE ON articoli WHEN "
                           "old.codice = 'B' BEGIN SELECT RAISE(ABORT, 'disco pieno'); END;"));
        DDdT w;
        closeShown(w);
        QVERIFY(Messages::last().text != QStringLiteral("Chiusura Documento effettuata !"));
        QCOMPARE(number(QStringLiteral("Select stampata from ddt")), 0.0);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {first}),
                 10.0);
        QVERIFY(!w.isClosedDocument());
    }

    // Both report files print one note: its lines' quantities, no prices, the transport data; only
    // the letterhead file names the firm.
    void reportFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("letterhead");
        QTest::newRow("k4dtl") << "k4dtl.rpt" << true;
        QTest::newRow("k4DTLv") << "k4DTLv.rpt" << false;
    }
    void reportFiles() {
        QFETCH(QString, file);
        QFETCH(bool, letterhead);
        // The flag alone picks the file: true gives k4dtl.rpt, false k4DTLv.rpt.
        QCOMPARE(ddt::deliveryNoteReport(letterhead), file);
        m_scratch->copyResource(QStringLiteral("reports/") + file);
        m_db->execute(QStringLiteral("Update [Anagrafica Azienda] set ragione = 'Ferramenta Lombarda', "
                                     "piva = '01234567890'"));
        // A second note whose line has quantity 999. If the selection by id let it in, 999 would
        // appear in the text and the row count below would be 2.
        const qint64 other = addNote(1, 2004);
        const qint64 id = addNote(2, 2004);
        m_db->execute(QStringLiteral("Update ddt set vettore = 'Corriere Espresso', colli = 3, peso = 12.5 "
                                     "where [id fattura] = ?"),
                      {id});
        addLine(other, 0, 999);
        // The price 4321 is there to be missed: further down it must not be printed, with or
        // without the thousands point.
        m_db->execute(QStringLiteral("Insert into ddt_voci ([id fattura], articolo, [qtà], prezzo) values "
                                     "(?, 'Bullone', 7, 4321)"),
                      {id});
        const auto def = report::ReportDefinition::load(file);
        const auto doc =
            report::ReportDocument::build(*m_db, def, QStringLiteral("{ddt.id fattura}=%1").arg(id));
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
        QCOMPARE(doc.rows.rowCount(), 1);
        QPdfWriter writer(m_scratch->file(QStringLiteral("ddt.pdf")));
        report::ReportRenderer::setUpPage(writer, doc.definition.orientation);
        QStringList bands;
        // Gathers the text of all pages into one string, so the checks do not depend on where a
        // page breaks.
        for (const QStringList& page : report::ReportRenderer(doc).pageTexts(writer))
            bands << page;
        const QString all = bands.join(u'\n');
        QVERIFY2(all.contains(QStringLiteral("Bullone")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("Corriere Espresso")));
        QVERIFY(all.contains(QStringLiteral("12,5")));
        QVERIFY(!all.contains(QStringLiteral("4.321")) && !all.contains(QStringLiteral("4321")));
        QVERIFY(!all.contains(QStringLiteral("999")));
        // One comparison serves both files: the firm's name must be there with the letterhead and
        // must be absent without it. The VAT number follows the same rule.
        QCOMPARE(all.contains(QStringLiteral("Ferramenta Lombarda")), letterhead);
        QCOMPARE(all.contains(QStringLiteral("01234567890")), letterhead);
    }

    // A header box takes the focus colour when entered; the transport boxes keep theirs.
    void focusColours() {
        addNote(1, 2004);
        DDdT w;
        // Sends the focus event straight to the box, so the test needs neither a shown window nor
        // real keyboard focus, then returns the background the box has afterwards.
        const auto entered = [&w](const char* name) {
            QWidget* box = w.control(QString::fromLatin1(name));
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
            return box->palette().color(QPalette::Base);
        };
        QCOMPARE(entered("Text1_4"), ui::focusedFieldColour);
        for (const char* name : {"Text4_6", "Text4_0", "Text4_2", "Text4_3"})
            QCOMPARE(entered(name), ui::restingFieldColour);
    }
};

// The tests build real widgets, so they need the QApplication this macro creates; the guiless
// variant would not do.
QTEST_MAIN(TestDdt)
#include "tst_ddt.moc"
