/*
 * Drives the invoice window the way a user would, by commands, keys and widget edits, and then
 * checks the result in three places: the widgets, the scripted message boxes and the database
 * rows. Test data goes in by direct SQL, the window under test works on it, and the helpers read
 * the tables back over the test's own connection. Each test starts from a new database, a fixed
 * day and an active message script, so tests share no rows. Answers and prompt texts have to be
 * set before the command that asks for them, because nobody is there to reply. The later tests go
 * on to the printed side: which report file is chosen, and what text it lays out.
 */
#include "MenuMainWindow.h"
#include "Scratch.h"
#include "ShownReport.h"

#include "documents/frame/FrameServices.h"
#include "documents/invoice/DFattura.h"
#include "documents/invoice/InvoiceKind.h"
#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/FieldLook.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPointer>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using docframe::DocumentEditor;
using invoice::DFattura;
using ui::Answer;
using ui::Messages;

// Qt Test calls init and cleanup around every test function, and again around every row of a _data
// table, so no test may count on rows left by another. The private slots without the _data suffix
// are the tests; the members above them are helpers that the framework does not call.
class TestInvoice : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Opened in init after m_scratch and released before it in cleanup. Keep that order when
    // adding members that depend on either.
    db::DatabasePtr m_db;

    // Reads what is really stored, independent of what the window shows. Use it instead of
    // number() where NULL has to be told from zero, or where the stored text form matters.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    double number(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toDouble();
    }
    static QString text(DFattura& w, const QString& name) { return w.text(name); }
    // setText emits no editingFinished and moves no focus, so a check tied to leaving the box does
    // not run; dueDatesAndExtras uses real focus changes for that. The name must exist, since the
    // result of findChild is used without a test.
    static void setText(DFattura& w, const QString& name, const QString& text) {
        w.findChild<QLineEdit*>(name)->setText(text);
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand to make the window react. A year missing from the list gives index -1
    // and leaves the combo without a selection.
    static void chooseYear(DFattura& w, int year) {
        auto* combo = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        combo->setCurrentIndex(combo->findText(QString::number(year)));
        emit combo->activated(combo->currentIndex());
    }
    // Emits activated for the same reason as chooseYear. The type must match an entry exactly,
    // capitals included, because findText compares whole strings by default.
    static void chooseType(DFattura& w, const QString& type) {
        auto* combo = w.findChild<QComboBox*>(QStringLiteral("Combo2"));
        combo->setCurrentIndex(combo->findText(type));
        emit combo->activated(combo->currentIndex());
    }
    // The NULL sconto and the '5' in [2sconto] are deliberate: newInvoiceRoad expects them on
    // screen as "0" and "5". The wording in rigaiva1 is the text that exemptionAndDeletingLines
    // later finds on the invoice line.
    qint64 addCustomer(const QString& name) {
        m_db->execute(
            QStringLiteral(
                "Insert into clienti (nominativo, indirizzo, citta, listino, sconto, [2sconto], "
                "ragione2, ivasino, rigaiva1) values (?, 'Via Roma 1', 'Milano', '1', NULL, '5', '', 0, "
                "'Esente art. 8')"),
            {name});
        // The highest id is the row just inserted as long as ids grow, which holds here because
        // nothing else adds customers in between.
        return value(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
    }
    // Writes the header straight into the table, so the FT counter in Numerazioni does not move
    // and no check of the window runs. The date goes in as yyyy-MM-dd, while the window shows
    // dd/MM/yyyy. The customer id is fixed at 1, which matches the first customer added to a new
    // database.
    qint64 addInvoice(int number, int year, const QString& date,
                      const QString& type = QStringLiteral("Fattura")) {
        m_db->execute(
            QStringLiteral("Insert into fattura (fattura_n, anno_fattura, data_fattura, tipofattura, "
                           "id_paziente, nominativo, listino, sconto, sconto2) values (?, ?, ?, ?, 1, "
                           "'Verdi Luigi', '1', 0, 0)"),
            {number, year, date, type});
        return value(QStringLiteral("Select max([id fattura]) from fattura")).toLongLong();
    }
    // The amount is stored both as prezzo and as importo and is not multiplied by qty, so a
    // quantity other than 1 would give a line whose figures do not agree. The calls in these tests
    // leave qty at 1 and article at 0.
    void addLine(qint64 invoice, double rate, double amount, qint64 article = 0, double qty = 1) {
        m_db->execute(
            QStringLiteral("Insert into fattura_voci ([id fattura], articolo, iva, [qtà], prezzo, sconto, "
                           "importo, rifarticolo) values (?, 'Riga', ?, ?, ?, 0, ?, ?)"),
            {invoice, rate, qty, amount, amount, article});
    }

private slots:
    // The day is fixed at 15 March 2004 because tests expect it as the date of a new invoice, as
    // the current year and as the posting month. The script is started before any window exists,
    // since the constructor of DFattura can already show a message.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
    }
    // Undoes the global state first, namely the report window, the day, the prompt and the message
    // script, so that none of it reaches the next test. The database handle is dropped before the
    // Scratch that was created ahead of it.
    void cleanup() {
        report::Form2::closeIfOpen();
        docframe::setToday(std::nullopt);
        docframe::setAskText({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // On the Trasporto tab of an immediate invoice (Alt+O) the transport and destination boxes take
    // the keys and keep their resting colour; a box of the Generale tab takes the focus colour.
    void transportBoxesKeepTheirColour() {
        addInvoice(1, 2004, QStringLiteral("2004-03-01"), QStringLiteral("Fattura Immediata"));
        DFattura w;
        ui::installAccessKeys(&w);
        w.show();
        // Keyboard focus and QApplication::focusWidget() are only dependable once the window is
        // active, so everything below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Reads the Base role of the palette, the colour behind the text, which is where the focus
        // and resting colours are compared.
        const auto background = [&w](const char* name) {
            return w.findChild<QLineEdit*>(QString::fromLatin1(name))->palette().color(QPalette::Base);
        };
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && w.isAncestorOf(focus));
        QCOMPARE(focus->objectName(), QStringLiteral("Text1_1"));
        QCOMPARE(background("Text1_1"), ui::focusedFieldColour);

        // The key goes to the focused box and not to the window, as it would for a user, so the
        // shortcut has to work from inside an edit field.
        QTest::keyClick(focus, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(w.tabs()->currentIndex(), 3);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text4_26"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Furgone"));
        QCOMPARE(text(w, QStringLiteral("Text4_26")), QStringLiteral("Furgone"));
        QCOMPARE(background("Text4_26"), ui::restingFieldColour);
        QCOMPARE(background("Text1_1"), ui::restingFieldColour);

        auto* destination = w.findChild<QLineEdit*>(QStringLiteral("Text6_0"));
        // The limit of 30 Tabs makes a broken tab chain end in a failed comparison instead of an
        // endless loop.
        for (int i = 0; i < 30 && QApplication::focusWidget() != destination; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(destination));
        // Reaching a line edit by Tab selects its text, and typing would then replace it. End
        // drops the selection and puts the cursor last, so "Idem" plus " Sud" gives "Idem Sud".
        QTest::keyClick(destination, Qt::Key_End);
        QTest::keyClicks(destination, QStringLiteral(" Sud"));
        QCOMPARE(destination->text(), QStringLiteral("Idem Sud"));
        QCOMPARE(background("Text6_0"), ui::restingFieldColour);
    }

    // The road of a new invoice: New, customer, Save, a line by code, the summary, closing, delete.
    void newInvoiceRoad() {
        const qint64 customer = addCustomer(QStringLiteral("Bianchi Srl"));
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, euro1, esistenza) "
                           "values ('ART1', 'Vite zincata', 'PZ', 20, 12.31, 1)"));
        // With the counter at 117 the next number proposed is 118. The scarico flag is set because
        // this test expects the closing to take the sold quantity from stock.
        m_db->execute(QStringLiteral("Update Numerazioni set FT = 117, scarico = 1"));
        // Same number but another year: it must not block number 118 in 2004, since numbers are
        // checked within their year.
        addInvoice(118, 2003, QStringLiteral("2003-12-30"));

        DFattura w;
        // The only invoice belongs to 2003 and the day is set in 2004, so the window opens empty
        // with its tabs disabled until a year with invoices is chosen.
        QCOMPARE(Messages::last().title, QStringLiteral("Fattura : Attenzione"));
        QCOMPARE(w.state(), DocumentEditor::State::Empty);
        QVERIFY(!w.tabs()->isEnabled());
        chooseYear(w, 2003);
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("118"));

        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.state(), DocumentEditor::State::New);
        // 118 was already on screen from the 2003 invoice, so this line alone proves little. The
        // date and the year combo checked next show that it is now the new document.
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("118"));
        QCOMPARE(text(w, QStringLiteral("Text1_1")), QStringLiteral("15/03/2004"));
        QCOMPARE(text(w, QStringLiteral("Combo1")), QStringLiteral("2004"));
        QCOMPARE(text(w, QStringLiteral("Combo2")), QStringLiteral("Fattura"));
        // Lines need a stored header to belong to, so their tab stays closed until Save has given
        // the invoice an id.
        QVERIFY(!w.tabs()->isTabEnabled(1));
        // The window is never shown in this test, so isVisible() would be false in any case.
        // isVisibleTo asks whether the button would appear if the window were shown.
        QVERIFY(w.findChild<QToolButton*>(QStringLiteral("ordinati_9"))->isVisibleTo(&w));

        w.chooseParty(customer);
        QCOMPARE(text(w, QStringLiteral("Text1_4")), QStringLiteral("Via Roma 1"));
        QCOMPARE(text(w, QStringLiteral("Text1_16")), QStringLiteral("0"));
        QCOMPARE(text(w, QStringLiteral("Text1_17")), QStringLiteral("5"));
        QCOMPARE(text(w, QStringLiteral("Text6_0")), QStringLiteral("Idem"));
        chooseType(w, invoice::ImmediateInvoice);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Fattura memorizzata !"));
        // The counter advances from 117 to 118 at Save and not at New, so a new invoice that is
        // given up uses no number.
        QCOMPARE(number(QStringLiteral("Select FT from Numerazioni")), 118.0);
        // The year picks out the new row, because the fixture invoice of 2003 has the same number
        // 118.
        const qint64 id =
            value(QStringLiteral("Select [id fattura] from fattura where anno_fattura = 2004")).toLongLong();
        QCOMPARE(w.documentId(), id);
        QCOMPARE(
            value(QStringLiteral("Select nominativo from fattura where [id fattura]=?"), {id}).toString(),
            QStringLiteral("Bianchi Srl"));
        QCOMPARE(
            value(QStringLiteral("Select data_fattura from fattura where [id fattura]=?"), {id}).toString(),
            QStringLiteral("2004-03-15"));
        QCOMPARE(value(QStringLiteral("Select inlire from fattura where [id fattura]=?"), {id}).toInt(), 0);
        QCOMPARE(w.state(), DocumentEditor::State::Browsing);
        QVERIFY(w.tabs()->isTabEnabled(3)); // transport for an immediate invoice

        // Replaces the input prompt. Only the request for an article code is answered, and with
        // "ART", which is less than the stored code ART1; the single row checked below shows that
        // this is enough to find the article.
        docframe::setAskText(
            [](const docframe::TextRequest& r) { return r.articleCode ? QStringLiteral("ART") : QString(); });
        w.tabs()->setCurrentIndex(1);
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        QCOMPARE(w.grid()->storedRows(), 1);
        QCOMPARE(number(QStringLiteral("Select importo from fattura_voci")), 12.31);
        // Numbers are typed with a decimal comma. The edit reaches the table at commitPending,
        // which recomputes the amount: 1.5 x 12.31 = 18.465, stored as 18.47.
        QVERIFY(w.grid()->editCell(0, QStringLiteral("qtà"), QStringLiteral("1,5")));
        QVERIFY(w.grid()->commitPending());
        QCOMPARE(number(QStringLiteral("Select [qtà] from fattura_voci")), 1.5);
        QCOMPARE(number(QStringLiteral("Select importo from fattura_voci")), 18.47);
        // editCell returns true even for this text; the refusal shows in the message and in
        // commitPending returning false. The stored price stays at 12.31, and discardPending is
        // needed before the grid can be left.
        QVERIFY(w.grid()->editCell(0, QStringLiteral("prezzo"), QStringLiteral("1,,2")));
        QCOMPARE(Messages::last().text, QStringLiteral("Numero improponibile !"));
        QVERIFY(!w.grid()->commitPending()); // the refused text keeps its line until undone
        QCOMPARE(number(QStringLiteral("Select prezzo from fattura_voci")), 12.31);
        w.grid()->discardPending();

        w.tabs()->setCurrentIndex(2);
        // The first summary row holds rate 20, taxable 18.47 and tax 3.69 (18.47 x 0.20 = 3.694,
        // rounded to cents). The total is 18.47 + 3.69 = 22.16, and the closing must post these
        // same figures below.
        QCOMPARE(text(w, QStringLiteral("Text4_0")), QStringLiteral("20"));
        QCOMPARE(text(w, QStringLiteral("Text4_1")), QStringLiteral("18,47"));
        QCOMPARE(text(w, QStringLiteral("Text4_4")), QStringLiteral("3,69"));
        QCOMPARE(text(w, QStringLiteral("Text5_4")), QStringLiteral("22,16"));

        // The current tab is the summary, so closing is refused with a message. It goes through
        // only after the switch back to tab 0.
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("La chiusura si effettua dal TAB Generale "));
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        // Stock was 1 and 1.5 were sold, leaving -0.5: the closing does not stop when the quantity
        // goes below zero.
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli")), -0.5);
        // stampata = 1 is the mark of a closed invoice. Other tests read it as 0 to prove that a
        // refused closing wrote nothing.
        QCOMPARE(number(QStringLiteral("Select stampata from fattura where [id fattura]=?"), {id}), 1.0);
        QCOMPARE(number(QStringLiteral("Select TFattura from fattura where [id fattura]=?"), {id}), 22.16);
        QCOMPARE(number(QStringLiteral("Select Importo from PagamentiClienti where [id fattura]=?"), {id}),
                 22.16);
        QCOMPARE(value(QStringLiteral("Select tipo_documento from PagamentiClienti")).toString(),
                 QStringLiteral("FT"));
        QCOMPARE(number(QStringLiteral("Select anno from PagamentiClienti")), 2004.0);
        QCOMPARE(number(QStringLiteral("Select mese from Primanota where [id fattura]=?"), {id}), 3.0);
        QCOMPARE(number(QStringLiteral("Select impo1 from Primanota")), 18.47);
        QCOMPARE(number(QStringLiteral("Select iva1 from Primanota")), 3.69);
        QCOMPARE(number(QStringLiteral("Select credito from Primanota")), 22.16);

        w.tabs()->setCurrentIndex(0);
        // A second closing has to stop at the message, otherwise stock, payments and ledger would
        // be posted twice.
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Documento chiuso !"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !"));

        // A closed invoice refuses changes but can still be deleted. Its payment and ledger rows
        // go with it, while its line in fattura_voci stays, hence the count of 1. The 2003 invoice
        // remains too, yet the window reports no document because it is showing 2004.
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::DeleteCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Nessun documento presente !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Fattura : Attenzione"));
        QCOMPARE(number(QStringLiteral("Select count(*) from PagamentiClienti")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura_voci")), 1.0);
    }

    // New checks the proposed number in the current year: taken there, the window closes.
    void numberTakenInCurrentYear() {
        m_db->execute(QStringLiteral("Update Numerazioni set FT = 117"));
        addInvoice(118, 2004, QStringLiteral("2004-01-10"));
        // The window closes itself, so it must live on the heap and delete itself on close. The
        // QPointer turns null when that happens, and the retrying check below gives the event loop
        // time to do it.
        QPointer<DFattura> w = new DFattura;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->runCommand(DocumentEditor::NewCmd);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Numero documento già presente ! La procedura verrà chiusa. "
                                "Attivare la configurazione per modificare i contatori !"));
        QTRY_VERIFY(w.isNull());
        // Giving up at New leaves both the invoices and the counter as they were.
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura")), 1.0);
        QCOMPARE(number(QStringLiteral("Select FT from Numerazioni")), 117.0);
    }

    // A number taken meanwhile is refused at Save; Annulla leaves the year list usable.
    void saveRefusesTakenNumberAndCancel() {
        addCustomer(QStringLiteral("Bianchi Srl"));
        DFattura w;
        w.runCommand(DocumentEditor::NewCmd);
        // In a new database the first customer gets id 1, so the value returned by addCustomer is
        // not needed.
        w.chooseParty(1);
        // Stands for another user saving the same number between New and Save. The counter starts
        // at 0, so the window has already proposed number 1.
        addInvoice(1, 2004, QStringLiteral("2004-01-10"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Numero documento già presente !"));
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura")), 1.0);
        QCOMPARE(number(QStringLiteral("Select FT from Numerazioni")), 0.0);
        // Removing the other invoice leaves nothing to go back to, so Cancel must end in the Empty
        // state with the year combo enabled again.
        m_db->execute(QStringLiteral("Delete from fattura"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::CancelCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Nessun documento presente !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Fattura : Attenzione"));
        QCOMPARE(w.state(), DocumentEditor::State::Empty);
        QVERIFY(w.findChild<QComboBox*>(QStringLiteral("Combo1"))->isEnabled());
    }

    // Each row fails a different check: the first is a real day but not in the ten-character form,
    // the second has the form but 2003 is no leap year, the third is a real day outside the year
    // 2004 of the new invoice.
    void saveRefusesDates_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << "1/1/2004"
                               << "Inserire la data nel formato 'gg/mm/aaaa'";
        QTest::newRow("not a day") << "29/02/2003"
                                   << "Data in formato non valido !";
        QTest::newRow("other year") << "15/03/2003"
                                    << "Anno della data diverso da quello concesso per l'immissione ";
    }
    void saveRefusesDates() {
        QFETCH(QString, date);
        addCustomer(QStringLiteral("Bianchi Srl"));
        DFattura w;
        w.runCommand(DocumentEditor::NewCmd);
        w.chooseParty(1);
        setText(w, QStringLiteral("Text1_1"), date);
        w.runCommand(DocumentEditor::SaveCmd);
        // QTEST compares with the "message" column of the current row, so the expected text needs
        // no QFETCH.
        QTEST(Messages::last().text, "message");
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura")), 0.0);
    }

    // An invoice of 2003 closed on 07/02/2004 posts year 2003, month 2; a header changed on screen
    // and not saved is refused first.
    void closingPostsFromTheStoredInvoice() {
        // Replaces the day set in init and has to come before the window is created. The closing
        // day and the invoice date now differ in both year and month, which shows where each
        // posted value comes from.
        docframe::setToday(QDate(2004, 2, 7));
        const qint64 id = addInvoice(5, 2003, QStringLiteral("2003-12-20"), invoice::CreditNote);
        addLine(id, 20, 100);
        addLine(id, 10, 50);
        DFattura w;
        // The invoice belongs to 2003 while the current year is 2004, so it has to be opened by
        // its id.
        QVERIFY(w.showDocument(id));
        setText(w, QStringLiteral("Text1_4"), QStringLiteral("Via Nuova 2"));
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QVERIFY(Messages::last().text.contains(QStringLiteral("salvare"), Qt::CaseInsensitive) ||
                Messages::last().text.contains(QStringLiteral("Memorizzare")));
        QCOMPARE(number(QStringLiteral("Select stampata from fattura")), 0.0);
        // The fixture stored no address, so emptying the box takes back the unsaved change before
        // the due date is entered.
        setText(w, QStringLiteral("Text1_4"), QString());
        setText(w, QStringLiteral("Text7_0"), QStringLiteral("31/01/2004"));
        setText(w, QStringLiteral("Text7_1"), QStringLiteral("100"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Fattura memorizzata !"));
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        // The year follows the invoice (2003) but the month follows the closing day (February
        // 2004), so the two fields together do not form one date. data_reg holds the full closing
        // day.
        QCOMPARE(number(QStringLiteral("Select anno from Primanota")), 2003.0);
        QCOMPARE(number(QStringLiteral("Select mese from Primanota")), 2.0);
        QCOMPARE(value(QStringLiteral("Select data_reg from Primanota")).toString(),
                 QStringLiteral("2004-02-07"));
        QCOMPARE(value(QStringLiteral("Select tipo from Primanota")).toString(), QStringLiteral("NC"));
        // 100 + 20 of tax and 50 + 5 of tax make 175. A credit note is posted with a positive
        // amount and is told apart by its type NC.
        QCOMPARE(number(QStringLiteral("Select credito from Primanota")), 175.0);
        // The date typed as 31/01/2004 is stored here as yyyy-MM-dd. The second due date was left
        // blank and must be NULL, which number() could not tell from zero.
        QCOMPARE(value(QStringLiteral("Select scade1 from PagamentiClienti")).toString(),
                 QStringLiteral("2004-01-31"));
        QVERIFY(value(QStringLiteral("Select scade2 from PagamentiClienti")).isNull());
        QCOMPARE(number(QStringLiteral("Select cifra1 from PagamentiClienti")), 100.0);
    }

    // Over five rates the closing stops before anything is written.
    void closingStopsOverFiveRates() {
        m_db->execute(QStringLiteral("Update Numerazioni set scarico = 1"));
        const qint64 id = addInvoice(1, 2004, QStringLiteral("2004-03-01"), invoice::ImmediateInvoice);
        // Six different rates against the five rows of the summary. Rate 0 counts as one of them,
        // so leaving it out would let the closing pass.
        for (int rate : {0, 4, 10, 20, 21, 22})
            addLine(id, rate, 10);
        DFattura w;
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().title, QStringLiteral("ATTENZIONE"));
        // The refusal takes the user to the lines tab, where the rates can be corrected.
        QCOMPARE(w.tabs()->currentIndex(), 1);
        QCOMPARE(number(QStringLiteral("Select stampata from fattura")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 0.0);
    }

    // A composite added by code to an invoice of five rates: its component lines carry no rate, so
    // the summary keeps five rows without a 0 and Preview is not refused; a component stored with
    // rate 0 before is read the same way, while an exemption line's rate 0 is a sixth rate. The
    // printed component line shows its text and quantity, no figures of an amount.
    void compositeByCodeFormsNoRateRow_data() {
        // The column named sixth selects the setup branch in the test, so its texts must match the
        // comparisons there letter by letter.
        QTest::addColumn<QString>("sixth"); // how the line beyond the five rates comes
        QTest::addColumn<bool>("refused");
        QTest::newRow("composite by code") << "code" << false;
        QTest::newRow("component stored with rate 0") << "stored component" << false;
        QTest::newRow("exemption line") << "exemption" << true;
    }
    void compositeByCodeFormsNoRateRow() {
        QFETCH(QString, sixth);
        QFETCH(bool, refused);
        // The preview loads this file, so it has to be in place before the command runs. The name
        // fits an immediate invoice in euro without letterhead.
        m_scratch->copyResource(QStringLiteral("reports/k4FIEv.rpt"));
        const qint64 id = addInvoice(1, 2004, QStringLiteral("2004-03-01"), invoice::ImmediateInvoice);
        for (int rate : {4, 10, 20, 21, 22})
            addLine(id, rate, 10);
        // The kit has rate 20, already among the five, so its own line adds no row to the summary.
        // Only its component could bring in a sixth.
        m_db->execute(QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, euro1, "
                                     "articolocomposto) values ('KIT', 'Kit ruote', 'PZ', 20, 50, 1)"));
        const qint64 kit = value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
        // The wheel has rate 20 in its own record, so a NULL rate on its line shows that the
        // component does not take over the article's rate.
        m_db->execute(QStringLiteral("Insert into articoli (codice, descrizione, unita, iva) "
                                     "values ('RUO', 'Ruota', 'PZ', 20)"));
        const qint64 wheel = value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
        m_db->execute(QStringLiteral("Insert into articoli_famiglia ([id articolo], descrizione, [unità], "
                                     "[qtà], rifarticolo) values (?, 'Ruota posteriore', 'PZ', 4, ?)"),
                      {kit, wheel});
        // Both extra lines are stored with rate 0. This one points to an article through
        // rifarticolo and has a quantity, while the exemption line below has an empty code and no
        // article. Only the second may count as a sixth rate.
        if (sixth == u"stored component")
            m_db->execute(QStringLiteral("Insert into fattura_voci ([id fattura], articolo, [unità], [qtà], "
                                         "iva, prezzo, sconto, importo, rifarticolo) values "
                                         "(?, 'Ruota posteriore', 'PZ', 4, 0, 0, 0, 0, ?)"),
                          {id, wheel});
        if (sixth == u"exemption")
            m_db->execute(QStringLiteral("Insert into fattura_voci ([id fattura], codice, articolo, [unità], "
                                         "iva, sconto) values (?, '', 'Esente art. 8', '', 0, 0)"),
                          {id});
        docframe::setAskText(
            [](const docframe::TextRequest& r) { return r.articleCode ? QStringLiteral("KIT") : QString(); });

        DFattura w;
        ui::installAccessKeys(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Sends the key to the focused widget, or to the window itself when focus is missing or
        // lies outside it, because keyClick needs a valid target. The events are then processed so
        // that the next key finds the new focus.
        const auto alt = [&w](Qt::Key key) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && w.isAncestorOf(focus) ? focus : &w, key, Qt::AltModifier);
            QCoreApplication::processEvents();
        };
        alt(Qt::Key_I);
        QTRY_COMPARE(w.tabs()->currentIndex(), 1);
        if (sixth == u"code") {
            alt(Qt::Key_B);
            // Five lines from the setup, the kit and its one component make 7.
            QTRY_COMPARE(
                number(QStringLiteral("Select count(*) from fattura_voci where [id fattura]=?"), {id}), 7.0);
            QVERIFY(
                value(QStringLiteral("Select iva from fattura_voci where rifarticolo=?"), {wheel}).isNull());
            QCOMPARE(number(QStringLiteral("Select iva from fattura_voci where rifarticolo=?"), {kit}), 20.0);
        }
        alt(Qt::Key_R);
        // With a sixth rate the summary tab does not open and the lines tab stays current.
        QTRY_COMPARE(w.tabs()->currentIndex(), refused ? 1 : 2);
        QStringList rates;
        // Each summary row takes five boxes, so the rates sit in Text4_0, Text4_5, Text4_10,
        // Text4_15 and Text4_20.
        for (int k = 0; k < 5; ++k)
            rates << text(w, QStringLiteral("Text4_%1").arg(5 * k));
        // Remembers how many messages have been shown so far, so that only those caused by Alt+A
        // are judged below.
        const int shown = Messages::shown().size();
        Messages::queueAnswer(Answer::Ok);
        alt(Qt::Key_A);
        const QList<ui::Message> after = Messages::shown().mid(shown);
        if (refused) {
            QCOMPARE(after.size(), 1);
            QCOMPARE(after.first().title, QStringLiteral("ATTENZIONE"));
            QVERIFY(!report::Form2::instance());
            return;
        }
        QVERIFY2(after.isEmpty(), qPrintable(after.isEmpty() ? QString() : after.first().text));
        QCOMPARE(rates, (QStringList{"4", "10", "20", "21", "22"}));
        // The preview also writes the summary to the invoice row: the lowest rate goes to a1 and
        // the highest to a5.
        QCOMPARE(number(QStringLiteral("Select a1 from fattura")), 4.0);
        QCOMPARE(number(QStringLiteral("Select a5 from fattura")), 22.0);
        QVERIFY(report::Form2::instance());
        const report::ReportDocument* doc = shownReport();
        QVERIFY(doc);
        // A PDF writer serves as the page device, so the report can be laid out and its text read
        // without a printer. The page setup must come first, since the layout depends on the
        // orientation.
        QPdfWriter writer(m_scratch->file(QStringLiteral("fattura.pdf")));
        report::ReportRenderer::setUpPage(writer, doc->definition.orientation);
        QStringList bands;
        for (const QStringList& page : report::ReportRenderer(*doc).pageTexts(writer))
            bands << page;
        const QStringList component = bands.filter(QStringLiteral("Ruota posteriore"));
        QCOMPARE(component.size(), 1);
        // Text, unit and quantity are printed, the quantity with three decimals, and the columns
        // for the figures stay blank instead of showing zeros.
        QCOMPARE(component.first(), QStringLiteral(" | Ruota posteriore | PZ | 4,000 |  |  |  | "));
        QVERIFY2(bands.filter(QStringLiteral("IVA 0,0%")).isEmpty(), qPrintable(bands.join(u'\n')));
    }

    // The credit note shares the files of the deferred invoice, while the immediate one has its
    // own. L or E in the name marks lire or euro, and a final v marks the version without
    // letterhead.
    void reportChoice_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<QString>("file");
        QTest::newRow("credit note, euro") << "Nota di Credito" << false << false << "k4FTEv.rpt";
        QTest::newRow("deferred, lire") << "Fattura Differita" << true << true << "k4ftl.rpt";
        QTest::newRow("immediate, euro") << "Fattura Immediata" << false << true << "k4fIE.rpt";
        QTest::newRow("immediate, lire") << "Fattura Immediata" << true << false << "k4FILv.rpt";
    }
    void reportChoice() {
        QFETCH(QString, type);
        QFETCH(bool, lire);
        QFETCH(bool, letterhead);
        QTEST(invoice::invoiceReport(type, lire, letterhead), "file");
    }

    // Each report file reads the invoice picked by the formula, with its lines, VAT rows, totals and
    // due dates; only the letterhead files carry the firm's heading.
    void reportFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("letterhead");
        for (const char* f : {"k4ftl.rpt", "k4fte.rpt", "k4fIl.rpt", "k4fIE.rpt"})
            QTest::newRow(f) << f << true;
        for (const char* f : {"k4FTLv.rpt", "k4FTEv.rpt", "k4FILv.rpt", "k4FIEv.rpt"})
            QTest::newRow(f) << f << false;
    }
    void reportFiles() {
        QFETCH(QString, file);
        QFETCH(bool, letterhead);
        m_scratch->copyResource(QStringLiteral("reports/") + file);
        m_db->execute(QStringLiteral(
            "Update [Anagrafica Azienda] set ragione = 'Ferramenta Lombarda', piva = '01234567890'"));
        // A second invoice with a line of 999. If the formula did not limit the lines to one
        // invoice, that figure would turn up in the text.
        const qint64 other = addInvoice(3, 2004, QStringLiteral("2004-03-01"));
        const qint64 id = addInvoice(4, 2004, QStringLiteral("2004-03-02"));
        addLine(other, 20, 999);
        addLine(id, 20, 100);
        addLine(id, 10, 50);
        // The report reads the stored summary columns and does not add up the lines, so they are
        // filled by hand: 50 + 100 = 150 taxable, 5 + 20 = 25 tax, 175 in total. In the program
        // the preview stores them before it shows the report.
        m_db->execute(
            QStringLiteral(
                "Update fattura set a1 = 10, scontato1 = 50, iva1 = 5, a2 = 20, scontato2 = 100, "
                "iva2 = 20, TImponibile = 150, TImposta = 25, TFattura = 175, ladata0 = '31/03/2004', "
                "lacifra0 = 175 where [id fattura] = ?"),
            {id});
        const auto def = report::ReportDefinition::load(file);
        const auto doc =
            report::ReportDocument::build(*m_db, def, QStringLiteral("{fattura.id fattura}=%1").arg(id));
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
        // One row although the invoice has two lines: the main rows stand for the invoice, and the
        // lines do not multiply them.
        QCOMPARE(doc.rows.rowCount(), 1);
        QPdfWriter writer(m_scratch->file(QStringLiteral("fattura.pdf")));
        report::ReportRenderer::setUpPage(writer, doc.definition.orientation);
        QStringList bands;
        for (const QStringList& page : report::ReportRenderer(doc).pageTexts(writer))
            bands << page;
        const QString all = bands.join(u'\n');
        // The VAT summary: a table with a row for the rate.
        QVERIFY2(all.contains(QStringLiteral("Riepilogo IVA\nIVA % | Imponibile | Imposta\n")), qPrintable(all));
        // The pattern is anchored at the start of a band, so it matches a table row that begins
        // with the rate and not a 20,0 printed elsewhere.
        QVERIFY2(!bands.filter(QRegularExpression(QStringLiteral("^20,0 \\| \\d"))).isEmpty(), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("31/03/2004")));
        QVERIFY(!all.contains(QStringLiteral("999")));
        QCOMPARE(all.contains(QStringLiteral("Ferramenta Lombarda")), letterhead);
        QCOMPARE(all.contains(QStringLiteral("Verdi Luigi")), true);
    }

    // Find by number in the year shown, Previous and Following with their messages.
    void findAndBrowse() {
        for (int n : {1, 2, 3})
            addInvoice(n, 2004, QStringLiteral("2004-01-0%1").arg(n));
        DFattura w;
        // The window opens on the last invoice of the current year, so Next has nowhere to go and
        // only shows its message.
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("3"));
        w.runCommand(DocumentEditor::NextCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunta l'ultima Fattura !"));
        // The spaces around the number are intended: Find has to ignore them.
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral(" 1 "); });
        w.runCommand(DocumentEditor::FindCmd);
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("1"));
        QCOMPARE(text(w, QStringLiteral("Text1_1")), QStringLiteral("01/01/2004"));
        w.runCommand(DocumentEditor::PreviousCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Raggiunta la prima Fattura !"));
        w.runCommand(DocumentEditor::NextCmd);
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("2"));
        // The number the text begins with is looked for: "A12" begins with none, "1.5" is no
        // invoice number, "1A" is invoice 1.
        for (const QString& typed : {QStringLiteral("A12"), QStringLiteral("1.5")}) {
            // Both texts give the same message, so the list is cleared first. Otherwise the
            // message from the first text would satisfy the check for the second.
            Messages::clearShown();
            docframe::setAskText([typed](const docframe::TextRequest&) { return typed; });
            w.runCommand(DocumentEditor::FindCmd);
            QCOMPARE(Messages::last().text, QStringLiteral("Fattura non presente in archivio !"));
            // A failed search leaves the invoice on screen where it was.
            QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("2"));
        }
        Messages::clearShown();
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("1A"); });
        w.runCommand(DocumentEditor::FindCmd);
        QCOMPARE(text(w, QStringLiteral("Text1_0")), QStringLiteral("1"));
        QVERIFY(Messages::shown().isEmpty());
    }

    // Exemption lines from the customer's wording; one line and all lines deleted.
    void exemptionAndDeletingLines() {
        // Gets id 1, the customer id that addInvoice writes, so the exemption button finds this
        // customer's wording for the invoice.
        addCustomer(QStringLiteral("Bianchi Srl"));
        const qint64 id = addInvoice(1, 2004, QStringLiteral("2004-03-01"));
        DFattura w;
        w.tabs()->setCurrentIndex(1);
        auto* exemption = w.findChild<QToolButton*>(QStringLiteral("Opzioni_0"));
        QVERIFY(!exemption->isEnabled());
        w.tabs()->setCurrentIndex(0);
        // The check box on the first tab unlocks the exemption button on the lines tab; the test
        // does not save in between.
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        w.tabs()->setCurrentIndex(1);
        exemption->click();
        QCOMPARE(
            number(QStringLiteral("Select count(*) from fattura_voci where [id fattura]=? and iva = 0 and "
                                  "articolo = 'Esente art. 8'"),
                   {id}),
            1.0);
        Messages::queueAnswer(Answer::Yes);
        w.findChild<QToolButton*>(QStringLiteral("ordinati_11"))->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Codice cancellato !"));
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura_voci")), 0.0);
        addLine(id, 20, 1);
        addLine(id, 20, 2);
        // The two lines were inserted behind the window's back, so the grid must read them again
        // before the button that deletes all lines is pressed.
        w.refreshLines();
        Messages::queueAnswer(Answer::Yes);
        w.findChild<QToolButton*>(QStringLiteral("ordinati_14"))->click();
        QCOMPARE(Messages::last().text, QStringLiteral("Righe cancellate !"));
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura_voci")), 0.0);
    }

    // Leaving a due date checks it; Save checks the due dates and extras again.
    void dueDatesAndExtras() {
        addInvoice(1, 2004, QStringLiteral("2004-03-15"));
        DFattura w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.tabs()->setCurrentIndex(4);
        auto* first = w.findChild<QLineEdit*>(QStringLiteral("Text7_0"));
        first->setFocus();
        // One day before the invoice date. The check runs when focus moves to the next box; it
        // reports the date and empties the field.
        first->setText(QStringLiteral("14/03/2004"));
        w.findChild<QLineEdit*>(QStringLiteral("Text7_1"))->setFocus();
        QCOMPARE(Messages::last().text, QStringLiteral("1° data antecedente a quella del documento !"));
        QCOMPARE(first->text(), QString());
        // Filled without ever having the focus, so the check on leaving does not run and the
        // impossible date is still there for Save to refuse.
        setText(w, QStringLiteral("Text7_2"), QStringLiteral("31/02/2004"));
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire una data valida !"));
        // The same day as the invoice is accepted; only an earlier one is refused.
        setText(w, QStringLiteral("Text7_2"), QStringLiteral("15/03/2004"));
        setText(w, QStringLiteral("Text8_0"), QStringLiteral("1,29"));
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Fattura memorizzata !"));
        // The second due date goes to ladata1, since the columns count from 0, and it is kept in
        // the form in which it was typed. Closing writes yyyy-MM-dd to PagamentiClienti instead.
        QCOMPARE(value(QStringLiteral("Select ladata1 from fattura")).toString(),
                 QStringLiteral("15/03/2004"));
        QCOMPARE(number(QStringLiteral("Select lacifra1 from fattura")), 0.0);
        QCOMPARE(number(QStringLiteral("Select bolli from fattura")), 1.29);
    }

    // Preview stores the summary and shows the report chosen by type and currency.
    void previewShowsTheInvoice() {
        m_scratch->copyResource(QStringLiteral("reports/k4FIEv.rpt"));
        const qint64 id = addInvoice(1, 2004, QStringLiteral("2004-03-01"), invoice::ImmediateInvoice);
        addLine(id, 20, 100);
        DFattura w;
        w.runCommand(DocumentEditor::PreviewCmd);
        QVERIFY(report::Form2::instance());
        QVERIFY(report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName,
                 QStringLiteral("k4FIEv.rpt"));
        QVERIFY(completePreview());
        QVERIFY(completePreview()->pageCount() >= 1);
        // Only the line of 100 at 20 percent was entered, so the stored 120 proves that the
        // preview computed the totals and saved them, without a Save by the user.
        QCOMPARE(number(QStringLiteral("Select TFattura from fattura")), 120.0);
        QCOMPARE(w.tabs()->currentIndex(), 2);
    }

    // Print and preview show the totals' tab; "Confermi la stampa ?" answered No, or the preview
    // closed, gives the keys back to the box the user was typing in, on its tab.
    void keysBackAfterPrintOrPreview_data() {
        QTest::addColumn<Qt::Key>("command");
        QTest::newRow("print answered No") << Qt::Key_S;
        QTest::newRow("preview closed") << Qt::Key_A;
    }
    void keysBackAfterPrintOrPreview() {
        QFETCH(Qt::Key, command);
        m_scratch->copyResource(QStringLiteral("reports/k4FIEv.rpt"));
        const qint64 id = addInvoice(1, 2004, QStringLiteral("2004-03-01"), invoice::ImmediateInvoice);
        addLine(id, 20, 100);
        MenuMainWindow main({QStringLiteral("&Tabelle")});
        // main.open finds windows by class name, so the class has to be registered before the
        // call.
        ui::Windows::registerWindow<DFattura>();
        auto* w = qobject_cast<DFattura*>(main.open(QStringLiteral("DFattura")));
        QVERIFY(w);
        auto* address = w->findChild<QLineEdit*>(QStringLiteral("Text1_4"));
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), address);
        // Queued before the key is sent, because the print question is answered from the script as
        // soon as it appears.
        Messages::queueAnswer(ui::Answer::No);
        QTest::keyClick(address, command, Qt::AltModifier);
        if (command == Qt::Key_S) {
            QTRY_COMPARE(Messages::last().text, QStringLiteral("Confermi la stampa ?"));
        } else {
            QTRY_VERIFY(report::Form2::instance());
            // Lets the event loop run for a moment so that the preview has finished opening before
            // it is closed.
            QTest::qWait(50);
            report::Form2::instance()->close();
        }
        QTRY_COMPARE(QApplication::focusWidget(), address);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        // Moves the cursor to the end without selecting, so the typed x is the last character. The
        // key goes to whichever widget has the focus, so the text changes only if the address box
        // really got it back.
        address->end(false);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QVERIFY(address->text().endsWith(u'x'));
    }

    // Printing an unsaved new invoice stores nothing and shows nothing.
    void printOfNewInvoiceDoesNothing() {
        DFattura w;
        w.runCommand(DocumentEditor::NewCmd);
        // Creating the window on an empty archive shows a message of its own. Clearing the list
        // here leaves only what Print and Preview might add.
        Messages::clearShown();
        w.runCommand(DocumentEditor::PrintCmd);
        w.runCommand(DocumentEditor::PreviewCmd);
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!report::Form2::instance());
    }
};

// Supplies main() with the application object and runs the slots of the class. The moc file is
// included below because a class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestInvoice)
#include "tst_invoice.moc"
