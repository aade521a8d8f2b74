/*
 * Drives the fiscal receipt editor from New to closing and Delete, and tests its line rules, VAT
 * summary, access keys and focus. Most tests insert rows, open a DRicevuta and compare boxes,
 * tables, recorded prints and scripted messages; the line rules are also run without a window. The
 * program doubles as its own helper process: killedWhileClosing starts it again with
 * --close-and-wait, and that child stops inside the closing transaction until it is killed.
 * Printer, date and prompt are process-wide, so init and cleanup set and clear them around each
 * test.
 */
#include "MenuMainWindow.h"
#include "Scratch.h"

#include "documents/frame/FrameServices.h"
#include "documents/frame/LineRules.h"
#include "documents/receipt/DRicevuta.h"
#include "platform/db/Database.h"
#include "platform/report/ReceiptPrint.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>

using docframe::DocumentEditor;
using receipt::DRicevuta;
using ui::Answer;
using ui::Messages;

namespace {
// What a print call was handed.
struct PrintCall {
    // The receipt's id as the print source reports it, to be compared with the document on show.
    qint64 id = 0;
    bool inLire = false;
    // Kept as formatted text, so the comparison covers the separators and decimals the printer
    // would get as well as the number.
    QString total;
};
} // namespace

class TestReceipt : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;
    QList<PrintCall> m_prints;
    // A member and not a local, because the callbacks that write to it stay registered after the
    // test function has returned. Tests that use it clear it first.
    QStringList m_seen; // what the access keys set off

    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    // NULL reads as 0 here, so a 0.0 expected for a total means no more than that nothing other
    // than zero was stored.
    double number(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toDouble();
    }
    static void setText(DRicevuta& w, const QString& name, const QString& text) {
        w.findChild<QLineEdit*>(name)->setText(text);
    }
    // A customer with price list 1 and no discounts, so that choosing it does not change the
    // amounts a test expects. The id is read back as the highest one, right after the insert.
    qint64 addCustomer(const QString& name) {
        m_db->execute(
            QStringLiteral("Insert into clienti (nominativo, indirizzo, listino, sconto, [2sconto], "
                           "ivasino) values (?, 'Via Roma 1', '1', 0, 0, 0)"),
            {name});
        return value(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
    }
    // Inserts a receipt dated in March 2004 and returns its id. The values are bound in the order
    // of the columns, not of the parameters: both discounts come before the two flags. The
    // discounts are stored even when discounted is false.
    qint64 addReceipt(int number, bool inLire, bool discounted = false, int s1 = 0, int s2 = 0) {
        m_db->execute(
            QStringLiteral("Insert into ricevuta (fattura_n, anno_fattura, data_fattura, id_paziente, "
                           "nominativo, listino, sconto, sconto2, Sconto_sino, inlire) "
                           "values (?, 2004, '2004-03-01', 1, 'Verdi Luigi', '1', ?, ?, ?, ?)"),
            {number, s1, s2, discounted ? 1 : 0, inLire ? 1 : 0});
        return value(QStringLiteral("Select max([id fattura]) from ricevuta")).toLongLong();
    }
    // The price and the amount are both set to net, whatever the quantity is: a line with quantity
    // 2,5 and net 10 still amounts to 10. The article is the one whose stock closing changes; 0
    // links the line to none.
    void addLine(qint64 id, double rate, double net, qint64 article = 0, double qty = 1) {
        m_db->execute(QStringLiteral("Insert into ricevuta_voci ([id fattura], articolo, iva, [qtà], prezzo, "
                                     "importo, rifarticolo) values (?, 'Riga', ?, ?, ?, ?, ?)"),
                      {id, rate, qty, net, net, article});
    }
    // Registers a printer that notes what it is handed and reports success, so Print runs to its
    // end without a device. The function captures this object, and cleanup takes it out again.
    void recordPrints() {
        report::setReceiptPrinter([this](const report::ReceiptPrintSource& s, bool inLire) {
            m_prints << PrintCall{.id = s.receiptId(), .inLire = inLire, .total = s.totalText(4)};
            return report::ReceiptPrintResult::Printed;
        });
    }

private slots:
    // Runs before each test and each data row. The recorded prints live in the test object, which
    // outlasts a single test, so they are emptied here. The fixed date puts new receipts in March
    // 2004.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        m_prints.clear();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
    }
    // Also runs after a failed check. The printer and the prompt go back to unset, so that a test
    // which does not register one really starts without it, and the database handle is released
    // before the scratch folder.
    void cleanup() {
        report::setReceiptPrinter({});
        docframe::setToday(std::nullopt);
        docframe::setAskText({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // New in Euro, customer, Save, a line by code, a typed line, the summary, Print, closing with
    // stock, then Delete removes both postings.
    void receiptRoad() {
        // The steps below depend on each other: the saved receipt gives the id, its two lines give
        // the summary, and closing posts exactly the figures of that summary.
        const qint64 customer = addCustomer(QStringLiteral("Bianchi Srl"));
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, euro1, esistenza, "
                           "scarico) values ('ART1', 'Vite zincata', 'PZ', 20, 3.31, 12, 1)"));
        const qint64 article = value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
        // The custom-layout flag of the delivery notes and invoices leaves the receipt's Print alone.
        m_db->execute(QStringLiteral("Update Numerazioni set RF = 41, scarico = 1, moduli = 1"));

        DRicevuta w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Documenti : Ricevuta Fiscale"));
        QCOMPARE(Messages::last().title, QStringLiteral("Ricevuta Fiscale: Attenzione"));
        // The receipt has no preview button, unlike the quote; Print is the one way to paper.
        QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("ordinati_6")));
        QCOMPARE(w.findChild<QToolButton*>(QStringLiteral("ordinati_3"))->toolTip(),
                 QStringLiteral("Trova numero documento  (Alt-T)"));
        QCOMPARE(w.tabs()->count(), 3);

        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("42"));
        auto* lire = w.findChild<QRadioButton*>(QStringLiteral("opti_0"));
        auto* euro = w.findChild<QRadioButton*>(QStringLiteral("opti_1"));
        QVERIFY(lire->isChecked());
        // The currency can still be chosen while the receipt is new. It starts as Lire and is
        // switched to Euro before Save, which is why inlire is expected to be 0.
        QVERIFY(lire->isEnabled());
        euro->setChecked(true);
        w.chooseParty(customer);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Ricevuta memorizzata !"));
        QCOMPARE(number(QStringLiteral("Select RF from Numerazioni")), 42.0);
        const qint64 id = w.documentId();
        QCOMPARE(number(QStringLiteral("Select inlire from ricevuta where [id fattura]=?"), {id}), 0.0);

        w.tabs()->setCurrentIndex(1);
        // The beginning of the code is enough to find ART1.
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("ART"); });
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        // The net price 3,31 plus 20 % is 3,972, which plain rounding would make 3,97. The
        // expected 3,98 includes the Euro addend: 3,972 + 0,0049 rounds up. The net price itself
        // is stored unchanged.
        QCOMPARE(number(QStringLiteral("Select prezzoconiva from ricevuta_voci where codice='ART1'")), 3.98);
        QCOMPARE(number(QStringLiteral("Select prezzo from ricevuta_voci where codice='ART1'")), 3.31);
        // A typed line: the price with VAT gives the amount with VAT and the net values.
        const int typed = w.grid()->model()->rowCount() - 1;
        w.grid()->editCell(typed, QStringLiteral("articolo"), QStringLiteral("Riga a mano"));
        w.grid()->editCell(typed, QStringLiteral("qtà"), QStringLiteral("2"));
        w.grid()->editCell(typed, QStringLiteral("iva"), QStringLiteral("20"));
        w.grid()->editCell(typed, QStringLiteral("prezzoconiva"), QStringLiteral("10"));
        w.grid()->editCell(typed, QStringLiteral("sconto"), QStringLiteral("10"));
        // Writes the row still being edited to the database; the selects below would not find it
        // before that. The values are 2 x 10 less 10 % = 18 with VAT, and 18 / 1,2 = 15 net.
        QVERIFY(w.grid()->commitPending());
        QCOMPARE(
            number(QStringLiteral("Select importoconiva from ricevuta_voci where articolo='Riga a mano'")),
            18.0);
        QCOMPARE(number(QStringLiteral("Select importo from ricevuta_voci where articolo='Riga a mano'")),
                 15.0);
        QCOMPARE(
            number(QStringLiteral("Select [id fattura] from ricevuta_voci where articolo='Riga a mano'")),
            double(id));

        // Summary: net 3,31 + 15,00 at 20 %, VAT 3,66 + 0,0049 -> 3,67.
        w.tabs()->setCurrentIndex(2);
        QCOMPARE(w.text(QStringLiteral("Text5_4")), QStringLiteral("21,98"));

        w.tabs()->setCurrentIndex(0);
        w.runCommand(DocumentEditor::PrintCmd); // no printer registered: nothing, no message
        // Counted before the recorded Print and compared after it: a Print that succeeds must show
        // no message either.
        const int shown = Messages::shown().size();
        recordPrints();
        w.runCommand(DocumentEditor::PrintCmd);
        QCOMPARE(m_prints.size(), 1);
        QCOMPARE(m_prints[0].id, id);
        QCOMPARE(m_prints[0].inLire, false);
        QCOMPARE(m_prints[0].total, QStringLiteral("21,98"));
        QCOMPARE(Messages::shown().size(), shown);
        // Print works out the total for the printer without storing it. The stored total is filled
        // by closing.
        QCOMPARE(number(QStringLiteral("Select TRicevuta from ricevuta where [id fattura]=?"), {id}), 0.0);

        // Closing is asked for from the header tab, whatever tab Print has left on show.
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        QCOMPARE(number(QStringLiteral("Select TRicevuta from ricevuta where [id fattura]=?"), {id}), 21.98);
        // One screw was sold, so the stock goes from 12 to 11 and the quantity taken out from 1 to
        // 2. The typed line has no article and moves no stock.
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {article}),
                 11.0);
        QCOMPARE(number(QStringLiteral("Select scarico from articoli where [id articolo]=?"), {article}),
                 2.0);
        QCOMPARE(
            value(QStringLiteral("Select tipo_documento from PagamentiClienti where [id ricevuta]=?"), {id})
                .toString(),
            QStringLiteral("RF"));
        QCOMPARE(number(QStringLiteral("Select [da riscuotere] from PagamentiClienti where [id ricevuta]=?"),
                        {id}),
                 21.98);
        // The journal row is filed under March, the month of the receipt, and keeps net and VAT
        // apart: 18,31 + 3,67 = 21,98, the amount to be collected above.
        QCOMPARE(number(QStringLiteral("Select mese from Primanota where [id ricevuta]=?"), {id}), 3.0);
        QCOMPARE(number(QStringLiteral("Select impo1 from Primanota where [id ricevuta]=?"), {id}), 18.31);
        QCOMPARE(number(QStringLiteral("Select iva1 from Primanota where [id ricevuta]=?"), {id}), 3.67);

        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::DeleteCmd);
        QCOMPARE(number(QStringLiteral("Select count(*) from PagamentiClienti")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 0.0);
        // The lines stay in their table; Delete takes away the receipt and the two postings made
        // by closing.
        QCOMPARE(number(QStringLiteral("Select count(*) from ricevuta_voci")), 2.0);
    }

    // The grid's rules with prices with VAT, without a window.
    void gridLine_data() {
        QTest::addColumn<bool>("inLire");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("amountWithVat");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("grossShown");

        // 3 x 2750 less 5 % is 7837,5 and is cut to 7837. The net price 2750 / 1,2 = 2291,67
        // becomes 2291, and the net amount 7837 / 1,2 = 6530,83 becomes 6530. Rounding would raise
        // all three by one.
        QTest::newRow("lire cut, not rounded") << true << "3"
                                               << "20"
                                               << "2750"
                                               << "5"
                                               << "7837"
                                               << "2291"
                                               << "6530"
                                               << "2750";
        // On paper 1100 / 1,1 is 1000, but in double arithmetic the quotient falls just short of
        // it, and cutting leaves 999. The row pins this result, so adding a tolerance or rounding
        // first would change stored amounts.
        QTest::newRow("lire 1100 at 10 % is 999") << true << "1"
                                                  << "10"
                                                  << "1100"
                                                  << "0"
                                                  << "1100"
                                                  << "999"
                                                  << "999"
                                                  << "1100";
        // The typed price keeps its decimals in the cell, while the amount derived from it is cut
        // to 1500 and its net value, 1250,33, to 1250.
        QTest::newRow("lire typed decimals kept") << true << "1"
                                                  << "20"
                                                  << "1500,4"
                                                  << "0"
                                                  << "1500"
                                                  << "1250"
                                                  << "1250"
                                                  << "1500,4";
        // The net amount comes from the amount with VAT: 1,05 / 1,2 = 0,875, which goes up to
        // 0,88. Taking the rounded net price instead would give 3 x 0,29 = 0,87.
        QTest::newRow("euro half cent up") << false << "3"
                                           << "20"
                                           << "0,35"
                                           << "0"
                                           << "1,05"
                                           << "0,29"
                                           << "0,88"
                                           << "0,35";
        // The typed 12,5 is shown with two decimals, and 12,5 / 1,2 = 10,4167 gives 10,42 for both
        // the price and the amount.
        QTest::newRow("euro price to the cent") << false << "1"
                                                << "20"
                                                << "12,5"
                                                << "0"
                                                << "12,50"
                                                << "10,42"
                                                << "10,42"
                                                << "12,50";
    }
    void gridLine() {
        QFETCH(bool, inLire);
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, gross);
        QFETCH(QString, discount);
        // With this option the price with VAT is the input and the net price is derived from it.
        // The quote's rules work the other way round, from the net price.
        const docframe::LineRules rules({.vatInclusive = true});
        ui::LineRow row;
        row.set(QStringLiteral("qtà"), qty);
        row.set(QStringLiteral("iva"), rate);
        row.set(QStringLiteral("prezzoconiva"), gross);
        row.set(QStringLiteral("sconto"), discount);
        // The edit reported is that of the quantity, yet all the derived cells are expected to be
        // filled: a change in one input recalculates the whole line.
        QVERIFY(rules.afterEdit(row, QStringLiteral("qtà"), {.inLire = inLire}));
        // QTEST compares with the data column of the given name, so the expected values need no
        // QFETCH.
        QTEST(row.text(QStringLiteral("importoconiva")), "amountWithVat");
        QTEST(row.text(QStringLiteral("prezzo")), "price");
        QTEST(row.text(QStringLiteral("importo")), "amount");
        QTEST(row.text(QStringLiteral("prezzoconiva")), "grossShown");
    }

    // One empty cell is filled per edit; a non-number is refused; exemption forces the rate to 0.
    void gridFillsAndRefuses() {
        const docframe::LineRules rules({.vatInclusive = true});
        ui::LineRow row;
        row.set(QStringLiteral("codice"), QStringLiteral("X"));
        // Three edits in a row fill the gaps in a fixed order: first the quantity, then the rate,
        // then the price with VAT. The check for an empty rate shows that the first edit stops
        // after one cell.
        QVERIFY(rules.afterEdit(row, QStringLiteral("codice"), {}));
        QCOMPARE(row.text(QStringLiteral("qtà")), QStringLiteral("0"));
        QVERIFY(row.text(QStringLiteral("iva")).isEmpty());
        QVERIFY(rules.afterEdit(row, QStringLiteral("codice"), {}));
        QCOMPARE(row.text(QStringLiteral("iva")), QStringLiteral("0"));
        QVERIFY(rules.afterEdit(row, QStringLiteral("codice"), {}));
        QCOMPARE(row.text(QStringLiteral("prezzoconiva")), QStringLiteral("0"));
        // The net price is derived and not a gap of its own, so it becomes 0 in the same edit that
        // fills the price with VAT.
        QCOMPARE(row.text(QStringLiteral("prezzo")), QStringLiteral("0"));

        row.set(QStringLiteral("prezzoconiva"), QStringLiteral("120"));
        row.set(QStringLiteral("qtà"), QStringLiteral("1,,2"));
        // The refused edit returns false before anything is recalculated: the amount stays 0
        // although the price is now 120.
        QVERIFY(!rules.afterEdit(row, QStringLiteral("qtà"), {}));
        QCOMPARE(Messages::last().text, QStringLiteral("Numero improponibile !"));
        QCOMPARE(row.text(QStringLiteral("importoconiva")), QStringLiteral("0"));

        row.set(QStringLiteral("qtà"), QStringLiteral("1"));
        row.set(QStringLiteral("iva"), QStringLiteral("20"));
        // Exemption overrides the typed rate of 20. With a rate of 0 nothing is taken out of the
        // price, so the net amount is the full 120.
        QVERIFY(rules.afterEdit(row, QStringLiteral("iva"), {.inLire = true, .exempt = true}));
        QCOMPARE(row.text(QStringLiteral("iva")), QStringLiteral("0"));
        QCOMPARE(row.text(QStringLiteral("importo")), QStringLiteral("120"));
    }

    // The summary adds VAT on the net sums per rate; Euro VAT takes the addend, Lire the discounts.
    void summary_data() {
        QTest::addColumn<bool>("inLire");
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QList<double>>("nets");
        QTest::addColumn<QStringList>("vats");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");

        // 4 % of 9,99 is 0,3996 and 20 % of 20,81 is 4,162. With the addend of 0,0049 they become
        // 0,40 and 4,17; plain rounding would leave the second at 4,16. The total is 30,80 + 4,57
        // = 35,37.
        QTest::newRow("euro") << false << false << QList<double>{4, 20} << QList<double>{9.99, 20.81}
                              << QStringList{"0,40", "4,17"} << "0,00"
                              << "35,37";
        // The lines add up to 33083. Less the discount of 2597 that leaves 30486, and with 768 and
        // 4562 of VAT the total is 35816. Lire figures are shown with a dot between the thousands.
        QTest::newRow("lire discounted")
            << true << true << QList<double>{10, 20} << QList<double>{8333, 24750}
            << QStringList{"768", "4.562"} << "2.597"
            << "35.816";
    }
    void summary() {
        QFETCH(bool, inLire);
        QFETCH(bool, discounted);
        QFETCH(QList<double>, rates);
        QFETCH(QList<double>, nets);
        QFETCH(QStringList, vats);
        // Both rows store discounts of 5 and 3. The Euro row has the flag off and expects a
        // discount of 0,00, so the percentages alone must have no effect.
        const qint64 id = addReceipt(1, inLire, discounted, 5, 3);
        for (int i = 0; i < rates.size(); ++i)
            addLine(id, rates[i], nets[i]);
        DRicevuta w;
        w.tabs()->setCurrentIndex(2);
        // The boxes of the second rate lie five numbers after those of the first, so the expected
        // VAT values have to follow the order of the rates.
        QCOMPARE(w.text(QStringLiteral("Text4_4")), vats[0]);
        QCOMPARE(w.text(QStringLiteral("Text4_9")), vats[1]);
        QTEST(w.text(QStringLiteral("Text5_1")), "discount");
        QTEST(w.text(QStringLiteral("Text5_4")), "total");
    }

    // Six rates: Print calls no printer and closing writes nothing.
    void overFiveRates() {
        // Stock posting is switched on, so closing would have something to write if it did not
        // stop because of the rates.
        m_db->execute(QStringLiteral("Update Numerazioni set scarico = 1"));
        const qint64 id = addReceipt(1, false);
        // The rate 0 counts like the others. Without it there would be five different rates, which
        // the summary can still hold.
        for (int rate : {0, 4, 10, 20, 21, 22})
            addLine(id, rate, 10);
        recordPrints();
        DRicevuta w;
        w.runCommand(DocumentEditor::PrintCmd);
        QVERIFY(m_prints.isEmpty());
        w.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        // The receipt stays open: stampata keeps its 0, and neither posting table gets a row.
        QCOMPARE(number(QStringLiteral("Select stampata from ricevuta")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from PagamentiClienti")), 0.0);
    }

    // Add by code refuses, with its message and no line, an article whose rate is not a number,
    // unless the receipt is exempt.
    void byCodeRate_data() {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<QString>("storedRate"); // "" when refused
        QTest::newRow("null") << QVariant() << false << "";
        QTest::newRow("empty") << QVariant(QString()) << false << "";
        QTest::newRow("text") << QVariant(QStringLiteral("venti")) << false << "";
        // The same text that is refused above is accepted here, because an exempt receipt does not
        // use the article's rate and stores 0.
        QTest::newRow("exempt") << QVariant(QStringLiteral("venti")) << true << "0";
        QTest::newRow("number") << QVariant(10) << false << "10";
    }
    void byCodeRate() {
        QFETCH(QVariant, rate);
        QFETCH(bool, exempt);
        QFETCH(QString, storedRate);
        m_db->execute(QStringLiteral("Insert into articoli (codice, descrizione, iva, euro1) "
                                     "values ('ART1', 'Vite', ?, 2)"),
                      {rate});
        const qint64 id = addReceipt(1, false);
        // The flag is set before the window is built, since the window loads the receipt during
        // construction.
        m_db->execute(QStringLiteral("Update ricevuta set EsenteIVA = ? where [id fattura] = ?"),
                      {exempt ? 1 : 0, id});
        DRicevuta w;
        w.tabs()->setCurrentIndex(1);
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("ART1"); });
        // Counted after the window is open, so messages shown while opening do not enter the
        // comparison. A refusal must add exactly one message and an accepted article none.
        const int shown = Messages::shown().size();
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        const QVariant stored = value(QStringLiteral("Select iva from ricevuta_voci"));
        if (storedRate.isEmpty()) {
            // An invalid result could come from a missing line as well as from a line without a
            // rate, so the row count is checked too.
            QVERIFY(stored.isNull());
            QCOMPARE(number(QStringLiteral("Select count(*) from ricevuta_voci")), 0.0);
            QCOMPARE(Messages::shown().size(), shown + 1);
            QCOMPARE(Messages::last().text,
                     QStringLiteral("Aliquota IVA dell'articolo ART1 non valida ! Impossibile inserire la "
                                    "riga nella Ricevuta."));
        } else {
            QCOMPARE(stored.toDouble(), storedRate.toDouble());
            QCOMPARE(Messages::shown().size(), shown);
        }
    }

    // Alt+N, Alt+C and Alt+T reach the record commands on "&Generale", the line commands on
    // "Dettagl&i" and nothing on "&Riepilogo"; Alt with a tab's letter selects that tab.
    void accessKeysPerTab_data() {
        QTest::addColumn<Qt::Key>("tabKey");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Generale N") << Qt::Key_G << Qt::Key_N << "nuovo";
        QTest::newRow("Generale C") << Qt::Key_G << Qt::Key_C << "La cancellazione della Ricevuta n° 1";
        QTest::newRow("Generale T") << Qt::Key_G << Qt::Key_T << "Ricerca per numero";
        QTest::newRow("Dettagli N") << Qt::Key_I << Qt::Key_N << "Selezionaartixdocu";
        QTest::newRow("Dettagli C") << Qt::Key_I << Qt::Key_C << "Cancello Codice X1 ?";
        QTest::newRow("Dettagli T") << Qt::Key_I << Qt::Key_T << "Cancello tutte le righe dal grid ?";
        QTest::newRow("Riepilogo N") << Qt::Key_R << Qt::Key_N << "";
        QTest::newRow("Riepilogo C") << Qt::Key_R << Qt::Key_C << "";
        QTest::newRow("Riepilogo T") << Qt::Key_R << Qt::Key_T << "";
    }
    void accessKeysPerTab() {
        QFETCH(Qt::Key, tabKey);
        QFETCH(Qt::Key, key);
        QFETCH(QString, effect);
        const qint64 id = addReceipt(1, false);
        // Brings the counter in line with the one stored receipt, which has number 1.
        m_db->execute(QStringLiteral("Update Numerazioni set RF = 1"));
        m_db->execute(QStringLiteral("Insert into ricevuta_voci ([id fattura], codice, articolo, iva, [qtà]) "
                                     "values (?, 'X1', 'Riga', 20, 1)"),
                      {id});
        // Another name for the member, so that the prompt, the line dialog, the new state and the
        // messages all end up in one list. Its length then shows whether a key set off more than
        // one command.
        QStringList& seen = m_seen;
        seen.clear();
        docframe::registerLineDialog(QStringLiteral("Selezionaartixdocu"), [this](docframe::LineTarget&) {
            m_seen << QStringLiteral("Selezionaartixdocu");
        });
        // Notes the caption of the prompt and returns no text, so the search goes no further and
        // the caption is its only trace.
        docframe::setAskText([this](const docframe::TextRequest& r) {
            m_seen << r.caption;
            return QString();
        });
        DRicevuta w;
        ui::installAccessKeys(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Sends the key to the widget with the focus, as the keyboard would, and to the window
        // itself when the focus is elsewhere or nowhere. Pending events are handled before the
        // caller goes on.
        const auto alt = [&w](Qt::Key k) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && w.isAncestorOf(focus) ? focus : &w, k, Qt::AltModifier);
            QCoreApplication::processEvents();
        };
        alt(tabKey);
        const int tab = tabKey == Qt::Key_G ? 0 : tabKey == Qt::Key_I ? 1 : 2;
        QTRY_COMPARE(w.tabs()->currentIndex(), tab);
        // Counted once the tab is on show, so that just the messages caused by the second key are
        // added below.
        const int shown = Messages::shown().size();
        alt(key);
        // Leaves time for effects that come through the event loop. The rows for the summary tab
        // need it most: they expect nothing, and a late command would otherwise go unnoticed.
        QTest::qWait(50);
        // New on the header asks nothing and shows no window, so its effect is read from the state
        // of the editor.
        if (w.state() == DocumentEditor::State::New) seen << QStringLiteral("nuovo");
        for (const ui::Message& m : Messages::shown().mid(shown))
            seen << m.text;
        if (effect.isEmpty()) {
            QVERIFY2(seen.isEmpty(), qPrintable(seen.join(u'|')));
        } else {
            // One entry exactly: a key that reached both the record command and the line command
            // would leave two. The text is compared by its beginning because messages can go on
            // after it.
            QCOMPARE(seen.size(), 1);
            QVERIFY2(seen.first().startsWith(effect), qPrintable(seen.first()));
        }
        QCOMPARE(w.tabs()->currentIndex(), tab);
    }

    // Inside the main window, Alt+T reaches the command of the tab on show after the tab was chosen
    // with the mouse, also from the summary, whose page leaves the focus on the window's frame.
    void accessKeyAfterTabClicked_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("effect");
        // The rows visit another tab before the one under test, so each ends on a tab that was
        // really switched to by a click.
        QTest::newRow("summary, header") << QList<int>{2, 0} << "Ricerca per numero";
        QTest::newRow("summary, lines") << QList<int>{2, 1} << "Cancello tutte le righe dal grid ?";
        QTest::newRow("lines, header") << QList<int>{1, 0} << "Ricerca per numero";
    }
    void accessKeyAfterTabClicked() {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, effect);
        const qint64 id = addReceipt(1, false);
        m_db->execute(QStringLiteral("Update Numerazioni set RF = 1"));
        addLine(id, 20, 10);
        m_seen.clear();
        docframe::setAskText([this](const docframe::TextRequest& r) {
            m_seen << r.caption;
            return QString();
        });
        // The menu has T as its access key too, so Alt+T has two candidates: this menu and the
        // command on the tab. The command must win.
        MenuMainWindow main({QStringLiteral("&Tabelle")});
        ui::Windows::registerWindow<DRicevuta>();
        auto* w = qobject_cast<DRicevuta*>(main.open(QStringLiteral("DRicevuta")));
        QVERIFY(w);
        QTabBar* bar = w->tabs()->tabBar();
        for (int tab : clicks) {
            // Clicks on the tab bar instead of calling setCurrentIndex, because a click also moves
            // the focus, and where the focus ends up decides which way the key goes.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            QTRY_COMPARE(w->tabs()->currentIndex(), tab);
        }
        const int shown = Messages::shown().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTest::qWait(50);
        for (const ui::Message& m : Messages::shown().mid(shown))
            m_seen << m.text;
        // The hidden menu shows that the key was not taken by the main window, and the comparison
        // of the whole list shows that one command ran and no other.
        QVERIFY(!main.menu(Qt::Key_T)->isVisible());
        QCOMPARE(m_seen, QStringList{effect});
    }

    // After Save the focus is on "Listino n°", which takes the digits 1 to 5, and the tabs' access
    // keys reach the window, also when the currency option that had the focus is disabled by Save.
    void focusAfterSave() {
        const qint64 customer = addCustomer(QStringLiteral("Rossi Mario"));
        DRicevuta w;
        ui::installAccessKeys(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.runCommand(DocumentEditor::NewCmd);
        auto* list = w.findChild<QLineEdit*>(QStringLiteral("Text1_15"));
        QCOMPARE(QApplication::focusWidget(), list);
        // 7 and 9 are refused and 3 is accepted, so refused keys do not stop later ones from being
        // entered.
        QTest::keyClicks(list, QStringLiteral("793"));
        QCOMPARE(list->text(), QStringLiteral("3"));
        w.chooseParty(customer);
        auto* euro = w.findChild<QRadioButton*>(QStringLiteral("opti_1"));
        // Puts the focus on the very option that Save disables. Qt would then pass the focus on by
        // itself, so the check after Save needs the editor to set it deliberately.
        euro->setFocus();
        euro->setChecked(true);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Ricevuta memorizzata !"));
        QCOMPARE(QApplication::focusWidget(), list);
        // Sent to whatever has the focus now. It arrives at the tabs only if Save left the focus
        // on a widget that still takes keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(w.tabs()->currentIndex(), 1);
    }

    // A closing killed inside its transaction leaves the receipt open, the stock and the postings
    // as they were; the next closing runs normally.
    void killedWhileClosing() {
        m_db->execute(QStringLiteral("Update Numerazioni set scarico = 1"));
        m_db->execute(QStringLiteral("Insert into articoli (codice, descrizione, iva, esistenza, scarico) "
                                     "values ('ART1', 'Vite', 20, 12, 1)"));
        // The line takes 2,5 of the article from a stock of 12. The fraction makes a posting that
        // was done, or done twice, easy to recognise.
        const qint64 id = addReceipt(1, false);
        addLine(id, 20, 10, value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong(),
                2.5);
        // Lets go of the handle and closes the connections of this process, so that the child
        // works on the database alone and the reopening below reads what is really stored.
        m_db.reset();
        db::Database::closeAll();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child needs no display, since nobody looks at its window.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--close-and-wait"), m_scratch->path()});
        child.start();
        QVERIFY(child.waitForStarted());
        // Waits until the child says that the postings are written but not committed. Killing it
        // earlier could hit a moment at which nothing had been changed yet, and the test would
        // prove nothing.
        QVERIFY(child.waitForReadyRead(60000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("closing"));
        child.kill();
        child.waitForFinished();

        // Opens the database again after the killed process. The checks that follow expect the
        // values from before the closing, so the unfinished transaction must have been undone.
        m_db = schema::openAmbrevo();
        QCOMPARE(number(QStringLiteral("Select stampata from ricevuta")), 0.0);
        QCOMPARE(number(QStringLiteral("Select TRicevuta from ricevuta")), 0.0);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli")), 12.0);
        QCOMPARE(number(QStringLiteral("Select scarico from articoli")), 1.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from PagamentiClienti")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 0.0);

        // The same receipt is closed again, this time to the end: 12 - 2,5 = 9,5 in stock and a
        // single journal row, so nothing of the first attempt is counted twice.
        DRicevuta w;
        Messages::queueAnswer(Answer::Ok);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli")), 9.5);
        QCOMPARE(number(QStringLiteral("Select count(*) from Primanota")), 1.0);
    }
};

namespace {

// The receipt of killedWhileClosing: it stops inside the closing transaction, after the postings.
class ClosingThatWaits : public DRicevuta {
protected:
    // The postings are written first by the base class and this function then does not return, so
    // the transaction around it stays open with its changes in place.
    void postings(qint64 id) override {
        DRicevuta::postings(id);
        fputs("closing\n", stdout);
        // Standard output is a pipe here and therefore buffered. Without the flush the line would
        // stay in the child, and the parent would wait in vain.
        fflush(stdout);
        // Long enough for the parent to read the line and kill the process. If the sleep ended,
        // the closing would carry on.
        QThread::sleep(60);
    }
};

// The child of killedWhileClosing: closes the receipt shown in `folder` and waits to be killed.
int closeAndWait(const QString& folder) {
    // The child finds the test's database through its current folder, so this has to come before
    // the window is built. The message script and the date are set here again because init does
    // not run in this process.
    QDir::setCurrent(folder);
    Messages::startScript();
    docframe::setToday(QDate(2004, 3, 15));
    ClosingThatWaits w;
    Messages::queueAnswer(Answer::Ok);
    w.runCommand(DocumentEditor::CloseDocumentCmd);
    // Reached if nobody killed the process; the parent does not look at the exit code.
    return 1;
}

} // namespace

// Written out instead of using QTEST_MAIN, because the child mode has to be recognised before
// QTest::qExec reads the arguments. The QApplication comes first since both ways build windows.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Takes the child's way for exactly this flag and a folder; any other arguments go to Qt Test,
    // so choosing single tests on the command line still works.
    if (argc == 3 && QByteArray(argv[1]) == "--close-and-wait")
        return closeAndWait(QString::fromLocal8Bit(argv[2]));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestReceipt test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_receipt.moc"
