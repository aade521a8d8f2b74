/*
 * Checks the report engine from formula to PDF: formulas become SQL conditions, JSON definitions
 * become documents, documents become pages, and pages are previewed, printed or saved. Each test,
 * and each row of its data, starts on a new folder and database made by init(), with message boxes
 * and file dialogs answered from a script, and cleanup() takes it all down. Tests of content build
 * a document directly and read its bands or painted texts from a PDF device. Tests of the window
 * open a preview and turn the event loop, because pages and files come in slices between events.
 * Scripted answers, dialog results and the print file have to be set before the command that uses
 * them.
 */
#include "EachTurn.h"
#include "PaintedText.h"
#include "PreviewSlicesHeld.h"
#include "Scratch.h"
#include "ShownReport.h"

#include "platform/db/Database.h"
#include "platform/report/Form2.h"
#include "platform/report/PrintSteps.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QToolBar>

#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using report::ReportError;

namespace {

// The schema and rows that init() loads for every test. Many expected values below come straight
// from here: the customers get the ids 1 to 5 in the order of their inserts, and their credits add
// up to 1000.5 + 500 + 250.25 + 0 = 1750.75, the NULL of Bianchi adding nothing. ITALIAN is not a
// collation SQLite has by itself, so the connection has to supply it. Changing a row here means
// going through the expected lists of the tests.
const char* const Tables = R"(
CREATE TABLE [Anagrafica Azienda] (ragione TEXT, sociale TEXT, indirizzo TEXT, citta TEXT, cap TEXT, pr TEXT,
  natura TEXT, piva TEXT, codfis TEXT, telefo1 TEXT, telefo2 TEXT, telefax TEXT, contatto TEXT, cellulare TEXT,
  email TEXT, codiva TEXT, [attività] TEXT, tribunale TEXT, cciaa TEXT, natoa TEXT, natoil TEXT, banca1 TEXT,
  banca2 TEXT, abi1 TEXT, abi2 TEXT, cab1 TEXT, cab2 TEXT, NCC1 TEXT, NCC2 TEXT, nazione TEXT);
CREATE TABLE clienti ([id cliente] INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT COLLATE ITALIAN, pr TEXT,
  fido REAL, [data nascita] TEXT);
CREATE TABLE articoli (id INTEGER PRIMARY KEY, fornitore TEXT COLLATE ITALIAN, descrizione TEXT);
CREATE TABLE primanota (id INTEGER PRIMARY KEY, anno INTEGER, mese INTEGER, importo REAL);
CREATE TABLE pagamenticlienti (id INTEGER PRIMARY KEY, [da riscuotere] REAL, importo REAL);
CREATE TABLE fattura ([id fattura] INTEGER PRIMARY KEY, [id cliente] INTEGER, anno INTEGER, fattura_n INTEGER,
  Data_fattura TEXT);
CREATE TABLE [righe fattura] (id INTEGER PRIMARY KEY, [id fattura] INTEGER, descrizione TEXT, quantita REAL,
  importo REAL);
INSERT INTO [Anagrafica Azienda] (ragione, sociale, citta, telefo1, telefo2, piva, [attività], NCC1)
  VALUES ('ACME SRL', 'DI PROVA', 'Forlì', '0543 123456', '0543 654321', '01234567890', 'Commercio', '000012345');
INSERT INTO clienti (nome, pr, fido, [data nascita]) VALUES ('Rossi Mario', 'MI', 1000.5, '1970-03-15');
INSERT INTO clienti (nome, pr, fido, [data nascita]) VALUES ('ROSSINI', 'MI', 500, '1980-12-01');
INSERT INTO clienti (nome, pr, fido, [data nascita]) VALUES ('D''ANGELO', 'RM', 250.25, '1975-03-02');
INSERT INTO clienti (nome, pr, fido, [data nascita]) VALUES ('Bianchi', 'RM', NULL, NULL);
INSERT INTO clienti (nome, pr, fido, [data nascita]) VALUES ('Verdi [A]#1', 'TO', 0, '1990-07-20');
INSERT INTO fattura VALUES (1, 1, 2001, 7, '2001-03-05');
INSERT INTO fattura VALUES (2, 3, 2001, 8, '2001-04-10');
INSERT INTO [righe fattura] VALUES (1, 1, 'Viti', 100, 12.5);
INSERT INTO [righe fattura] VALUES (2, 2, 'Bulloni', 10, 1000);
INSERT INTO [righe fattura] VALUES (3, 2, 'Dadi', 3, 234.5);
)";

// A list of customers grouped by province, with the credit totalled.
const char* const CustomerList = R"({
  "title": "Elenco clienti", "layout": "list",
  "select": "[id cliente], nome, pr, fido, [data nascita]", "from": "clienti", "orderBy": "pr, [id cliente]",
  "columns": [
    {"title": "Nome", "field": "nome", "width": 4},
    {"title": "Nato il", "field": "data nascita", "format": "date", "width": 2},
    {"title": "Fido", "field": "fido", "format": "#,##0.00", "width": 2}
  ],
  "groups": [{"field": "pr", "title": "Provincia"}],
  "totals": ["fido"]
})";

// An invoice with its lines.
const char* const Invoice = R"({
  "title": "Fattura", "layout": "document",
  "select": "fattura.*, clienti.nome", "from": "fattura INNER JOIN clienti ON fattura.[id cliente] = clienti.[id cliente]",
  "orderBy": "fattura.[id fattura]",
  "header": {"fields": [
    {"label": "Numero", "field": ["fattura_n", "anno"], "separator": "/"},
    {"label": "Data", "field": "Data_fattura", "format": "date"},
    {"label": "Cliente", "field": "nome"}
  ]},
  "lines": {
    "from": "[righe fattura]", "key": "id fattura", "orderBy": "id",
    "columns": [
      {"title": "Descrizione", "field": "descrizione", "width": 4},
      {"title": "Quantità", "field": "quantita", "format": "#,##0.00"},
      {"title": "Importo", "field": "importo", "format": "#,##0.00"}
    ],
    "totals": ["importo"]
  }
})";

// A quote: lines with a price field, the quantity kept on lines without a price, a footer of totals.
const char* const Quote = R"json({
  "title": "Preventivo", "layout": "document",
  "select": "fattura.*, clienti.nome", "from": "fattura INNER JOIN clienti ON fattura.[id cliente] = clienti.[id cliente]",
  "header": {"fields": [{"label": "Cliente", "field": "nome"}]},
  "lines": {
    "from": "voci", "key": "id fattura", "orderBy": "id", "priceField": "prezzo",
    "columns": [
      {"title": "Codice", "field": "codice", "width": 2},
      {"title": "Descrizione", "field": "articolo", "width": 5},
      {"title": "Quantità", "field": "qtà", "format": "#,##0.000", "width": 1.6, "onTextLine": true},
      {"title": "Prezzo", "field": "prezzo", "format": "#,##0.00###", "width": 1.6},
      {"title": "Sc. %", "field": "sconto", "format": "number", "width": 1},
      {"title": "IVA %", "field": "iva", "format": "0.0", "width": 1},
      {"title": "Importo", "field": "importo", "format": "#,##0.00", "width": 1.2}
    ]
  },
  "footer": [
    {"label": "Riepilogo IVA", "field": "anno"},
    {"label": "", "field": "Data_fattura"},
    {"label": "Totale imponibile", "field": "fattura_n"},
    {"label": "TOTALE PREVENTIVO (Euro)", "field": "fattura_n"}
  ]
})json";

// A list of due dates sized by its content, as the due-dates reports are.
const char* const DueDates = R"json({"title": "Scadenze", "layout": "list", "sizeByContent": true,
    "orientation": "landscape", "select": "nome, pr, fido", "from": "clienti", "where": "[id cliente] = 1",
    "columns": [
      {"title": "Cliente", "field": "nome", "width": 3},
      {"title": "Data", "field": "pr", "width": 2},
      {"title": "Rimanenza", "field": "fido", "format": "#,##0.00", "width": 2.2},
      {"title": "Scadenza 1", "field": "pr", "width": 2.4},
      {"title": "Importo 1", "field": "fido", "format": "#,##0.00", "width": 2.2},
      {"title": "Scadenza 2", "field": "pr", "width": 2.4},
      {"title": "Importo 2", "field": "fido", "format": "#,##0.00", "width": 2.2},
      {"title": "Scadenza 3", "field": "pr", "width": 2.4},
      {"title": "Importo 3", "field": "fido", "format": "#,##0.00", "width": 2.2},
      {"title": "Scadenza 4", "field": "pr", "width": 2.4},
      {"title": "Importo 4", "field": "fido", "format": "#,##0.00", "width": 2.2}
    ]})json";

// Run by the tests that use the Quote definition, on top of Tables. It makes the table of lines,
// empty, and an invoice 9 of customer 1 for the lines to hang on. Data_fattura stays null, so the
// quote's footer line with an empty label has no value either, and fattura_n is 12, the figure
// that the footer prints as the total.
const char* const QuoteLines = R"(
CREATE TABLE voci (id INTEGER PRIMARY KEY, [id fattura] INTEGER, codice TEXT, articolo TEXT, [qtà] REAL, prezzo REAL,
  sconto INTEGER, iva REAL, importo REAL);
INSERT INTO fattura ([id fattura], [id cliente], anno, fattura_n) VALUES (9, 1, 2004, 12);
)";

// QVERIFY returns from the function it stands in, so a file that cannot be opened marks the test
// as failed but leaves only this helper: the caller goes on. A relative name, as init() passes, is
// resolved against the current folder. An existing file is emptied first, so its old text cannot
// remain behind a shorter new one.
void writeFile(const QString& name, const QByteArray& text) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Renders the whole report on a recording device and returns each text in the order it was
// painted. Unlike pageTexts(), which gives a band with its cells joined, this gives the pieces as
// drawn, so a text broken over two lines comes back as two entries. The page has to be set up
// before render(), since the layout is measured on the device.
QStringList paintedTexts(const report::ReportDocument& doc, const QString& file) {
    PaintedText device(file);
    report::ReportRenderer::setUpPage(device, doc.definition.orientation);
    report::ReportRenderer(doc).render(device);
    return device.texts();
}

// Counts the page objects in the raw file. The look-ahead refuses a letter after "/Page", so the
// "/Type /Pages" node of the page tree is not counted as one more page. Latin-1 turns each byte
// into one character, so the binary streams do not upset the search. A file that does not open
// gives -1, which no expected number of pages equals.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// Files of this process cannot grow past `bytes` while it lives (0: no limit set), and a write past it
// fails instead of ending the process.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it has to be ignored before the limit is lowered; a
    // write past the limit then fails with an error that the saving code can report. Only the soft
    // limit changes: the hard one is passed back as it was, which lets the destructor raise the
    // soft limit again without special rights. With 0 the constructor returns before touching
    // anything, and m_set stays false.
    explicit FileSizeLimit(rlim_t bytes) {
        if (bytes == 0) return;
        getrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_before.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit only when the constructor managed to set it. Otherwise m_before may still
    // hold its zeros, and setting those would forbid the process to write any file.
    ~FileSizeLimit() {
        if (m_set) setrlimit(RLIMIT_FSIZE, &m_before);
    }
    // A copy would put the old limit back when it ended, while the first object was still meant to
    // hold the lower one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits found on entry; meaningful only while m_set is true.
    rlimit m_before{};
    bool m_set = false;
};

// Runs the event loop until the preview's print or save has ended.
bool waitForWriting(report::ReportPreview* preview) {
    // True as soon as nothing is being written, false after two minutes. It does not wait for a
    // writing to start: called before the command has taken effect, it would return true at once.
    // The tests therefore trigger the action directly, which starts the writing within the call,
    // or give an access key time to press its button first.
    return QTest::qWaitFor([preview] { return !preview->writing(); }, 120000);
}

// The files in a folder.
QStringList filesIn(const QString& folder) {
    // Hidden files are listed too, so that a temporary file left beside the PDF under a dotted
    // name would show up in the comparison. Folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Deletes windows whose close is waiting for the event loop.
void flushClosedWindows() {
    // A window closed with deferred deletion still exists until that event is delivered, and
    // simply processing events may leave it pending. Naming the event type delivers the deletions
    // now, for every receiver, since the first argument is null. Tests call this before they check
    // that Form2 is gone or count the forms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Goes through all the widgets of the application rather than asking Form2::instance(), so it also
// counts an older form that the instance no longer refers to. A form inside an MDI frame is a
// child and not a top-level window, which is why topLevelWidgets() would not do.
int openForms() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        if (qobject_cast<report::Form2*>(w)) ++n;
    }
    return n;
}

} // namespace

