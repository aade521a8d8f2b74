/*
 * Tests the copying of one stored document's lines into another through the import dialog, using
 * real editors over a database opened for each test. Helpers store customers, documents and lines
 * by SQL; a test then builds an editor on the target, opens the dialog from the editor's button or
 * directly with setTarget(), and runs Insert. Results are read back from the tables, from the
 * editor's line set and from the dialog's list of inserted documents. Messages are scripted, so an
 * answer has to be queued before the command that asks for it. The helpers share the database and
 * customer that init() sets.
 */
#include "HeldStep.h"
#include "Scratch.h"
#include "StoredRows.h"

#include "documents/ddt/DDdT.h"
#include "documents/frame/FrameServices.h"
#include "documents/import/ImportDialog.h"
#include "documents/import/registerWindows.h"
#include "documents/invoice/DFattura.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/receipt/DRicevuta.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Form2.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using docframe::DocumentEditor;
using imports::ImportDialog;
using ui::Answer;
using ui::Messages;

namespace {

// Ties an editor's class name, as the data rows spell it, to the table of its documents and the
// table of their lines, so that one test body can serve several editors.
struct TargetTables {
    const char* editor;
    const char* header;
    const char* lines;
};
// The invoice has to stay first: tablesOf() falls back to the first entry while makeEditor() falls
// back to the invoice editor, and the two choices must agree.
const TargetTables Targets[] = {
    {"DFattura", "fattura", "fattura_voci"},
    {"DDdT", "ddt", "ddt_voci"},
    {"DRicevuta", "ricevuta", "ricevuta_voci"},
    {"DOrdiCli", "ordcli", "ordcli_voci"},
};
// Returns a reference into the static array, so the result stays valid for the whole run. A name
// that matches no entry gets the invoice's tables.
const TargetTables& tablesOf(const QString& editor) {
    for (const TargetTables& t : Targets)
        if (editor == QLatin1String(t.editor)) return t;
    return Targets[0];
}

// The editor has to be built after the target document is stored, because road() expects it to
// stand on that document from the start.
std::unique_ptr<DocumentEditor> makeEditor(const QString& editor) {
    if (editor == QLatin1String("DDdT")) return std::make_unique<ddt::DDdT>();
    if (editor == QLatin1String("DRicevuta")) return std::make_unique<receipt::DRicevuta>();
    if (editor == QLatin1String("DOrdiCli")) return std::make_unique<orders::DOrdiCli>();
    return std::make_unique<invoice::DFattura>();
}

// Chooses by the table the source is stored in. Orders are the fallback, which is how "ordcli"
// gets its source without a test of its own.
const imports::SourceKind& sourceOf(const QString& table) {
    if (table == QLatin1String("preventivi")) return imports::quoteSource();
    if (table == QLatin1String("ddt")) return imports::deliveryNoteSource();
    return imports::orderSource();
}

// Quotes break the naming pattern: "ddt" gives "ddt_voci", but the lines of "preventivi" are in
// "preventi_voci", so that name cannot be built by adding the suffix.
QString linesOf(const QString& header) {
    if (header == QLatin1String("preventivi")) return QStringLiteral("preventi_voci");
    return header + QStringLiteral("_voci");
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each run. A slot
// ending in _data fills a table, and the slot of the same name without the suffix then runs once
// per row. The helpers are ordinary private members, so they are not run as tests.
class TestImports : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Declared after m_scratch so that, if the object is destroyed with both still set, the
    // database handle goes first, the same order cleanup() uses.
    db::DatabasePtr m_db;
    qint64 m_customer = 0;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }

