/*
 * Runs the copy of a quote or supplier order end to end, from the editor window through the modal
 * copy dialog, then reads the database, the message texts and the window back. A test builds its
 * parties, header, lines and counter by SQL first and opens the window after that, so the window
 * loads what was stored. Most tests then go through copyThrough(), whose callback plays the user
 * while the dialog's modal loop is running. Values noted inside that callback are checked after
 * the dialog has gone. The database, the scripted messages and the fixed date are set up anew for
 * each test and put back afterwards.
 */
#include "HeldReads.h"
#include "ListBrowsing.h"
#include "Scratch.h"
#include "SlowRow.h"

#include "documents/frame/FrameServices.h"
#include "documents/orders/CopiaPreventivo.h"
#include "documents/orders/DOrdiFor.h"
#include "documents/quotes/DPreventivo.h"
#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalByName.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using docframe::DocumentEditor;
using orders::CopiaPreventivo;
using ui::Answer;
using ui::Messages;

namespace {

// Compared whole with the message box text in nothingWritten(), so the spaces before the
// exclamation marks count.
const QString NumberTaken =
    QStringLiteral("Numero documento già presente ! La procedura verrà chiusa. Attivare "
                   "la configurazione per modificare i contatori !");
// The column order is a contract between three places: the placeholders in addLines(), the selects
// that read the lines back, and the literal "B1|Vite 1|KG|1|10|3.333|3.33" in
// supplierOrderFromEarlierYear(). Moving or adding a column here means changing the other two.
const QString LineFields = QStringLiteral("codice, articolo, [unità], [qtà], iva, prezzo, importo");

} // namespace

class TestDocumentCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Opened by init() after the scratch object and released by cleanup() before it. The helpers
    // below work through this connection, so a test can change the data behind the window and see
    // what the copy wrote.
    db::DatabasePtr m_db;

    // For queries that give a single value. A null result turns into 0 or an empty string once the
    // caller converts it.
    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }
    // The newest row is taken to be the one with the highest key, which holds because the tests
    // add rows and delete none. When a copy is refused the result is still the source's id, and
    // typedNameChoosesTheParty() relies on that to show that no header was added.
    qint64 lastId(const QString& table, const QString& key = QStringLiteral("id fattura")) {
        return value(QStringLiteral("Select max([%1]) from [%2]").arg(key, table)).toLongLong();
    }
    // The rows as stored, one text each, the values joined by "|".
    QStringList rows(const QString& sql, const QVariantList& params = {}) {
        // The columns are written in brackets, as in [id fattura], and the statement goes through
        // translate() before it is prepared here.
        db::Statement st(*m_db, db::Database::translate(sql));
        st.bindAll(params);
        QStringList out;
        while (st.next()) {
            QStringList cells;
            // A null and an empty text both become an empty cell, so the "||" in an expected row
            // says that the value is blank, not which of the two is stored.
            for (int c = 0; c < st.columnCount(); ++c)
                cells << st.value(c).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // List and discounts vary by caller because the copy has to take them from the chosen
    // customer. The other details are fixed and come back in the expected row of
    // quoteForAnotherCustomer(), for example 03069 from baabi read as abi.
    qint64 addCustomer(const QString& name, const QString& list, int discount, int discount2) {
        m_db->execute(
            QStringLiteral("Insert into clienti (nominativo, seconda_riga, indirizzo, citta, cap, pr, "
                           "baabi, bacab, piva, listino, sconto, [2sconto], ivasino) values (?, "
                           "'Reparto acquisti', 'Via Roma 1', 'Città di Castello', '06012', 'PG', "
                           "'03069', '21500', '01234567890', ?, ?, ?, 1)"),
            {name, list, discount, discount2});
        return lastId(QStringLiteral("clienti"), QStringLiteral("id cliente"));
    }
    // The co... columns hold an address different from the supplier's own, so the expected row can
    // tell indirizzo and citta (Via Po 3, Torino) from indi and cit (Via Emilia 9, Bologna).
    qint64 addSupplier(const QString& name) {
        m_db->execute(QStringLiteral("Insert into fornitori (nominativo, indirizzo, citta, baabi, bacab, "
                                     "corriere, coindi, cocitta, coabb) values (?, 'Via Po 3', 'Torino', "
                                     "'05034', '11100', 'Bartolini', 'Via Emilia 9', 'Bologna', 'AB12')"),
                      {name});
        return lastId(QStringLiteral("fornitori"), QStringLiteral("id fornitore"));
    }
    // Table and party column are put into the text because SQL cannot bind names; the values are
    // bound. The date is 1 February of the year given, the name "Sorgente" and the note "da
    // copiare", none of which a copy made on 15 March 2004 for a chosen party should show. A value
    // carried over from the source by mistake is therefore visible in the copy.
    qint64 addHeader(const QString& table, const QString& partyField, qint64 party, int number, int year) {
        m_db->execute(
            QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, [%2], "
                           "nominativo, note, inlire) values (?, ?, ?, ?, 'Sorgente', 'da copiare', 0)")
                .arg(table, partyField),
            {number, year, QStringLiteral("%1-02-01").arg(year), party});
        // Read at once, while the header just inserted still has the highest key of its table.
        return lastId(table);
    }
    void addLines(const QString& table, qint64 id, int count, bool quote) {
        for (int i = 1; i <= count; ++i) {
            if (quote)
                m_db->execute(
                    QStringLiteral("Insert into preventi_voci ([id fattura], %1, sconto, rifarticolo) "
                                   "values (?, ?, ?, 'PZ', ?, 20, ?, ?, ?, ?)")
                        .arg(LineFields),
                    {id, QStringLiteral("B%1").arg(i), QStringLiteral("Bullone %1").arg(i), i * 1.5,
                     i * 10.25, i * 15.4, 5 * i, 100 + i});
            else
                m_db->execute(
                    QStringLiteral("Insert into [%1] ([id fattura], %2) values (?, ?, ?, 'KG', ?, 10, "
                                   "?, ?)")
                        .arg(table, LineFields),
                    {id, QStringLiteral("B%1").arg(i), QStringLiteral("Vite %1").arg(i), i, i * 3.333,
                     i * 3.33});
        }
    }
    // The counter holds the last number given out: set to 12, the next document gets 13. The
    // update has no condition, so it applies to the whole of Numerazioni.
    static void setCounter(db::Database& d, const QString& counter, int n) {
        d.execute(QStringLiteral("Update Numerazioni set [%1]=?").arg(counter), {n});
    }

    // Presses button 13 of the window, answers Yes, and hands the copy dialog to `act` once it shows;
    // a dialog still open afterwards is cancelled. False when the dialog never showed.
    bool copyThrough(DocumentEditor& w, const std::function<void(CopiaPreventivo&)>& act) {
        // Set from inside the timer callback, which runs while runCommand() below has not yet
        // returned.
        bool shown = false;
        // Queued before the command because the modal dialog keeps runCommand() from returning;
        // the dialog's own event loop then fires the timer. Queued after the command, it would
        // come too late to drive the dialog.
        QTimer::singleShot(0, this, [&] {
            // The cast gives null when the active modal window is something else or there is none,
            // and the callback then leaves shown false, which the callers' QVERIFY reports.
            auto* dialog = qobject_cast<CopiaPreventivo*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            act(*dialog);
            // A failed QVERIFY inside act only returns from that lambda, leaving the dialog open.
            // Cancelling it here ends the modal loop, so the test fails instead of hanging. Tests
            // about refusals count on the same cancel to close the dialog they left open.
            if (dialog->isVisible()) dialog->findChild<QPushButton*>(QStringLiteral("bottone_1"))->click();
        });
        // Has to be in the queue before the command runs, since the question "Verrà creato un
        // nuovo ..." comes up inside it, ahead of the dialog.
        Messages::queueAnswer(Answer::Yes);
        // In spite of its name, this is the command that starts the copy.
        w.runCommand(DocumentEditor::CloseDocumentCmd);
        return shown;
    }
    // The user opens the list and picks the party's row with Enter.
    static void choose(CopiaPreventivo& d, const QString& list, const QString& name) {
        // The caller says which list is meant: combo1 holds the customers, combo2 the suppliers.
        auto* combo = d.findChild<QComboBox*>(list);
        QTRY_VERIFY(combo->findText(name) >= 0); // the parties are read aside
        // Looked up again after the wait, when the rows are in place; the popup's current index
        // needs the row number.
        const int row = combo->findText(name);
        combo->setFocus();
        // F4 opens the popup. Changing the index from code would skip the pick itself, and the
        // dialog takes a party from a pick, not from a mere change in the closed box (see
        // onlyAPickChooses()).
        QTest::keyClick(combo, Qt::Key_F4);
        QAbstractItemView* rows = combo->view();
        QTRY_VERIFY(rows->isVisible());
        // The popup's model may have more columns than the one displayed, so the index is built on
        // the combo's modelColumn().
        rows->setCurrentIndex(rows->model()->index(row, combo->modelColumn()));
        QTest::keyClick(rows, Qt::Key_Return);
        // The popup must be gone before the caller goes on to read Label2 or press confirm. A
        // failed check returns from this function only, and the caller's later checks still run.
        QTRY_VERIFY(!rows->isVisible());
    }
    // click() runs the button's handler before it returns, so callers can test right away whether
    // the dialog has closed. The keyboard route, Alt+O, is covered by the typed-name tests.
    static void confirm(CopiaPreventivo& d) {
        d.findChild<QPushButton*>(QStringLiteral("bottone_0"))->click();
    }
    // The messages in the order shown, title included, so that a test can compare the whole
    // conversation and notice an extra or missing box as well as a wrong text.
    static QStringList texts() {
        QStringList out;
        for (const ui::Message& m : Messages::shown())
            out << m.title + QStringLiteral(": ") + m.text;
        return out;
    }

private slots:
    void initTestCase() {
        // Done once, ahead of the first init(), so it is in place before a database is opened. The
        // held reads further down use slow_row in their SQL.
        SlowRow::install();
        // The dialog is opened by its class name, as unknownKind() does with "CopiaPreventivo", so
        // it has to be registered before a test runs. Modal opening is what lets copyThrough()
        // find it as the active modal widget.
        ui::Windows::registerWindow<CopiaPreventivo>({.opening = ui::Opening::Modal});
    }
    // The scratch object comes first, because the database is opened after it and released before
    // it. Today is fixed at 15 March 2004, which is where the "2004|2004-03-15" in the expected
    // copies comes from.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
    }
    // Undoes init() in reverse: the real date and normal message boxes come back, then the
    // connection is dropped before the scratch object it was opened under.
    void cleanup() {
        docframe::setToday(std::nullopt);
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // A 3-line quote copied for another customer: the customer's data, list and discounts, the
    // caller's ticks and currency, the lines as they stand with their articles; the caller stays on
    // its quote, the new one appended to its header set, and a later Save writes only the source.
    void quoteForAnotherCustomer() {
        const qint64 first = addCustomer(QStringLiteral("Bianchi Srl"), QStringLiteral("2"), 0, 0);
        // List 3 and discounts 10 and 5 differ from the first customer's 2, 0 and 0, so the
        // "3|10|5" in the copy can only belong to this customer.
        const qint64 other = addCustomer(QStringLiteral("Verdi Spa"), QStringLiteral("3"), 10, 5);
        const qint64 source =
            addHeader(QStringLiteral("preventivi"), QStringLiteral("id_paziente"), first, 5, 2004);
        // Emptying list and discount in the source keeps them from being mistaken for the copy's.
        // EsenteIVA is stored as 1 while the matching tick is cleared in the window below; the
        // copy must show 0, which proves that it follows the window and not the stored row.
        m_db->execute(QStringLiteral("Update preventivi set listino=NULL, sconto=NULL, EsenteIVA=1 where "
                                     "[id fattura]=?"),
                      {source});
        addLines(QStringLiteral("preventi_voci"), source, 3, true);
        // Equal to the source's own number, so the copy becomes number 6.
        setCounter(*m_db, QStringLiteral("PR"), 5);

        quotes::DPreventivo w;
        QCOMPARE(w.documentId(), source);
        w.findChild<QCheckBox*>(QStringLiteral("check"))->setChecked(true);
        w.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(false);
        // Both boxes are emptied so that the 1 and 0 found in them after the copy are known to
        // have been filled in on the way.
        w.findChild<QLineEdit*>(QStringLiteral("Text1_15"))->clear();
        w.findChild<QLineEdit*>(QStringLiteral("Text1_16"))->clear();
        QString kindShown;
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            kindShown = d.Text1->text();
            QVERIFY(d.findChild<QComboBox*>(QStringLiteral("combo1"))->isVisibleTo(&d));
            QVERIFY(!d.findChild<QComboBox*>(QStringLiteral("combo2"))->isVisibleTo(&d));
            choose(d, QStringLiteral("combo1"), QStringLiteral("Verdi Spa"));
            // Label2 shows the id of the chosen party, and that id ends up in id_paziente.
            QCOMPARE(d.Label2->text(), QString::number(other));
            confirm(d);
            // The dialog closes itself on success. Checked inside the callback, because
            // copyThrough() would cancel a dialog still open right after it.
            QVERIFY(!d.isVisible());
        }));
        QCOMPARE(kindShown, QStringLiteral("Preventivo"));
        // The full exchange in order: the question answered Yes, the notice that the header
        // exists, the end of the line copy. An unexpected warning in between would make the lists
        // differ.
        QCOMPARE(texts(),
                 QStringList({QStringLiteral("Richiesta: Verrà creato un nuovo Preventivo con i dati di "
                                             "quello attivo. Continuo ?"),
                              QStringLiteral("Conferma: Creato nuovo Preventivo ! Avvio copia delle "
                                             "righe di dettaglio !"),
                              QStringLiteral("Conferma: Operazione conclusa !")}));

        const qint64 copy = lastId(QStringLiteral("preventivi"));
        QVERIFY(copy != source);
        // Read against the column list: number 6 is counter 5 plus 1, year and date come from the
        // fixed today, party and address from the second customer. Then 3, 10 and 5 are its list
        // and discounts, 1 and 0 the window's two ticks, 0 the currency, and the blank cell the
        // note, which is not copied.
        QCOMPARE(
            rows(QStringLiteral("Select fattura_n, anno_fattura, data_fattura, id_paziente, nominativo, "
                                "seconda_riga, indirizzo, citta, cap, pr, abi, cab, piva, listino, sconto, "
                                "sconto2, Sconto_sino, EsenteIVA, inlire, note, TPreventivo from preventivi "
                                "where [id fattura]=?"),
                 {copy}),
            QStringList(QStringLiteral("6|2004|2004-03-15|%1|Verdi Spa|Reparto acquisti|Via Roma 1|Città di "
                                       "Castello|06012|PG|03069|21500|01234567890|3|10|5|1|0|0||0")
                            .arg(other)));
        QCOMPARE(value(QStringLiteral("Select PR from Numerazioni")).toInt(), 6);
        const QString lines = QStringLiteral("Select %1, sconto, rifarticolo from preventi_voci where "
                                             "[id fattura]=? order by [id voce]")
                                  .arg(LineFields);
        // The count comes first because the comparison that follows would also succeed on two
        // empty results.
        QCOMPARE(rows(lines, {copy}).size(), 3);
        QCOMPARE(rows(lines, {copy}), rows(lines, {source}));

        // The caller: its quote still shown and current, the defaults in its empty boxes, the copy
        // the last row of its header set.
        QCOMPARE(w.documentId(), source);
        QCOMPARE(w.headerSet()->currentRowId(), source);
        // The header set gains the new row without a reload of the window, and its current row
        // stays on the source.
        QCOMPARE(w.headerSet()->rowIdAt(w.headerSet()->recordCount() - 1), copy);
        QCOMPARE(w.text(QStringLiteral("Text1_15")), QStringLiteral("1"));
        QCOMPARE(w.text(QStringLiteral("Text1_16")), QStringLiteral("0"));
        // Changes one field and saves, to prove that the window still writes to the source: the
        // source's note becomes "rivisto", the copy's stays blank, and the count stays at 2.
        w.findChild<QPlainTextEdit*>(QStringLiteral("Text1_18"))->setPlainText(QStringLiteral("rivisto"));
        Messages::queueAnswer(Answer::Yes);
        w.runCommand(DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Preventivo memorizzato !"));
        QCOMPARE(
            value(QStringLiteral("Select note from preventivi where [id fattura]=?"), {source}).toString(),
            QStringLiteral("rivisto"));
        QCOMPARE(value(QStringLiteral("Select note from preventivi where [id fattura]=?"), {copy}).toString(),
                 QString());
        QCOMPARE(value(QStringLiteral("Select count(*) from preventivi")).toInt(), 2);
    }

    // The supplier order shown in an earlier year that holds the counter's next number: the copy
    // goes to the current year with that number, the carrier's data from the supplier.
    void supplierOrderFromEarlierYear() {
        const qint64 first = addSupplier(QStringLiteral("Ferramenta Nord"));
        const qint64 other = addSupplier(QStringLiteral("Utensili Sud"));
        // Gives 2004 an order of its own with a number other than 13, so the number the copy needs
        // is free in that year.
        addHeader(QStringLiteral("ordifor"), QStringLiteral("id fornitore"), first, 1, 2004);
        // Number 13 is what the counter at 12 gives next. It is used in 2003 but not in 2004, so
        // the copy has to succeed: a number is taken per year, not for good.
        const qint64 source =
            addHeader(QStringLiteral("ordifor"), QStringLiteral("id fornitore"), first, 13, 2003);
        addLines(QStringLiteral("ordifor_voci"), source, 2, false);
        setCounter(*m_db, QStringLiteral("OR"), 12);

        orders::DOrdiFor w;
        auto* years = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        const int y2003 = years->findText(QStringLiteral("2003"));
        years->setCurrentIndex(y2003);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand to make the window change year.
        emit years->activated(y2003);
        QCOMPARE(w.documentId(), source);
        // The source is stored with inlire 0. Ticking this button in the window makes the copy
        // carry 1, again the window's state and not the row's.
        w.findChild<QRadioButton*>(QStringLiteral("opti_0"))->setChecked(true);
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            // For a supplier order the labels change over: Label1_0 is visible and Label1_1
            // hidden, in step with combo2 being the list in use.
            QVERIFY(d.findChild<QLabel*>(QStringLiteral("Label1_0"))->isVisibleTo(&d));
            QVERIFY(!d.findChild<QLabel*>(QStringLiteral("Label1_1"))->isVisibleTo(&d));
            choose(d, QStringLiteral("combo2"), QStringLiteral("Utensili Sud"));
            confirm(d);
        }));
        QCOMPARE(Messages::last().text, QStringLiteral("Operazione conclusa !"));
        const qint64 copy = lastId(QStringLiteral("ordifor"));
        // The number 13 repeats the source's, but under year 2004. Corriere, indi, cit and abb
        // come from the chosen supplier's record, and the closing blank cell is the note.
        QCOMPARE(
            rows(QStringLiteral("Select fattura_n, anno_fattura, data_fattura, [id fornitore], nominativo, "
                                "indirizzo, citta, abi, cab, corriere, indi, cit, abb, inlire, note from "
                                "ordifor where [id fattura]=?"),
                 {copy}),
            QStringList(QStringLiteral("13|2004|2004-03-15|%1|Utensili Sud|Via Po 3|Torino|05034|11100|"
                                       "Bartolini|Via Emilia 9|Bologna|AB12|1|")
                            .arg(other)));
        QCOMPARE(value(QStringLiteral("Select [OR] from Numerazioni")).toInt(), 13);
        const QString lines =
            QStringLiteral("Select %1 from ordifor_voci where [id fattura]=? order by [id voce]")
                .arg(LineFields);
        QCOMPARE(rows(lines, {copy}), QStringList({QStringLiteral("B1|Vite 1|KG|1|10|3.333|3.33"),
                                                   QStringLiteral("B2|Vite 2|KG|2|10|6.666|6.66")}));
        QCOMPARE(w.documentId(), source);
        QCOMPARE(w.headerSet()->currentRowId(), source);
        QCOMPARE(w.headerSet()->rowIdAt(w.headerSet()->recordCount() - 1), copy);
        // The copy belongs to 2004, yet the window must stay on the year the user was looking at.
        QCOMPARE(w.text(QStringLiteral("Combo1")), QStringLiteral("2003"));
    }

    // Nothing is written, and the dialog closes, when the number is taken in the current year or
    // when the database refuses a line half-way through the copy.
    void nothingWritten_data() {
        // The two flags are separate ways to fail, one before the copy starts writing and one in
        // the middle of it.
        QTest::addColumn<bool>("taken"); // the current year already holds the counter's next number
        QTest::addColumn<bool>("failLine");
        QTest::newRow("number taken") << true << false;
        QTest::newRow("second line refused") << false << true;
    }
    void nothingWritten() {
        QFETCH(bool, taken);
        QFETCH(bool, failLine);
        const qint64 supplier = addSupplier(QStringLiteral("Ferramenta Nord"));
        const qint64 source =
            addHeader(QStringLiteral("ordifor"), QStringLiteral("id fornitore"), supplier, 3, 2004);
        addLines(QStringLiteral("ordifor_voci"), source, 2, false);
        // 13 in 2004 is exactly what counter 12 would give the copy, so the number clashes within
        // the current year.
        if (taken) addHeader(QStringLiteral("ordifor"), QStringLiteral("id fornitore"), supplier, 13, 2004);
        // Created after addLines(), which would otherwise be refused its own B2. During the copy
        // B1 goes in and B2 aborts, so the new header, the first line and the counter must all be
        // undone together.
        if (failLine)
            m_db->executeScript(
                QStringLiteral("CREATE TRIGGER refuse_b2 BEFORE INSERT ON ordifor_voci WHEN NEW.codice "
                               "= 'B2' BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
        setCounter(*m_db, QStringLiteral("OR"), 12);
        // Taken once the setup is complete and in key order, so that comparing with the same
        // selects afterwards shows a change in any column as well as an added row.
        const QStringList headersBefore = rows(QStringLiteral("Select * from ordifor order by [id fattura]"));
        const QStringList linesBefore = rows(QStringLiteral("Select * from ordifor_voci order by [id voce]"));

        orders::DOrdiFor w;
        // With the number taken there are two orders in 2004, so the source is asked for
        // explicitly instead of trusting which one the window opens on.
        QVERIFY(w.showDocument(source));
        const int setSize = w.headerSet()->recordCount();
        bool closed = false;
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            choose(d, QStringLiteral("combo2"), QStringLiteral("Ferramenta Nord"));
            confirm(d);
            // Noted before copyThrough() gets to its own cancel, so it records that the dialog
            // closed by itself.
            closed = !d.isVisible();
        }));
        QVERIFY(closed);
        const ui::Message last = Messages::last();
        QCOMPARE(last.title, QStringLiteral("Attenzione"));
        // Only the clash has a known text. For the refused line the title is checked and the
        // wording is left open.
        if (taken) QCOMPARE(last.text, NumberTaken);
        // A failure must not be preceded by good news: "Creato" shown before the lines were
        // written would already be untrue once they are undone.
        for (const QString& text : texts())
            QVERIFY2(!text.contains(QStringLiteral("conclusa")) && !text.contains(QStringLiteral("Creato")),
                     qPrintable(text));
        QCOMPARE(rows(QStringLiteral("Select * from ordifor order by [id fattura]")), headersBefore);
        QCOMPARE(rows(QStringLiteral("Select * from ordifor_voci order by [id voce]")), linesBefore);
        // Still 12, so the number that was not used is handed to the next document.
        QCOMPARE(value(QStringLiteral("Select [OR] from Numerazioni")).toInt(), 12);
        QCOMPARE(w.headerSet()->recordCount(), setSize);
        QCOMPARE(w.headerSet()->currentRowId(), source);
        QCOMPARE(w.documentId(), source);
    }

    // A source without lines gives its header and counter, and says so.
    void sourceWithoutLines() {
        // Source and destination are the same customer here, which the dialog has to accept.
        const qint64 customer = addCustomer(QStringLiteral("Bianchi Srl"), QStringLiteral("1"), 0, 0);
        const qint64 source =
            addHeader(QStringLiteral("preventivi"), QStringLiteral("id_paziente"), customer, 1, 2004);
        setCounter(*m_db, QStringLiteral("PR"), 1);
        quotes::DPreventivo w;
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            choose(d, QStringLiteral("combo1"), QStringLiteral("Bianchi Srl"));
            confirm(d);
        }));
        const ui::Message last = Messages::last();
        // The copy still counts as done, but the box is titled "Attenzione" and not "Conferma".
        QCOMPARE(last.text, QStringLiteral("Nessuna riga di dettaglio ! Operazione conclusa !"));
        QCOMPARE(last.title, QStringLiteral("Attenzione"));
        const qint64 copy = lastId(QStringLiteral("preventivi"));
        QVERIFY(copy != source);
        // Counter 1 gives number 2; the header is complete even though there was nothing to copy
        // under it.
        QCOMPARE(rows(QStringLiteral("Select fattura_n, id_paziente from preventivi where [id fattura]=?"),
                      {copy}),
                 QStringList(QStringLiteral("2|%1").arg(customer)));
        QCOMPARE(value(QStringLiteral("Select PR from Numerazioni")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("Select count(*) from preventi_voci")).toInt(), 0);
    }

    // Each refusal leaves the dialog open with its choice; cancelling then writes nothing.
    void refusals_data() {
        QTest::addColumn<bool>("quote");
        // Besides "", which picks the party properly, "-" stands for a box left empty, and other
        // text is put in the box without being picked.
        QTest::addColumn<QString>("typed"); // typed into the list instead of choosing; "" chooses
        QTest::addColumn<QString>("date");  // the caller's date box
        QTest::addColumn<QString>("name");  // the caller's name box
        QTest::addColumn<QString>("message");
        // Date and name are valid in this row and the next, so the missing party is the one thing
        // left to refuse.
        QTest::newRow("no customer") << true << "-"
                                     << "01/02/2004"
                                     << "Sorgente"
                                     << "Inserire un Cliente di destinazione !";
        // The text matches an existing supplier exactly and still does not count, because it was
        // set in the box and not chosen.
        QTest::newRow("supplier typed, not chosen") << false << "Ferramenta Nord"
                                                    << "01/02/2004"
                                                    << "Sorgente"
                                                    << "Inserire un Fornitore di destinazione !";
        // 31 February has the right shape but is no real date, so the check has to go beyond the
        // format. The party is properly chosen here.
        QTest::newRow("date not valid") << true << ""
                                        << "31/02/2004"
                                        << "Sorgente"
                                        << "Data in formato non valido !";
        QTest::newRow("no name") << false << ""
                                 << "01/02/2004"
                                 << ""
                                 << "Inserire un Nominativo !";
    }
    // The same steps run for both kinds of document; the quote flag selects the tables, the party
    // column, the window and the list.
    void refusals() {
        QFETCH(bool, quote);
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QString party = quote ? QStringLiteral("Bianchi Srl") : QStringLiteral("Ferramenta Nord");
        const qint64 id = quote ? addCustomer(party, QStringLiteral("1"), 0, 0) : addSupplier(party);
        const QString header = quote ? QStringLiteral("preventivi") : QStringLiteral("ordifor");
        const qint64 source = addHeader(
            header, quote ? QStringLiteral("id_paziente") : QStringLiteral("id fornitore"), id, 1, 2004);
        addLines(quote ? QStringLiteral("preventi_voci") : QStringLiteral("ordifor_voci"), source, 1, quote);
        std::unique_ptr<DocumentEditor> w;
        if (quote)
            w = std::make_unique<quotes::DPreventivo>();
        else
            w = std::make_unique<orders::DOrdiFor>();
        // Set in the window and not saved. The refusal must therefore come from what the boxes
        // hold, since the stored header has a good date and name.
        w->findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(date);
        w->findChild<QComboBox*>(QStringLiteral("combo"))->setEditText(name);
        const QString list = quote ? QStringLiteral("combo1") : QStringLiteral("combo2");
        // What the list should display after the refusal: "" becomes the party's name, "-" an
        // empty box, and "Ferramenta Nord" stays as typed.
        const QString boxText = typed.isEmpty() ? party : typed == QLatin1String("-") ? QString() : typed;
        bool open = false;
        QVERIFY(copyThrough(*w, [&](CopiaPreventivo& d) {
            auto* box = d.findChild<QComboBox*>(list);
            if (typed.isEmpty())
                choose(d, list, party);
            else
                box->setEditText(boxText);
            // Kept to compare after confirm, so the test holds whether or not a party was chosen.
            const QString chosen = d.Label2->text();
            confirm(d);
            // Staying open is not enough: the chosen id and the box text must survive the refusal,
            // so the user can correct the window's data without choosing again.
            open = d.isVisible() && d.Label2->text() == chosen && box->currentText() == boxText;
        }));
        QCOMPARE(Messages::last().text, message);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY(open);
        QCOMPARE(value(QStringLiteral("Select count(*) from [%1]").arg(header)).toInt(), 1);
        // The counters are not set in this test and start at 0. The sum of both staying 0 shows
        // that no number was used up.
        QCOMPARE(value(QStringLiteral("Select PR + [OR] from Numerazioni")).toInt(), 0);
    }

    // Only a row picked in the open list, or a name typed and taken, chooses the party: a name typed
    // and given up with Esc, the arrow keys or the wheel on the closed box choose nobody, and confirm
    // refuses.
    void onlyAPickChooses_data() {
        // The enum value travels through the data table as an int and is cast back to Browse in
        // the test.
        QTest::addColumn<int>("action");
        QTest::newRow("name typed, given up") << int(Browse::GiveUp);
        QTest::newRow("arrow key") << int(Browse::ArrowKey);
        QTest::newRow("wheel") << int(Browse::Wheel);
    }
    void onlyAPickChooses() {
        QFETCH(int, action);
        const qint64 id = addCustomer(QStringLiteral("Bianchi Srl"), QStringLiteral("1"), 0, 0);
        addHeader(QStringLiteral("preventivi"), QStringLiteral("id_paziente"), id, 1, 2004);
        quotes::DPreventivo w;
        // Valid date and name, so the refusal at the end can only be about the party.
        w.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(QStringLiteral("01/02/2004"));
        w.findChild<QComboBox*>(QStringLiteral("combo"))->setEditText(QStringLiteral("Sorgente"));
        bool open = false;
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            // Keys and focus are dependable only once the window is active. The next check also
            // fixes that the dialog opens with the focus in its party list.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* box = d.findChild<QComboBox*>(QStringLiteral("combo1"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
            browseWithoutPicking(box, Browse(action), QStringLiteral("Bianchi Srl"));
            QTest::mouseClick(d.bottone[0], Qt::LeftButton);
            // "Label2" is the text the label starts with, so finding it unchanged means that no
            // party id was ever put there.
            open = d.isVisible() && d.Label2->text() == QStringLiteral("Label2");
        }));
        QCOMPARE(Messages::last().text, QStringLiteral("Inserire un Cliente di destinazione !"));
        QVERIFY(open);
        QCOMPARE(value(QStringLiteral("Select count(*) from preventivi")).toInt(), 1);
    }

    // The party list is in name order: what is typed in the open list finds the name (a number, the
    // party's number), Enter takes the row found and Alt+O copies for that party. Enter before the
    // user reached a row takes none: the list stays open, and confirm refuses. Typed into the closed
    // box, the letters find the party the same way and the box shows it: Enter, Tab or Alt+O itself
    // takes it; letters no name starts with leave the box empty, and confirm refuses.
    void typedNameChoosesTheParty_data() {
        // Rows with "list" work in the open popup, the others in the closed box. There the key is
        // "Enter", "Tab" or nothing, the last meaning that Alt+O follows the letters directly.
        QTest::addColumn<bool>("quote"); // else a supplier order
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");    // "list": typed in the open list; else the key after, if any
        QTest::addColumn<QString>("chosen"); // "" for nobody
        QTest::newRow("quote, name") << true << "ver"
                                     << "list"
                                     << "VERDI ANNA";
        QTest::newRow("quote, name in capitals") << true << "BIA"
                                                 << "list"
                                                 << "BIANCHI SRL";
        // "#" cannot be the real number yet, because ids exist only once the test has added the
        // parties; the test replaces it with the id of the name in the last column.
        QTest::newRow("quote, number") << true << "#" // the party's number
                                       << "list"
                                       << "ZANETTI SNC";
        // Opening the list and pressing Enter at once must not take the first row by accident.
        QTest::newRow("quote, nothing typed") << true << ""
                                              << "list"
                                              << "";
        QTest::newRow("quote, no name starts so") << true << "xy"
                                                  << "list"
                                                  << "";
        QTest::newRow("supplier order, name") << false << "ute"
                                              << "list"
                                              << "UTENSILI SUD";
        QTest::newRow("supplier order, nothing typed") << false << ""
                                                       << "list"
                                                       << "";
        QTest::newRow("quote, closed box, Enter") << true << "ver"
                                                  << "Enter"
                                                  << "VERDI ANNA";
        QTest::newRow("quote, closed box, Tab") << true << "ver"
                                                << "Tab"
                                                << "VERDI ANNA";
        QTest::newRow("quote, closed box, Alt+O at once") << true << "ver"
                                                          << ""
                                                          << "VERDI ANNA";
        QTest::newRow("quote, closed box, number") << true << "#"
                                                   << "Enter"
                                                   << "ZANETTI SNC";
        QTest::newRow("quote, closed box, no name starts so") << true << "xy"
                                                              << "Enter"
                                                              << "";
        QTest::newRow("supplier order, closed box, Enter") << false << "ute"
                                                           << "Enter"
                                                           << "UTENSILI SUD";
        QTest::newRow("supplier order, closed box, Alt+O at once") << false << "fer"
                                                                   << ""
                                                                   << "FERRAMENTA NORD";
    }
    void typedNameChoosesTheParty() {
        QFETCH(bool, quote);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, chosen);
        // Added out of name order, so that neither the first row nor the first number is the one typed.
        const QStringList names = quote ? QStringList{"ZANETTI SNC", "VERDI ANNA", "BIANCHI SRL"}
                                        : QStringList{"ZETA UTENSILI", "UTENSILI SUD", "FERRAMENTA NORD"};
        // Ids by name, used to type a party's number and to check which party the copy got.
        QHash<QString, qint64> ids;
        for (const QString& name : names)
            ids.insert(name, quote ? addCustomer(name, QStringLiteral("1"), 0, 0) : addSupplier(name));
        // The party meant was added first and is last in name order: its number is the lowest but
        // its row is the third, so a number mistaken for a position would not lead to it.
        if (typed == QLatin1String("#")) typed = QString::number(ids.value(chosen));
        const QString header = quote ? QStringLiteral("preventivi") : QStringLiteral("ordifor");
        const QString partyField = quote ? QStringLiteral("id_paziente") : QStringLiteral("id fornitore");
        const qint64 source = addHeader(header, partyField, ids.value(names.first()), 1, 2004);
        addLines(quote ? QStringLiteral("preventi_voci") : QStringLiteral("ordifor_voci"), source, 1, quote);
        setCounter(*m_db, quote ? QStringLiteral("PR") : QStringLiteral("OR"), 1);
        std::unique_ptr<DocumentEditor> w;
        if (quote)
            w = std::make_unique<quotes::DPreventivo>();
        else
            w = std::make_unique<orders::DOrdiFor>();
        QCOMPARE(w->documentId(), source);

        bool leftOpen = false;
        QString shown; // what the closed box showed after the letters
        QVERIFY(copyThrough(*w, [&](CopiaPreventivo& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* box = d.findChild<QComboBox*>(quote ? QStringLiteral("combo1") : QStringLiteral("combo2"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
            // Waits for the three rows, so this test covers the search in a loaded list. Typing
            // before the rows arrive is the matter of partyListReadAside().
            QTRY_COMPARE(box->count(), 3); // the parties are read aside
            if (key == QLatin1String("list")) {
                QTest::keyClick(box, Qt::Key_F4);
                QAbstractItemView* list = box->view();
                QTRY_VERIFY(list->isVisible());
                // The letters go to the popup's view, not to the box, as that is where keys land
                // while the list is open.
                if (!typed.isEmpty()) QTest::keyClicks(list, typed);
                QTest::keyClick(list, Qt::Key_Return);
                // Enter with no row reached must leave the popup open. That is noted first, then
                // Esc closes the popup so that Alt+O can reach the dialog.
                if (chosen.isEmpty()) {
                    leftOpen = list->isVisible();
                    QTest::keyClick(list, Qt::Key_Escape);
                }
                QTRY_VERIFY(!list->isVisible());
            } else {
                QTest::keyClicks(box, typed);
                // Read before the key that takes the name, to show that the letters alone already
                // bring up the full name: "ver" must give the name that starts with it.
                shown = box->currentText();
                if (!key.isEmpty())
                    QTest::keyClick(box, key == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
            }
            // The question from the editor is already among the messages, so a grown count, and
            // not the presence of a message, tells that confirm has answered.
            const qsizetype before = Messages::shown().size();
            // Sent to whichever widget has the focus, since Tab may have moved it off the box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            QTRY_VERIFY(Messages::shown().size() > before);
        }));
        // With no new header this is still the source's id, which is what the refusal branch below
        // compares.
        const qint64 copy = lastId(header);
        // A text no name starts with shows as typed, and chooses nothing.
        if (key != QLatin1String("list")) QCOMPARE(shown, chosen.isEmpty() ? typed : chosen);
        if (chosen.isEmpty()) {
            // Applies to the popup rows alone; leftOpen is not set for the closed box.
            QVERIFY(leftOpen || key != QLatin1String("list"));
            QCOMPARE(Messages::last().text, quote
                                                ? QStringLiteral("Inserire un Cliente di destinazione !")
                                                : QStringLiteral("Inserire un Fornitore di destinazione !"));
            QCOMPARE(copy, source);
            return;
        }
        QCOMPARE(Messages::last().text, QStringLiteral("Operazione conclusa !"));
        QVERIFY(copy != source);
        // Id and name are checked together, so a header that pairs one party's number with
        // another's name would not pass.
        QCOMPARE(rows(QStringLiteral("Select [%1], nominativo from [%2] where [id fattura]=?")
                          .arg(partyField, header),
                      {copy}),
                 QStringList(QStringLiteral("%1|%2").arg(ids.value(chosen)).arg(chosen)));
    }

    // The customers are read off the dialog's thread: while their reading holds, the dialog is shown
    // and answers the keys given to the box, the letters shown as typed; once the customers are read,
    // the name typed meanwhile is found and the key given meanwhile takes it: Alt+O copies for it.
    void partyListReadAside_data() {
        // Both keys must be remembered while the names are missing and applied once they arrive.
        QTest::addColumn<bool>("tab"); // else Enter
        QTest::newRow("Enter") << false;
        QTest::newRow("Tab") << true;
    }
    void partyListReadAside() {
        QFETCH(bool, tab);
        QHash<QString, qint64> ids;
        for (const char* name : {"ZANETTI SNC", "VERDI ANNA", "BIANCHI SRL"})
            ids.insert(QString::fromLatin1(name),
                       addCustomer(QString::fromLatin1(name), QStringLiteral("1"), 0, 0));
        const qint64 source = addHeader(QStringLiteral("preventivi"), QStringLiteral("id_paziente"),
                                        ids.value(QStringLiteral("ZANETTI SNC")), 1, 2004);
        addLines(QStringLiteral("preventi_voci"), source, 1, true);
        setCounter(*m_db, QStringLiteral("PR"), 1);
        // Done after the customers are added. Reading clienti then goes through slow_row for its
        // rows, and that is the point where the read can be held.
        holdTable(*m_db, QStringLiteral("clienti"), QStringLiteral("clienti_tenuti"),
                  QStringLiteral("slow_row([id cliente]) = 1"));
        quotes::DPreventivo w;
        QCOMPARE(w.documentId(), source);
        // Armed after the window has loaded, so that it is the dialog's read that gets held and
        // not one made by the window. The row chosen is the last customer added, with the highest
        // id.
        SlowRow::arm(int(value(QStringLiteral("Select max([id cliente]) from clienti_tenuti")).toLongLong()));
        QString meanwhile;
        // Starts at -1 so that a callback that stopped early is not mistaken for an empty list.
        int rowsMeanwhile = -1;
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* box = d.findChild<QComboBox*>(QStringLiteral("combo1"));
            // Makes sure the read has begun and is being held before typing; otherwise the names
            // might already be there and the test would prove nothing.
            QTRY_VERIFY(SlowRow::reached());
            QTest::keyClicks(box, QStringLiteral("ver"));
            QTest::keyClick(box, tab ? Qt::Key_Tab : Qt::Key_Return);
            // Text and row count are only noted here and compared after the dialog is done. A
            // failing comparison at this point would leave the lambda before release() and the
            // read would stay held.
            meanwhile = box->currentText();
            rowsMeanwhile = box->count();
            SlowRow::release();
            // After release the box goes from "ver" to the full name without another key, and the
            // id follows in Label2. Both are waited for because the rows arrive from another
            // thread.
            QTRY_COMPARE(box->currentText(), QStringLiteral("VERDI ANNA"));
            QTRY_COMPARE(d.Label2->text(), QString::number(ids.value(QStringLiteral("VERDI ANNA"))));
            const qsizetype before = Messages::shown().size();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            QTRY_VERIFY(Messages::shown().size() > before);
        }));
        QCOMPARE(meanwhile, QStringLiteral("ver"));
        QCOMPARE(rowsMeanwhile, 0);
        QCOMPARE(Messages::last().text, QStringLiteral("Operazione conclusa !"));
        const qint64 copy = lastId(QStringLiteral("preventivi"));
        QVERIFY(copy != source);
        QCOMPARE(rows(QStringLiteral("Select id_paziente, nominativo from preventivi where [id fattura]=?"),
                      {copy}),
                 QStringList(QStringLiteral("%1|VERDI ANNA").arg(ids.value(QStringLiteral("VERDI ANNA")))));
    }

    // Closing the dialog while its customers are read closes it at once and leaves nothing open on the
    // file: the journal folds back into it whole.
    void partyListClosedWhileRead() {
        const qint64 id = addCustomer(QStringLiteral("BIANCHI SRL"), QStringLiteral("1"), 0, 0);
        const qint64 source =
            addHeader(QStringLiteral("preventivi"), QStringLiteral("id_paziente"), id, 1, 2004);
        addLines(QStringLiteral("preventi_voci"), source, 1, true);
        holdTable(*m_db, QStringLiteral("clienti"), QStringLiteral("clienti_tenuti"),
                  QStringLiteral("slow_row([id cliente]) = 1"));
        quotes::DPreventivo w;
        // The single customer is the row to stop at, so no row can reach the dialog before it is
        // closed.
        SlowRow::arm(int(id));
        bool closed = false;
        QVERIFY(copyThrough(w, [&](CopiaPreventivo& d) {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTRY_VERIFY(SlowRow::reached());
            // Alt+X is the keyboard way to cancel, sent while the read is still held.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
            QTRY_VERIFY(!d.isVisible());
            closed = d.list()->recordCount() == 0; // closed before its rows came
        }));
        QVERIFY(closed);
        // Objects released with deleteLater() are destroyed now, with the read still held, so that
        // the dialog is gone before the reader finishes. Only then is the read let go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SlowRow::release();
        // The reader must have ended before the journal is folded, because an open read could keep
        // part of it from going back into the file.
        db::ReadAside::waitForAll();
        QCOMPARE(foldedJournal(*m_db), (QList<qint64>{0, 0, 0}));
        // The highest id is still the source's: closing made no copy.
        QCOMPARE(lastId(QStringLiteral("preventivi")), source);
    }

    // A kind the dialog does not know shows no list, and confirm does nothing.
    void unknownKind() {
        const qint64 supplier = addSupplier(QStringLiteral("Ferramenta Nord"));
        addHeader(QStringLiteral("ordifor"), QStringLiteral("id fornitore"), supplier, 1, 2004);
        orders::DOrdiFor w;
        // The dialog is opened directly here, without the window's copy command, so the document
        // to copy from has to be set by hand. It is cleared again after the dialog, before w goes
        // out of scope.
        docframe::setCopySource(&w);
        // Starts true so that the test fails if the timer callback never runs.
        bool listShown = true;
        // The callback replaces the kind with "Fattura" and queues the rest, which runs once the
        // dialog is in its modal loop.
        ui::execByName(QStringLiteral("CopiaPreventivo"), [&](QWidget& dialog) {
            static_cast<CopiaPreventivo&>(dialog).Text1->setText(QStringLiteral("Fattura"));
            QTimer::singleShot(0, &dialog, [&] {
                auto& d = static_cast<CopiaPreventivo&>(dialog);
                listShown = false;
                for (QComboBox* list : d.findChildren<QComboBox*>())
                    listShown = listShown || list->isVisibleTo(&d);
                confirm(d);
                // Confirm leaves the dialog open for this kind, so it is closed here to let
                // execByName() return.
                d.reject();
            });
        });
        docframe::setCopySource(nullptr);
        QVERIFY(!listShown);
        // Not even a refusal is shown: for an unknown kind, confirm is silent as well as without
        // effect on the table.
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(value(QStringLiteral("Select count(*) from ordifor")).toInt(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestDocumentCopy)
#include "tst_documentcopy.moc"