// Qt Test runs the private slots in their order. A slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row, and init() and cleanup() surround each
// of those runs. No test can therefore count on what another one left in the database or the
// folder.
class TestReport : public QObject {
    Q_OBJECT

private:
    // The folder of the current run, made by init() before the database and dropped by cleanup()
    // after it, so that the database is let go while its folder still exists.
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // Parses and builds in one call, with no window and no event loop, so the document is there
    // when the call returns. An empty formula leaves all the rows the definition selects. A
    // ReportError is not caught here and reaches the test.
    report::ReportDocument build(const QByteArray& definition, const QString& formula = {}) {
        return report::ReportDocument::build(
            *m_db, report::ReportDefinition::parse(definition, QStringLiteral("prova")), formula);
    }

    // Lays the document out on a PDF writer, which is there to give the page size and the font
    // measures. The result has one list for each page and one entry for each band, its cells
    // joined with " | ": a list's page starts with "Elenco clienti | Pagina 1 di 1", then come the
    // headings and the rows. An empty cell keeps its separators, so the position of a value can be
    // checked.
    QList<QStringList> pageTexts(const report::ReportDocument& doc) {
        QPdfWriter writer(m_scratch->file(QStringLiteral("misura.pdf")));
        report::ReportRenderer::setUpPage(writer, doc.definition.orientation);
        return report::ReportRenderer(doc).pageTexts(writer);
    }

    // Many customers of one province at once, each with a credit of 10.
    void addManyCustomers(int count) {
        // One statement makes all the rows, which matters with the 30000 of the long previews. The
        // recursion starts at 1 and adds a row while i is below the count, so 3 gives i = 1, 2, 3.
        // The first row comes before the test of the limit, so a count of 0 still inserts one
        // customer.
        m_db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO clienti (nome, pr, fido) SELECT 'Cliente ' || i, 'BO', 10 FROM n"),
            {count});
    }

    // The preview of the customers with a credit, in its window shown and active, with more than one
    // page laid out (or every one); null when it did not open.
    report::ReportPreview* showCustomersPreview() {
        // The control lives only as long as this call, while the preview goes on inside Form2. The
        // formula also takes the three customers of Tables with a credit of 10 or more, so the
        // rows are three more than those a test added.
        report::ReportControl cri;
        if (!report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}))
            return nullptr;
        report::ReportPreview* preview = report::Form2::instance()->preview();
        QWidget* window = preview->window();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) return nullptr;
        // Waits for a second page so that a caller can turn to it. The other condition ends the
        // wait for a report that has a single page, where a second one would never come. When the
        // wait runs out the result is null, which callers check with QVERIFY.
        return turnsUntil([&] { return preview->pageCount() > 1 || preview->layoutComplete(); }) ? preview
                                                                                                 : nullptr;
    }

    // clienti.pdf in a folder made for it, where nothing else is.
    QString pdfInFolderOfItsOwn() {
        // The folder is made here, but not the file. Because nothing else is written in it,
        // filesIn() on this folder can be compared with the exact list of files expected after a
        // save.
        const QString folder = m_scratch->file(QStringLiteral("documenti"));
        QDir().mkpath(folder);
        return QDir(folder).filePath(QStringLiteral("clienti.pdf"));
    }

    // Unlike addManyCustomers(), this numbers from 0 and shares the rows between two provinces:
    // even numbers go to FI and odd ones to BO, so a grouped list has more groups to print. Each
    // row adds 10 of credit: with 200 rows the grand total goes from 1750.75 to 3750.75.
    void addCustomers(int count) {
        for (int i = 0; i < count; ++i)
            m_db->execute(QStringLiteral("INSERT INTO clienti (nome, pr, fido) VALUES (?, ?, ?)"),
                          {QStringLiteral("Cliente %1").arg(i),
                           i % 2 ? QStringLiteral("BO") : QStringLiteral("FI"), 10});
    }

