/*
 * Drives the customer and supplier order editors through their public commands and named widgets,
 * then checks both what they show and what they store. Each test works on a database opened for it
 * alone, with a fixed date and scripted message answers, so answers must be queued before the
 * command that asks for them. The helpers insert customers, suppliers, orders and lines directly
 * by SQL, and the tests then open an editor on those rows or build an order from New to Save. Line
 * rules are tested alone with a table of amounts; the summaries are read from the third tab and
 * again from the header row that the preview writes.
 */
#include "Scratch.h"

#include "documents/frame/CopySource.h"
#include "documents/frame/FrameServices.h"
#include "documents/frame/LineRules.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/orders/DOrdiFor.h"
#include "documents/orders/OrderKinds.h"
#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Stands for the copy dialog: notes what it is told and what it copies, then closes.
class CopiaPreventivo : public QDialog {
    Q_OBJECT
public:
    // The field is named because it is looked up by name: the supplier order's copy command leaves
    // the kind of document in Text1, and showEvent reads it from there.
    explicit CopiaPreventivo(QWidget* parent = nullptr) : QDialog(parent) {
        auto* kind = new QLineEdit(this);
        kind->setObjectName(QStringLiteral("Text1"));
    }
    // Both notes are static because the window registry creates the dialog and it is closed again
    // before the test can look at it. The values outlive the instance; nothing in this class
    // resets them.
    static inline QString kindSeen;
    static inline qint64 sourceSeen = 0;

protected:
    // Reads everything at the moment of showing, when the opener has already filled Text1 and the
    // copy source is still set. After the dialog closes the source is gone, as handOvers checks.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        kindSeen = findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
        // With no source set, sourceSeen keeps its former value; that is how handOvers can tell
        // that a refused copy opened nothing.
        if (docframe::CopySource* source = docframe::copySource()) sourceSeen = source->sourceId();
        // The zero timer puts the accept off until events are processed again, so the dialog
        // closes from inside its modal loop and not in the middle of being shown.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

using docframe::DocumentEditor;
using orders::DOrdiCli;
using orders::DOrdiFor;
using ui::Answer;
using ui::Messages;

// Qt Test runs each private slot as a test, with init before and cleanup after it, and does so
// again for each row of a _data slot. State left in the database by one test or row is therefore
// not there for the next.
class TestOrders : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Declared after m_scratch, so it would also be destroyed before it; cleanup keeps the same
    // order explicitly.
    db::DatabasePtr m_db;

