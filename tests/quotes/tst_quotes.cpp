/*
 * Drives the quote editor window against a freshly opened database and checks what it stores,
 * shows and prints. A test puts its rows in with SQL, builds a DPreventivo, which loads what it
 * shows while being constructed, runs commands on it and then reads boxes, tables and recorded
 * messages back. The windows take no database handle or clock, so the tests steer them through
 * process-wide state: the scripted messages, the fixed date, the text prompt and the preview
 * window. An answer has to be queued before the command that asks for it, and cleanup resets this
 * state between tests.
 */
#include "Scratch.h"

#include "documents/frame/CopySource.h"
#include "documents/frame/FrameServices.h"
#include "documents/frame/LineRules.h"
#include "documents/quotes/DPreventivo.h"
#include "documents/quotes/QuoteKind.h"
#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using docframe::DocumentEditor;
using quotes::DPreventivo;
using ui::Answer;
using ui::Messages;

class TestQuotes : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // The windows under test work on the same database without being handed this pointer. Insert a
    // quote before constructing a window that should show it, because the window loads its quote
    // during construction.
    db::DatabasePtr m_db;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    // NULL and text that is no number both come back as 0, so a comparison with 0.0 cannot tell
    // NULL from a stored zero. Use value() with isNull() where that difference matters.
    double number(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toDouble();
    }
    // The result of findChild is used unchecked, so the name has to belong to an existing
    // QLineEdit. QLineEdit::setText emits textChanged but not textEdited, so code listening for
    // typing alone does not react to it.
    static void setText(DPreventivo& w, const QString& name, const QString& text) {
        w.findChild<QLineEdit*>(name)->setText(text);
    }
    // A QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand to make the window react. The year has to be in the list already:
    // findText gives -1 otherwise, which clears the selection.
    static void chooseYear(DPreventivo& w, int year) {
        auto* combo = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        combo->setCurrentIndex(combo->findText(QString::number(year)));
        emit combo->activated(combo->currentIndex());
    }
    // Inserts a quote for customer 1 with price list 1 and returns its id. The id is read back as
    // the highest one in the table, which holds as long as ids grow and nothing else is inserted
    // in between. The two discounts are stored whatever the flag says; discounted sets Sconto_sino
    // separately.
    qint64 addQuote(int number, int year, const QString& date, bool inLire = false, int sconto = 0,
                    int sconto2 = 0, bool discounted = false) {
        m_db->execute(QStringLiteral("Insert into preventivi (fattura_n, anno_fattura, data_fattura, "
                                     "id_paziente, nominativo, listino, sconto, sconto2, Sconto_sino, "
                                     "inlire) values (?, ?, ?, 1, 'Verdi Luigi', '1', ?, ?, ?, ?)"),
                      {number, year, date, sconto, sconto2, discounted ? 1 : 0, inLire ? 1 : 0});
        return value(QStringLiteral("Select max([id fattura]) from preventivi")).toLongLong();
    }
    // The quantity is 1 and the line discount 0, so the price equals the amount and the same value
    // is bound twice. The amount is stored as given and does not pass through the line rules.
    void addLine(qint64 quote, double rate, double amount) {
        m_db->execute(QStringLiteral("Insert into preventi_voci ([id fattura], articolo, iva, [qtà], prezzo, "
                                     "sconto, importo) values (?, 'Riga', ?, 1, ?, 0, ?)"),
                      {quote, rate, amount, amount});
    }