    qint64 addCustomer(const QString& name) {
        m_db->execute(
            QStringLiteral("Insert into clienti (nominativo, indirizzo, listino, sconto, [2sconto], "
                           "ivasino) values (?, 'Via Roma 1', '1', 0, 0, 0)"),
            {name});
        // The highest id is the new customer's, as nothing else inserts one between the two
        // statements.
        return value(QStringLiteral("Select max([id cliente]) from clienti")).toLongLong();
    }
    // A document of the customer; `lire` Null leaves the currency flag empty.
    qint64 addDocument(const QString& table, int number, const QString& date, const QVariant& lire,
                       qint64 customer = -1) {
        // Dates are passed as ISO text, so the first four characters are the year: "2003-11-28" is
        // stored with anno_fattura 2003.
        const int year = date.left(4).toInt();
        // The name written is 'Bianchi Srl' whoever the customer is; only id_paziente tells one
        // customer's documents from another's. A negative `customer` stands for the fixture's own,
        // stored by init().
        m_db->execute(QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, id_paziente, "
                                     "nominativo, inlire) values (?, ?, ?, ?, 'Bianchi Srl', ?)")
                          .arg(table),
                      {number, year, date, customer < 0 ? m_customer : customer, lire});
        // Only invoices get these two fields. The update has no condition and so touches every
        // invoice stored so far, which is harmless while a test stores just one.
        if (table == QLatin1String("fattura"))
            m_db->execute(QStringLiteral("Update fattura set tipofattura = 'Fattura', listino = '1'"));
        return value(QStringLiteral("Select max([id fattura]) from [%1]").arg(table)).toLongLong();
    }
    // `fields` holds nine values in the order of the column list after [id fattura], from codice
    // to rifarticolo. The document's id goes in front of them to make up the ten parameters. An
    // empty QVariant stores a null.
    void addLine(const QString& table, qint64 id, const QVariantList& fields) {
        QVariantList values{id};
        values << fields;
        m_db->execute(
            QStringLiteral("Insert into [%1] ([id fattura], codice, articolo, [unità], [qtà], iva, "
                           "prezzo, sconto, importo, rifarticolo) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table),
            values);
    }
    // Order n° 7 of 28/11/2003 (or any source of that number and date) with two lines, the second
    // without a unit.
    qint64 addSource(const QString& table, const QVariant& lire = 0) {
        const qint64 id = addDocument(table, 7, QStringLiteral("2003-11-28"), lire);
        // The amounts are given ready-made. Here 3 x 10.01 is 30.03, and less the 10 % discount
        // 27.027, stored as 27.03; the next line has no discount, so 6 x 0.83 is 4.98. Both prices
        // leave a fraction of a cent when VAT is added, which the receipt checks in road() rely
        // on.
        addLine(linesOf(table), id, {"VT10", "Vite zincata", "PZ", 3.0, 20.0, 10.01, 10, 27.03, 12});
        addLine(linesOf(table), id, {"DD4", "Dado", QVariant(), 6.0, 10.0, 0.83, 0, 4.98, 13});
        return id;
    }
    // The stored lines of a document, in their order.
    QList<QVariantMap> lines(const QString& table, qint64 id) {
        // The tests address lines by position (row 0 the reference, the copies after it), so the
        // order by [id voce] must stay.
        return storedRows(
            m_db, QStringLiteral("Select * from [%1] where [id fattura]=? order by [id voce]").arg(table),
            {id});
    }
    // Clicks an import button of the editor's lines tab and runs the steps in the dialog it opens,
    // then closes the dialog.
    static bool throughButton(DocumentEditor& w, const QString& button,
                              const std::function<void(ImportDialog&)>& steps) {
        bool opened = false;
        // The click below is expected to return only when the modal dialog has closed, so the
        // steps are scheduled before it and run from the dialog's own event loop. Scheduled after
        // it, they would come too late to find the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            opened = true;
            steps(*dialog);
            // A failed check inside `steps` returns from that function only, so Exit still runs
            // and closes the dialog; without it the click would keep waiting.
            dialog->run(ImportDialog::Exit);
        });
        // The import buttons sit on the lines tab, index 1, so it is brought to the front before
        // one of them is clicked.
        w.tabs()->setCurrentIndex(1);
        w.findChild<QToolButton*>(button)->click();
        return opened;
    }
    // Lets a test tell a completed import, which adds one text to the list, from a refused or
    // failed one, which adds none.
    static QStringList entries(const ImportDialog& d) {
        QStringList texts;
        for (int i = 0; i < d.List1->count(); ++i)
            texts << d.List1->item(i)->text();
        return texts;
    }