private slots:
    // The order matters: the folder comes first, then the database and its tables, then the report
    // files that the previews load by name. Messages and file dialogs are switched to their
    // scripts so that no modal window waits for a user, and the print file is cleared, which
    // printWithoutPrinter() depends on.
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = db::Database::create(QStringLiteral("ambrevo4.mdb"));
        m_db->executeScript(QString::fromUtf8(Tables));
        m_scratch->copyResource(QStringLiteral("reports/k4ana.rpt"));
        writeFile(QStringLiteral("k4cli.rpt"), CustomerList);
        ui::Messages::startScript();
        ui::CommonDialogs::startScript();
        report::setPrintToFile({});
    }

    // Runs also after a test that failed halfway, so it resets whatever a test may have changed:
    // the pages per slice, the print file, the scripts. The preview is closed and its deletion
    // delivered before the database and the folder go, since a preview may still be reading rows
    // or writing a file.
    void cleanup() {
        report::Form2::closeIfOpen();
        flushClosedWindows();
        report::ReportPreview::setPagesPerSlice(0);
        report::setPrintToFile({});
        ui::Messages::stopScript();
        ui::CommonDialogs::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    // The columns have to be added before the rows, and each row streams its values in that same
    // order. Five tables are listed in the source so that every formula below finds its fields
    // there; the last row replaces them with a join of its own.
    void formulaToSql_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");

        const QString all = QStringLiteral("clienti, articoli, primanota, pagamenticlienti, fattura");
        // A formula of blanks alone is no condition: the SQL is empty and has no parameters, and
        // not an error.
        QTest::newRow("blank") << all << "  "
                               << "" << QVariantList{};
        QTest::newRow("key") << all << "{clienti.id cliente}=12"
                             << "[clienti].[id cliente] = ?" << QVariantList{12LL};
        QTest::newRow("like glued") << all << "{articoli.fornitore}like'D?ANGELO'"
                                    << "[articoli].[fornitore] LIKE ?"
                                    << QVariantList{QStringLiteral("D?ANGELO")};
        QTest::newRow("and") << all << "{primanota.anno}=2001 and {primanota.mese}=3"
                             << "[primanota].[anno] = ? AND [primanota].[mese] = ?"
                             << QVariantList{2001LL, 3LL};
        QTest::newRow("field with blank") << all << "{pagamenticlienti.da riscuotere}>0"
                                          << "[pagamenticlienti].[da riscuotere] > ?" << QVariantList{0LL};
        // The table is written {Fattura...} in the formula and comes out as [fattura], the
        // spelling of the source. The blank between Month and its parenthesis does not matter.
        QTest::newRow("month") << all << "{fattura.anno}=2001 and Month ({Fattura.Data_fattura})=3"
                               << "[fattura].[anno] = ? AND Month([fattura].[Data_fattura]) = ?"
                               << QVariantList{2001LL, 3LL};
        QTest::newRow("names as stored") << all << "{CLIENTI.NOME}<>'x'"
                                         << "[clienti].[nome] <> ?" << QVariantList{QStringLiteral("x")};
        // The doubled parentheses are expected: one pair is the formula's own group, the other
        // comes with NOT. The minus sign is taken into the number, so a single parameter of -1.5
        // is bound.
        QTest::newRow("not or parentheses")
            << all << "not ({clienti.nome} = \"O'Brien\" or {clienti.fido} <= -1.5)"
            << "NOT (([clienti].[nome] = ? OR [clienti].[fido] <= ?))"
            << QVariantList{QStringLiteral("O'Brien"), -1.5};
        QTest::newRow("doubled quote") << all << "{clienti.nome}='It''s'"
                                       << "[clienti].[nome] = ?" << QVariantList{QStringLiteral("It's")};
        // In the expected pattern # and [ would be wildcards, so each is put in brackets to stand
        // for itself, while the * goes on as a wildcard: A#[1]* becomes A, [#], [[], 1, ], *. The
        // closing bracket needs nothing, as no bracket is open before it.
        QTest::newRow("like keeps # and [ literal")
            << all << "{articoli.fornitore} like 'A#[1]*'"
            << "[articoli].[fornitore] LIKE ?" << QVariantList{QStringLiteral("A[#][[]1]*")};
        // Date() with constants is worked out while the formula is read and bound as text with
        // two-digit month and day. Dates are stored in that form, so comparing the texts gives the
        // order of the days.
        QTest::newRow("date") << all << "{fattura.Data_fattura} >= Date(2001, 3, 1)"
                              << "[fattura].[Data_fattura] >= ?"
                              << QVariantList{QStringLiteral("2001-03-01")};
        // Once a table has an alias, SQL no longer accepts its own name. The formula may use
        // either, and both come out as the alias: {f.id fattura} and {fattura.Data_fattura} give
        // [f], {righe fattura.importo} gives [r], although that alias is written without AS.
        QTest::newRow("alias")
            << "fattura AS f INNER JOIN [righe fattura] r ON f.[id fattura] = r.[id fattura]"
            << "{f.id fattura}=2 and {righe fattura.importo}>=0 and Year({fattura.Data_fattura})=2001"
            << "[f].[id fattura] = ? AND [r].[importo] >= ? AND Year([f].[Data_fattura]) = ?"
            << QVariantList{2LL, 0LL, 2001LL};
    }

    void formulaToSql() {
        QFETCH(QString, from);
        QFETCH(QString, formula);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        // Only the source matters here, so the query is made with "*" and no condition or order.
        // It is given the database as well as the source: the row "names as stored" expects
        // CLIENTI.NOME to come out with the spelling of the table.
        const report::ReportQuery query(*m_db, report::QueryDef{QStringLiteral("*"), from, {}, {}});
        const report::SqlCondition condition = query.condition(formula);
        // The text and the parameters are compared apart: each constant of the formula has to be a
        // ? in the SQL, with its value at the same place in the list.
        QCOMPARE(condition.sql, sql);
        QCOMPARE(condition.params, params);
    }

    // The source of these formulas is clienti alone. So articoli, which does exist in the
    // database, is refused just as a table that does not exist, because the report does not read
    // it. Other rows stop too early, go on after a complete comparison, or compare nothing at all;
    // the last one names 30 February.
    void formulaErrors_data() {
        QTest::addColumn<QString>("formula");
        QTest::newRow("unknown field") << "{clienti.cognome}='x'";
        QTest::newRow("table not read by the report") << "{articoli.fornitore}='x'";
        QTest::newRow("unknown table") << "{nessuna.id}=1";
        QTest::newRow("unbalanced quote") << "{clienti.nome}='abc";
        QTest::newRow("injection") << "{clienti.nome}='x' ; drop table clienti";
        QTest::newRow("comment") << "{clienti.nome}='x' -- ";
        QTest::newRow("incomplete") << "{clienti.nome}=";
        QTest::newRow("stray parenthesis") << "{clienti.fido}=1)";
        QTest::newRow("no table") << "{nome}='x'";
        QTest::newRow("unclosed brace") << "{clienti.nome='x'";
        QTest::newRow("bare literal") << "'x'";
        QTest::newRow("bad date") << "{clienti.data nascita}=Date(2001,2,30)";
    }

    // A formula that cannot be read is an error of its own, and neither it nor any query runs.
    void formulaErrors() {
        // The same formula is tried twice: directly on the query, where the error number can be
        // seen, and then through preview(), where the caller gets only false.
        QFETCH(QString, formula);
        const report::ReportQuery query(
            *m_db, report::QueryDef{QStringLiteral("*"), QStringLiteral("clienti"), {}, {}});
        try {
            query.condition(formula);
            // QFAIL leaves the test by returning, not by throwing, so the catch below does not
            // take it for the expected error.
            QFAIL("the formula was accepted");
        } catch (const ReportError& e) {
            QCOMPARE(e.number, report::err::FormulaError);
        }

        report::ReportControl cri;
        // A formula refused by preview() differs from a missing report file: no message is shown
        // and the form stays open, only without a preview in it. The five customers are counted to
        // see that the table is untouched.
        QVERIFY(!report::preview(cri, {QStringLiteral("k4cli.rpt"), formula}));
        QVERIFY(ui::Messages::shown().isEmpty());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM clienti")).toInt(), 5);
        QVERIFY(report::Form2::instance()->preview() == nullptr);
    }

    // Each table is written as name=alias, with nothing after the sign when it has no alias. The
    // nested row has a comma inside Left(f.x, 2) and field names in its ON clauses: a reader that
    // simply split the text at commas, or took every name for a table, would give a different
    // list.
    void tablesOfFrom_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("tables"); // name=alias
        QTest::newRow("bracketed") << "[Anagrafica Azienda]" << QStringList{"Anagrafica Azienda="};
        QTest::newRow("comma") << "clienti, articoli a" << QStringList{"clienti=", "articoli=a"};
        QTest::newRow("nested joins") << "(fattura AS f INNER JOIN clienti ON f.[id cliente] = clienti.[id "
                                         "cliente]) LEFT JOIN [righe fattura] "
                                         "ON Left(f.x, 2) = [righe fattura].y"
                                      << QStringList{"fattura=f", "clienti=", "righe fattura="};
    }

    void tablesOfFrom() {
        QFETCH(QString, from);
        QFETCH(QStringList, tables);
        QStringList found;
        for (const report::TableRef& t : report::ReportQuery::tablesOf(from))
            found << t.name + u'=' + t.alias;
        QCOMPARE(found, tables);
    }

    // The ids refer to the customers in Tables, so each row can be checked by hand. Month 3 finds
    // 1970-03-15 and 1975-03-02, ids 1 and 3. The range of dates leaves ids 2 and 3, since 1970 is
    // too early and 1990-07-20 too late. Customer 4 has neither credit nor date, and a comparison
    // with null is not true, so conditions on those fields leave it out.
    void formulaSelectsRows_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("none") << "" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("like ignores case") << "{clienti.nome} like 'ross*'" << QList<int>{1, 2};
        QTest::newRow("like one character") << "{clienti.nome}like'D?ANGELO'" << QList<int>{3};
        QTest::newRow("like brackets literal") << "{clienti.nome} like '*[A]#1'" << QList<int>{5};
        QTest::newRow("equal ignores case") << "{clienti.nome} = 'rossini'" << QList<int>{2};
        QTest::newRow("month of ISO date") << "Month ({clienti.data nascita})=3" << QList<int>{1, 3};
        QTest::newRow("dates compare as text")
            << "{clienti.data nascita} >= '1975-01-01' and {clienti.data nascita} < Date(1990,1,1)"
            << QList<int>{2, 3};
        // Of the credits above 0 two are in MI and are taken out by the negated part, which leaves
        // customer 3. Customer 4 falls out for its null credit and customer 5 for its credit of 0.
        QTest::newRow("not") << "{clienti.fido}>0 and not ({clienti.pr}='MI')" << QList<int>{3};
        QTest::newRow("or") << "{clienti.pr}='RM' or {clienti.id cliente}=1" << QList<int>{1, 3, 4};
    }

    void formulaSelectsRows() {
        QFETCH(QString, formula);
        QFETCH(QList<int>, ids);
        // The definition has no "select" and prints just the name, yet the id is read from the
        // rows below: without a list of fields the document keeps those of the source. The order
        // by id makes the comparison with the expected list stable.
        const report::ReportDocument doc =
            build(R"({"layout": "list", "from": "clienti", "orderBy": "[id cliente]",
                      "columns": [{"field": "nome"}]})",
                  formula);
        QList<int> found;
        for (int r = 0; r < doc.rows.rowCount(); ++r)
            found << doc.rows.value(r, QStringLiteral("id cliente")).toInt();
        QCOMPARE(found, ids);
    }

    // Each text has one thing wrong with it: the JSON is cut short, the source is missing, the
    // layout is not a known one, a column has no field, a document has no lines, or a number is
    // out of its range, as five columns in the header or a block of width 0.
    void definitionErrors_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"title\": ");
        QTest::newRow("no source") << QByteArray(R"({"layout": "list", "columns": [{"field": "a"}]})");
        QTest::newRow("unknown layout") << QByteArray(R"({"layout": "grid", "from": "clienti"})");
        QTest::newRow("column without field")
            << QByteArray(R"({"from": "clienti", "columns": [{"title": "A"}]})");
        QTest::newRow("document without lines")
            << QByteArray(R"({"layout": "document", "from": "fattura", "header": {"fields": []}})");
        QTest::newRow("header blocks in five columns") << QByteArray(
            R"({"layout": "document", "from": "fattura", "header": {"columns": 5, "fields": []},
                "lines": {"from": "voci", "key": "id fattura", "columns": [{"field": "importo"}]}})");
        QTest::newRow("footer block of width 0") << QByteArray(
            R"({"layout": "document", "from": "fattura", "header": {"fields": []},
                "lines": {"from": "voci", "key": "id fattura", "columns": [{"field": "importo"}]},
                "footer": {"columns": 2, "fields": [{"label": "Totale", "field": "totale", "block": true,
                                                     "width": 0}]}})");
    }

    // No database is involved: parse() gets the text and a name, so these faults are found before
    // anything is read. That is why the definitions may speak of a table voci that this run has
    // not created.
    void definitionErrors() {
        QFETCH(QByteArray, json);
        try {
            report::ReportDefinition::parse(json, QStringLiteral("k4prova.rpt"));
            QFAIL("the definition was accepted");
        } catch (const ReportError& e) {
            QCOMPARE(e.number, report::err::BadDefinition);
        }
    }

    // init() copies the file as k4ana.rpt and the test asks for K4ANA.RPT. On a file system that
    // tells the cases apart, a plain open would not find it, so the loader has to look for the
    // name without regard to case. A name that matches nothing gives an error number of its own.
    void reportFileFoundWhateverTheCase() {
        QCOMPARE(report::ReportDefinition::load(QStringLiteral("K4ANA.RPT")).title,
                 QStringLiteral("Anagrafica Azienda"));
        try {
            report::ReportDefinition::load(QStringLiteral("k4nonc.rpt"));
            QFAIL("a missing file was read");
        } catch (const ReportError& e) {
            QCOMPARE(e.number, report::err::FileNotFound);
        }
    }

    void companyCard() {
        const report::ReportDocument doc = report::ReportDocument::build(
            *m_db, report::ReportDefinition::load(QStringLiteral("k4ana.rpt")), QString());
        // The card comes from the report file itself, not from a text in this test. An empty
        // missingFields means that the fields it names were all found in the table, and a failure
        // prints the names that were not.
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
        const QList<QStringList> pages = pageTexts(doc);
        QCOMPARE(pages.size(), 1);
        const QStringList& page = pages.first();
        QCOMPARE(page.first(), QStringLiteral("Anagrafica Azienda | Pagina 1 di 1"));
        // The second line of the name stands under the first.
        QVERIFY(page.contains(QStringLiteral("Ragione sociale | ACME SRL\nDI PROVA")));
        // Labels and values make one band, and the two phone numbers share one value with a dash
        // between them. The account keeps its leading zeros because it is text and not a number.
        // "Banche" stands as a band without a value joined to it.
        QVERIFY(page.contains(QStringLiteral("Città | Forlì")));
        QVERIFY(page.contains(QStringLiteral("Telefono | 0543 123456 - 0543 654321")));
        QVERIFY(page.contains(QStringLiteral("Attività | Commercio")));
        QVERIFY(page.contains(QStringLiteral("Partita IVA | 01234567890")));
        QVERIFY(page.contains(QStringLiteral("C/C | 000012345")));
        QVERIFY(page.contains(QStringLiteral("Banche")));
        // The same two fields of the name are joined differently: with a line break on the card,
        // with a blank in the company's name that the document keeps.
        QCOMPARE(doc.company, QStringLiteral("ACME SRL DI PROVA"));
    }

    void listGroupsAndTotals() {
        const QList<QStringList> pages = pageTexts(build(CustomerList));
        QCOMPARE(pages.size(), 1);
        // The order by province keeps each group together, so a total closes it when the province
        // changes. A null credit prints as an empty cell and a credit of 0 as 0,00, although both
        // leave the sum as it is: RM gives 250,25 and TO 0,00. The three totals, 1.500,50 + 250,25
        // + 0,00, make the 1.750,75 at the end.
        const QStringList expected = {
            QStringLiteral("Elenco clienti | Pagina 1 di 1"),
            QStringLiteral("Nome | Nato il | Fido"),
            QStringLiteral("Provincia: MI"),
            QStringLiteral("Rossi Mario | 15/03/1970 | 1.000,50"),
            QStringLiteral("ROSSINI | 01/12/1980 | 500,00"),
            QStringLiteral("Totale MI |  | 1.500,50"),
            QStringLiteral("Provincia: RM"),
            QStringLiteral("D'ANGELO | 02/03/1975 | 250,25"),
            QStringLiteral("Bianchi |  | "),
            QStringLiteral("Totale RM |  | 250,25"),
            QStringLiteral("Provincia: TO"),
            QStringLiteral("Verdi [A]#1 | 20/07/1990 | 0,00"),
            QStringLiteral("Totale TO |  | 0,00"),
            QStringLiteral("Totale generale |  | 1.750,75"),
        };
        QCOMPARE(pages.first(), expected);
    }

    // Long lists run over several pages, each with the column headings, and the totals follow the last row.
    void listSpansPages() {
        // Only the added customers have names starting with "Cliente ", so the count of 200 shows
        // that no row is lost or repeated at a page break; the five of Tables are not counted. The
        // grand total is checked as 200 times 10 plus the 1.750,75 they already had.
        addCustomers(200);
        const QList<QStringList> pages = pageTexts(build(CustomerList));
        QVERIFY(pages.size() > 2);
        int rows = 0;
        for (int p = 0; p < pages.size(); ++p) {
            QCOMPARE(pages.at(p).first(),
                     QStringLiteral("Elenco clienti | Pagina %1 di %2").arg(p + 1).arg(pages.size()));
            QCOMPARE(pages.at(p).at(1), QStringLiteral("Nome | Nato il | Fido"));
            for (const QString& line : pages.at(p))
                rows += line.startsWith(QLatin1String("Cliente ")) ? 1 : 0;
        }
        QCOMPARE(rows, 200);
        QCOMPARE(pages.last().last(), QStringLiteral("Totale generale |  | 3.750,75"));
    }

    void documentWithLines() {
        // Invoice 2 belongs to customer 3 and has two lines, found through the key "id fattura".
        // The number 8/2001 is made of two fields with the separator between them, and the total
        // is 1.000,00 + 234,50. The formula filters the invoices, and the lines follow from the
        // invoice chosen.
        const QList<QStringList> pages = pageTexts(build(Invoice, QStringLiteral("{fattura.id fattura}=2")));
        QCOMPARE(pages.size(), 1);
        const QStringList expected = {
            QStringLiteral("Fattura | Pagina 1 di 1"),
            QStringLiteral("Numero | 8/2001"),
            QStringLiteral("Data | 10/04/2001"),
            QStringLiteral("Cliente | D'ANGELO"),
            QStringLiteral("Descrizione | Quantità | Importo"),
            QStringLiteral("Bulloni | 10,00 | 1.000,00"),
            QStringLiteral("Dadi | 3,00 | 234,50"),
            QStringLiteral("Totale |  | 1.234,50"),
        };
        QCOMPARE(pages.first(), expected);
        // Without a formula each invoice starts its own page.
        QCOMPARE(pageTexts(build(Invoice)).size(), 2);
    }

    // A line without a price prints its text and its quantity where it has one, never zeros.
    void linesWithoutPricePrintAsText() {
        m_db->executeScript(QString::fromUtf8(QuoteLines));
        // Adds a line to invoice 9 with the discount fixed at 0. The id is given by SQLite and
        // grows with each insert, and the definition orders by it, so the lines print in the order
        // of the calls below.
        const auto line = [this](const QVariant& code, const QString& text, const QVariant& qty,
                                 const QVariant& price, const QVariant& rate, const QVariant& amount) {
            m_db->execute(
                QStringLiteral("INSERT INTO voci ([id fattura], codice, articolo, [qtà], prezzo, sconto, "
                               "iva, importo) VALUES (9, ?, ?, ?, ?, 0, ?, ?)"),
                {code, text, qty, price, rate, amount});
        };
        line(QStringLiteral("KIT"), QStringLiteral("Kit ruote"), 1, 50, 20, 50);
        line(QVariant(), QStringLiteral("Ruota"), 4, 0, QVariant(), 0);                          // component
        line(QString(), QStringLiteral("Esente art. 8"), QVariant(), QVariant(), 0, QVariant()); // exemption
        line(QString(), QStringLiteral("Rif. DdT n. 3"), 0, 0, 0, 0);                            // reference
        const QList<QStringList> pages = pageTexts(build(Quote, QStringLiteral("{fattura.id fattura}=9")));
        QCOMPARE(pages.size(), 1);
        // Skips the title, the customer and the headings, and takes the four lines that follow.
        const QStringList bands = pages.first().mid(3, 4);
        // A price of 0 counts as no price, just as a null one does. The first line has a price, so
        // even its discount of 0 is printed. The others lose discount, rate and amount, and keep
        // the quantity because that column has "onTextLine": 4 prints as 4,000, while a null
        // quantity or one of 0 stays blank. The extra parentheses keep the commas of the list from
        // splitting the macro's arguments.
        QCOMPARE(bands, (QStringList{
                            QStringLiteral("KIT | Kit ruote | 1,000 | 50,00 | 0 | 20,0 | 50,00"),
                            QStringLiteral(" | Ruota | 4,000 |  |  |  | "),
                            QStringLiteral(" | Esente art. 8 |  |  |  |  | "),
                            QStringLiteral(" | Rif. DdT n. 3 |  |  |  |  | "),
                        }));
    }

    // Every text of a document's lines is painted in one size, the headings too: each figure column is
    // as wide as its widest figure needs, so that a large amount is not written smaller.
    void columnsKeepOneSize() {
        m_db->executeScript(QString::fromUtf8(QuoteLines));
        // The widest amount is the one in the middle, and narrower ones stand before and after it,
        // so the width cannot come from the first or the last row alone.
        for (double amount : {12.5, 1234567.25, 7.0})
            m_db->execute(
                QStringLiteral("INSERT INTO voci ([id fattura], codice, articolo, [qtà], prezzo, sconto, "
                               "iva, importo) VALUES (9, 'A', 'Vite', 1, 1, 0, 20, ?)"),
                {amount});
        PaintedText device(m_scratch->file(QStringLiteral("misure.pdf")));
        const report::ReportDocument doc = build(Quote, QStringLiteral("{fattura.id fattura}=9"));
        report::ReportRenderer::setUpPage(device, doc.definition.orientation);
        report::ReportRenderer(doc).render(device);
        const QStringList texts = device.texts();
        const QList<double> points = device.points();
        // Collects the sizes at which the wanted texts were painted, relying on texts and points
        // having the same index. A set of one element says two things at once: at least one of the
        // texts was found, and all those found have the same size.
        const auto sizesOf = [&](const QStringList& wanted) {
            QSet<double> sizes;
            for (int i = 0; i < texts.size(); ++i)
                if (wanted.contains(texts.at(i))) sizes.insert(points.at(i));
            return sizes;
        };
        const QSet<double> amounts = sizesOf({"Importo", "12,50", "1.234.567,25", "7,00"});
        QCOMPARE(amounts.size(), 1);
        const QSet<double> plain = sizesOf({"Descrizione", "Vite", "Codice", "A", "Prezzo", "1,00", "20,0"});
        QCOMPARE(plain.size(), 1);
        QCOMPARE(*amounts.begin(), *plain.begin());
        // The body size of a document's lines. Comparing with the number, and not just the columns
        // with each other, would also catch the whole table being made smaller.
        QCOMPARE(*plain.begin(), 8.0);
    }

    // The totals that follow the lines never stand alone on a page: whatever the number of lines,
    // the page with the document's total also holds a line.
    void totalsStayWithTheLastLines() {
        m_db->executeScript(QString::fromUtf8(QuoteLines));
        // Keeps the largest number of pages met. Without the check after the loop, the test would
        // pass even if 70 lines fitted on one page and no page break had been tried.
        int pagesSeen = 1;
        // One more line is added at each turn and the report is built again, so the end of the
        // lines moves down the page a line at a time and passes through each position near the
        // break. The figure after the total stays 12, since the footer prints fattura_n and not a
        // sum.
        for (int lines = 1; lines <= 70; ++lines) {
            m_db->execute(
                QStringLiteral("INSERT INTO voci ([id fattura], codice, articolo, [qtà], prezzo, sconto, "
                               "iva, importo) VALUES (9, 'A', 'Vite', 1, 2, 0, 20, 2)"));
            const QList<QStringList> pages =
                pageTexts(build(Quote, QStringLiteral("{fattura.id fattura}=9")));
            pagesSeen = std::max(pagesSeen, int(pages.size()));
            const QStringList& last = pages.last();
            QVERIFY2(last.last().startsWith(QLatin1String("TOTALE PREVENTIVO (Euro) | 12")),
                     qPrintable(last.join(u'\n')));
            QVERIFY2(!last.filter(QStringLiteral("A | Vite")).isEmpty(),
                     qPrintable(QStringLiteral("%1 lines: %2").arg(lines).arg(last.join(u'\n'))));
            // The footer line with neither label nor value leaves no band.
            QVERIFY(!last.contains(QStringLiteral(" | ")));
        }
        QVERIFY(pagesSeen > 1);
    }

    void previewOpensForm2() {
        // A form made on its own has a blank for its title; the real title comes with the preview,
        // as checked below.
        QCOMPARE(report::Form2().windowTitle(), QStringLiteral(" "));
        report::ReportControl cri;
        // Here the control is given the file name and preview() gets no request, the other way to
        // open a report besides passing name and formula together.
        cri.setReportFileName(QStringLiteral("k4ana.rpt"));
        QVERIFY(report::preview(cri));
        report::Form2* form = report::Form2::instance();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Anteprima di stampa"));
        QCOMPARE(form->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(cri.parentWindow(), form);
        QVERIFY(form->preview());
        // Its rows are read aside: its page comes once they are there, however long that takes.
        QCOMPARE(completePreview(), form->preview());
        QCOMPARE(form->preview()->pageCount(), 1);
        QVERIFY(ui::Messages::shown().isEmpty());
        // A busy cursor put up for the work must be gone by now, or the whole application would
        // keep it.
        QVERIFY(!QApplication::overrideCursor());
    }

    void previewInsideMainWindow() {
        QMdiArea area;
        // The area is announced only while the preview opens and taken back at once: it is a local
        // object, and a later test must not find a pointer to it.
        ui::Windows::setMdiArea(&area);
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4ana.rpt"), {}}));
        ui::Windows::setMdiArea(nullptr);
        // Inside an area the form is wrapped in a frame, so title and buttons have to be checked
        // on the parent and not on the form.
        auto* frame = qobject_cast<QMdiSubWindow*>(report::Form2::instance()->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->mdiArea(), &area);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Anteprima di stampa"));
        QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Closed before the area goes out of scope, with the deletion delivered, so that the count
        // shows that the form went together with its frame.
        report::Form2::closeIfOpen();
        flushClosedWindows();
        QCOMPARE(openForms(), 0);
    }

    void twoPreviewsLeaveOneForm2() {
        report::ReportControl company;
        report::ReportControl customers;
        QVERIFY(report::preview(company, {QStringLiteral("k4ana.rpt"), {}}));
        QVERIFY(
            report::preview(customers, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.pr}='MI'")}));
        // The form replaced by the second preview may still be waiting for its deletion; counted
        // before this, it could be taken for a second open one.
        flushClosedWindows();
        QCOMPARE(openForms(), 1);
        const report::ReportDocument* shown = shownReport();
        QVERIFY(shown);
        QCOMPARE(shown->definition.title, QStringLiteral("Elenco clienti"));
        // Two customers have the province MI. The number shows that the document on view is the
        // second one, with its own formula applied.
        QCOMPARE(shown->rows.rowCount(), 2);
    }

    void printWithoutPrinter() {
        // With a printer installed the test would really print, since init() has cleared the print
        // file.
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("a printer is installed on this machine");
        report::ReportControl cri;
        cri.setReportFileName(QStringLiteral("k4ana.rpt"));
        QVERIFY(report::preview(cri));
        // Without a printer the print gives false and a single message, and the preview that was
        // open before the call is gone afterwards. The question is turned off so that the one
        // message counted is that of the missing printer.
        QVERIFY(!report::print(cri, {.ask = false}));
        QCOMPARE(ui::Messages::shown().size(), 1);
        const ui::Message m = ui::Messages::last();
        QCOMPARE(m.text, QStringLiteral("Nessuna stampante definita. Impossibile stampare !"));
        QCOMPARE(m.title, QStringLiteral("Attenzione"));
        QCOMPARE(m.icon, ui::Icon::Information);
        QCOMPARE(m.buttons, ui::Buttons::Ok);
        QVERIFY(!report::Form2::instance());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The page label names the page shown as the user moves through the preview.
    void pageLabelFollowsThePage() {
        addCustomers(120);
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        report::ReportPreview* preview = completePreview();
        QVERIFY(preview);
        // The clicks go to the buttons of the tool bar, so the window has to be shown before them.
        preview->window()->show();
        const int pages = preview->pageCount();
        QVERIFY(pages > 1);
        auto* label = preview->findChild<QLabel*>(QStringLiteral("numeroPagina"));
        auto* bar = preview->findChild<QToolBar*>(QStringLiteral("comandi"));
        // Finds the action by its object name and clicks the button that the bar made for it, so
        // the path is that of a user and not a call to trigger(). The names "comandi",
        // "numeroPagina", "next" and "previous" are thus relied on by this test.
        auto click = [&](const char* action) {
            QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(action))),
                              Qt::LeftButton);
        };
        QCOMPARE(label->text(), QStringLiteral("Pagina 1 di %1").arg(pages));
        click("next");
        QCOMPARE(preview->currentPage(), 2);
        QCOMPARE(label->text(), QStringLiteral("Pagina 2 di %1").arg(pages));
        click("previous");
        QCOMPARE(label->text(), QStringLiteral("Pagina 1 di %1").arg(pages));
    }

    // The printed pages are the previewed ones, and the control keeps the preview's formula.
    void printToFile() {
        // With these 120 and the three of Tables that pass the formula, the report takes more than
        // one page. This is needed: with a single page, a print that had lost the formula could
        // have the same number of pages as the preview.
        addCustomers(120);
        const QString pdf = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(pdf);
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        QVERIFY(completePreview());
        const int previewed = completePreview()->pageCount();
        QVERIFY(previewed > 1);

        // The answer is queued first because print() asks its question within the call.
        ui::Messages::queueAnswer(ui::Answer::Yes);
        // No formula is passed here, so the print has to use the one that the preview left in the
        // control. The file is complete when the call returns, and its pages can be counted
        // without waiting.
        QVERIFY(report::print(cri));
        const ui::Message question = ui::Messages::last();
        QCOMPARE(question.text, QStringLiteral("Confermi la stampa ?"));
        QCOMPARE(question.title, QStringLiteral("Richiesta"));
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.icon, ui::Icon::Question);
        QCOMPARE(question.defaultAnswer, ui::Answer::No);
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(pdfPages(pdf), previewed);
        QVERIFY(report::Form2::instance()); // this print leaves the preview open
        QVERIFY(!QApplication::overrideCursor());
    }

    void answerNoPrintsNothing() {
        const QString pdf = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(pdf);
        report::ReportControl cri;
        cri.setReportFileName(QStringLiteral("k4ana.rpt"));
        ui::Messages::queueAnswer(ui::Answer::No);
        // A refused question makes print() give false, as a failure does, but without any file.
        // There is no preview open here, and asking to close one does no harm.
        QVERIFY(!report::print(cri, {.closePreview = true}));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QApplication::overrideCursor());
    }

    void missingReportFileIsNamed() {
        const QString pdf = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(pdf);
        report::ReportControl cri;
        // A missing file is told to the user by name and leaves no form behind. shown() keeps the
        // messages of the whole run, so the refused print below brings the number from 1 to 2.
        QVERIFY(!report::preview(cri, {QStringLiteral("k4nonc.rpt"), {}}));
        flushClosedWindows();
        QVERIFY(!report::Form2::instance()); // no empty preview
        QCOMPARE(ui::Messages::shown().size(), 1);
        QVERIFY(ui::Messages::shown().constFirst().text.contains(QStringLiteral("\"k4nonc.rpt\"")));
        QVERIFY(!report::print(cri, {.ask = false}));
        QCOMPARE(ui::Messages::shown().size(), 2);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The data folder as the run command lays it out: the program's files copied in, the reports in
    // its "reports" folder.
    void previewFromTheInstalledLayout() {
        const QString data = m_scratch->file(QStringLiteral("Ambrevo4LT"));
        QDir().mkpath(data);
        // The "/." after the folder makes cp copy what is inside it, so "reports" ends up directly
        // under the data folder and not one level deeper.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                   {QStringLiteral("-r"), Scratch::resourcesFolder() + "/.", data}),
                 0);
        QVERIFY(QFile::exists(data + QStringLiteral("/reports/k4ana.rpt")));
        // Removes the copy that init() put beside the database. If it stayed, finding the report
        // would not prove that the "reports" folder is searched.
        QFile::remove(m_scratch->file(QStringLiteral("k4ana.rpt")));
        // From here relative names start at the data folder. The databases open so far are closed
        // before schema::openAmbrevo() opens the program's own, so the rest of the test does not
        // work on the tables of init().
        QDir::setCurrent(data);
        db::Database::closeAll();
        m_db = schema::openAmbrevo();
        // The update has no condition and changes the rows already there, so the new database must
        // come with a row for the company. Its name is then looked for in what is painted.
        m_db->execute(
            QStringLiteral("update [Anagrafica Azienda] set [ragione]='ACME SRL', [telefo2]='0543 654321'"));
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4ana.rpt"), {}}));
        QVERIFY(ui::Messages::shown().isEmpty());
        report::ReportPreview* preview = completePreview();
        QVERIFY(preview && preview->document());
        QVERIFY(preview->pageCount() >= 1);
        const QStringList painted =
            paintedTexts(*preview->document(), m_scratch->file(QStringLiteral("p.pdf")));
        QVERIFY2(painted.join(u' ').contains(QStringLiteral("ACME SRL")), qPrintable(painted.join(u'|')));
        // Goes back to the scratch folder, so that cleanup() does not remove a folder that the
        // process is standing in.
        QDir::setCurrent(m_scratch->path());
    }

    void figuresAreNeverCut() {
        // Gives one customer a figure that needs far more room than its column gets: the name
        // takes 30 parts of the width, the date and the credit 1 each. The total becomes 123456789
        // + 1000,5 + 500 + 250,25 = 123.458.539,75, as wide as the figure itself.
        m_db->execute(QStringLiteral(
            "update clienti set fido=123456789, [data nascita]='2001-12-31' where nome='Bianchi'"));
        const char* const narrow = R"({
          "title": "Fidi", "layout": "list", "select": "nome, fido, [data nascita]", "from": "clienti",
          "columns": [
            {"title": "Nome", "field": "nome", "width": 30},
            {"title": "Nato il", "field": "data nascita", "format": "date", "width": 1},
            {"title": "Fido", "field": "fido", "format": "#,##0.00", "width": 1}
          ],
          "totals": ["fido"]
        })";
        const QStringList painted = paintedTexts(build(narrow), m_scratch->file(QStringLiteral("fidi.pdf")));
        const QString all = painted.join(u'|');
        QVERIFY2(painted.contains(QStringLiteral("123.456.789,00")), qPrintable(all));
        QVERIFY2(painted.contains(QStringLiteral("31/12/2001")), qPrintable(all));
        QVERIFY2(painted.contains(QStringLiteral("123.458.539,75")), qPrintable(all)); // the total
        // A text that starts with a digit is a date or an amount here. None may contain the
        // ellipsis, the mark of a shortened text; names may still be shortened.
        for (const QString& text : painted)
            if (!text.isEmpty() && text.at(0).isDigit())
                QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
    }

    // One figure too wide for its column, in the last row, makes the whole column smaller (its heading
    // too), however it is stored and written: the narrower rows before it do not hide it.
    void wideFigureSizesItsColumn_data() {
        // The rows cover the ways a figure can be wide: by sign, by decimals that print only when
        // they are there, as an integer without a format, and as digits kept in a text column. For
        // "intero" the stored value is a real, and the definition's cast makes the integer.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("amount") << "fido"
                                << "#,##0.00" << QVariant(123456789.5) << "123.456.789,50";
        QTest::newRow("negative amount") << "fido"
                                         << "#,##0.00" << QVariant(-98765432.25) << "-98.765.432,25";
        QTest::newRow("optional decimals") << "fido"
                                           << "#,##0.###" << QVariant(123456789.125) << "123.456.789,125";
        QTest::newRow("whole number") << "intero"
                                      << "" << QVariant(123456789012.0) << "123456789012";
        QTest::newRow("negative whole number") << "intero"
                                               << "" << QVariant(-12345678901.0) << "-12345678901";
        QTest::newRow("figure stored as text")
            << "pr"
            << "" << QVariant(QStringLiteral("12345678901234")) << "12345678901234";
    }
    void wideFigureSizesItsColumn() {
        QFETCH(QString, field);
        QFETCH(QString, format);
        QFETCH(QVariant, stored);
        QFETCH(QString, printed);
        // "intero" exists only in the select, worked out from fido, so the value for it is stored
        // in fido. The name of the column goes into the text of the statement because a parameter
        // can stand for a value but not for a name.
        const QString column = field == QLatin1String("pr") ? field : QStringLiteral("fido");
        m_db->execute(QStringLiteral("update clienti set [%1] = ? where [id cliente] = 5").arg(column),
                      {stored});
        // Without a format the key is left out altogether, and the definition is then read as one
        // that never had it.
        const QString formatKey =
            format.isEmpty() ? QString() : QStringLiteral(", \"format\": \"%1\"").arg(format);
        const QString definition =
            QStringLiteral("{\"title\": \"Cifre\", \"layout\": \"list\", \"from\": \"clienti\", "
                           "\"select\": \"nome, pr, fido, cast(fido as integer) as intero\", "
                           "\"orderBy\": \"[id cliente]\", \"columns\": ["
                           "{\"title\": \"Nome\", \"field\": \"nome\", \"width\": 6}, "
                           "{\"title\": \"Cifra\", \"field\": \"%1\"%2, \"width\": 1}]}")
                .arg(field, formatKey);
        const report::ReportDocument doc = build(definition.toUtf8());
        PaintedText device(m_scratch->file(QStringLiteral("cifre.pdf")));
        report::ReportRenderer::setUpPage(device, doc.definition.orientation);
        report::ReportRenderer(doc).render(device);
        const QStringList texts = device.texts();
        const QList<double> points = device.points();
        const QString all = texts.join(u'|');
        // The search is for a whole element, so it succeeds only if the figure was painted in one
        // piece; a figure split over two lines would give -1.
        const qsizetype figure = texts.indexOf(printed);
        QVERIFY2(figure >= 0, qPrintable(all)); // whole, on one line
        // 9 is the size of a list's text. The figure has to be smaller, and the heading "Cifra"
        // has to match it, while "Nome" stays at 9: the column shrinks as a whole and its
        // neighbour does not.
        QVERIFY2(points.at(figure) < 9, qPrintable(QString::number(points.at(figure))));
        QCOMPARE(points.at(texts.indexOf(QStringLiteral("Cifra"))), points.at(figure));
        QCOMPARE(points.at(texts.indexOf(QStringLiteral("Nome"))), 9.0);
    }

    // A word (a tax code, a code) is never broken: in a list its column, heading included, is written
    // smaller until the word fits on one line; in a document's lines the column is as wide as the word
    // needs in the body's size. Words separated by blanks still run on over more lines; only a word
    // too long even in the readable size is broken, and it counts as shortened.
    void wordsStayWhole_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole"); // each word of the text printed on one line
        QTest::addColumn<bool>("grows"); // the column grows to hold a word, in the body's size
        QTest::addColumn<double>("body");
        // In both definitions the code column gets 1 part of the width out of 7, too little for
        // the long words below. What differs is the answer: the list makes the text smaller, the
        // document makes the column wider.
        const QByteArray list = R"({
          "title": "Codici", "layout": "list", "select": "nome, fido", "from": "clienti", "orderBy": "[id cliente]",
          "columns": [
            {"title": "Codice", "field": "nome", "width": 1},
            {"title": "Descrizione", "field": "pr", "width": 5},
            {"title": "Fido", "field": "fido", "format": "#,##0.00", "width": 1}
          ]
        })";
        const QByteArray lines = R"({
          "title": "Fattura", "layout": "document", "select": "fattura.*", "from": "fattura",
          "header": {"fields": [{"label": "Numero", "field": "fattura_n"}]},
          "lines": {"from": "[righe fattura]", "key": "id fattura", "orderBy": "id",
            "columns": [
              {"title": "Codice", "field": "descrizione", "width": 1},
              {"title": "Descrizione", "field": "descrizione", "width": 5},
              {"title": "Importo", "field": "importo", "format": "#,##0.00", "width": 1}
            ]}
        })";
        // The tax code has 16 letters without a blank, the address several short words, and the
        // last text 40 wide letters in one word. That last one is broken in the list, but stays
        // whole in a document's lines, where the column can grow.
        const QString taxCode = QStringLiteral("FRNBLN70A01A944X");
        const QString blanks = QStringLiteral("Viale Giuseppe Garibaldi numero 12 interno 7");
        const QString tooLong = QStringLiteral("MWQBDKZHRNGPSTVLCFXYMWQBDKZHRNGPSTVLCFXY");
        QTest::newRow("list, tax code") << list << taxCode << true << false << 9.0;
        QTest::newRow("list, words") << list << blanks << true << false << 9.0;
        QTest::newRow("list, too long") << list << tooLong << false << false << 9.0;
        QTest::newRow("list, accented code")
            << list << QStringLiteral("ÈÀÙÒÌÉÇÑÄËÏÖÜÂÊÎ") << true << false << 9.0;
        QTest::newRow("lines, tax code") << lines << taxCode << true << true << 8.0;
        QTest::newRow("lines, long code") << lines << tooLong << true << true << 8.0;
    }
    void wordsStayWhole() {
        QFETCH(QByteArray, definition);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(bool, grows);
        QFETCH(double, body);
        // Both tables get the text, since the list reads the customers and the document reads the
        // lines of the invoices. For the document, invoice 1 is chosen, which has a single line.
        m_db->execute(QStringLiteral("update clienti set nome = ? where [id cliente] = 1"), {text});
        m_db->execute(QStringLiteral("update [righe fattura] set descrizione = ?"), {text});
        const bool document = definition.contains("document");
        const report::ReportDocument doc =
            build(definition, document ? QStringLiteral("{fattura.id fattura}=1") : QString());
        PaintedText device(m_scratch->file(QStringLiteral("codici.pdf")));
        report::ReportRenderer::setUpPage(device, doc.definition.orientation);
        const report::ReportRenderer renderer(doc);
        renderer.render(device);
        const QStringList painted = device.texts();
        const QList<double> points = device.points();
        const QString all = painted.join(u'|');

        // The code column: its heading and its cells, in the order painted.
        const int first = int(painted.indexOf(QStringLiteral("Codice")));
        QVERIFY2(first >= 0, qPrintable(all));
        const double columnSize = points.at(first);
        const QStringList words = text.split(u' ');
        QStringList pieces; // what the column prints of its first cell, line by line
        // Counts the letters gathered so far without the blanks, because a break between words
        // drops the blank at that place. The loop below stops when the cell has given as many
        // letters as the text has. This matters for the document, whose next column prints the
        // same text: its pieces must not be gathered as well.
        const auto printed = [&pieces] { return pieces.join(QString()).remove(u' ').size(); };
        for (int i = first + 1; i < painted.size() && printed() < QString(text).remove(u' ').size(); ++i) {
            // Skips what belongs to other cells: a painted text that is no part of the expected
            // one cannot be a piece of this cell.
            if (painted.at(i).isEmpty() || !text.contains(painted.at(i))) continue;
            pieces << painted.at(i);
            QCOMPARE(points.at(i), columnSize); // one size for the heading and the rows
        }
        QCOMPARE(pieces.join(u' ').remove(u' '), QString(text).remove(u' ')); // nothing left out
        // When words stay whole, each word of each piece has to be a word of the text. A single
        // word must then appear as one painted text, and the size tells how room was found: at the
        // body's size if the column grew, below it if the text shrank. Several words keep the
        // body's size and use more lines.
        if (whole) {
            for (const QString& piece : pieces)
                for (const QString& word : piece.split(u' '))
                    QVERIFY2(words.contains(word), qPrintable(word + QStringLiteral(" in ") + all));
            if (words.size() == 1) {
                QVERIFY2(painted.contains(text), qPrintable(all));
                if (grows)
                    QCOMPARE(columnSize, body);
                else
                    QVERIFY2(columnSize < body, qPrintable(QString::number(columnSize))); // smaller, to fit
            } else {
                QVERIFY2(pieces.size() > 1, qPrintable(all)); // words still run on
                QCOMPARE(columnSize, body);
            }
            QCOMPARE(renderer.shortenedTexts(device), 0);
        } else {
            QVERIFY2(pieces.size() > 1, qPrintable(all));
            // The word is broken only after the text has gone down from 9 to 6, and the renderer
            // then counts one shortened text, for the single cell that holds it. The preview can
            // rely on that count to be 0 in the cases above.
            QCOMPARE(columnSize, 6.0); // the readable size, and no smaller
            QCOMPARE(renderer.shortenedTexts(device), 1);
        }
        // The rest of the row keeps the body's size.
        QCOMPARE(points.at(painted.indexOf(QStringLiteral("Descrizione"))), body);
    }

    // A label's line a little too long for the label runs on over the next line, broken between
    // words, in the label's size: the label is not written smaller for it, nor that line alone.
    void labelLinesBreakBetweenWords_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a little too long") << QStringLiteral("Ferramenta Bianchi e Rossi");
        QTest::newRow("long") << QStringLiteral("Bianchi Costruzioni Edili S.n.c. di Bianchi Mario e Figli");
    }
    void labelLinesBreakBetweenWords() {
        QFETCH(QString, name);
        m_db->execute(QStringLiteral("update clienti set nome = ?, pr = 'MI' where [id cliente] = 1"),
                      {name});
        // A single customer is chosen by the definition itself, so the sheet holds one label with
        // two fields, the name and the province. Everything painted belongs to that label.
        const report::ReportDocument doc =
            build(R"({"title": "Etichette", "layout": "labels", "from": "clienti",
            "where": "[id cliente] = 1", "labels": {"columns": 3, "rows": 8},
            "fields": [{"field": "nome"}, {"field": "pr"}]})");
        PaintedText device(m_scratch->file(QStringLiteral("etichette.pdf")));
        report::ReportRenderer::setUpPage(device, doc.definition.orientation);
        report::ReportRenderer(doc).render(device);
        const QStringList texts = device.texts();
        QVERIFY2(texts.size() > 2, qPrintable(texts.join(u'|'))); // the name over two lines at least
        // The last text is the province and all those before it are pieces of the name. Joined
        // with a blank they give the name back exactly, which holds only if each break fell on a
        // blank and no letter was lost.
        QCOMPARE(texts.mid(0, texts.size() - 1).join(u' '), name);
        QCOMPARE(texts.last(), QStringLiteral("MI"));
        for (const double points : device.points())
            QCOMPARE(points, 10.0); // the largest size a label is set in
    }

    // A list sized by its content (the due-dates reports): each column as wide as its heading and
    // its values need on one line, in one size for the whole list; the name column gets the rest,
    // and its name prints whole on one line.
    void listSizedByContent() {
        const QString name = QStringLiteral("Bianchi Costruzioni Edili S.n.c. di Bianchi Mario");
        m_db->execute(QStringLiteral("update clienti set nome = ? where [id cliente] = 1"), {name});
        // By the widths of the definition the name would get 3 parts out of 25.6, among eleven
        // columns. With "sizeByContent" those numbers give way to what the headings and the values
        // need.
        const report::ReportDocument doc = build(DueDates);
        PaintedText device(m_scratch->file(QStringLiteral("scadenze.pdf")));
        report::ReportRenderer::setUpPage(device, doc.definition.orientation);
        report::ReportRenderer(doc).render(device);
        const QStringList texts = device.texts();
        const qsizetype headings = texts.indexOf(QStringLiteral("Cliente"));
        QVERIFY2(headings >= 0, qPrintable(texts.join(u'|')));
        const QStringList titles = {"Cliente",   "Data",       "Rimanenza", "Scadenza 1",
                                    "Importo 1", "Scadenza 2", "Importo 2", "Scadenza 3",
                                    "Importo 3", "Scadenza 4", "Importo 4"};
        // The eleven headings follow each other in the painted texts, so none of them was broken
        // over two lines. The very next text is the name, in one piece. From there to the end all
        // sizes are equal, which shows that the name was not made smaller to fit.
        QCOMPARE(texts.mid(headings, titles.size()), titles); // one row of headings
        QCOMPARE(texts.at(headings + titles.size()), name);   // the name whole
        for (qsizetype i = headings; i < texts.size(); ++i)
            QCOMPARE(device.points().at(i), device.points().at(headings)); // one size
    }

    // A list prints each stored value as it was stored, whatever its type: a column of SQLite holds
    // any, and a report keeps its rows compactly by the type each cell has.
    void storedValuesPrintAsStored_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("printed");
        const QString pattern = QStringLiteral("#,##0.00");
        const QString words = QStringLiteral("Città ").repeated(300).trimmed(); // over 127 bytes
        QTest::newRow("null") << QVariant() << QString() << QString();
        QTest::newRow("zero") << QVariant(0) << QString() << QStringLiteral("0");
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QString() << QString();
        QTest::newRow("real") << QVariant(2.5) << QString() << QStringLiteral("2,50");
        // This is 2 to the 53rd plus 1, the first whole number that a double cannot hold: kept as
        // a real it would print with 2 as its last digit.
        QTest::newRow("integer past a double's digits")
            << QVariant(qlonglong(9007199254740993)) << QString() << QStringLiteral("9007199254740993");
        QTest::newRow("negative integer, pattern")
            << QVariant(qlonglong(-1234567)) << pattern << QStringLiteral("-1.234.567,00");
        // A number stored as text, with a comma for the decimals, is still formatted by the
        // pattern, while a text that is no number passes through unchanged.
        QTest::newRow("number as text, pattern")
            << QVariant(QStringLiteral("12,5")) << pattern << QStringLiteral("12,50");
        QTest::newRow("text, pattern") << QVariant(QStringLiteral("abc")) << pattern << QStringLiteral("abc");
        QTest::newRow("date") << QVariant(QStringLiteral("2001-03-05")) << QStringLiteral("date")
                              << QStringLiteral("05/03/2001");
        QTest::newRow("blanks around")
            << QVariant(QStringLiteral("  Forlì  ")) << QString() << QStringLiteral("Forlì");
        QTest::newRow("accents") << QVariant(QStringLiteral("Perché ÈLITE più")) << QString()
                                 << QStringLiteral("Perché ÈLITE più");
        // The text mixes signs outside Latin-1 with one that takes two UTF-16 units, so neither
        // one byte nor one unit for each character would be enough to keep it.
        QTest::newRow("past Latin-1")
            << QVariant(QStringLiteral("Ω 20 € ✓ 😀")) << QString() << QStringLiteral("Ω 20 € ✓ 😀");
        QTest::newRow("long text") << QVariant(words) << QString() << words;
        QTest::newRow("blob") << QVariant(QByteArray("abc")) << QString() << QStringLiteral("abc");
    }
    void storedValuesPrintAsStored() {
        QFETCH(QVariant, stored);
        QFETCH(QString, format);
        QFETCH(QString, printed);
        // The column v has no type on purpose: SQLite then converts nothing, and each value stays
        // the integer, real, text, blob or null it was bound as.
        m_db->executeScript(QStringLiteral("CREATE TABLE valori (id INTEGER PRIMARY KEY, v);"));
        m_db->execute(QStringLiteral("INSERT INTO valori (v) VALUES (?)"), {stored});
        const QString column =
            format.isEmpty() ? QString() : QStringLiteral(", \"format\": \"%1\"").arg(format);
        const QString definition = QStringLiteral(R"({"title": "Valori", "layout": "list", "select": "id, v",
          "from": "valori", "columns": [{"title": "Valore", "field": "v"%1}]})")
                                       .arg(column);
        const QList<QStringList> pages = pageTexts(build(definition.toUtf8()));
        QCOMPARE(pages.size(), 1);
        QStringList expected = {QStringLiteral("Valore")};
        // A null and an empty text leave the row's only cell blank, and such a row gives no band.
        // The page then holds just the title, dropped by mid(1), and the heading.
        if (!printed.isEmpty()) expected << printed; // an empty row says nothing
        QCOMPARE(pages.first().mid(1), expected);
    }

    // Null, an empty text and 0 are three values: grouped by them, a list has three groups.
    void nullEmptyAndZeroGroupApart() {
        m_db->executeScript(QStringLiteral("CREATE TABLE valori (id INTEGER PRIMARY KEY, v, n REAL);"));
        // The values come in equal pairs, so each group has two rows. Row i gets the amount 1 <<
        // i, that is 1, 2, 4, 8, 16 and 32: every sum can come from one set of rows alone. 3 is
        // rows 1 and 2, 12 is rows 3 and 4, 48 is rows 5 and 6, and 63 is all of them.
        const QVariantList values = {QVariant(), QVariant(), QStringLiteral(""), QStringLiteral(""), 0, 0};
        for (int i = 0; i < values.size(); ++i)
            m_db->execute(QStringLiteral("INSERT INTO valori (v, n) VALUES (?, ?)"), {values.at(i), 1 << i});
        const QByteArray definition = R"({"title": "Valori", "layout": "list",
          "select": "id, v, n", "from": "valori", "orderBy": "id",
          "columns": [{"title": "Numero", "field": "id"}, {"title": "Importo", "field": "n", "format": "#,##0"}],
          "groups": [{"field": "v", "title": "Gruppo"}], "totals": ["n"]})";
        const QList<QStringList> pages = pageTexts(build(definition));
        QCOMPARE(pages.size(), 1);
        // Null and empty text print the same blank in the group's heading, so the headings cannot
        // tell them apart; the two separate totals, 3 and 12, do. Taken as one group they would
        // give 15.
        const QStringList expected = {
            QStringLiteral("Valori | Pagina 1 di 1"),
            QStringLiteral("Numero | Importo"),
            QStringLiteral("Gruppo: "),
            QStringLiteral("1 | 1"),
            QStringLiteral("2 | 2"),
            QStringLiteral("Totale  | 3"),
            QStringLiteral("Gruppo: "),
            QStringLiteral("3 | 4"),
            QStringLiteral("4 | 8"),
            QStringLiteral("Totale  | 12"),
            QStringLiteral("Gruppo: 0"),
            QStringLiteral("5 | 16"),
            QStringLiteral("6 | 32"),
            QStringLiteral("Totale 0 | 48"),
            QStringLiteral("Totale generale | 63"),
        };
        QCOMPARE(pages.first(), expected);
    }

    // A list of many rows with many columns and long texts not shown prints each row's own values
    // and their total, from the first row to the last.
    void manyWideRowsPrintTheirOwnValues() {
        const int rows = 700;
        m_db->executeScript(
            QStringLiteral("CREATE TABLE grandi (id INTEGER PRIMARY KEY, pad TEXT, nome TEXT);"));
        // Each row carries a filler of 3000 letters: 1500 zero bytes written in hexadecimal give
        // 3000 zeros, which replace() turns into "x". No column prints it, but with 700 rows it
        // makes about two million characters to be kept and passed over.
        m_db->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO grandi (pad, nome) SELECT replace(hex(zeroblob(1500)), '0', "
                           "'x'), 'Articolo ' || i FROM n"),
            {rows});
        QStringList select = {QStringLiteral("id"), QStringLiteral("pad"), QStringLiteral("nome")};
        // Adds a hundred computed columns, c1 to c100, each the id times its own number. Every
        // value differs from its neighbours in the row, so reading a cell one place off would
        // print a wrong figure.
        for (int c = 1; c <= 100; ++c)
            select << QStringLiteral("id * %1 AS c%1").arg(c);
        const QString definition = QStringLiteral(R"({"title": "Grandi", "layout": "list", "select": "%1",
          "from": "grandi", "orderBy": "id",
          "columns": [{"title": "Nome", "field": "nome"}, {"title": "Cento", "field": "c100", "format": "0"}],
          "totals": ["c100"]})")
                                       .arg(select.join(QStringLiteral(", ")));
        const QList<QStringList> pages = pageTexts(build(definition.toUtf8()));
        QStringList printed;
        for (const QStringList& page : pages)
            for (const QString& line : page)
                if (line.startsWith(QLatin1String("Articolo "))) printed << line;
        QCOMPARE(printed.size(), rows);
        // Row i has to print i times 100, the value of c100, beside its own name. The total is 100
        // times the sum of 1 to 700, that is 100 * 700 * 701 / 2 = 24535000, without separators
        // because the format is a bare 0.
        for (int i = 1; i <= rows; ++i)
            QCOMPARE(printed.at(i - 1), QStringLiteral("Articolo %1 | %2").arg(i).arg(i * 100));
        QCOMPARE(pages.last().last(),
                 QStringLiteral("Totale generale | %1").arg(100 * rows * (rows + 1) / 2));
    }

    void previewSavesPdf() {
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4ana.rpt"), {}}));
        report::ReportPreview* preview = report::Form2::instance()->preview();
        // The dialog gives a name without an extension, and the file is then looked for with
        // ".pdf" added: the save has to complete the name. The command comes right after the
        // preview opens, without waiting for its pages.
        const QString pdf = m_scratch->file(QStringLiteral("azienda"));
        ui::CommonDialogs::queueResult(pdf);
        preview->findChild<QAction*>(QStringLiteral("savePdf"))->trigger();
        QVERIFY(waitForWriting(preview));
        QCOMPARE(pdfPages(pdf + QStringLiteral(".pdf")), 1);
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Every command of the preview answers a key: the pages turn with PgDn and PgUp, Ctrl++ zooms,
    // Alt+S prints, Alt+P saves the PDF, and Esc or Alt+U closes the window.
    void previewAtTheKeyboard_data() {
        QTest::addColumn<QKeyCombination>("close");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Alt+U") << QKeyCombination(Qt::AltModifier, Qt::Key_U);
    }
    void previewAtTheKeyboard() {
        QFETCH(QKeyCombination, close);
        addCustomers(120);
        report::ReportPreview* preview = showCustomersPreview();
        QVERIFY(preview);
        // The number of pages is compared with the files below, so it has to be final before the
        // keys start.
        QTRY_VERIFY(preview->layoutComplete());
        // The keys go to whatever has the focus, as a user's would. If that were outside the
        // preview, the shortcuts would be tried on another window.
        QVERIFY(preview->isAncestorOf(QApplication::focusWidget()));
        auto key = [](QKeyCombination k) {
            QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
            QTest::qWait(20); // an access key presses its button once the key has been delivered
        };

        key(QKeyCombination(Qt::Key_PageDown));
        QCOMPARE(preview->currentPage(), 2);
        key(QKeyCombination(Qt::Key_PageUp));
        QCOMPARE(preview->currentPage(), 1);
        // The zoom is compared with its former value and not with a number, as the starting one
        // depends on the window.
        const qreal zoom = preview->view()->zoomFactor();
        key(QKeyCombination(Qt::ControlModifier, Qt::Key_Plus));
        QVERIFY(preview->view()->zoomFactor() > zoom);

        // The target file has to be set before the key, and the same goes for the dialog's answer
        // for Alt+P. The two files have different names, so the second count cannot be made on the
        // file of the first.
        const QString printed = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(printed);
        key(QKeyCombination(Qt::AltModifier, Qt::Key_S));
        QVERIFY(waitForWriting(preview));
        QCOMPARE(pdfPages(printed), preview->pageCount());
        const QString saved = m_scratch->file(QStringLiteral("clienti.pdf"));
        ui::CommonDialogs::queueResult(saved);
        key(QKeyCombination(Qt::AltModifier, Qt::Key_P));
        QVERIFY(waitForWriting(preview));
        QCOMPARE(pdfPages(saved), preview->pageCount());
        QVERIFY(ui::Messages::shown().isEmpty());

        key(close);
        flushClosedWindows();
        QVERIFY(!report::Form2::instance());
    }

    // A long list's preview shows its first page while the rest is still being laid out: the pages
    // turn meanwhile, the label says "…" for the number not yet known, and closing stops the work.
    void longPreviewShowsItsFirstPageAtOnce_data() {
        QTest::addColumn<QKeyCombination>("close");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Alt+U") << QKeyCombination(Qt::AltModifier, Qt::Key_U);
    }
    void longPreviewShowsItsFirstPageAtOnce() {
        QFETCH(QKeyCombination, close);
        addManyCustomers(30000);
        report::ReportPreview::setPagesPerSlice(1);
        // The pointer follows the preview's life: it is null until the preview opens and again
        // once it has been deleted. The condition below is called all that time, so it looks at
        // the pointer first.
        QPointer<report::ReportPreview> preview;
        // Set up before the preview opens, so that the very first slices are under its control.
        // With one page a slice, the layout stops at two pages and stays unfinished for as long as
        // the test needs, however fast the machine is.
        const PreviewSlicesHeld held([&] { return preview && preview->pageCount() >= 2; });
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        preview = report::Form2::instance()->preview();
        QVERIFY(turnsUntil([&] { return preview->pageCount() >= 1; }));
        QVERIFY(!preview->layoutComplete());
        int painted = 0;
        // Keeps the number of the page painted last. The label alone would change even if nothing
        // were drawn, so the test waits for the signal too.
        connect(preview->view(), &report::PageView::pagePainted, this, [&](int page) { painted = page; });
        QWidget* window = preview->window();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(painted, 1);
        auto* label = preview->findChild<QLabel*>(QStringLiteral("numeroPagina"));
        QCOMPARE(label->text(), QStringLiteral("Pagina 1 di \u2026"));

        QTRY_VERIFY(preview->pageCount() >= 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(preview->currentPage(), 2);
        QCOMPARE(label->text(), QStringLiteral("Pagina 2 di \u2026"));
        QTRY_COMPARE(painted, 2);
        QVERIFY(!preview->layoutComplete());

        // Closing comes while the layout is still held unfinished. The preview has to go all the
        // same, and the pointer becoming null shows that it was really deleted and not just
        // hidden.
        QTest::keyClick(QApplication::focusWidget(), close.key(), close.keyboardModifiers());
        QTest::qWait(20);
        flushClosedWindows();
        QVERIFY(!report::Form2::instance());
        QVERIFY(!preview); // and its layout with it
    }

    // A page laid out while the preview shows is painted as soon as it comes, where it shows: with the
    // whole page fitted (Alt+G) and made smaller four times (Ctrl+-), the second page shows under the
    // first and is painted once it is laid out.
    void pagesLaidOutLaterArePaintedWhereTheyShow() {
        addManyCustomers(30000);
        report::ReportPreview::setPagesPerSlice(1);
        QPointer<report::ReportPreview> preview;
        // The page at which the slices stop. The condition holds a reference to it, so raising it
        // to 2 later lets the layout go on by one page at the moment the test chooses.
        int holdAt = 1;
        const PreviewSlicesHeld held([&] { return preview && preview->pageCount() >= holdAt; });
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        preview = report::Form2::instance()->preview();
        QSet<int> painted;
        connect(preview->view(), &report::PageView::pagePainted, this, [&](int page) { painted << page; });
        QWidget* window = preview->window();
        window->resize(800, 900);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(painted.contains(1));
        // Forgets what was painted at the first size, so that the checks below speak of the
        // painting after the change of zoom.
        painted.clear();
        // The button's access key clicks it a moment later, as a button pressed and let go.
        const qreal wide = preview->view()->zoomFactor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(preview->view()->zoomFactor() < wide);
        for (int smaller = 0; smaller < 4; ++smaller)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
        // The first slice, before the slices are held, lays out at most the pages of the rows read by
        // then: nearly always none, and page 1 after it.
        if (preview->pageCount() > 1) QSKIP("the rows of a second page were read before the first slice");
        QTRY_VERIFY(painted.contains(1));
        QVERIFY(!painted.contains(2));

        // Two pages fit in the view without a scroll bar, which would have it painted whole.
        holdAt = 2;
        // First the page has to exist, then it has to be painted, without any key or scrolling in
        // between. As the layout is still unfinished, it was not the end of the work that caused
        // the painting.
        QTRY_COMPARE(preview->pageCount(), 2);
        QTRY_VERIFY(painted.contains(2));
        QVERIFY(!preview->layoutComplete());
    }

    // Home and End (with Ctrl or without) go to the first and the last page, also while the pages are
    // still being laid out: End then keeps to the last page as more come, and lands on the very last
    // once every page is there, the program answering meanwhile.
    void homeAndEndGoToTheFirstAndLastPage_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Home, End") << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+Home, Ctrl+End") << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void homeAndEndGoToTheFirstAndLastPage() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        addManyCustomers(30000);
        report::ReportPreview::setPagesPerSlice(1);
        report::ReportPreview* preview = nullptr;
        // The condition reads this flag and the pointer by reference. While the pointer is null
        // nothing is held, so showCustomersPreview() can get its pages; afterwards the layout
        // waits until the flag is cleared.
        bool holding = true;
        const PreviewSlicesHeld held([&] { return holding && preview && preview->pageCount() >= 2; });
        preview = showCustomersPreview();
        QVERIFY(preview);
        QTRY_VERIFY(preview->pageCount() >= 2);
        QVERIFY(!preview->layoutComplete());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, modifiers);
        QCOMPARE(preview->currentPage(), preview->pageCount());
        // Between every two slices, while pages are still to come, the page shown is the last.
        int answered = 0;
        QList<int> behind;
        {
            // Looks at the preview at each turn of the event loop while the pages come. It is set
            // up before the slices are let go, so that none goes by unseen, and the inner block
            // ends it before the checks that follow.
            const EachTurn meanwhile([&] {
                if (preview->layoutComplete()) return;
                ++answered;
                if (preview->currentPage() != preview->pageCount()) behind << preview->currentPage();
            });
            holding = false;
            QTRY_VERIFY_WITH_TIMEOUT(preview->layoutComplete(), 60000);
        }
        // At least one turn came while pages were still missing; without this, an empty list of
        // late pages would prove nothing, as the layout might have run in one go.
        QVERIFY(answered > 0);
        QCOMPARE(behind, QList<int>());
        QTest::qWait(0);
        QCOMPARE(preview->currentPage(), preview->pageCount());
        auto* label = preview->findChild<QLabel*>(QStringLiteral("numeroPagina"));
        QCOMPARE(label->text(), QStringLiteral("Pagina %1 di %1").arg(preview->pageCount()));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, modifiers);
        QCOMPARE(preview->currentPage(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, modifiers);
        QCOMPARE(preview->currentPage(), preview->pageCount());
        // One page back from the last: after End has held on to the last page, moving by hand has
        // to work again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(preview->currentPage(), preview->pageCount() - 1);
    }

    // Left to finish, the preview names the number of pages the printer gets.
    void longPreviewEndsWithThePrintedPages() {
        addManyCustomers(6000);
        const QString pdf = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(pdf);
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        report::ReportPreview* preview = report::Form2::instance()->preview();
        // The layout is left to run at its own pace, with up to a minute for 6000 rows. The label
        // is read only afterwards, when it can give the number of pages in place of the dots.
        QTRY_VERIFY_WITH_TIMEOUT(preview->layoutComplete(), 60000);
        auto* label = preview->findChild<QLabel*>(QStringLiteral("numeroPagina"));
        QCOMPARE(label->text(), QStringLiteral("Pagina 1 di %1").arg(preview->pageCount()));
        QVERIFY(preview->pageCount() > 100);
        preview->findChild<QAction*>(QStringLiteral("print"))->trigger();
        QVERIFY(waitForWriting(preview));
        QCOMPARE(pdfPages(pdf), preview->pageCount());
    }

    // A long report's print and save are written from the pages the preview has laid out, a slice at
    // a time between the user's events: the bar under the pages says which page is being written,
    // the pages turn and timers run meanwhile, the file appears under its name only when every page
    // is in it, and nothing else is left in its folder.
    void longSaveAnswersMeanwhile_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("doing");
        QTest::newRow("Salva PDF") << QStringLiteral("savePdf") << QStringLiteral("Salvataggio");
        QTest::newRow("Stampa") << QStringLiteral("print") << QStringLiteral("Stampa");
    }
    void longSaveAnswersMeanwhile() {
        QFETCH(QString, command);
        QFETCH(QString, doing);
        addManyCustomers(20000);
        const QString pdf = pdfInFolderOfItsOwn();
        const QString folder = QFileInfo(pdf).path();
        // Both targets are set so that one test serves both commands: the print takes the file set
        // here, the save takes the answer of the dialog. The name is the same, so the checks are
        // too.
        report::setPrintToFile(pdf);
        ui::CommonDialogs::queueResult(pdf);
        report::ReportPreview* preview = showCustomersPreview();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitFor([preview] { return preview->layoutComplete(); }, 120000));
        const int pages = preview->pageCount();
        QVERIFY(pages > 100);

        // One page a slice, and the slices held once two pages are written.
        report::ReportPreview::setPagesPerSlice(1);
        auto* progress = preview->findChild<QProgressBar*>(QStringLiteral("avanzamento"));
        // Kept in an optional so that it can be ended in the middle of the test. Until then the
        // writing stops once the bar has passed 1, and the checks in between do not race against
        // its end.
        auto held = std::make_optional<PreviewSlicesHeld>(
            [&] { return preview->writing() && progress->value() > 1; });
        preview->findChild<QAction*>(command)->trigger();
        QVERIFY(preview->writing());
        QVERIFY(progress->isVisible());
        QVERIFY(QTest::qWaitFor([progress] { return progress->value() > 1; }, 60000));
        QVERIFY(preview->writing());
        QVERIFY2(progress->text().startsWith(doing + QStringLiteral(" pagina ")) &&
                     progress->text().contains(QStringLiteral(" di %1").arg(pages)),
                 qPrintable(progress->text()));
        // Nothing under the final name yet, though pages have been written: another program cannot
        // pick up half a report.
        QVERIFY(!QFileInfo::exists(pdf));

        bool timerRan = false;
        // A timer of 0 fires as soon as the event loop turns, so its running shows that the
        // writing leaves room for other work.
        QTimer::singleShot(0, this, [&] { timerRan = true; });
        QVERIFY(QTest::qWaitFor([&] { return timerRan; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(preview->currentPage(), 2);
        QVERIFY(preview->writing()); // the key and the timer came between two pages

        // Lets the writing go on to its end. The bar then hides, the file has all its pages, and
        // its folder holds that one file.
        held.reset();
        QVERIFY(waitForWriting(preview));
        QVERIFY(!progress->isVisible());
        QCOMPARE(pdfPages(pdf), pages);
        QCOMPARE(filesIn(folder), QStringList{QStringLiteral("clienti.pdf")});
        QVERIFY(ui::Messages::shown().isEmpty());
    }

    // Esc stops a print or a save being written and leaves the preview open: no file under the name,
    // not even a part of one beside it; a file of that name saved before stays as it was. The next
    // Esc closes the preview. The preview is among other windows of the main window's area, and the
    // command is given with its access key, as a user does.
    void escapeStopsALongSave_data() {
        QTest::addColumn<QKeyCombination>("command");
        QTest::addColumn<bool>("savedBefore");
        QTest::newRow("Salva PDF") << QKeyCombination(Qt::AltModifier, Qt::Key_P) << false;
        QTest::newRow("Salva PDF over a file") << QKeyCombination(Qt::AltModifier, Qt::Key_P) << true;
        QTest::newRow("Stampa") << QKeyCombination(Qt::AltModifier, Qt::Key_S) << false;
    }
    void escapeStopsALongSave() {
        QFETCH(QKeyCombination, command);
        QFETCH(bool, savedBefore);
        addManyCustomers(20000);
        const QString pdf = pdfInFolderOfItsOwn();
        const QString folder = QFileInfo(pdf).path();
        if (savedBefore) writeFile(pdf, "il file salvato prima");
        report::setPrintToFile(pdf);
        ui::CommonDialogs::queueResult(pdf);
        QMdiArea area;
        area.resize(1000, 800);
        // A second window in the area, with a field that can take the focus. It gives the focus
        // somewhere else to go, which a preview alone in its window would not.
        auto* other = new QLineEdit;
        area.addSubWindow(other)->show();
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        ui::Windows::setMdiArea(&area);
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        ui::Windows::setMdiArea(nullptr);
        QPointer<report::ReportPreview> preview = report::Form2::instance()->preview();
        QVERIFY(preview->isAncestorOf(QApplication::focusWidget()));

        // One page a slice, and the slices held once two pages are written: the user's steps come
        // while the file is being written.
        report::ReportPreview::setPagesPerSlice(1);
        auto* progress = preview->findChild<QProgressBar*>(QStringLiteral("avanzamento"));
        // Lives until the test ends and so outlasts the preview, which the last Esc closes. The
        // bar is a child of the preview and goes with it, so the pointer to the preview has to be
        // tested before the bar is read.
        const PreviewSlicesHeld held([&] { return preview && preview->writing() && progress->value() > 1; });
        QTest::keyClick(QApplication::focusWidget(), command.key(), command.keyboardModifiers());
        // The access key presses its button a little later, so the start of the writing is waited
        // for. The test has not waited for the whole layout before giving the command.
        QVERIFY(QTest::qWaitFor([&] { return preview->writing(); }));
        QVERIFY(QTest::qWaitFor([progress] { return progress->value() > 1; }, 120000));
        QVERIFY(preview->writing());
        // Meanwhile the user goes to another program and comes back.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        elsewhere.close();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QVERIFY(preview->writing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The stop takes effect within the key press, with no wait in between: the writing has
        // ended and the bar is hidden at once, while the form is still there.
        QVERIFY(!preview->writing());
        QVERIFY(!progress->isVisible());
        QVERIFY(report::Form2::instance());
        QCoreApplication::processEvents();
        // Over a file saved before, the old text has to be found byte for byte, which shows that
        // the new pages were not written into it. Otherwise the folder must be empty.
        if (savedBefore) {
            QFile before(pdf);
            QVERIFY(before.open(QIODevice::ReadOnly));
            QCOMPARE(before.readAll(), QByteArray("il file salvato prima"));
            QCOMPARE(filesIn(folder), QStringList{QStringLiteral("clienti.pdf")});
        } else {
            QCOMPARE(filesIn(folder), QStringList());
        }
        QVERIFY(ui::Messages::shown().isEmpty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(20);
        flushClosedWindows();
        QVERIFY(!report::Form2::instance());
    }

    // A save that cannot be written whole is said in Italian, naming the file and why, and leaves
    // nothing under its name nor beside it: a file grown past what the system allows (as a full
    // disk refuses it), a folder without the right to write.
    void saveThatCannotBeWrittenIsSaid_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("write refused") << false << QStringLiteral("errore di scrittura");
        QTest::newRow("folder without the right to write")
            << true << QStringLiteral("non si ha il permesso di scrivere nella cartella");
    }
    void saveThatCannotBeWrittenIsSaid() {
        QFETCH(bool, readOnlyFolder);
        QFETCH(QString, reason);
        // The rights of a folder do not stop the superuser, so the save would succeed and the
        // message would not come.
        if (readOnlyFolder && ::geteuid() == 0) QSKIP("the superuser writes in any folder");
        addManyCustomers(3000);
        const QString pdf = pdfInFolderOfItsOwn();
        const QString folder = QFileInfo(pdf).path();
        report::ReportControl cri;
        QVERIFY(report::preview(cri, {QStringLiteral("k4cli.rpt"), QStringLiteral("{clienti.fido}>=10")}));
        report::ReportPreview* preview = report::Form2::instance()->preview();
        // The pages are ready before the limit is set. The limit holds for every file the process
        // writes, so as little as possible should happen under it.
        QVERIFY(QTest::qWaitFor([preview] { return preview->layoutComplete(); }, 120000));

        ui::CommonDialogs::queueResult(pdf);
        {
            // A write past 64 KB fails, as on a disk without room: the PDF takes far more.
            const FileSizeLimit limit(readOnlyFolder ? 0 : 64 * 1024);
            QFile::Permissions permissions = QFile::permissions(folder);
            // Leaves the right to read and to enter the folder but not to create files in it. The
            // former rights are put back before the block ends; without them the folder's file
            // could not be removed later.
            if (readOnlyFolder) QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            preview->findChild<QAction*>(QStringLiteral("savePdf"))->trigger();
            QVERIFY(waitForWriting(preview));
            QFile::setPermissions(folder, permissions);
        }
        QCOMPARE(ui::Messages::shown().size(), 1);
        const QString said = ui::Messages::last().text;
        // The message may go on after the reason, so only its start is compared. The path is
        // turned into the system's form first, as a user sees it.
        QVERIFY2(said.startsWith(QStringLiteral("Impossibile salvare il file %1: %2")
                                     .arg(QDir::toNativeSeparators(pdf), reason)),
                 qPrintable(said));
        QCOMPARE(filesIn(folder), QStringList());
        QVERIFY(report::Form2::instance());
    }

    // Every page drawn on its own, as the preview draws it, says what the printed report says on
    // that page; before the number of pages is known its header says "Pagina n di …".
    void pagesDrawnOneByOneAreThePrintedOnes_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QString>("formula");
        QTest::newRow("grouped list") << QByteArray(CustomerList) << QString();
        QTest::newRow("documents") << QByteArray(Invoice) << QString();
        // The two customers of MI make more than one page, as the check below asks, because the
        // customers added by the test are from BO and FI. The labels go 24 to a sheet, so 155
        // customers need several sheets.
        QTest::newRow("cards") << QByteArray(R"({"title": "Schede", "layout": "card", "from": "clienti",
            "fields": [{"section": "Cliente"}, {"label": "Nome", "field": "nome"}, {"label": "Fido", "field": "fido"}]})")
                               << QStringLiteral("{clienti.pr}='MI'");
        QTest::newRow("labels") << QByteArray(R"({"title": "Etichette", "layout": "labels", "from": "clienti",
            "labels": {"columns": 3, "rows": 8}, "fields": [{"field": "nome"}, {"field": "pr"}]})")
                                << QString();
    }
    void pagesDrawnOneByOneAreThePrintedOnes() {
        QFETCH(QByteArray, definition);
        QFETCH(QString, formula);
        addCustomers(150);
        // Adds 120 lines, in turn to invoice 1 and invoice 2, so that each gets 60 more and its
        // pages have a break within the lines.
        for (int i = 0; i < 120; ++i)
            m_db->execute(
                QStringLiteral("INSERT INTO [righe fattura] ([id fattura], descrizione, quantita, importo) "
                               "VALUES (?, ?, 1, ?)"),
                {1 + i % 2, QStringLiteral("Riga %1").arg(i), i});
        const auto doc = std::make_shared<report::ReportDocument>(build(definition, formula));
        // The whole report rendered in one go is the yardstick for the pages drawn one at a time
        // below.
        const QStringList printed = paintedTexts(*doc, m_scratch->file(QStringLiteral("tutto.pdf")));

        PaintedText device(m_scratch->file(QStringLiteral("pagine.pdf")));
        report::ReportRenderer::setUpPage(device, doc->definition.orientation);
        report::PagedReport pages(doc, device);
        QPainter painter(&device);
        // Asked for one page, the layout gives false, as more remain, and has exactly that page
        // ready. It can be painted already, but its header cannot name the total.
        QVERIFY(!pages.layOut(0, 1));
        QCOMPARE(pages.pageCount(), 1);
        pages.paintPage(painter, 0);
        if (doc->definition.layout != report::Layout::Labels) // a sheet of labels has no header
            QVERIFY2(device.texts().contains(QStringLiteral("Pagina 1 di \u2026")),
                     qPrintable(device.texts().join(u'|')));
        // Without a limit the layout goes on to the end and gives true. Pages painted from now on
        // have the final number in their header, the first one too.
        QVERIFY(pages.layOut(0));
        QVERIFY(pages.pageCount() > 1);
        // Drawn in any order, each page is the same: the last first, each on a device of its own.
        QStringList backwards;
        for (int page = pages.pageCount() - 1; page >= 0; --page) {
            PaintedText one(m_scratch->file(QStringLiteral("pagina.pdf")));
            report::ReportRenderer::setUpPage(one, doc->definition.orientation);
            QPainter onePainter(&one);
            pages.paintPage(onePainter, page);
            onePainter.end();
            // The pages are drawn from the last to the first, so each one's texts are put in front
            // of those gathered before: the list ends up in reading order and can be compared with
            // the full print.
            backwards = one.texts() + backwards;
        }
        QCOMPARE(backwards, printed);
        PaintedText inOrder(m_scratch->file(QStringLiteral("pagine3.pdf")));
        report::ReportRenderer::setUpPage(inOrder, doc->definition.orientation);
        QPainter third(&inOrder);
        // The same pages again, now in order and all on one device, so that what one page leaves
        // on the painter would show in the next.
        for (int page = 0; page < pages.pageCount(); ++page)
            pages.paintPage(third, page);
        QCOMPARE(inOrder.texts(), printed);
        // The renderer, which works out the number by itself, has to agree with the pages laid out
        // in steps.
        QCOMPARE(pages.pageCount(), report::ReportRenderer(*doc).pageCount(device));
    }
};

// Makes the main function, with the application object that the widgets need, and runs the slots
// of the class. The moc file is included below because the class is declared in a source file and
// not in a header.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