private slots:
    // Runs before each test function and again before each data row, so no row sees what another
    // one stored. The fixed date makes the proposed date 15/03/2004 and the current year 2004,
    // whenever the tests are run.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
    }
    // Runs after a failed test as well, which matters because these settings belong to the process
    // and would reach the next test. The preview goes first: sixRatesZeroTheSummary expects that
    // no Form2 exists. The database is let go before the scratch folder is.
    void cleanup() {
        report::Form2::closeIfOpen();
        docframe::setToday(std::nullopt);
        docframe::setAskText({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // New, a customer without a price list, Save (defaults kept on No), a composite by code, Delete.
    void newQuoteRoad() {
        // The price list and the second discount are NULL on purpose. Choosing this customer
        // leaves the price list box empty but turns the missing second discount into 0, and the
        // empty price list is later filled by Save.
        m_db->execute(
            QStringLiteral("Insert into clienti (nominativo, indirizzo, listino, sconto, [2sconto], "
                           "ivasino) values ('Bianchi Srl', 'Via Roma 1', NULL, 10, NULL, 0)"));
        const qint64 customer = value(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
        // A composite article made of four wheels. Adding it to the quote must give two lines, one
        // for the kit with its Lire price of 2000 and one for its component.
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, pre1, euro1, "
                           "articolocomposto) values ('KIT1', 'Kit ruote', 'PZ', 20, 2000, 1.03, 1)"));
        const qint64 kit = value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
        m_db->execute(QStringLiteral("Insert into articoli (codice, descrizione, unita, iva) values "
                                     "('RUO', 'Ruota', 'PZ', 10)"));
        const qint64 wheel = value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
        m_db->execute(
            QStringLiteral("Insert into articoli_famiglia ([id articolo], Descrizione, [Unità], [Qtà], "
                           "Rifarticolo) values (?, 'Ruota', 'PZ', 4, ?)"),
            {kit, wheel});
        m_db->execute(QStringLiteral("Update Numerazioni set PR = 57"));

        DPreventivo w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Documenti : Preventivo"));
        // The table of quotes is still empty, so the window has nothing to show: it warns during
        // construction and keeps the tabs disabled until New.
        QCOMPARE(Messages::last().title, QStringLiteral("Preventivo : Attenzione"));
        QVERIFY(!w.tabs()->isEnabled());
        QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("opti_0"))->isChecked());

        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("58"));
        QCOMPARE(w.text(QStringLiteral("Text1_1")), QStringLiteral("15/03/2004"));
        w.chooseParty(customer);
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QString());
        QCOMPARE(w.text(QStringLiteral("Text1_17")), QStringLiteral("0"));
        // The customer brought a first discount of 10. Emptying the box gives Save a second blank
        // to fill next to the price list: the expected defaults are 0 here and 1 there.
        setText(w, QStringLiteral("Text1_16"), QString());

        // Answering No writes no quote, yet the defaults filled in before the question stay in the
        // boxes. The second Save below therefore starts from the values 1 and 0.
        Messages::queueAnswer(Answer::No);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Memorizzo il Preventivo n° 58 ?"));
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QStringLiteral("1"));
        QCOMPARE(w.text(QStringLiteral("Text1_16")), QStringLiteral("0"));
        QCOMPARE(number(QStringLiteral("Select count(*) from preventivi")), 0.0);

        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Preventivo memorizzato !"));
        // The counter moves from 57 to 58 with the confirmed Save. New had merely proposed 58, and
        // a proposal that is not saved must not use up a number.
        QCOMPARE(number(QStringLiteral("Select PR from Numerazioni")), 58.0);
        QCOMPARE(value(QStringLiteral("Select listino from preventivi")).toString(), QStringLiteral("1"));
        QCOMPARE(number(QStringLiteral("Select inlire from preventivi")), 1.0);
        QCOMPARE(number(QStringLiteral("Select anno_fattura from preventivi")), 2004.0);
        const qint64 id = w.documentId();
        QVERIFY(id > 0);

        // The prompt is answered with the beginning of the code, KIT, and the article KIT1 is
        // still found. The function stays set until cleanup, so a further prompt in this test
        // would get the same answer.
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("KIT"); });
        w.tabs()->setCurrentIndex(1);
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        QCOMPARE(number(QStringLiteral("Select count(*) from preventi_voci where [id fattura]=?"), {id}),
                 2.0);
        QCOMPARE(number(QStringLiteral("Select importo from preventi_voci where codice='KIT1'")), 2000.0);
        QCOMPARE(number(QStringLiteral("Select rifarticolo from preventi_voci where codice='KIT1'")),
                 double(kit));
        // The component line carries the quantity from articoli_famiglia, 4, and has no rate
        // although the wheel itself has 10. The check needs isNull(), since number() would return
        // 0 for NULL too.
        QCOMPARE(number(QStringLiteral("Select [qtà] from preventi_voci where rifarticolo=?"), {wheel}), 4.0);
        QVERIFY(value(QStringLiteral("Select iva from preventi_voci where rifarticolo=?"), {wheel}).isNull());

        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::DeleteCmd);
        // Delete shows another message after its question, so the question is the last but one in
        // the record.
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Cancello Preventivo n° 58 ?"));
        QCOMPARE(number(QStringLiteral("Select count(*) from preventivi")), 0.0);
        // Delete removes the header row alone: both line rows remain, and the counter is not taken
        // back to 57.
        QCOMPARE(number(QStringLiteral("Select count(*) from preventi_voci")), 2.0);
        QCOMPARE(number(QStringLiteral("Select PR from Numerazioni")), 58.0);
    }

    // The line amount: the price rounded to cents, Lire amounts whole with halves up.
    void lineAmount_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("amount");
        // The price is rounded before it is multiplied: 1,115 becomes 1,12 and 3 times 1,12 is
        // 3,36. Multiplying first would give 3,345, which cannot round to 3,36.
        QTest::newRow("euro, price to cents") << false << "3"
                                              << "1,115"
                                              << "0"
                                              << "1,12"
                                              << "3,36";
        QTest::newRow("euro, discount") << false << "2"
                                        << "10"
                                        << "15"
                                        << "10,00"
                                        << "17,00";
        // 3 x 1250 less 15 % is 3187,5, exactly a half, and must go up to 3188. The receipt's grid
        // cuts Lire amounts instead, so the two rules must not be merged.
        QTest::newRow("lire, halves up") << true << "3"
                                         << "1250"
                                         << "15"
                                         << "1250"
                                         << "3188";
        // 2,5 x 999 less 10 % is 2247,75, shown as 2248. The quantity keeps its decimals although
        // Lire amounts are whole.
        QTest::newRow("lire, decimal quantity") << true << "2,5"
                                                << "999"
                                                << "10"
                                                << "999"
                                                << "2248";
    }
    void lineAmount() {
        QFETCH(bool, lire);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, shownPrice);
        QFETCH(QString, amount);
        // The rules come from the quote's own kind, so a change to its configuration is tested
        // here without opening a window.
        const docframe::LineRules rules(quotes::quoteKind().lineRules);
        ui::LineRow row;
        row.set(QStringLiteral("qtà"), qty);
        row.set(QStringLiteral("iva"), QStringLiteral("20"));
        row.set(QStringLiteral("prezzo"), price);
        row.set(QStringLiteral("sconto"), discount);
        QVERIFY(rules.afterEdit(row, QStringLiteral("prezzo"), {.inLire = lire}));
        QCOMPARE(row.text(QStringLiteral("prezzo")), shownPrice);
        QCOMPARE(row.text(QStringLiteral("importo")), amount);
    }

    // Preview stores the summary of the quote shown, from the values as shown.
    void summaryStoredByPreview_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<int>("sconto");
        QTest::addColumn<int>("sconto2");
        QTest::addColumn<QList<double>>("lines");  // rate, amount pairs
        QTest::addColumn<QList<double>>("stored"); // a1, scontato1, iva1, a2, scontato2, iva2, a3
        QTest::addColumn<QList<double>>("totals"); // TLordo, TImponibile, TImposta, TPreventivo
        // The second discount applies to what the first one leaves: 5000 - 20 % = 4000, - 10 % =
        // 3600, with 144 VAT at 4 %. Likewise 12345 gives 8888,4, stored as 8888, with 889 VAT at
        // 10 %. The total is 12488 + 1033 = 13521.
        QTest::newRow("lire, two discounts")
            << true << 20 << 10 << QList<double>{4, 5000, 10, 12345}
            << QList<double>{4, 3600, 144, 10, 8888, 889, 0} << QList<double>{17345, 12488, 1033, 13521};
        // 10,17 less 10 % is 9,153, stored as 9,15. Plain rounding of 20 % of that would give
        // 1,83; the addend lifts the VAT to 1,84 and the total to 10,99.
        QTest::newRow("euro, vat addend")
            << false << 10 << 0 << QList<double>{20, 10.17} << QList<double>{20, 9.15, 1.84, 0, 0, 0, 0}
            << QList<double>{10.17, 9.15, 1.84, 10.99};
    }
    void summaryStoredByPreview() {
        QFETCH(bool, lire);
        QFETCH(int, sconto);
        QFETCH(int, sconto2);
        QFETCH(QList<double>, lines);
        QFETCH(QList<double>, stored);
        QFETCH(QList<double>, totals);
        // The file depends on the currency of the stored quote. The "v" variants are the ones
        // without the heading, and this test does not switch the heading on.
        const QString file = lire ? QStringLiteral("k4prelv.rpt") : QStringLiteral("k4preev.rpt");
        m_scratch->copyResource(QStringLiteral("reports/") + file);
        const qint64 id = addQuote(1, 2004, QStringLiteral("2004-03-01"), lire, sconto, sconto2, true);
        // Takes the list two values at a time; a last value without a partner would be ignored.
        for (int i = 0; i + 1 < lines.size(); i += 2)
            addLine(id, lines[i], lines[i + 1]);
        DPreventivo w;
        w.runCommand(DocumentEditor::PreviewCmd);
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName, file);
        const QStringList fields{"a1", "scontato1", "iva1", "a2", "scontato2", "iva2", "a3"};
        // The selects need no condition because the table holds one quote. Slots of unused rates
        // must read 0. QCOMPARE allows a tiny relative difference between doubles, but against 0
        // it accepts nothing except 0.
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(number(QStringLiteral("Select [%1] from preventivi").arg(fields[i])), stored[i]);
        const QStringList totalFields{"TLordo", "TImponibile", "TImposta", "TPreventivo"};
        for (int i = 0; i < totalFields.size(); ++i)
            QCOMPARE(number(QStringLiteral("Select [%1] from preventivi").arg(totalFields[i])), totals[i]);
        // Preview leaves the summary tab on show, the one whose values it has just stored.
        QCOMPARE(w.tabs()->currentIndex(), 2);
    }

    // Six rates at preview: the message, the lines tab, the stored summary zeroed, no report.
    void sixRatesZeroTheSummary() {
        m_scratch->copyResource(QStringLiteral("reports/k4preev.rpt"));
        const qint64 id = addQuote(1, 2004, QStringLiteral("2004-03-01"));
        // A total left over from an earlier preview. Without it the final check for 0 would also
        // pass if the failed preview wrote nothing at all.
        m_db->execute(QStringLiteral("Update preventivi set TPreventivo = 99"));
        // The summary has room for five rates, so the sixth different rate is the one that makes
        // the preview give up.
        for (double rate : {4, 10, 20, 21, 22, 23})
            addLine(id, rate, 10);
        DPreventivo w;
        w.runCommand(DocumentEditor::PreviewCmd);
        QCOMPARE(Messages::last().title, QStringLiteral("ATTENZIONE"));
        QCOMPARE(w.tabs()->currentIndex(), 1);
        QCOMPARE(number(QStringLiteral("Select TPreventivo from preventivi")), 0.0);
        QVERIFY(!report::Form2::instance());
    }

    // New proposes PR + 1, checked in the current year, and reads PR again each time.
    void numberingReadsTheCounterAfresh() {
        m_db->execute(QStringLiteral("Update Numerazioni set PR = 57"));
        addQuote(58, 2003, QStringLiteral("2003-12-01"));
        DPreventivo w;
        // Shows 58/2003 while the current year is 2004. New must still propose 58: had it looked
        // in the year on show, it would have found that number taken.
        chooseYear(w, 2003);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("58"));
        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.state(), DocumentEditor::State::New);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("58"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::CancelCmd);
        // Changes the counter while the window stays open. A window that had kept the 57 read
        // earlier would propose 58 again instead of 59.
        m_db->execute(QStringLiteral("Update Numerazioni set PR = 58"));
        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("59"));
    }

    // Button 13 asks, then opens the copy dialog by name as the copy source; the quote stays shown.
    void copyOpensTheDialog() {
        const qint64 id = addQuote(3, 2004, QStringLiteral("2004-03-01"));
        QString told;
        qint64 sourceId = -1;
        // Stands in for the real copy dialog under the name by which the editor opens it. The line
        // edit has to be called Text1, since that is where the opener writes the kind of document.
        ui::Windows::registerFactory(QStringLiteral("CopiaPreventivo"),
                                     [&] {
                                         auto* dialog = new QDialog;
                                         auto* kind = new QLineEdit(dialog);
                                         kind->setObjectName(QStringLiteral("Text1"));
                                         // Fires once the modal dialog runs its event loop, after
                                         // the opener has filled Text1, and then closes the
                                         // dialog, which would otherwise block the test. The two
                                         // pointers are captured by value because the factory has
                                         // returned by then.
                                         QTimer::singleShot(0, dialog, [&, dialog, kind] {
                                             told = kind->text();
                                             if (docframe::CopySource* s = docframe::copySource())
                                                 sourceId = s->sourceId();
                                             dialog->reject();
                                         });
                                         return dialog;
                                     },
                                     {.opening = ui::Opening::Modal});
        DPreventivo w;
        auto* copy = w.findChild<QToolButton*>(QStringLiteral("ordinati_13"));
        QVERIFY(copy);
        QCOMPARE(copy->toolTip(), QStringLiteral("Copia Preventivo (Alt-H)"));
        Messages::queueAnswer(Answer::No);
        // In the quote editor this command belongs to the copy button; it does not close a
        // document as it does for receipts.
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text,
                 QStringLiteral("Verrà creato un nuovo Preventivo con i dati di quello attivo. Continuo ?"));
        QVERIFY(told.isEmpty());
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(told, QStringLiteral("Preventivo"));
        QCOMPARE(sourceId, id);
        // The copy source is set just while the dialog is open: the dialog saw this quote through
        // it, and afterwards it must be gone again.
        QVERIFY(!docframe::copySource());
        QCOMPARE(w.documentId(), id);
        w.tabs()->setCurrentIndex(1);
        QVERIFY(!copy->isEnabled());
    }

    // The four report files print the stored quote; only the files without "v" print the heading.
    // The price list box takes the digits 1 to 5 only; the notes box holds several lines, 250
    // characters at the most, stored and shown back as typed.
    void headerBoxes() {
        addQuote(1, 2004, QStringLiteral("2004-03-01"));
        DPreventivo w;
        auto* list = w.findChild<QLineEdit*>(QStringLiteral("Text1_15"));
        // The box opens with the stored price list, so it is cleared before typing. All of 0, 6, 7
        // and 8 are refused one by one, which leaves it empty rather than partly filled.
        list->clear();
        QTest::keyClicks(list, QStringLiteral("0678"));
        QCOMPARE(list->text(), QString());
        QTest::keyClicks(list, QStringLiteral("4"));
        QCOMPARE(list->text(), QStringLiteral("4"));

        auto* notes = w.findChild<QPlainTextEdit*>(QStringLiteral("Text1_18"));
        QVERIFY(notes);
        // Ten characters over the limit, set from code and not typed, so the limit has to hold for
        // pasted or assigned text too.
        notes->setPlainText(QString(260, u'x'));
        QCOMPARE(notes->toPlainText().size(), 250);
        const QString typed = QStringLiteral("Prezzi validi 30 giorni\nTrasporto escluso");
        notes->setPlainText(typed);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Preventivo memorizzato !"));
        QCOMPARE(value(QStringLiteral("Select note from preventivi")).toString(), typed);
        QCOMPARE(value(QStringLiteral("Select listino from preventivi")).toString(), QStringLiteral("4"));
        // A second window reads the note from the database, which shows that the line break
        // survives storing and loading and is not just kept by the first window.
        DPreventivo again;
        QCOMPARE(again.text(QStringLiteral("Text1_18")), typed);
    }

    void reportFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("lire");
        QTest::newRow("k4prel.rpt") << "k4prel.rpt" << true << true;
        QTest::newRow("k4prelv.rpt") << "k4prelv.rpt" << false << true;
        QTest::newRow("k4pree.rpt") << "k4pree.rpt" << true << false;
        QTest::newRow("k4preev.rpt") << "k4preev.rpt" << false << false;
    }
    void reportFiles() {
        QFETCH(QString, file);
        QFETCH(bool, heading);
        QFETCH(bool, lire);
        m_scratch->copyResource(QStringLiteral("reports/") + file);
        m_db->execute(QStringLiteral("Update [Anagrafica Azienda] set ragione = 'Ferramenta Lombarda'"));
        // The custom-layout flag of delivery notes and invoices leaves quotes alone.
        m_db->execute(QStringLiteral("Update Numerazioni set ci = ?, moduli = 1"), {heading ? 1 : 0});
        // A second quote that must stay out of the report. Its amount 999 occurs nowhere in the
        // quote being printed, so finding it in the text would mean that the selection by id
        // failed.
        const qint64 other = addQuote(3, 2004, QStringLiteral("2004-03-01"), lire);
        const qint64 id = addQuote(4, 2004, QStringLiteral("2004-03-02"), lire, 10, 5, true);
        addLine(other, 20, 999);
        addLine(id, 20, 100);
        DPreventivo w;
        w.show();
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("ordinati_6")), Qt::LeftButton);
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName, file);

        // Printing the quote leaves the preview the user has open.
        const QString printed = m_scratch->file(QStringLiteral("stampa.pdf"));
        // Sends the print to a file instead of a printer. It is reset right after the click and
        // before the checks, because a failing check leaves the function at once and would keep
        // the redirection for later tests.
        report::setPrintToFile(printed);
        Messages::queueAnswer(Answer::Yes);
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("ordinati_7")), Qt::LeftButton);
        report::setPrintToFile({});
        QVERIFY(QFile::exists(printed));
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName, file);

        // Builds the report a second time, directly and without the window, so that its text can
        // be inspected. The formula limits it to the quote under test.
        const auto def = report::ReportDefinition::load(file);
        const auto doc =
            report::ReportDocument::build(*m_db, def, QStringLiteral("{preventivi.id fattura}=%1").arg(id));
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
        QPdfWriter writer(m_scratch->file(QStringLiteral("preventivo.pdf")));
        report::ReportRenderer::setUpPage(writer, doc.definition.orientation);
        // Gathers the texts of all pages in one list. A check on bands needs an entry that matches
        // as a whole, while a check on the joined text also finds a part of one.
        QStringList bands;
        for (const QStringList& page : report::ReportRenderer(doc).pageTexts(writer))
            bands << page;
        const QString all = bands.join(u'\n');
        // The VAT summary: a table with a row for the rate.
        QVERIFY2(all.contains(QStringLiteral("Riepilogo IVA\nIVA % | Imponibile | Imposta\n")), qPrintable(all));
        QVERIFY2(!bands.filter(QRegularExpression(QStringLiteral("^20,0 \\| \\d"))).isEmpty(), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("Verdi Luigi")));
        QVERIFY(!all.contains(QStringLiteral("999")));
        QCOMPARE(all.contains(QStringLiteral("Ferramenta Lombarda")), heading);
        // The header shows the price list and both discounts.
        for (const char* shown : {"Listino n° | 1", "1°sconto | 10", "2°sconto | 5"})
            QVERIFY2(bands.contains(QString::fromUtf8(shown)), qPrintable(all));
    }
};

// Supplies main() with a QApplication, which the windows need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestQuotes)
#include "tst_quotes.moc"