    // The queries carry no condition on the order's id in most tests, because the table then holds
    // a single row. A test that adds a second row to the same table must narrow its query.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    // A Null reads as 0 here, because QVariant turns it into 0.0. A comparison with 0 therefore
    // does not tell an empty field from a stored zero; use value() where that matters.
    double number(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toDouble();
    }
    // Takes the multi-line notes and the single-line fields alike: the plain text control is tried
    // first, and any other name must belong to a QLineEdit, since that pointer is used unchecked.
    // Setting text by program goes round validators and emits no textEdited, so tests of what can
    // be typed send key clicks instead.
    static void setText(DocumentEditor& w, const QString& name, const QString& text) {
        if (auto* notes = w.findChild<QPlainTextEdit*>(name))
            notes->setPlainText(text);
        else
            w.findChild<QLineEdit*>(name)->setText(text);
    }
    // Works for check boxes and radio buttons, both being QAbstractButton. The name must exist in
    // the editor, since the pointer is used unchecked.
    static void setChecked(DocumentEditor& w, const QString& name, bool on) {
        w.findChild<QAbstractButton*>(name)->setChecked(on);
    }
    // The price list and first discount are Null and the second discount is 5, so the order test
    // can see an empty Text1_15 next to a filled Text1_17 after choosing this customer. The id
    // returned is the highest in the table, which is the row just inserted.
    qint64 addCustomer() {
        m_db->execute(QStringLiteral(
            "Insert into clienti (nominativo, indirizzo, citta, listino, sconto, [2sconto], ivasino) "
            "values ('Bianchi Srl', 'Via Roma 1', 'Milano', NULL, NULL, '5', 0)"));
        return value(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
    }
    // Every column has a different value, so a value that lands in the wrong box of the order
    // shows up. On the order, corriere goes to Text1_16, coindi to Text1_17, cocitta to Text1_19,
    // coabb to Text1_20 and baabi to Text1_11.
    qint64 addSupplier() {
        m_db->execute(QStringLiteral(
            "Insert into fornitori (nominativo, indirizzo, baabi, corriere, coindi, cocitta, coabb) "
            "values ('Ferramenta Nord', 'Via Po 3', '03069', 'Bartolini', 'Via Emilia 9', 'Bologna', "
            "'AB12')"));
        return value(QStringLiteral("Select max([id fornitore]) from fornitori")).toLongLong();
    }
    // The table name is put into the text because SQL cannot bind an identifier; the values are
    // bound. The date is the first of February of the given year, so an order of 2004 lies before
    // the fixed today. The number is stored as given and the counter in Numerazioni is left alone.
    qint64 addOrder(const QString& table, int number, int year, bool lire) {
        m_db->execute(QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, nominativo, "
                                     "inlire) values (?, ?, ?, 'Rossi', ?)")
                          .arg(table),
                      {number, year, QStringLiteral("%1-02-01").arg(year), lire ? 1 : 0});
        return value(QStringLiteral("Select max([id fattura]) from [%1]").arg(table)).toLongLong();
    }
    // Quantity is 1, so the same figure serves as price and as amount. No line rule runs here: the
    // summaries start from exactly the amounts given.
    void addLine(const QString& table, qint64 order, double rate, double amount) {
        m_db->execute(QStringLiteral("Insert into [%1] ([id fattura], articolo, iva, [qtà], prezzo, importo) "
                                     "values (?, 'Riga', ?, 1, ?, ?)")
                          .arg(table),
                      {order, rate, amount, amount});
    }

private slots:
    // The scratch place comes before the database that is opened in it, and the message script
    // before any editor, since an editor may show a message as soon as it is constructed.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        // Fixes the current year at 2004. An editor opened on orders of several years starts from
        // that year, which is why the tests add their orders as 2004 and use 2002 for an old one.
        docframe::setToday(QDate(2004, 3, 15));
    }
    // Undoes the settings that live outside the test object: the preview window, the date, the
    // text prompt and the message script. The database is released before the scratch place that
    // holds it.
    void cleanup() {
        report::Form2::closeIfOpen();
        docframe::setToday(std::nullopt);
        docframe::setAskText({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The line amount of each kind: the price to cents first; Lire halves up with the discount
    // (customer) or the whole part of price by quantity (supplier).
    void lineAmount_data() {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("priceShown");
        QTest::addColumn<QString>("amount");
        // 1.5 x 4999 is 7498.5, and the customer order rounds the half up to 7499. The next row
        // has the same figures for a supplier and drops the half, so the pair tells the two rules
        // apart.
        QTest::newRow("customer lire") << false << true << "1,5"
                                       << "4999"
                                       << "0"
                                       << "4999"
                                       << "7499";
        // The same 7498.5 cut to its whole part gives 7498. The discount is empty because the
        // supplier's lines have no such cell.
        QTest::newRow("supplier lire") << true << true << "1,5"
                                       << "4999"
                                       << ""
                                       << "4999"
                                       << "7498";
        // 333 less 50% is 166.5, which goes up to 167: the rounding comes after the discount.
        QTest::newRow("customer lire, discount") << false << true << "1"
                                                 << "333"
                                                 << "50"
                                                 << "333"
                                                 << "167";
        // The price becomes 2.07 first; 4 x 2.07 is 8.28, less 5% is 7.866, so 7.87. With the
        // unrounded 2.065 the result would be 7.847, or 7.85, so this row guards the order of the
        // steps.
        QTest::newRow("customer euro, 5%") << false << false << "4"
                                           << "2,065"
                                           << "5"
                                           << "2,07"
                                           << "7,87";
        // 0.125 becomes 0.13 and 7 x 0.13 is 0.91. Multiplying first would give 0.875, or 0.88.
        QTest::newRow("supplier euro") << true << false << "7"
                                       << "0,125"
                                       << ""
                                       << "0,13"
                                       << "0,91";
        // Nothing is rounded here; the row shows that a Euro price and amount are written with two
        // decimals, while the Lire rows above are shown without any.
        QTest::newRow("supplier euro 12,5 x 3") << true << false << "3"
                                                << "12,5"
                                                << ""
                                                << "12,50"
                                                << "37,50";
    }
    // Runs the line rules of one kind on a bare row, without editor, grid or database. The row
    // gets its other cells first, then the rules are told that the price was edited, and they must
    // rewrite the price and work out the amount.
    void lineAmount() {
        QFETCH(bool, supplier);
        QFETCH(bool, lire);
        QFETCH(QString, discount);
        const auto& kind = supplier ? orders::supplierOrderKind() : orders::customerOrderKind();
        ui::LineRow r;
        r.set(QStringLiteral("iva"), QStringLiteral("20"));
        QFETCH(QString, qty);
        QFETCH(QString, price);
        r.set(QStringLiteral("qtà"), qty);
        r.set(QStringLiteral("prezzo"), price);
        // A supplier row is left without a discount cell; the last check then makes sure that the
        // rules did not add one, since the supplier's lines table has no column to store it.
        if (!supplier) r.set(QStringLiteral("sconto"), discount);
        QVERIFY(docframe::LineRules(kind.lineRules).afterEdit(r, QStringLiteral("prezzo"), {.inLire = lire}));
        QTEST(r.text(QStringLiteral("prezzo")), "priceShown");
        QTEST(r.text(QStringLiteral("importo")), "amount");
        QCOMPARE(r.cells.contains(QStringLiteral("sconto")), !supplier);
    }

    // A customer order from New to preview: customer, Save with its defaults, lines by code with a
    // composite's components, a typed line, the summary stored by the preview.
    void customerOrderRoad() {
        // The report layout has to be in the scratch place before the preview at the end can load
        // it.
        m_scratch->copyResource(QStringLiteral("reports/k4olv.rpt"));
        const qint64 customer = addCustomer();
        // The list 1 prices differ between Lire (4999) and Euro (2.58), so the line's amount shows
        // which currency was used. The composite flag makes the editor add the components too.
        m_db->execute(QStringLiteral(
            "Insert into articoli (codice, descrizione, unita, iva, pre1, euro1, articolocomposto) "
            "values ('KIT1', 'Kit viti', 'PZ', 20, 4999, 2.58, 1)"));
        const qint64 kit = value(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
        // The 77 is only a marker: the component's own reference must reach the order line
        // unchanged, not be replaced by the id of the composite.
        m_db->execute(
            QStringLiteral("Insert into articoli_famiglia ([id articolo], Descrizione, [Unità], [Qtà], "
                           "Rifarticolo) values (?, 'Vite', 'PZ', 4, 77)"),
            {kit});
        m_db->execute(QStringLiteral("Update Numerazioni set OC = 6, moduli = 1")); // preview all the same

        DOrdiCli w;
        // No order is stored yet, so opening the editor already shows a message.
        QCOMPARE(Messages::last().title, QStringLiteral("Ordine da Cliente : Attenzione"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Documenti : Ordine da Cliente"));
        // This button starts the copy of a supplier order; the customer order must not have it.
        QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("ordinati_13")));
        w.runCommand(DocumentEditor::NewCmd);
        // New proposes the counter plus one, 6 + 1 = 7. The counter is checked again after Save,
        // when it must have become 7.
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("7"));
        // opti_0 stands for Lire, as the stored inlire = 1 shows after Save; it is the default for
        // a new order here.
        QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("opti_0"))->isChecked());
        w.chooseParty(customer);
        // The customer's Null price list leaves the box empty, and its second discount arrives in
        // Text1_17.
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QString());
        QCOMPARE(w.text(QStringLiteral("Text1_17")), QStringLiteral("5"));
        // The price list takes the digits 1 to 5 only; the notes take several lines.
        QTest::keyClicks(w.control(QStringLiteral("Text1_15")), QStringLiteral("079"));
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QString());
        // The digits are sent as key events because a validator on a QLineEdit filters typing but
        // not setText.
        QTest::keyClicks(w.control(QStringLiteral("Text1_15")), QStringLiteral("1"));
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QStringLiteral("1"));
        setText(w, QStringLiteral("Text1_18"), QStringLiteral("Consegna al mattino\nScala B"));
        // The question is asked inside runCommand, which does not return before it is answered, so
        // the answer has to be waiting.
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        // Saving shows two messages, the question and then the confirmation, so the question is
        // the last but one.
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Memorizzo l' Ordine n° 7 ?"));
        QCOMPARE(Messages::last().text, QStringLiteral("Ordine da Cliente memorizzato !"));
        QCOMPARE(number(QStringLiteral("Select OC from Numerazioni")), 7.0);
        // The list typed into the order is stored, not the customer's empty one.
        QCOMPARE(value(QStringLiteral("Select listino from ordcli")).toString(), QStringLiteral("1"));
        QCOMPARE(number(QStringLiteral("Select sconto from ordcli")), 0.0);
        QCOMPARE(number(QStringLiteral("Select inlire from ordcli")), 1.0);
        QCOMPARE(number(QStringLiteral("Select id_paziente from ordcli")), double(customer));
        QCOMPARE(value(QStringLiteral("Select note from ordcli")).toString(),
                 QStringLiteral("Consegna al mattino\nScala B"));

        // Only the beginning of the code is given: "KIT" has to find KIT1.
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("KIT"); });
        w.tabs()->setCurrentIndex(1);
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        // One pick gives two stored rows, the composite and its single component.
        QCOMPARE(w.grid()->storedRows(), 2);
        QCOMPARE(number(QStringLiteral("Select importo from ordcli_voci where codice = 'KIT1'")), 4999.0);
        QCOMPARE(number(QStringLiteral("Select rifarticolo from ordcli_voci where codice = 'KIT1'")),
                 double(kit));
        QCOMPARE(number(QStringLiteral("Select rifarticolo from ordcli_voci where articolo = 'Vite'")), 77.0);
        // The component's 4 pieces are taken once, as the composite is added with quantity 1.
        QCOMPARE(number(QStringLiteral("Select [qtà] from ordcli_voci where articolo = 'Vite'")), 4.0);
        // An edited cell waits in the grid until commitPending writes the row. The amount follows
        // from the rules: 1.5 x 4999 = 7498.5, stored as 7499.
        QVERIFY(w.grid()->editCell(0, QStringLiteral("qtà"), QStringLiteral("1,5")));
        QVERIFY(w.grid()->commitPending());
        QCOMPARE(number(QStringLiteral("Select importo from ordcli_voci where codice = 'KIT1'")), 7499.0);
        // The amount may be typed over, but never with a text that is not a number.
        QVERIFY(w.grid()->editCell(0, QStringLiteral("importo"), QStringLiteral("7,,5")));
        QVERIFY(!w.grid()->commitPending());
        QCOMPARE(Messages::last().text, QStringLiteral("Numero improponibile !"));
        // The refused text is still pending after the failed commit and must be dropped before
        // going on. The stored amount has not moved from 7499.
        w.grid()->discardPending();
        QCOMPARE(number(QStringLiteral("Select importo from ordcli_voci where codice = 'KIT1'")), 7499.0);

        w.tabs()->setCurrentIndex(0);
        w.runCommand(DocumentEditor::PreviewCmd);
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName,
                 QStringLiteral("k4olv.rpt"));
        // The VAT is 20% of 7499, that is 1499.8, brought to 1500 whole Lire.
        QCOMPARE(number(QStringLiteral("Select TOrdine from ordcli")), 8999.0); // 7499 + VAT 1500
        // The components carry no rate: the composite's rate is the only summary row.
        QCOMPARE(number(QStringLiteral("Select a1 from ordcli")), 20.0);
        QCOMPARE(number(QStringLiteral("Select scontato1 from ordcli")), 7499.0);
        // The second rate's fields are read as a sum, so one query shows both empty; zero and Null
        // pass alike.
        QCOMPARE(number(QStringLiteral("Select a2 + scontato2 from ordcli")), 0.0);

        // Delete asks first, like Save, and ends with a message of its own, so the question is
        // again the last but one.
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::DeleteCmd);
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Cancello Ordine n° 7 ?"));
        QCOMPARE(number(QStringLiteral("Select count(*) from ordcli")), 0.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from ordcli_voci")), 2.0); // the lines stay
    }

    // The summary of each kind, as shown and as stored by the preview.
    void summaries() {
        // Both layouts are needed, because the customer and supplier orders are previewed one
        // after the other in this test.
        m_scratch->copyResource(QStringLiteral("reports/k4olv.rpt"));
        m_scratch->copyResource(QStringLiteral("reports/k4ordev.rpt"));
        // The order is added before the editor is constructed, so the editor opens on it without a
        // search.
        const qint64 oc = addOrder(QStringLiteral("ordcli"), 1, 2004, true);
        addLine(QStringLiteral("ordcli_voci"), oc, 4, 1999);
        addLine(QStringLiteral("ordcli_voci"), oc, 20, 48750);
        {
            DOrdiCli w;
            setChecked(w, QStringLiteral("check"), true);
            // The two discounts are applied one after the other, not added up: 95% and then 97% of
            // each rate's total, a factor of 0.9215.
            setText(w, QStringLiteral("Text1_16"), QStringLiteral("5"));
            setText(w, QStringLiteral("Text1_17"), QStringLiteral("3"));
            // Going to the third tab brings the summary up to date with the discounts just set.
            w.tabs()->setCurrentIndex(2);
            // 1999 x 0.9215 is 1842.08, so 1842; its VAT at 4% is 73.68, shown as 74.
            QCOMPARE(w.text(QStringLiteral("Text4_3")), QStringLiteral("1.842"));
            QCOMPARE(w.text(QStringLiteral("Text4_4")), QStringLiteral("74"));
            // 48750 x 0.9215 is 44923.125, so 44923; its VAT at 20% is 8984.6, shown as 8985.
            QCOMPARE(w.text(QStringLiteral("Text4_8")), QStringLiteral("44.923"));
            QCOMPARE(w.text(QStringLiteral("Text4_9")), QStringLiteral("8.985"));
            // The discount is the difference of the rounded figures: 50749 gross less 46765 net
            // (1842 + 44923) is 3984.
            QCOMPARE(w.text(QStringLiteral("Text5_1")), QStringLiteral("3.984"));
            QCOMPARE(w.text(QStringLiteral("Text5_3")), QStringLiteral("9.059"));
            // 46765 net plus 9059 VAT (74 + 8985) gives 55824. The parts are rounded before they
            // are added, so the shown figures add up exactly.
            QCOMPARE(w.text(QStringLiteral("Text5_4")), QStringLiteral("55.824"));
            w.runCommand(DocumentEditor::PreviewCmd);
            // The preview writes the summary into the order's header, as plain numbers without the
            // thousands points of the screen.
            QCOMPARE(number(QStringLiteral("Select TOrdine from ordcli")), 55824.0);
            QCOMPARE(number(QStringLiteral("Select TLordo from ordcli")), 50749.0);
            QCOMPARE(number(QStringLiteral("Select iva2 from ordcli")), 8985.0);
        }
        // Closes the customer's preview, so that the report checked below can only be the
        // supplier's.
        report::Form2::closeIfOpen();

        const qint64 of = addOrder(QStringLiteral("ordifor"), 1, 2004, false);
        addLine(QStringLiteral("ordifor_voci"), of, 4, 12.34);
        addLine(QStringLiteral("ordifor_voci"), of, 10, 7.77);
        DOrdiFor w;
        w.tabs()->setCurrentIndex(2);
        QCOMPARE(w.text(QStringLiteral("Text4_1")), QStringLiteral("12,34"));
        // 4% of 12.34 is 0.4936, and the expected VAT is the next cent up, 0.50, not the nearest,
        // 0.49. The 10% of 7.77 is 0.777 and gives 0.78 either way, so only the first rate guards
        // this.
        QCOMPARE(w.text(QStringLiteral("Text4_4")), QStringLiteral("0,50"));
        QCOMPARE(w.text(QStringLiteral("Text4_9")), QStringLiteral("0,78"));
        // These two boxes hold the discounted net and the total discount of a customer order; a
        // supplier order has no discounts and so no such boxes.
        QVERIFY(!w.findChild<QLineEdit*>(QStringLiteral("Text4_3")));
        QVERIFY(!w.findChild<QLineEdit*>(QStringLiteral("Text5_1")));
        QCOMPARE(w.text(QStringLiteral("Text5_0")), QStringLiteral("20,11"));
        // 20.11 net plus 0.50 and 0.78 VAT is 21.39.
        QCOMPARE(w.text(QStringLiteral("Text5_4")), QStringLiteral("21,39"));
        w.runCommand(DocumentEditor::PreviewCmd);
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName,
                 QStringLiteral("k4ordev.rpt"));
        QCOMPARE(number(QStringLiteral("Select IMPO1 from ordifor")), 12.34);
        QCOMPARE(number(QStringLiteral("Select iva1 from ordifor")), 0.5);
        QCOMPARE(number(QStringLiteral("Select TORDINE from ordifor")), 21.39);
        QCOMPARE(number(QStringLiteral("Select TImponibile from ordifor")), 20.11);
    }

    // A supplier order: the supplier and its carrier fill the header, Save stores them, a line by
    // code takes list 1 and the article's rate and nothing the lines table lacks.
    void supplierOrderRoad() {
        const qint64 supplier = addSupplier();
        // Four different prices over two lists and two currencies: only list 1 in Euro gives the
        // 0.52 expected on the line.
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, pre1, euro1, pre2, "
                           "euro2) values ('B1', 'Bullone', 'PZ', 10, 1000, 0.52, 2000, 1.04)"));
        DOrdiFor w;
        QCOMPARE(Messages::last().title, QStringLiteral("Ordine a fornitore : Attenzione"));
        QCOMPARE(w.findChild<QToolButton*>(QStringLiteral("ordinati_13"))->toolTip(),
                 QStringLiteral("Copia Ordine (Alt-H)"));
        // These controls must be absent for a supplier. documenti_0, for one, is the quote import
        // that handOvers uses on the customer order.
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Check1")));
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("documenti_0")));
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Opzioni_0")));
        w.runCommand(DocumentEditor::NewCmd);
        // The notes are typed before the supplier is chosen, and the check further down makes sure
        // that filling the header from the supplier leaves them alone.
        setText(w, QStringLiteral("Text1_18"), QStringLiteral("Urgente"));
        w.chooseParty(supplier);
        QCOMPARE(w.text(QStringLiteral("Text1_2")), QString::number(supplier));
        QCOMPARE(w.text(QStringLiteral("Text1_16")), QStringLiteral("Bartolini"));
        QCOMPARE(w.text(QStringLiteral("Text1_17")), QStringLiteral("Via Emilia 9"));
        QCOMPARE(w.text(QStringLiteral("Text1_19")), QStringLiteral("Bologna"));
        QCOMPARE(w.text(QStringLiteral("Text1_20")), QStringLiteral("AB12"));
        QCOMPARE(w.text(QStringLiteral("Text1_11")), QStringLiteral("03069"));
        QCOMPARE(w.text(QStringLiteral("Text1_18")), QStringLiteral("Urgente"));
        // Turns the order to Euro before it is saved; the line added later takes its price from
        // the Euro column for that reason.
        setChecked(w, QStringLiteral("opti_1"), true);
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::shown().at(Messages::shown().size() - 2).text,
                 QStringLiteral("Memorizzo Ordine n° 1 ?"));
        QCOMPARE(Messages::last().text, QStringLiteral("Ordine memorizzato !"));
        // OR is a keyword in SQL, so the counter's column must stand in brackets.
        QCOMPARE(number(QStringLiteral("Select [OR] from Numerazioni")), 1.0);
        QCOMPARE(number(QStringLiteral("Select [id fornitore] from ordifor")), double(supplier));
        QCOMPARE(value(QStringLiteral("Select abb from ordifor")).toString(), QStringLiteral("AB12"));
        QCOMPARE(value(QStringLiteral("Select cit from ordifor")).toString(), QStringLiteral("Bologna"));
        QCOMPARE(value(QStringLiteral("Select note from ordifor")).toString(), QStringLiteral("Urgente"));

        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("B1"); });
        w.tabs()->setCurrentIndex(1);
        w.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        // The article is not composite, so a single row is added.
        QCOMPARE(w.grid()->storedRows(), 1);
        QCOMPARE(number(QStringLiteral("Select prezzo from ordifor_voci")), 0.52);
        QCOMPARE(number(QStringLiteral("Select importo from ordifor_voci")), 0.52);
        QCOMPARE(number(QStringLiteral("Select iva from ordifor_voci")), 10.0);
        // Two cells of the same row are edited before one commit. The price goes to 0.13 and the
        // amount is 7 x 0.13 = 0.91; the rounded price is what gets stored, not the 0.125 typed.
        QVERIFY(w.grid()->editCell(0, QStringLiteral("prezzo"), QStringLiteral("0,125")));
        QVERIFY(w.grid()->editCell(0, QStringLiteral("qtà"), QStringLiteral("7")));
        QVERIFY(w.grid()->commitPending());
        QCOMPARE(number(QStringLiteral("Select importo from ordifor_voci")), 0.91);
        QCOMPARE(number(QStringLiteral("Select prezzo from ordifor_voci")), 0.13);
    }

    // New reads the counter afresh; the supplier card shows an order of an earlier year by its id.
    void counterAndShowById() {
        // The old order differs from the current one in year, number, currency and name, so each
        // box checked after showDocument proves that the whole card changed.
        const qint64 old = addOrder(QStringLiteral("ordifor"), 5, 2002, true);
        m_db->execute(
            QStringLiteral("Update ordifor set nominativo = 'Vecchio', note = 'n' where [id fattura]=?"),
            {old});
        addOrder(QStringLiteral("ordifor"), 12, 2004, false);
        // The counter first agrees with the newest order of 2004, number 12, which the editor
        // shows on opening.
        m_db->execute(QStringLiteral("Update Numerazioni set [OR] = 12"));
        DOrdiFor w;
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("12"));
        // The counter moves on while the editor is open, as when another user saves an order. New
        // must answer 14; a counter remembered from the opening would give 13.
        m_db->execute(QStringLiteral("Update Numerazioni set [OR] = 13"));
        w.runCommand(DocumentEditor::NewCmd);
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("14"));
        QVERIFY(!w.showDocument(old)); // refused while a new order is pending
        // Giving up the pending order asks for confirmation, and only after it can another
        // document be shown.
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::CancelCmd);
        QVERIFY(w.showDocument(old));
        // The year box follows the order shown, although the editor was opened on 2004.
        QCOMPARE(w.text(QStringLiteral("Combo1")), QStringLiteral("2002"));
        QCOMPARE(w.text(QStringLiteral("Text2")), QString::number(old));
        QCOMPARE(w.text(QStringLiteral("Text1_0")), QStringLiteral("5"));
        // This is another widget than Combo1 above: object names are compared with their case.
        QCOMPARE(w.text(QStringLiteral("combo")), QStringLiteral("Vecchio"));
        QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("opti_0"))->isChecked());
        // An id that no order has is reported by false.
        QVERIFY(!w.showDocument(old + 1000));
    }

    // documenti(0) hands the quote import the customer order as its target; button 13 of the
    // supplier order asks, then opens the copy dialog with the order shown as its source.
    void handOvers() {
        const qint64 oc = addOrder(QStringLiteral("ordcli"), 3, 2004, false);
        // The registered function writes into these locals by reference, as the import dialog
        // would read its target while it is open.
        QString kind, importKind;
        qint64 target = 0;
        docframe::registerLineDialog(QStringLiteral("callpreventivo"), [&](docframe::LineTarget& t) {
            kind = t.kind();
            importKind = t.importKind();
            target = t.documentId();
        });
        {
            DOrdiCli w;
            w.tabs()->setCurrentIndex(1);
            // The button stands on the lines tab; its click calls the registered function before
            // returning, so the values can be compared straight away.
            w.findChild<QToolButton*>(QStringLiteral("documenti_0"))->click();
            QCOMPARE(kind, QStringLiteral("DOrdiCli"));
            // The target gives two names of itself: the window class and the readable kind used
            // for imports.
            QCOMPARE(importKind, QStringLiteral("Ordine da Cliente"));
            QCOMPARE(target, oc);
        }

        const qint64 of = addOrder(QStringLiteral("ordifor"), 4, 2004, false);
        DOrdiFor w;
        // Answering No must stop the command before any dialog is opened; sourceSeen still being 0
        // shows it.
        Messages::queueAnswer(Answer::No);
        // Despite its name, this command starts the copy in the supplier order; the order stays
        // open, as the checks at the end show.
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text,
                 QStringLiteral(
                     "Verrà creato un nuovo Ordine a Fornitore con i dati di quello attivo. Continuo ?"));
        QCOMPARE(CopiaPreventivo::sourceSeen, 0);
        // Registered as modal, so the next command returns only after the dialog has closed and
        // its static notes are filled.
        ui::Windows::registerWindow<CopiaPreventivo>({.opening = ui::Opening::Modal});
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        QCOMPARE(CopiaPreventivo::kindSeen, QStringLiteral("Ordine a Fornitore"));
        QCOMPARE(CopiaPreventivo::sourceSeen, of);
        QCOMPARE(w.documentId(), of);
        // The source is offered only while the dialog is open; the order itself remains the
        // current document.
        QVERIFY(!docframe::copySource());
    }
};

// Supplies main with an application object, which the widgets need. The .moc file is included
// below because the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(TestOrders)
#include "tst_orders.moc"