private slots:
    // Qt Test calls this once, before the first init(), so both set-ups are in place before a
    // database is opened or an editor built.
    void initTestCase() {
        HeldStep::install();
        imports::registerWindows();
    }
    // The scratch object comes before the database, and the database before addCustomer(), which
    // writes to it. Today is fixed at 15/3/2004, so the tests do not depend on the day they run;
    // their documents are dated from October 2003 to March 2004.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(QDate(2004, 3, 15));
        m_customer = addCustomer(QStringLiteral("Bianchi Srl"));
    }
    // Runs after a failed test too, so no report window, fixed date or message script reaches the
    // next one. The database handle is let go before the scratch object it was opened under.
    void cleanup() {
        report::Form2::closeIfOpen();
        docframe::setToday(std::nullopt);
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // Every editor's import button: the customer's document listed with its lines; Insert asks,
    // then appends the reference line and the copies and lists the document; a second Insert in the
    // same opening is refused; after reopening the same document goes in again. The source stays
    // as it was.
    void road_data() {
        // The texts are compared letter by letter, spaces and accents included. The number in the
        // button's name goes with the source: documenti_0 for quotes, documenti_1 for orders,
        // documenti_2 for delivery notes.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("again");
        QTest::newRow("invoice from order")
            << "DFattura"
            << "documenti_1"
            << "ordcli"
            << "Fattura"
            << "Inserisco l' Ordine selezionato nelle righe di dettaglio della Fattura attiva ?"
            << "Rif. Ordine n° 7 del 28/11/2003"
            << "Ordine già selezionato ed inserito !";
        QTest::newRow("invoice from quote")
            << "DFattura"
            << "documenti_0"
            << "preventivi"
            << "Fattura"
            << "Inserisco il Preventivo selezionato nelle righe di dettaglio della Fattura attiva ?"
            << "Rif. Preventivo n° 7 del 28/11/2003"
            << "Preventivo già selezionato ed inserito !";
        QTest::newRow("invoice from delivery note")
            << "DFattura"
            << "documenti_2"
            << "ddt"
            << "Fattura"
            << "Inserisco il DdT selezionato nelle righe di dettaglio della Fattura attiva ?"
            << "Rif. DdT n° 7 del 28/11/2003"
            << "DdT già selezionato ed inserito !";
        QTest::newRow("delivery note from quote")
            << "DDdT"
            << "documenti_0"
            << "preventivi"
            << "DdT"
            << "Inserisco il Preventivo selezionato nelle righe di dettaglio del DdT attivo ?"
            << "Rif. Preventivo n° 7 del 28/11/2003"
            << "Preventivo già selezionato ed inserito !";
        QTest::newRow("delivery note from order")
            << "DDdT"
            << "documenti_1"
            << "ordcli"
            << "DdT"
            << "Inserisco l' Ordine selezionato nelle righe di dettaglio del DdT attivo ?"
            << "Rif. Ordine n° 7 del 28/11/2003"
            << "Ordine già selezionato ed inserito !";
        QTest::newRow("receipt from quote")
            << "DRicevuta"
            << "documenti_0"
            << "preventivi"
            << "Ricevuta Fiscale"
            << "Inserisco il Preventivo selezionato nelle righe di dettaglio della Ricevuta attiva ?"
            << "Rif. Preventivo n° 7 del 28/11/2003"
            << "Preventivo già selezionato ed inserito !";
        // The question names the target differently by source: "Ricevuta Fiscale attiva" for an
        // order here, but "Ricevuta attiva" for a quote in the row above. Sharing one text between
        // the two rows would make one of them fail.
        QTest::newRow("receipt from order")
            << "DRicevuta"
            << "documenti_1"
            << "ordcli"
            << "Ricevuta Fiscale"
            << "Inserisco l' Ordine selezionato nelle righe di dettaglio della Ricevuta Fiscale attiva ?"
            << "Rif. Ordine n° 7 del 28/11/2003"
            << "Ordine già selezionato ed inserito !";
        QTest::newRow("customer order from quote")
            << "DOrdiCli"
            << "documenti_0"
            << "preventivi"
            << "Ordine da Cliente"
            << "Inserisco il Preventivo selezionato nelle righe di dettaglio dell'Ordine da Cliente attivo ?"
            << "Rif. Preventivo n° 7 del 28/11/2003"
            << "Preventivo già selezionato ed inserito !";
    }
    void road() {
        QFETCH(QString, editor);
        QFETCH(QString, button);
        QFETCH(QString, source);
        QFETCH(QString, kindText);
        QFETCH(QString, question);
        QFETCH(QString, reference);
        QFETCH(QString, again);
        const TargetTables& t = tablesOf(editor);
        const QString targetLines = QString::fromLatin1(t.lines);
        const bool receipt = editor == QLatin1String("DRicevuta");
        // Another customer's document of the same kind is not listed.
        addDocument(source, 3, QStringLiteral("2003-10-01"), 0, addCustomer(QStringLiteral("Rossi Mario")));
        // The document stored just above bears the name 'Bianchi Srl' as well, since addDocument()
        // writes it for any customer. The single record expected in the dialog therefore shows
        // that documents are selected by customer id and not by name.
        const qint64 sourceId = addSource(source);
        const qint64 target = addDocument(QString::fromLatin1(t.header), 1, QStringLiteral("2004-03-01"), 0);

        std::unique_ptr<DocumentEditor> w = makeEditor(editor);
        // In every data row the source and target tables differ, so the target is the only
        // document the editor can stand on.
        QCOMPARE(w->documentId(), target);
        QVERIFY(throughButton(*w, button, [&](ImportDialog& d) {
            QCOMPARE(d.objectName(), sourceOf(source).dialog);
            QCOMPARE(d.Label3->text(), QString::number(m_customer));
            QCOMPARE(d.Text1->text(), kindText);
            QCOMPARE(d.documents()->recordCount(), 1);
            QCOMPARE(d.lines()->recordCount(), 2);
            // The answer has to be waiting before Insert asks. Afterwards the last message is
            // still the question, which shows that a successful import adds no message of its own.
            Messages::queueAnswer(Answer::Yes);
            d.run(ImportDialog::Insert);
            QCOMPARE(Messages::last().text, question);
            QCOMPARE(Messages::last().title, QStringLiteral("Richiesta"));
            QCOMPARE(entries(d), QStringList{QStringLiteral("n° 7 del 28/11/2003")});
            // No answer is queued for this second Insert, because the refusal comes without a
            // question. The three rows expected below show that it stored nothing.
            d.run(ImportDialog::Insert);
            QCOMPARE(Messages::last().text, again);
            QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        }));

        QList<QVariantMap> rows = lines(targetLines, target);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(w->linesSet()->recordCount(), 3); // the editor's grid shows them
        const QVariantMap& ref = rows[0];
        QCOMPARE(ref.value("articolo").toString(), reference);
        QCOMPARE(ref.value("codice").toString(), QString());
        QCOMPARE(ref.value("unità").toString(), QString());
        // A null also converts to 0, so both conditions are needed to show that a zero was really
        // stored in the reference line.
        for (const char* f : {"qtà", "iva", "prezzo", "sconto", "importo"})
            QVERIFY2(!ref.value(f).isNull() && ref.value(f).toDouble() == 0, f);
        QVERIFY(ref.value("rifarticolo").isNull());
        const QList<QVariantMap> copies = lines(linesOf(source), sourceId);
        QCOMPARE(copies.size(), 2); // the source keeps its lines
        // Source line i is compared with target row i + 1, as row 0 is the reference line. Nulls
        // are compared apart from the values, so a missing field that came back as empty text or 0
        // would be caught.
        for (int i = 0; i < 2; ++i)
            for (const char* f :
                 {"codice", "articolo", "unità", "qtà", "iva", "prezzo", "sconto", "importo", "rifarticolo"})
                QVERIFY2(rows[i + 1].value(f) == copies[i].value(f) &&
                             rows[i + 1].value(f).isNull() == copies[i].value(f).isNull(),
                         qPrintable(QStringLiteral("%1 of line %2").arg(QString::fromLatin1(f)).arg(i)));
        QVERIFY(rows[2].value("unità").isNull());
        if (receipt) {
            // VAT is rounded up separately on the price and on the amount. For row 1, 20 % of
            // 10.01 is 2.002, taken as 2.01, giving 12.02; 20 % of 30.03 is 6.006, taken as 6.01,
            // giving 36.04 and not 3 x 12.02 = 36.06. For row 2, 0.083 becomes 0.09 and 0.498
            // becomes 0.50, giving 0.92 and 5.48.
            QCOMPARE(rows[0].value("prezzoconiva").toDouble(), 0.0);
            QCOMPARE(rows[1].value("prezzoconiva").toDouble(), 12.02);
            QCOMPARE(rows[1].value("importoconiva").toDouble(), 36.04);
            QCOMPARE(rows[2].value("prezzoconiva").toDouble(), 0.92);
            QCOMPARE(rows[2].value("importoconiva").toDouble(), 5.48);
        }

        // A new opening lists nothing yet: the same document goes in again.
        QVERIFY(throughButton(*w, button, [&](ImportDialog& d) {
            QVERIFY(entries(d).isEmpty());
            Messages::queueAnswer(Answer::Yes);
            d.run(ImportDialog::Insert);
            QCOMPARE(entries(d), QStringList{QStringLiteral("n° 7 del 28/11/2003")});
        }));
        // The second import goes after the first: three rows and three more, so row 3 is the
        // second reference line.
        rows = lines(targetLines, target);
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[3].value("articolo").toString(), reference);
        QCOMPARE(w->linesSet()->recordCount(), 6);
    }

    // What makes Insert write nothing: each refusal in its order, No at the question, a document
    // not yet saved or closed (refused before the question), a kind the dialog does not serve.
    void refusals_data() {
        // `setup` tells refusals() how to prepare the data, and `messages` is the whole list of
        // texts expected, in order. An empty list means that Insert ends in silence.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("messages");
        const QString question =
            QStringLiteral("Inserisco l' Ordine selezionato nelle righe di dettaglio della Fattura attiva ?");
        QTest::newRow("no document") << "preventivi"
                                     << "Fattura"
                                     << "none" << QStringList{"Nessun Preventivo presente !"};
        QTest::newRow("no lines") << "ddt"
                                  << "Fattura"
                                  << "no lines" << QStringList{"Nessuna riga di dettaglio nel DdT !"};
        QTest::newRow("Lire order, Euro invoice")
            << "ordcli"
            << "Fattura"
            << "lire" << QStringList{"Documenti in valute diverse ! Impossibile il caricamento."};
        QTest::newRow("answered No") << "ordcli"
                                     << "Fattura"
                                     << "no" << QStringList{question};
        QTest::newRow("new invoice pending")
            << "ordcli"
            << "Fattura"
            << "new" << QStringList{"Salvare il documento prima di inserire righe !"};
        QTest::newRow("closed invoice")
            << "ordcli"
            << "Fattura"
            << "closed" << QStringList{"Documento chiuso ! Nessuna modifica sarà memorizzata !"};
        QTest::newRow("delivery notes go into invoices only") << "ddt"
                                                              << "DdT"
                                                              << "" << QStringList{};
        QTest::newRow("orders do not go into orders") << "ordcli"
                                                      << "Ordine da Cliente"
                                                      << "" << QStringList{};
    }
    void refusals() {
        QFETCH(QString, source);
        QFETCH(QString, kindText);
        QFETCH(QString, setup);
        QFETCH(QStringList, messages);
        // Apart from "none" and "no lines", every setup gets a source with two lines, so the
        // refusal has just the cause the row names. For "lire" the source's currency flag is 1
        // against the invoice's 0.
        if (setup == QLatin1String("no lines"))
            addDocument(source, 7, QStringLiteral("2003-11-28"), 0);
        else if (setup != QLatin1String("none"))
            addSource(source, setup == QLatin1String("lire") ? 1 : 0);
        addDocument(QStringLiteral("fattura"), 1, QStringLiteral("2004-03-01"), 0);
        m_db->execute(QStringLiteral("Update Numerazioni set FT = 1"));
        // Only one invoice is stored, so the update without a condition closes the very one the
        // editor will show. It has to run before the editor is built.
        if (setup == QLatin1String("closed"))
            m_db->execute(QStringLiteral("Update fattura set stampata = 1"));

        invoice::DFattura w;
        // The new invoice gets the customer who has the order but is left unsaved, so the refusal
        // is due to the missing save and not to an empty list of orders.
        if (setup == QLatin1String("new")) {
            w.runCommand(DocumentEditor::NewCmd);
            QCOMPARE(w.state(), DocumentEditor::State::New);
            w.chooseParty(m_customer);
        }
        // Drops whatever was shown while the editor was prepared, because the comparison below
        // takes the entire list of messages.
        Messages::clearShown();
        ImportDialog d(sourceOf(source));
        d.setTarget(w);
        // The target is an invoice in every row, so the kind is changed by overwriting this text
        // after setTarget(). That is enough to stop the import: a delivery note with lines goes
        // into the same sort of invoice in importAnswersWhileItWrites(), but not when the text
        // says "DdT".
        d.Text1->setText(kindText);
        d.show();
        // Yes is queued even where no question is due, so an import that missed its refusal would
        // go on and store rows, and the count below would show it.
        Messages::queueAnswer(setup == QLatin1String("no") ? Answer::No : Answer::Yes);
        d.run(ImportDialog::Insert);
        QStringList shown;
        for (const ui::Message& m : Messages::shown())
            shown << m.text;
        QCOMPARE(shown, messages);
        QCOMPARE(value(QStringLiteral("Select count(*) from fattura_voci")).toInt(), 0);
        QVERIFY(entries(d).isEmpty());
    }

    // One import is one transaction: a copy that cannot be stored leaves no row, is reported, and
    // the document is not listed, so a later Insert takes it.
    void failedCopyWritesNothing() {
        addSource(QStringLiteral("ordcli"));
        const qint64 target = addDocument(QStringLiteral("fattura"), 1, QStringLiteral("2004-03-01"), 0);
        // 'Dado' is the last of the three rows written, so the reference line and the first copy
        // are already in when the trigger fires. In SQLite, RAISE(ABORT) undoes only the statement
        // that failed; an empty table afterwards therefore means that the whole transaction was
        // rolled back.
        m_db->executeScript(
            QStringLiteral("CREATE TRIGGER nodado BEFORE INSERT ON fattura_voci WHEN NEW.articolo = "
                           "'Dado' BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
        invoice::DFattura w;
        ImportDialog d(imports::orderSource());
        d.setTarget(w);
        d.show();
        Messages::queueAnswer(Answer::Yes);
        d.run(ImportDialog::Insert);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY(Messages::last().text.contains(QStringLiteral("disco pieno")));
        QVERIFY(lines(QStringLiteral("fattura_voci"), target).isEmpty());
        QVERIFY(entries(d).isEmpty());

        m_db->executeScript(QStringLiteral("DROP TRIGGER nodado"));
        Messages::queueAnswer(Answer::Yes);
        // The same dialog is still open. Had the failed import been listed, this Insert would be
        // refused as a repeat and the three rows would not arrive.
        d.run(ImportDialog::Insert);
        QCOMPARE(lines(QStringLiteral("fattura_voci"), target).size(), 3);
        QCOMPARE(entries(d).size(), 1);
    }

    // The lines of an import are stored off the window's thread: while they are being written the
    // program answers (its timers run) under the window that says so, and the document's lines show
    // once they are all stored, in one transaction.
    void importAnswersWhileItWrites() {
        addSource(QStringLiteral("ddt"));
        const qint64 target = addDocument(QStringLiteral("fattura"), 1, QStringLiteral("2004-03-01"), 0);
        // The trigger calls held_step() after each row stored, so every insert of the import
        // passes through the held step while its transaction is open.
        m_db->executeScript(QStringLiteral(
            "CREATE TRIGGER tenuta AFTER INSERT ON fattura_voci BEGIN SELECT held_step(); END"));
        invoice::DFattura w;
        w.tabs()->setCurrentIndex(1);
        QCOMPARE(w.linesSet()->recordCount(), 0);
        ImportDialog d(imports::deliveryNoteSource());
        d.setTarget(w);
        d.show();
        // True here means that the editor still had no lines when it was looked at during the
        // hold, not that it was showing them.
        bool shownWhileHeld = true;
        // The watch has to exist before Insert starts the writing, and it refers to the editor and
        // the flag, both of which outlive it.
        const HeldStep::Watch held([&] { shownWhileHeld = w.linesSet()->recordCount() == 0; });
        Messages::queueAnswer(Answer::Yes);
        d.run(ImportDialog::Insert);
        QVERIFY(held.answered());
        QVERIFY(held.modal());
        QVERIFY(shownWhileHeld);
        QCOMPARE(lines(QStringLiteral("fattura_voci"), target).size(), 3);
        QCOMPARE(w.linesSet()->recordCount(), 3);
        QCOMPARE(entries(d).size(), 1);
    }

    // The dialog opens with the focus in its list of documents: the user's keys act at once, and Alt+I
    // inserts the document chosen there.
    void opensWithTheFocusInItsList() {
        addSource(QStringLiteral("ordcli"));
        const qint64 target = addDocument(QStringLiteral("fattura"), 1, QStringLiteral("2004-03-01"), 0);
        invoice::DFattura w;
        ImportDialog d(imports::orderSource());
        d.setTarget(w);
        ui::installAccessKeys(&d);
        d.show();
        // Qt reports no focus widget until one of the application's windows is active, so the
        // checks on focus have to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.grid);
        Messages::queueAnswer(Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        // The outcome of the key press is polled for while events are processed, so the test does
        // not depend on the insert being finished when keyClick() returns.
        QTRY_COMPARE(lines(QStringLiteral("fattura_voci"), target).size(), 3);
    }

    // The list of documents moves with the arrow keys as soon as the dialog opens, and again after
    // Insert was refused: its cursor is on a shown column and the focus comes back to it.
    void listAnswersTheArrowKeys() {
        addSource(QStringLiteral("ordcli"));
        // Order 8 has no lines on purpose: it gives the arrow keys a second record to reach, and
        // it makes Insert refuse once the cursor is there.
        addDocument(QStringLiteral("ordcli"), 8, QStringLiteral("2003-12-01"), 0);
        addDocument(QStringLiteral("fattura"), 1, QStringLiteral("2004-03-01"), 0);
        invoice::DFattura w;
        ImportDialog d(imports::orderSource());
        d.setTarget(w);
        ui::installAccessKeys(&d);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Reads the number from the dialog's record set instead of the grid, so the test also
        // proves that the current record follows the cursor.
        const auto shownNumber = [&d] { return d.documents()->field(QStringLiteral("fattura_n")).toInt(); };
        QCOMPARE(shownNumber(), 7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(shownNumber(), 8);
        QVERIFY(!d.grid->isColumnHidden(d.grid->currentIndex().column()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        // No answer is queued, as this refusal comes before any question. Waiting for its text
        // also makes sure that the command has run before the focus is checked.
        QTRY_COMPARE(Messages::last().text, imports::orderSource().noLines);
        QCOMPARE(QApplication::focusWidget(), d.grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(shownNumber(), 7);
    }

    // The prices with VAT of a line copied into a receipt, by the receipt's currency: the VAT rounded
    // up, the amount from price by quantity, the discount left out; an empty rate or quantity counts
    // as 0 there while the copy keeps it empty; a line without a price (a composite's component) gets
    // no price with VAT either. An order without a currency flag is in Euro.
    void receiptValues_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<double>("withVat");
        QTest::addColumn<double>("amountWithVat");
        // Lire are rounded up to whole units: 4 % of 1234 is 49.36, taken as 50, giving 1284; 1234
        // x 7 is 8638, whose VAT of 345.52 becomes 346, giving 8984.
        QTest::newRow("Lire 1234 at 4 x 7")
            << true << QVariant(1234.0) << QVariant(4.0) << QVariant(7.0) << 1284.0 << 8984.0;
        QTest::newRow("Lire -250 at 20 x 2")
            << true << QVariant(-250.0) << QVariant(20.0) << QVariant(2.0) << -300.0 << -600.0;
        QTest::newRow("Euro 0,83 at 10 x 6")
            << false << QVariant(0.83) << QVariant(10.0) << QVariant(6.0) << 0.92 << 5.48;
        // In cents: 4.5 % of 1.78 is 0.0801, taken as 0.09, giving 1.87; on 3.56 it is 0.1602,
        // taken as 0.17, giving 3.73.
        QTest::newRow("Euro 1,78 at 4,5 x 2")
            << false << QVariant(1.78) << QVariant(4.5) << QVariant(2.0) << 1.87 << 3.73;
        QTest::newRow("Euro, no price")
            << false << QVariant() << QVariant(20.0) << QVariant(3.0) << 0.0 << 0.0;
        QTest::newRow("Lire, no quantity")
            << true << QVariant(1000.0) << QVariant(20.0) << QVariant() << 1200.0 << 0.0;
        QTest::newRow("Lire, no rate")
            << true << QVariant(1000.0) << QVariant() << QVariant(2.0) << 1000.0 << 2000.0;
    }
    void receiptValues() {
        QFETCH(bool, lire);
        QFETCH(QVariant, price);
        QFETCH(QVariant, rate);
        QFETCH(QVariant, qty);
        QFETCH(double, withVat);
        QFETCH(double, amountWithVat);
        // In the Euro rows the order's flag is null while the receipt's is 0. The import has to
        // treat the two as the same currency, or it would be refused as in the "lire" case of
        // refusals().
        const qint64 order = addDocument(QStringLiteral("ordcli"), 7, QStringLiteral("2003-11-28"),
                                         lire ? QVariant(1) : QVariant());
        // The discount of 10 and the amount of 1800 are the same in every row and do not follow
        // from price and quantity, so finding them unchanged in the copy shows that they are
        // copied, not worked out again.
        addLine(QStringLiteral("ordcli_voci"), order,
                {"A1", "Articolo", "PZ", qty, rate, price, 10, 1800.0, 5});
        const qint64 target =
            addDocument(QStringLiteral("ricevuta"), 1, QStringLiteral("2004-03-01"), lire ? 1 : 0);
        receipt::DRicevuta w;
        ImportDialog d(imports::orderSource());
        d.setTarget(w);
        d.show();
        Messages::queueAnswer(Answer::Yes);
        d.run(ImportDialog::Insert);
        const QList<QVariantMap> rows = lines(QStringLiteral("ricevuta_voci"), target);
        QCOMPARE(rows.size(), 2);
        const QVariantMap& copy = rows[1];
        QCOMPARE(copy.value("prezzoconiva").toDouble(), withVat);
        QCOMPARE(copy.value("importoconiva").toDouble(), amountWithVat);
        QCOMPARE(copy.value("prezzoconiva").isNull(), price.isNull());
        QCOMPARE(copy.value("importoconiva").isNull(), price.isNull());
        QCOMPARE(copy.value("prezzo").isNull(), price.isNull());
        QCOMPARE(copy.value("qtà").isNull(), qty.isNull());
        QCOMPARE(copy.value("iva").isNull(), rate.isNull());
        QCOMPARE(copy.value("importo").toDouble(), 1800.0);
        QCOMPARE(copy.value("sconto").toInt(), 10);
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after the class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestImports)
#include "tst_imports.moc"
