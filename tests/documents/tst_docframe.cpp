#include "KeyedMessageBoxes.h"
#include "ListsRead.h"
#include "Scratch.h"

#include "documents/ddt/DDdT.h"
#include "documents/ddt/registerWindows.h"
#include "documents/frame/DocumentEditor.h"
#include "documents/frame/DocumentStore.h"
#include "documents/frame/FrameServices.h"
#include "documents/frame/LineRules.h"
#include "documents/frame/Numbering.h"
#include "documents/frame/VatSummary.h"
#include "documents/invoice/DFattura.h"
#include "documents/invoice/InvoiceKind.h"
#include "documents/invoice/registerWindows.h"
#include "documents/orders/DOrdiCli.h"
#include "documents/orders/DOrdiFor.h"
#include "documents/orders/registerWindows.h"
#include "documents/pickers/Selezionaartixdocu.h"
#include "documents/pickers/Selezionafamixdocu.h"
#include "documents/pickers/registerWindows.h"
#include "documents/quotes/DPreventivo.h"
#include "documents/quotes/registerWindows.h"
#include "documents/receipt/DRicevuta.h"
#include "documents/receipt/ReceiptKind.h"
#include "documents/receipt/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/report/Form2.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/LinesGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "schema/Schema.h"
#include "shell/Lamain.h"
#include "shell/registerWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <QTimer>
#include <QToolButton>

#include <optional>

using docframe::Summary;
using docframe::SummaryStatus;
using ui::Messages;

namespace {

// A second kind of document on the same frame: its own tables and counter, no summary, no
// postings, stock unloaded on every closing.
docframe::DocumentKind noteKind() {
    using docframe::HeaderField;
    docframe::DocumentKind k;
    k.windowClass = QStringLiteral("DProva");
    k.importKind = QStringLiteral("Prova");
    k.caption = QStringLiteral("Documenti : Prova");
    k.headerTable = QStringLiteral("prova");
    k.linesTable = QStringLiteral("prova_voci");
    k.numberField = QStringLiteral("prova_n");
    k.yearField = QStringLiteral("anno_prova");
    k.dateField = QStringLiteral("data_prova");
    k.counter = QStringLiteral("BO");
    k.closedField = QStringLiteral("stampata");
    k.tabs = {QStringLiteral("&Generale"), QStringLiteral("Dettagl&i")};
    k.header = {
        {.field = "prova_n", .control = "Text1_0", .label = "Numero", .nullText = "0", .disabled = true},
        {.field = "data_prova",
         .control = "Text1_1",
         .label = "Data",
         .filter = ui::KeyFilter::DigitsSlash,
         .maxLength = 10},
        {.field = "id_paziente", .control = "Text1_2", .label = "# ", .disabled = true},
        {.field = "nominativo",
         .control = "combo",
         .label = "Intestazione",
         .kind = docframe::ControlKind::Party},
        {.field = "inlire", .control = "SSFrame1", .kind = docframe::ControlKind::Currency},
    };
    k.copy = {{.control = "Text1_2", .partyField = "id cliente", .nullText = "0"}};
    k.lineColumns = docframe::LineRules::standardColumns(false, false);
    k.lineRules = {.exemptForcesZeroRate = false, .minusInPrice = false};
    k.lineButtons = {docframe::LineButton::ByCode, docframe::LineButton::DeleteLine,
                     docframe::LineButton::DeleteAll};
    k.messages = {.emptyYearTitle = QStringLiteral("Prova : Attenzione"),
                  .saveQuestion = QStringLiteral("Memorizzo n° "),
                  .saved = QStringLiteral("Prova memorizzata !"),
                  .notFound = QStringLiteral("Non presente !"),
                  .first = QStringLiteral("Prima !"),
                  .last = QStringLiteral("Ultima !")};
    return k;
}

class NoteEditor : public docframe::DocumentEditor {
public:
    NoteEditor() : DocumentEditor(noteConfig()) { initialise(); }
    static const docframe::DocumentKind& noteConfig() {
        static const docframe::DocumentKind k = noteKind();
        return k;
    }

protected:
    bool stockOnClose() const override { return true; }
};

ui::LineRow row(const QString& qty, const QString& rate, const QString& price, const QString& discount) {
    ui::LineRow r;
    r.set(QStringLiteral("qtà"), qty);
    r.set(QStringLiteral("iva"), rate);
    r.set(QStringLiteral("prezzo"), price);
    r.set(QStringLiteral("sconto"), discount);
    return r;
}

std::unique_ptr<docframe::DocumentEditor> makeEditor(const QString& kind) {
    if (kind == QLatin1String("DFattura")) return std::make_unique<invoice::DFattura>();
    if (kind == QLatin1String("DDdT")) return std::make_unique<ddt::DDdT>();
    if (kind == QLatin1String("DRicevuta")) return std::make_unique<receipt::DRicevuta>();
    if (kind == QLatin1String("DPreventivo")) return std::make_unique<quotes::DPreventivo>();
    if (kind == QLatin1String("DOrdiCli")) return std::make_unique<orders::DOrdiCli>();
    return std::make_unique<orders::DOrdiFor>();
}

QWidget* focused() {
    return QApplication::focusWidget();
}
// Keys go, one at a time, to whichever widget has the focus, as a user's keys do.
void type(const QString& text) {
    for (const QChar c : text)
        QTest::keyClicks(focused(), QString(c));
}
void press(Qt::Key key) {
    QTest::keyClick(focused(), key);
}
QString editorText() {
    auto* edit = qobject_cast<QLineEdit*>(focused());
    return edit ? edit->text() : QStringLiteral("<no cell editor>");
}
int shownCount(const QString& text) {
    int n = 0;
    for (const auto& m : Messages::shown())
        if (m.text == text || m.title == text) ++n;
    return n;
}
QString priceField(const QString& kind) {
    return kind == QLatin1String("DRicevuta") ? QStringLiteral("prezzoconiva") : QStringLiteral("prezzo");
}
// Tab from the first editable cell of the row to the cell of that field.
void tabTo(ui::LinesGrid* grid, const QString& field) {
    for (const ui::LineColumn& c : grid->columns()) {
        if (c.hidden || c.readOnly) continue;
        if (c.field == field) return;
        press(Qt::Key_Tab);
    }
}
// Types a line into the row under the cursor: each editable column in turn, its value if any, then Tab.
void typeLine(ui::LinesGrid* grid, const QHash<QString, QString>& values) {
    for (const ui::LineColumn& c : grid->columns()) {
        if (c.hidden || c.readOnly) continue;
        type(values.value(c.field));
        press(Qt::Key_Tab);
    }
}

// Every accessible interface under `root`, each before its children, in the order a screen reader
// walks them from the window down.
QList<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> out;
    if (!root || !root->isValid()) return out;
    out << root;
    for (int i = 0; i < root->childCount(); ++i)
        out << accessibleTree(root->child(i));
    return out;
}

// The main window's windows and the six editors, as the program registers them.
void registerEditorWindows() {
    shell::registerWindows();
    invoice::registerWindows();
    ddt::registerWindows();
    receipt::registerWindows();
    quotes::registerWindows();
    orders::registerWindows();
}

} // namespace

class TestDocFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    double number(const QString& sql, const QVariantList& params = {}) {
        return m_db->scalar(sql, params).toDouble();
    }
    qint64 addArticle(const QString& code, double stock, bool composite = false) {
        m_db->execute(
            QStringLiteral("Insert into articoli (codice, descrizione, unita, iva, euro1, pre1, esistenza, "
                           "scarico, articolocomposto) values (?, ?, 'PZ', 20, 2.5, 5000, ?, 0, ?)"),
            {code, QStringLiteral("Articolo ") + code, stock, composite ? 1 : 0});
        return m_db->scalar(QStringLiteral("Select max([id articolo]) from articoli")).toLongLong();
    }

    // A stored document of that kind, in Euro, dated today, with the given lines; its editor open
    // on the lines tab, the keyboard focus in the grid.
    std::unique_ptr<docframe::DocumentEditor> openLines(const QString& kind, bool exempt = false,
                                                        const QList<QVariantMap>& lines = {}) {
        addDocument(kind, exempt, lines);
        auto editor = makeEditor(kind);
        editor->show();
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor.get())) return nullptr;
        editor->tabs()->setCurrentIndex(1);
        editor->grid()->setFocus(Qt::TabFocusReason);
        return editor;
    }
    // The program's main window, shown and active, and an editor opened in it; its windows close
    // when it goes.
    struct ShownEditor {
        std::unique_ptr<shell::Lamain> main;
        docframe::DocumentEditor* editor = nullptr;
        ~ShownEditor() {
            ui::Windows::closeAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Shows the main window and opens the editor of `kind` in it by its class name, then Alt+I puts
    // the keys in its lines grid.
    void openAtTheLines(const QString& kind, ShownEditor& shown) {
        shown.main = std::make_unique<shell::Lamain>(m_db);
        QVERIFY(shown.main->load());
        shown.main->show();
        shown.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.main.get()));
        shown.editor = qobject_cast<docframe::DocumentEditor*>(ui::Windows::openByName(kind));
        QVERIFY(shown.editor);
        QTRY_VERIFY(shown.editor->isAncestorOf(focused()));
        ui::LinesGrid* grid = shown.editor->grid();
        QTest::keyClick(focused(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(focused() == grid || grid->isAncestorOf(focused()));
    }
    // A stored document of that kind with one line, its report files in place, its kind's windows
    // registered: an invoice is an immediate one, so that it prints on its own report.
    void oneLineDocumentToPrint(const QString& kind) {
        for (const char* file : {"k4FIEv.rpt", "k4DTLv.rpt", "k4preev.rpt", "k4oev.rpt", "k4ordev.rpt"})
            m_scratch->copyResource(QStringLiteral("reports/") + QString::fromLatin1(file));
        m_db->execute(QStringLiteral("Update Numerazioni set ci = 0, moduli = 0"));
        registerEditorWindows();
        addDocument(kind, false, {QVariantMap{{"articolo", "Vite"}, {"qtà", 1}}});
        if (kind == QLatin1String("DFattura"))
            m_db->execute(QStringLiteral("Update fattura set tipofattura = ?"), {invoice::ImmediateInvoice});
    }
    // Stores a document of that kind, in Euro, dated today, with the given lines.
    void addDocument(const QString& kind, bool exempt = false, const QList<QVariantMap>& lines = {}) {
        const QDate today = QDate::currentDate();
        const bool supplier = kind == QLatin1String("DOrdiFor");
        const docframe::DocumentKind& k = makeEditor(kind)->config();
        const QString header = k.headerTable;
        const QString linesTable = k.linesTable;
        m_db->execute(QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, inlire%2) "
                                     "values (1, ?, ?, 0%3)")
                          .arg(header, supplier ? QString() : QStringLiteral(", EsenteIVA"),
                               supplier ? QString() : QStringLiteral(", ?")),
                      supplier ? QVariantList{today.year(), today}
                               : QVariantList{today.year(), today, exempt});
        if (kind == QLatin1String("DFattura"))
            m_db->execute(QStringLiteral("Update fattura set tipofattura = 'Fattura'"));
        const qint64 id =
            m_db->scalar(QStringLiteral("Select max([id fattura]) from [%1]").arg(header)).toLongLong();
        for (QVariantMap line : lines) {
            line.insert(QStringLiteral("id fattura"), id);
            QStringList names, marks;
            for (const QString& f : line.keys()) {
                names << QStringLiteral("[%1]").arg(f);
                marks << QStringLiteral("?");
            }
            m_db->execute(QStringLiteral("Insert into [%1] (%2) values (%3)")
                              .arg(linesTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          line.values());
        }
    }
    QVariant lineValue(const docframe::DocumentEditor& editor, const QString& field, const QString& where) {
        return m_db->scalar(
            QStringLiteral("Select [%1] from [%2] where %3").arg(field, editor.config().linesTable, where));
    }
    int lineCount(const docframe::DocumentEditor& editor) {
        return m_db->scalar(QStringLiteral("Select count(*) from [%1]").arg(editor.config().linesTable))
            .toInt();
    }

    // The lines tab's key `openKey` (Alt+F, Alt+N) opens the picker; Alt+O there adds its current
    // article, Esc closes it.
    template <class Picker> void confirmInPicker(const docframe::DocumentEditor& editor, Qt::Key openKey) {
        bool confirmed = false;
        std::function<void()> pick = [&] {
            auto* dialog = qobject_cast<Picker*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(10, pick);
                return;
            }
            QTest::keyClick(dialog->isAncestorOf(focused()) ? focused() : dialog, Qt::Key_O, Qt::AltModifier);
            QTRY_VERIFY(lineCount(editor) > 0);
            confirmed = true;
            QTest::keyClick(dialog->isAncestorOf(focused()) ? focused() : dialog, Qt::Key_Escape);
        };
        QTimer::singleShot(0, pick);
        QTest::keyClick(focused(), openKey, Qt::AltModifier);
        QTRY_VERIFY(confirmed);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    // Alt+B adds the article of that code.
    static void addByCode(const QString& code) {
        docframe::setAskText(
            [code](const docframe::TextRequest& r) { return r.articleCode ? code : QString(); });
        QTest::keyClick(focused(), Qt::Key_B, Qt::AltModifier);
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        Messages::startScript();
        docframe::setToday(std::nullopt);
    }
    void cleanup() {
        report::Form2::closeIfOpen();
        docframe::setAskText({});
        Messages::stopScript();
        m_db.reset();
        m_scratch.reset();
    }

    void lineAmount_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("priceShown");
        QTest::addColumn<QString>("amount");
        QTest::newRow("lire, discount 25") << true << "3"
                                           << "1999"
                                           << "25"
                                           << "1999"
                                           << "4498";
        QTest::newRow("lire, halves up") << true << "3"
                                         << "1234"
                                         << "10"
                                         << "1234"
                                         << "3332";
        QTest::newRow("euro, five decimals") << false << "3"
                                             << "1,115"
                                             << "0"
                                             << "1,11500"
                                             << "3,35";
        QTest::newRow("euro, plain") << false << "3"
                                     << "2,5"
                                     << "0"
                                     << "2,50000"
                                     << "7,50";
        QTest::newRow("euro, negative price") << false << "2"
                                              << "-1,5"
                                              << "0"
                                              << "-1,50000"
                                              << "-3,00";
    }
    void lineAmount() {
        QFETCH(bool, lire);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        ui::LineRow r = row(qty, QStringLiteral("20"), price, discount);
        QVERIFY(docframe::LineRules().afterEdit(r, QStringLiteral("qtà"), {.inLire = lire}));
        QTEST(r.text(QStringLiteral("prezzo")), "priceShown");
        QTEST(r.text(QStringLiteral("importo")), "amount");
    }

    // Empty cells get their defaults one pass at a time; a cell that is not a number is refused.
    void lineDefaultsAndRefusal() {
        docframe::LineRules rules;
        ui::LineRow r;
        r.set(QStringLiteral("codice"), QStringLiteral("A1"));
        QVERIFY(rules.afterEdit(r, QStringLiteral("codice"), {}));
        QCOMPARE(r.text(QStringLiteral("qtà")), QStringLiteral("0"));
        QCOMPARE(r.text(QStringLiteral("importo")), QStringLiteral("0"));
        QVERIFY(rules.afterEdit(r, QStringLiteral("articolo"), {}));
        QCOMPARE(r.text(QStringLiteral("iva")), QStringLiteral("0"));
        QVERIFY(rules.afterEdit(r, QStringLiteral("unità"), {}));
        QCOMPARE(r.text(QStringLiteral("prezzo")), QStringLiteral("0"));

        r = row(QStringLiteral("1,,5"), QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("0"));
        r.set(QStringLiteral("importo"), QStringLiteral("9,99"));
        QVERIFY(!rules.afterEdit(r, QStringLiteral("qtà"), {}));
        QCOMPARE(Messages::last().text, QStringLiteral("Numero improponibile !"));
        QCOMPARE(r.text(QStringLiteral("importo")), QStringLiteral("9,99"));

        r = row(QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("0"));
        QVERIFY(rules.afterEdit(r, QStringLiteral("iva"), {.exempt = true}));
        QCOMPARE(r.text(QStringLiteral("iva")), QStringLiteral("0"));
        r.set(QStringLiteral("iva"), QStringLiteral("20"));
        QVERIFY(docframe::LineRules({.exemptForcesZeroRate = false})
                    .afterEdit(r, QStringLiteral("iva"), {.exempt = true}));
        QCOMPARE(r.text(QStringLiteral("iva")), QStringLiteral("20"));
    }

    void summary_data() {
        QTest::addColumn<bool>("lire");
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<double>("addend");
        QTest::addColumn<QList<double>>("rates"); // rate, sum, rate, sum...
        QTest::addColumn<double>("extras");
        QTest::addColumn<QString>("taxable");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::newRow("lire, two discounts")
            << true << true << 0.0 << QList<double>{20, 3333} << 0.0 << "2.850"
            << "570"
            << "483"
            << "3.420";
        QTest::newRow("lire, vat rounds up")
            << true << false << 0.0 << QList<double>{4, 1005} << 0.0 << "1.005"
            << "41"
            << "0"
            << "1.046";
        QTest::newRow("euro") << false << false << 0.0 << QList<double>{20, 12.31} << 0.0 << "12,31"
                              << "2,46"
                              << "0,00"
                              << "14,77";
        QTest::newRow("euro, addend")
            << false << false << 0.0049 << QList<double>{20, 12.31} << 0.0 << "12,31"
            << "2,47"
            << "0,00"
            << "14,78";
        QTest::newRow("euro, four rates and bolli")
            << false << false << 0.0 << QList<double>{0, 10, 4, 30, 10, 50, 20, 100} << 1.29 << "190,00"
            << "26,20"
            << "0,00"
            << "217,49";
    }
    void summary() {
        QFETCH(bool, lire);
        QFETCH(QList<double>, rates);
        docframe::SummaryInput in;
        for (int i = 0; i < rates.size(); i += 2)
            in.rates.append({rates[i], rates[i + 1]});
        in.inLire = lire;
        QFETCH(bool, discounted);
        in.discounted = discounted;
        in.discount1 = 10;
        in.discount2 = 5;
        QFETCH(double, addend);
        in.euroVatAddend = addend;
        QFETCH(double, extras);
        in.extrasAdded = extras;
        const Summary s = Summary::compute(in);
        QCOMPARE(s.status, SummaryStatus::Filled);
        QTEST(Summary::show(s.totalTaxable, lire), "taxable");
        QTEST(Summary::show(s.totalVat, lire), "vat");
        QTEST(Summary::show(s.totalDiscount, lire), "discount");
        QTEST(Summary::show(s.total, lire), "total");
    }

    // The summary view gives one row per rate, in ascending rate; a line without rate gives none.
    void summaryQueryAndLimits() {
        for (const auto& [rate, amount] : QList<std::pair<QVariant, double>>{
                 {20, 10}, {4, 5}, {20, 2.5}, {QVariant(), 7}, {10, 1}, {0, 3}, {21, 1}, {22, 1}})
            m_db->execute(
                QStringLiteral("Insert into fattura_voci ([id fattura], iva, importo) values (7, ?, ?)"),
                {rate, amount});
        const auto rates = Summary::readRates(*m_db, QStringLiteral("riepilogoivafa"), 7);
        QCOMPARE(rates.size(), 6);
        QCOMPARE(rates.first(), std::make_pair(0.0, 3.0));
        QCOMPARE(rates[3], std::make_pair(20.0, 12.5));
        docframe::SummaryInput in{.rates = rates};
        QCOMPARE(Summary::compute(in).status, SummaryStatus::TooManyRates);
        in.rates.clear();
        QCOMPARE(Summary::compute(in).status, SummaryStatus::NoLines);
    }

    // New numbers from the counter; a number is taken per kind and year.
    void numbering() {
        const auto& kind = invoice::invoiceKind();
        docframe::Numbering n(*m_db, kind);
        m_db->execute(QStringLiteral("Update Numerazioni set FT = 117"));
        QCOMPARE(n.next(), 118);
        m_db->execute(QStringLiteral("Insert into fattura (fattura_n, anno_fattura) values (118, 2003)"));
        QVERIFY(n.taken(118, 2003));
        QVERIFY(!n.taken(118, 2004));
        QVERIFY(!n.taken(118, 2003,
                         m_db->scalar(QStringLiteral("Select max([id fattura]) from fattura")).toLongLong()));
        n.store(118);
        QCOMPARE(number(QStringLiteral("Select FT from Numerazioni")), 118.0);
    }

    // Stock: 1,5 of an article with stock 1 leaves -0,5; a composite unloads its line and its parts'.
    void stockUnload() {
        const qint64 single = addArticle(QStringLiteral("A"), 1);
        const qint64 part = addArticle(QStringLiteral("P"), 10);
        const qint64 composite = addArticle(QStringLiteral("C"), 4, true);
        m_db->execute(
            QStringLiteral("Insert into articoli_famiglia ([id articolo], descrizione, [unità], [qtà], "
                           "rifarticolo) values (?, 'Parte', 'PZ', 2, ?)"),
            {composite, part});
        m_db->execute(QStringLiteral("Insert into fattura (fattura_n, anno_fattura) values (1, 2004)"));
        const auto& kind = invoice::invoiceKind();
        docframe::DocumentStore store(*m_db, kind);
        QList<docframe::NewLine> lines =
            docframe::ArticleLines::linesFor(*m_db, single, {.priceList = QStringLiteral("1")});
        lines.first().insert(QStringLiteral("qtà"), 1.5);
        lines << docframe::ArticleLines::linesFor(*m_db, composite, {.priceList = QStringLiteral("1")});
        lines << docframe::NewLine{{QStringLiteral("articolo"), QStringLiteral("Solo testo")}};
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[1].value(QStringLiteral("prezzo")).toDouble(), 2.5);
        QCOMPARE(lines[2].value(QStringLiteral("rifarticolo")).toLongLong(), part);
        QCOMPARE(store.appendLines(1, lines), QString());
        store.unloadStock(1);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {single}),
                 -0.5);
        QCOMPARE(number(QStringLiteral("Select scarico from articoli where [id articolo]=?"), {single}), 1.5);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {composite}),
                 3.0);
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {part}), 8.0);
        QCOMPARE(docframe::ArticleLines::findByCode(*m_db, QStringLiteral("c")), composite);
        QCOMPARE(docframe::ArticleLines::findByCode(*m_db, QStringLiteral("*")), -1);
    }

    // A closing whose steps fail leaves the document open and the stock as it was; lines cannot
    // be appended to a closed or missing document.
    void closingIsAllOrNothing() {
        const qint64 article = addArticle(QStringLiteral("A"), 5);
        m_db->execute(QStringLiteral("Insert into fattura (fattura_n, anno_fattura) values (1, 2004)"));
        const auto& kind = invoice::invoiceKind();
        docframe::DocumentStore store(*m_db, kind);
        QCOMPARE(store.appendLines(1, docframe::ArticleLines::linesFor(*m_db, article, {})), QString());
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.close(1, [&] {
            store.unloadStock(1);
            m_db->execute(QStringLiteral("Insert into [Nessuna] values (1)"));
        }));
        QVERIFY(!store.isClosed(1));
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli")), 5.0);
        QCOMPARE(store.linesRefusal(1), QString());
        store.close(1, [&] { store.unloadStock(1); });
        QCOMPARE(store.linesRefusal(1),
                 QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !"));
        QCOMPARE(store.linesRefusal(99), QStringLiteral("Salvare il documento prima di inserire righe !"));
        QVERIFY(store.isClosed(1));
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli")), 4.0);
        QVERIFY(!store.appendLines(1, {{{QStringLiteral("articolo"), QStringLiteral("x")}}}).isEmpty());
        QVERIFY(!store.appendLines(99, {{{QStringLiteral("articolo"), QStringLiteral("x")}}}).isEmpty());
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura_voci")), 1.0);
    }

    // The customer postings of a closed invoice or receipt come from its stored header and summary,
    // keyed by the kind's own field; only the invoice's open item carries the due dates.
    void customerPostings_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("dueDates");
        QTest::newRow("credit note") << "DFattura"
                                     << "NC" << true;
        QTest::newRow("receipt") << "DRicevuta"
                                 << "RF" << false;
    }
    void customerPostings() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(bool, dueDates);
        const bool invoiceKind = kind == QStringLiteral("DFattura");
        const docframe::DocumentKind& k = invoiceKind ? invoice::invoiceKind() : receipt::receiptKind();
        const QString table = k.headerTable;
        const QString key = invoiceKind ? QStringLiteral("id fattura") : QStringLiteral("id ricevuta");
        m_db->execute(QStringLiteral("Insert into [%1] (fattura_n, anno_fattura, data_fattura, id_paziente, "
                                     "nominativo, inlire, a1, scontato1, iva1, a2, scontato2, iva2, [%2]) "
                                     "values (7, 2004, '2004-03-15', 12, ?, 1, 20, 100, 20, 4, 50, 2, 172)")
                          .arg(table, k.summary->totalField),
                      {QStringLiteral("Rossi Mario e Figli, forniture per ufficio srl")});
        const qint64 id =
            m_db->scalar(QStringLiteral("Select max([id fattura]) from [%1]").arg(table)).toLongLong();
        if (dueDates)
            m_db->execute(QStringLiteral("Update fattura set ladata0='15/04/2004', lacifra0=100, "
                                         "ladata1='15/05/2004', lacifra1=72 where [id fattura]=?"),
                          {id});
        docframe::setToday(QDate(2004, 6, 2));
        docframe::DocumentStore store(*m_db, k);
        store.close(id, [&] { store.postCustomerEntries(id, code, dueDates); });

        db::Statement pay(*m_db,
                          QStringLiteral("Select id_paziente, nominativo, tipo_documento, n_documento, "
                                         "data_documento, anno, inlire, Importo, [da riscuotere], "
                                         "scade1, cifra1, scade2, cifra2, scade3, cifra3 "
                                         "from PagamentiClienti where [%1]=?")
                              .arg(key));
        pay.bind(0, id);
        QVERIFY(pay.next());
        QCOMPARE(pay.value(0).toLongLong(), 12);
        QCOMPARE(pay.value(1).toString(), QStringLiteral("Rossi Mario e Figli, forniture per ufficio srl"));
        QCOMPARE(pay.value(2).toString(), code);
        QCOMPARE(pay.value(3).toString(), QStringLiteral("7"));
        QCOMPARE(pay.value(4).toString(), QStringLiteral("2004-03-15"));
        QCOMPARE(pay.value(5).toInt(), 2004);
        QCOMPARE(pay.value(6).toInt(), 1);
        QCOMPARE(pay.value(7).toDouble(), 172.0);
        QCOMPARE(pay.value(8).toDouble(), 172.0);
        QCOMPARE(pay.value(9).toString(), dueDates ? QStringLiteral("2004-04-15") : QString());
        QCOMPARE(pay.value(10).toDouble(), dueDates ? 100.0 : 0.0);
        QCOMPARE(pay.value(11).toString(), dueDates ? QStringLiteral("2004-05-15") : QString());
        QCOMPARE(pay.value(12).toDouble(), dueDates ? 72.0 : 0.0);
        QVERIFY(pay.value(13).isNull());
        QCOMPARE(pay.value(14).toDouble(), 0.0);
        QVERIFY(!pay.next());

        db::Statement cash(*m_db,
                           QStringLiteral("Select cliente, tipo, N_movimento, [data doc], data_reg, "
                                          "anno, mese, inlire, riferimento, credito, aliquota1, impo1, "
                                          "iva1, aliquota2, impo2, iva2, aliquota3 "
                                          "from Primanota where [%1]=?")
                               .arg(key));
        cash.bind(0, id);
        QVERIFY(cash.next());
        QCOMPARE(cash.value(0).toInt(), 1);
        QCOMPARE(cash.value(1).toString(), code);
        QCOMPARE(cash.value(2).toString(), QStringLiteral("7"));
        QCOMPARE(cash.value(3).toString(), QStringLiteral("2004-03-15"));
        QCOMPARE(cash.value(4).toString(), QStringLiteral("2004-06-02"));
        QCOMPARE(cash.value(5).toInt(), 2004);
        QCOMPARE(cash.value(6).toInt(), 6);
        QCOMPARE(cash.value(7).toInt(), 1);
        QCOMPARE(cash.value(8).toString(), QStringLiteral("Rossi Mario e Figli, forniture per uffic"));
        QCOMPARE(cash.value(9).toDouble(), 172.0);
        const QList<double> rows{20, 100, 20, 4, 50, 2, 0};
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(cash.value(10 + i).toDouble(), rows[i]);
        QVERIFY(!cash.next());
    }

    // Many lines of changing fields keep their order and values; a number that is not one
    // anywhere among them writes nothing.
    void manyLinesAppendInOrder() {
        m_db->execute(QStringLiteral("Insert into fattura (fattura_n, anno_fattura) values (1, 2004)"));
        docframe::DocumentStore store(*m_db, invoice::invoiceKind());
        QList<docframe::NewLine> lines;
        for (int i = 0; i < 130; ++i) {
            docframe::NewLine line{{QStringLiteral("articolo"), QStringLiteral("L%1").arg(i)}};
            if (i != 60) line.insert(QStringLiteral("qtà"), i);
            if (i > 60) line.insert(QStringLiteral("prezzo"), QStringLiteral("%1,5").arg(i));
            lines << line;
        }
        QList<docframe::NewLine> refused = lines;
        refused[125].insert(QStringLiteral("prezzo"), QStringLiteral("1,,5"));
        QVERIFY(!store.appendLines(1, refused).isEmpty());
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura_voci")), 0.0);

        QCOMPARE(store.appendLines(1, lines), QString());
        QCOMPARE(number(QStringLiteral("Select count(*) from fattura_voci where [id fattura] = 1")), 130.0);
        db::Statement stored(*m_db, QStringLiteral("Select articolo, [qtà], prezzo from fattura_voci "
                                                   "order by [id voce]"));
        for (int i = 0; i < 130; ++i) {
            QVERIFY(stored.next());
            QCOMPARE(stored.value(0).toString(), QStringLiteral("L%1").arg(i));
            QCOMPARE(stored.value(1).toDouble(), i == 60 ? 0.0 : double(i));
            QCOMPARE(stored.value(2).toDouble(), i > 60 ? i + 0.5 : 0.0);
        }
    }

    // In every editor lines are typed with the keyboard alone: Tab after the last cell stores the
    // line and opens the next; Esc twice abandons a half-typed one. Stored Euro lines read as typed.
    void linesTypedAtTheKeyboard_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("amount");      // the first line's net amount
        QTest::addColumn<QString>("priceShown"); // its price as the grid shows it once stored
        QTest::addColumn<QString>("amountShown");
        QTest::newRow("invoice") << "DFattura" << 22.5 << "12,50000"
                                 << "22,50";
        QTest::newRow("delivery note") << "DDdT" << 22.5 << "12,50000"
                                       << "22,50";
        QTest::newRow("receipt") << "DRicevuta" << 18.75 << "12,50"
                                 << "22,50";
        QTest::newRow("quote") << "DPreventivo" << 22.5 << "12,50"
                               << "22,50";
        QTest::newRow("customer order") << "DOrdiCli" << 22.5 << "12,50"
                                        << "22,50";
        QTest::newRow("supplier order") << "DOrdiFor" << 25.0 << "12,50"
                                        << "25,00";
    }
    void linesTypedAtTheKeyboard() {
        QFETCH(QString, kind);
        auto editor = openLines(kind);
        QVERIFY(editor);
        ui::LinesGrid* grid = editor->grid();
        const QString price = priceField(kind);
        typeLine(grid, {{"codice", "A1"},
                        {"articolo", "Vite"},
                        {"unità", "PZ"},
                        {"qtà", "2"},
                        {"iva", "20"},
                        {price, "12,5"},
                        {"sconto", "10"}});
        typeLine(grid, {{"articolo", "Dado"}, {"qtà", "3"}, {"iva", "20"}, {price, "4"}});
        QCOMPARE(lineCount(*editor), 2);
        QTEST(lineValue(*editor, "importo", "codice = 'A1'").toDouble(), "amount");
        QCOMPARE(lineValue(*editor, "iva", "articolo = 'Dado'").toDouble(), 20.0);
        QCOMPARE(lineValue(*editor, price, "articolo = 'Dado'").toDouble(), 4.0);
        QCOMPARE(grid->currentIndex().row(), 2);
        QVERIFY(qobject_cast<QLineEdit*>(focused()));

        type(QStringLiteral("Terza"));
        press(Qt::Key_Tab);
        type(QStringLiteral("Riga"));
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QVERIFY(!grid->hasPending());
        editor->tabs()->setCurrentIndex(0);
        QCOMPARE(lineCount(*editor), 2);

        editor->tabs()->setCurrentIndex(1);
        const QAbstractItemModel* model = grid->model();
        QTEST(model->index(0, grid->columnOf(price)).data().toString(), "priceShown");
        const QString amountColumn = kind == QLatin1String("DRicevuta") ? "importoconiva" : "importo";
        QTEST(model->index(0, grid->columnOf(amountColumn)).data().toString(), "amountShown");
        QCOMPARE(shownCount(docframe::LineRules::improperNumber()), 0);
    }

    // A price half typed into a line, then the company window opened with Ctrl+A and closed with its
    // Uscita: the focus is back in the price cell with the text typed and not yet stored, and typing
    // goes on there.
    void focusBackInTheCellAfterAnotherWindow() {
        shell::registerWindows();
        invoice::registerWindows();
        m_db->execute(QStringLiteral("Insert into fattura (fattura_n, anno_fattura, data_fattura, inlire, "
                                     "EsenteIVA, tipofattura) values (1, ?, ?, 0, 0, 'Fattura')"),
                      {QDate::currentDate().year(), QDate::currentDate()});
        shell::Lamain main(m_db);
        QVERIFY(main.load());
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* editor = qobject_cast<docframe::DocumentEditor*>(ui::Windows::openByName("DFattura"));
        QVERIFY(editor);
        QTRY_VERIFY(editor->isAncestorOf(focused()));
        editor->tabs()->setCurrentIndex(1);
        ui::LinesGrid* grid = editor->grid();
        grid->setFocus(Qt::TabFocusReason);
        type(QStringLiteral("Vite"));
        const int price = grid->columnOf(QStringLiteral("prezzo"));
        while (grid->currentIndex().column() < price)
            press(Qt::Key_Tab);
        type(QStringLiteral("12,"));
        QCOMPARE(editorText(), QStringLiteral("12,"));

        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QWidget* company = ui::Windows::instanceByName(QStringLiteral("anagraficaditta"));
        QVERIFY(company);
        QTRY_VERIFY(company->isAncestorOf(focused()));
        auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(0, price)));
        QVERIFY(cell); // the cell keeps its editor and text while the other window is in front
        QCOMPARE(cell->text(), QStringLiteral("12,"));
        QTest::keyClick(focused(), Qt::Key_U, Qt::AltModifier);
        QTRY_VERIFY(!ui::Windows::instanceByName(QStringLiteral("anagraficaditta")));

        QTRY_VERIFY(grid->isAncestorOf(focused()));
        QCOMPARE(grid->currentIndex().column(), price);
        QCOMPARE(editorText(), QStringLiteral("12,"));
        QCOMPARE(grid->model()->index(0, price).data().toString(), QString()); // not yet in the row
        type(QStringLiteral("5"));
        QCOMPARE(editorText(), QStringLiteral("12,5"));
        press(Qt::Key_Down);
        QCOMPARE(lineCount(*editor), 1);
        QCOMPARE(lineValue(*editor, QStringLiteral("prezzo"), QStringLiteral("1")).toDouble(), 12.5);
        ui::Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each editor built ahead of its opening (beside the main window, as its warm-up builds it) shows,
    // once opened, the year's last document as the file holds it at the opening: one stored after the
    // editor was built included.
    void builtAheadShowsTheDocumentsOfItsOpening_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void builtAheadShowsTheDocumentsOfItsOpening() {
        QFETCH(QString, kind);
        registerEditorWindows();
        addDocument(kind);
        shell::Lamain main(m_db);
        QVERIFY(main.load());
        ui::Windows::buildAhead(kind);
        const auto builtAhead = [&kind]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!w->isVisible() && QString::fromLatin1(w->metaObject()->className()).endsWith(kind)) return w;
            return nullptr;
        };
        QWidget* ahead = builtAhead();
        QVERIFY(ahead);
        const docframe::DocumentKind& k = qobject_cast<docframe::DocumentEditor*>(ahead)->config();
        m_db->execute(QStringLiteral("Update [%1] set [%2] = 2").arg(k.headerTable, k.numberField));

        auto* editor = qobject_cast<docframe::DocumentEditor*>(ui::Windows::openByName(kind));
        QCOMPARE(editor, ahead);
        QCOMPARE(editor->state(), docframe::ShownDocument::State::Browsing);
        QCOMPARE(editor->text(QStringLiteral("Text1_0")), QStringLiteral("2"));
        ui::Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A composite added by code (Alt+B) or from the composite picker (Alt+F, Alt+O, Esc) stores its
    // component lines with no price, discount or amount (Null, not the table's 0), and the grid shows
    // those cells empty, while the composite's line shows its price.
    void componentLinesCarryNoAmounts_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("picker");
        for (const char* kind : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"}) {
            QTest::addRow("%s, by code", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, composite picker", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void componentLinesCarryNoAmounts() {
        QFETCH(QString, kind);
        QFETCH(bool, picker);
        pickers::registerWindows();
        const qint64 kit = addArticle(QStringLiteral("KIT"), 3, true);
        const qint64 wheel = addArticle(QStringLiteral("RUO"), 10);
        m_db->execute(QStringLiteral("Insert into articoli_famiglia ([id articolo], codice, descrizione, "
                                     "[unità], [qtà], rifarticolo) values (?, 'RUO', 'Ruota', 'PZ', 4, ?)"),
                      {kit, wheel});
        auto editor = openLines(kind); // price list 1 where the kind has one
        QVERIFY(editor);
        const docframe::DocumentKind& k = editor->config();
        ui::installAccessKeys(editor.get());
        QTest::keyClick(focused(), Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(editor->tabs()->currentIndex(), 1);
        if (picker)
            confirmInPicker<pickers::Selezionafamixdocu>(*editor, Qt::Key_F);
        else
            addByCode(QStringLiteral("KIT"));
        QTRY_COMPARE(lineCount(*editor), 2);

        const db::TableInfo* lines = m_db->tableInfo(k.linesTable);
        QStringList unpriced;
        for (const char* field : {"prezzo", "sconto", "importo", "prezzoconiva", "importoconiva"})
            if (lines->indexOf(QString::fromLatin1(field)) >= 0) unpriced << QString::fromLatin1(field);
        QVERIFY(unpriced.size() >= 2);
        for (const QString& field : unpriced)
            QVERIFY2(lineValue(*editor, field, QStringLiteral("articolo = 'Ruota'")).isNull(),
                     qPrintable(field));
        QCOMPARE(lineValue(*editor, QStringLiteral("qtà"), QStringLiteral("articolo = 'Ruota'")).toDouble(),
                 4.0);

        ui::LinesGrid* grid = editor->grid();
        const QAbstractItemModel* model = grid->model();
        int component = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, grid->columnOf(QStringLiteral("articolo"))).data().toString() == u"Ruota")
                component = r;
        QVERIFY(component >= 0);
        for (const QString& field : unpriced) {
            const int column = grid->columnOf(field);
            if (column < 0) continue;
            QCOMPARE(model->index(component, column).data().toString(), QString());
        }
        // The composite's own line is priced (the supplier order's at 0) and shows it.
        const QString shown =
            model->index(component == 0 ? 1 : 0, grid->columnOf(QStringLiteral("importo"))).data().toString();
        QVERIFY2(!shown.isEmpty(), qPrintable(kind));
        // The summary's one rate holds the composite's amount: the components, with the composite's
        // rate (picker) or none (by code), add nothing.
        if (k.summary) {
            const qint64 id =
                m_db->scalar(QStringLiteral("Select max([id fattura]) from [%1]").arg(k.headerTable))
                    .toLongLong();
            const double amount =
                lineValue(*editor, QStringLiteral("importo"), QStringLiteral("codice = 'KIT'")).toDouble();
            QCOMPARE(Summary::readRates(*m_db, k.summary->query, id),
                     (QList<std::pair<double, double>>{{20.0, amount}}));
        }
    }

    // An article added from the article picker (Alt+N, Alt+O, Esc) or by code (Alt+B) to a document
    // whose price list is none of "1" to "5" stores its line without a price: price and amount (and
    // a receipt's prices with VAT) Null, not the table's 0, and the grid shows those cells empty.
    void noPriceListStoresNoPrice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("list"); // the header's price list as stored
        QTest::addColumn<bool>("picker");
        QTest::newRow("invoice, list 6, picker") << "DFattura"
                                                 << "6" << true;
        QTest::newRow("delivery note, no list, picker") << "DDdT"
                                                        << "" << true;
        QTest::newRow("receipt, list 6, picker") << "DRicevuta"
                                                 << "6" << true;
        QTest::newRow("quote, no list, picker") << "DPreventivo"
                                                << "" << true;
        QTest::newRow("customer order, list 6, picker") << "DOrdiCli"
                                                        << "6" << true;
        QTest::newRow("invoice, list 6, by code") << "DFattura"
                                                  << "6" << false;
        QTest::newRow("quote, no list, by code") << "DPreventivo"
                                                 << "" << false;
    }
    void noPriceListStoresNoPrice() {
        QFETCH(QString, kind);
        QFETCH(QString, list);
        QFETCH(bool, picker);
        pickers::registerWindows();
        addArticle(QStringLiteral("VITE"), 10);
        addDocument(kind);
        m_db->execute(QStringLiteral("Update [%1] set listino=?").arg(makeEditor(kind)->config().headerTable),
                      {list});
        auto editor = makeEditor(kind);
        const docframe::DocumentKind& k = editor->config();
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        QCOMPARE(editor->text(QStringLiteral("Text1_15")), list);
        ui::installAccessKeys(editor.get());
        editor->tabs()->setCurrentIndex(1);
        editor->grid()->setFocus(Qt::TabFocusReason);
        if (picker)
            confirmInPicker<pickers::Selezionaartixdocu>(*editor, Qt::Key_N);
        else
            addByCode(QStringLiteral("VITE"));
        QTRY_COMPARE(lineCount(*editor), 1);
        QCOMPARE(lineValue(*editor, QStringLiteral("codice"), QStringLiteral("1")).toString(),
                 QStringLiteral("VITE"));

        const db::TableInfo* lines = m_db->tableInfo(k.linesTable);
        ui::LinesGrid* grid = editor->grid();
        int checked = 0;
        for (const char* name : {"prezzo", "importo", "prezzoconiva", "importoconiva"}) {
            const QString field = QString::fromLatin1(name);
            if (lines->indexOf(field) < 0) continue;
            ++checked;
            QVERIFY2(lineValue(*editor, field, QStringLiteral("1")).isNull(), name);
            if (const int column = grid->columnOf(field); column >= 0)
                QCOMPARE(grid->model()->index(0, column).data().toString(), QString());
        }
        QVERIFY(checked >= 2);
    }

    // A quantity that is not a number is refused once, keeps its text and the cursor, survives a
    // change of tab and is never stored; the price and the quantity stop at their digits.
    void refusedAndFilteredCells_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void refusedAndFilteredCells() {
        QFETCH(QString, kind);
        auto editor = openLines(kind);
        QVERIFY(editor);
        ui::LinesGrid* grid = editor->grid();
        press(Qt::Key_Tab);
        type(QStringLiteral("Riga"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        type(QStringLiteral("1,2,3"));
        press(Qt::Key_Tab);
        QCOMPARE(shownCount(docframe::LineRules::improperNumber()), 1);
        QCOMPARE(editorText(), QStringLiteral("1,2,3"));
        QCOMPARE(grid->currentIndex().column(), grid->columnOf(QStringLiteral("qtà")));

        editor->tabs()->setCurrentIndex(0);
        QTRY_COMPARE(editor->tabs()->currentIndex(), 1);
        QTRY_COMPARE(editorText(), QStringLiteral("1,2,3"));
        QCOMPARE(shownCount(docframe::LineRules::improperNumber()), 1);
        QCOMPARE(lineCount(*editor), 0);

        press(Qt::Key_Escape);
        QCOMPARE(editorText(), QStringLiteral("0"));
        type(QStringLiteral("1234567,,8"));
        QCOMPARE(editorText(), QStringLiteral("123456,,"));
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QCOMPARE(lineCount(*editor), 0);

        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(grid->currentIndex().column(), grid->columnOf(priceField(kind)));
        type(QStringLiteral("12345678901"));
        QCOMPARE(editorText(), QStringLiteral("123456789"));
        type(QStringLiteral(","));
        QCOMPARE(editorText(), QStringLiteral("123456789,"));
        press(Qt::Key_Backspace);
        press(Qt::Key_Down);
        QCOMPARE(lineValue(*editor, priceField(kind), "1").toDouble(), 123456789.0);
    }

    // A full cell reached with Tab has its text selected and is typed over; a number typed with a
    // bare comma is the number before it, ",5" is a half.
    void cellTypedOver_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("Euro price of 100 or more") << "prezzo" << "123,45000" << "99" << 99.0;
        QTest::newRow("discount of two digits") << "sconto" << "12" << "5" << 5.0;
        QTest::newRow("quantity of six digits") << "qtà" << "123456" << "7" << 7.0;
        QTest::newRow("quantity with a bare comma") << "qtà" << "123456" << "12," << 12.0;
        QTest::newRow("rate with a bare comma") << "iva" << "20" << "12," << 12.0;
        QTest::newRow("quantity without integer digits") << "qtà" << "123456" << ",5" << 0.5;
    }
    void cellTypedOver() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        auto editor = openLines(QStringLiteral("DFattura"), false,
                                {{{"codice", "A"}, {"articolo", "Riga"}, {"qtà", 123456}, {"iva", 20},
                                  {"prezzo", 123.45}, {"sconto", 12}, {"importo", 1}}});
        QVERIFY(editor);
        press(Qt::Key_Up);
        tabTo(editor->grid(), field);
        QTEST(editorText(), "shown");
        type(typed);
        press(Qt::Key_Down);
        QTEST(lineValue(*editor, field, "1").toDouble(), "stored");
        QCOMPARE(shownCount(docframe::LineRules::improperNumber()), 0);
    }

    // Coming back to the lines tab by its access key puts the cursor in the grid's add-new row: what
    // the user types next becomes a new line, for every kind.
    void linesTabTakesTheKeys_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void linesTabTakesTheKeys() {
        QFETCH(QString, kind);
        auto editor = openLines(kind, false, {QVariantMap{{"articolo", "Vite"}, {"qtà", 1}}});
        QVERIFY(editor);
        QTest::keyClick(editor.get(), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(editor->tabs()->currentIndex(), 0);
        QTest::keyClick(editor.get(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(editor->tabs()->currentIndex(), 1);
        QVERIFY(editor->grid()->isAncestorOf(focused()) || focused() == editor->grid());
        type(QStringLiteral("X"));
        QCOMPARE(editorText(), QStringLiteral("X"));
        press(Qt::Key_Down);
        QCOMPARE(lineCount(*editor), 2);
    }

    // The pickers at the keyboard, in the editor of each kind opened in the main window as the user
    // opens it: the lines tab's key puts the cursor in the grid even while the tab shows; each picker
    // opens with the keys in its list, on its current row; letters typed there find the article whose
    // code starts with them, Alt+O adds that one, and the keys stay in the list; once the picker is
    // closed (Esc, Alt+X) the cursor is in the grid, on the last line added, or where it was.
    void pickersAtTheKeyboard_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void pickersAtTheKeyboard() {
        QFETCH(QString, kind);
        registerEditorWindows();
        pickers::registerWindows();
        for (const char* code : {"A100", "B200", "D400", "D410"})
            addArticle(QString::fromLatin1(code), 10);
        addArticle(QStringLiteral("KA"), 0, true);
        const qint64 kit = addArticle(QStringLiteral("KB"), 0, true);
        for (const char* part : {"Vite", "Dado"})
            m_db->execute(
                QStringLiteral("Insert into articoli_famiglia ([id articolo], descrizione, [unità], "
                               "[qtà], rifarticolo) values (?, ?, 'NR', 1, 1)"),
                {kit, QString::fromLatin1(part)});
        addDocument(kind);
        shell::Lamain main(m_db);
        QVERIFY(main.load());
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* editor = qobject_cast<docframe::DocumentEditor*>(ui::Windows::openByName(kind));
        QVERIFY(editor);
        QTRY_VERIFY(editor->isAncestorOf(focused()));
        ui::LinesGrid* grid = editor->grid();
        const auto inGrid = [grid] { return focused() == grid || grid->isAncestorOf(focused()); };
        const auto codes = [&] {
            QStringList stored;
            db::Statement st(*m_db, QStringLiteral("Select codice from [%1] order by [id voce]")
                                        .arg(editor->config().linesTable));
            while (st.next())
                stored << st.value(0).toString();
            return stored;
        };

        QTest::keyClick(focused(), Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(editor->tabs()->currentIndex(), 1);
        QTRY_VERIFY(inGrid());
        // The keys left on a line button: the lines tab's key, the tab showing, brings them back.
        editor->findChild<QToolButton*>(QStringLiteral("ordinati_11"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(inGrid());

        // What the user finds in the picker, and does there, with the keyboard only.
        struct Seen {
            bool opened = false, inList = false, backInList = false;
            int row = -1;
            QString found;
        };
        const auto inPicker = [](const QString& typed, Qt::Key closeKey, Qt::KeyboardModifiers closeMods,
                                 Seen& seen, const std::function<int()>& stored) {
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, poll, [=, &seen] {
                auto* picker = qobject_cast<pickers::Selezionaartixdocu*>(QApplication::activeModalWidget());
                if (!picker) return;
                QTest::qWaitForWindowActive(picker);
                poll->stop();
                poll->deleteLater();
                seen.opened = true;
                QTest::qWaitFor([picker] { return picker->isAncestorOf(focused()); });
                seen.inList = focused() == picker->grid;
                (void)QTest::qWaitFor([picker] { return listsRead(picker); }); // its list read aside
                seen.row = picker->grid->currentIndex().row();
                if (!typed.isEmpty()) {
                    type(typed);
                    seen.found = picker->list()->text(QStringLiteral("codice"));
                    const int before = stored();
                    QTest::keyClick(focused(), Qt::Key_O, Qt::AltModifier);
                    QTest::qWaitFor([&] { return stored() > before; });
                    seen.backInList = focused() == picker->grid;
                }
                // Sent to the picker itself: it closes whatever has the keys.
                QTest::keyClick(picker->isAncestorOf(focused()) ? focused() : picker, closeKey, closeMods);
            });
            poll->start(10);
        };
        const auto lineCount = [&] { return int(codes().size()); };

        Seen article;
        inPicker(QStringLiteral("D"), Qt::Key_Escape, Qt::NoModifier, article, lineCount);
        QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(article.opened);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(article.inList);
        QCOMPARE(article.row, 0);
        QCOMPARE(article.found, QStringLiteral("D400"));
        QVERIFY(article.backInList);
        QCOMPARE(codes(), QStringList{"D400"});
        QTRY_VERIFY(inGrid());
        QCOMPARE(grid->currentIndex().row(), 0);

        Seen composite;
        inPicker(QStringLiteral("KB"), Qt::Key_X, Qt::AltModifier, composite, lineCount);
        QTest::keyClick(focused(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(composite.opened);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(composite.inList);
        QCOMPARE(composite.found, QStringLiteral("KB"));
        QVERIFY(composite.backInList);
        QCOMPARE(codes().size(), 4); // D400, KB and its two components
        QCOMPARE(codes()[1], QStringLiteral("KB"));
        QTRY_VERIFY(inGrid());
        QCOMPARE(grid->currentIndex().row(), 3);

        // Nothing added: the cursor is back where it was.
        const int column = grid->columnOf(QStringLiteral("qtà"));
        grid->setCurrentIndex(grid->model()->index(1, column));
        Seen none;
        inPicker({}, Qt::Key_Escape, Qt::NoModifier, none, lineCount);
        QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(none.opened);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(inGrid());
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, column));
        QCOMPARE(codes().size(), 4);
        ui::Windows::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // After "Cancella tutti", by its button or its access key, the cursor is back in the lines: what
    // the user types next is a new line, never a key pressed on a line button.
    void deleteAllLeavesTheCursorInTheLines_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button clicked") << false;
        QTest::newRow("access key") << true;
    }
    void deleteAllLeavesTheCursorInTheLines() {
        QFETCH(bool, byKey);
        auto editor = openLines(QStringLiteral("DFattura"), false,
                                {QVariantMap{{"articolo", "Vite"}, {"qtà", 1}},
                                 QVariantMap{{"articolo", "Dado"}, {"qtà", 2}}});
        QVERIFY(editor);
        ui::installAccessKeys(editor.get());
        Messages::queueAnswer(ui::Answer::Yes);
        if (byKey)
            QTest::keyClick(focused(), Qt::Key_T, Qt::AltModifier);
        else
            QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("ordinati_14")), Qt::LeftButton);
        QTRY_COMPARE(lineCount(*editor), 0); // an access key presses its button once the key is delivered
        QVERIFY(focused() == editor->grid() || editor->grid()->isAncestorOf(focused()));
        type(QStringLiteral("Riga al 4"));
        QCOMPARE(editorText(), QStringLiteral("Riga al 4"));
        press(Qt::Key_Down);
        QCOMPARE(lineCount(*editor), 1);
    }

    // While a refused text waits in its cell, a click on another row leaves that row unselected and
    // not current: the cursor and the typed text stay in the refused cell.
    void clickElsewhereAfterARefusal() {
        auto editor = openLines(QStringLiteral("DFattura"), false,
                                {QVariantMap{{"articolo", "Vite"}, {"qtà", 1}},
                                 QVariantMap{{"articolo", "Dado"}, {"qtà", 2}}});
        QVERIFY(editor);
        ui::LinesGrid* grid = editor->grid();
        const int qty = grid->columnOf(QStringLiteral("qtà"));
        grid->setCurrentIndex(grid->model()->index(0, qty));
        grid->edit(grid->currentIndex());
        QTRY_VERIFY(qobject_cast<QLineEdit*>(focused()));
        type(QStringLiteral("1,2,3"));
        press(Qt::Key_Tab);
        QCOMPARE(shownCount(docframe::LineRules::improperNumber()), 1);

        const QModelIndex other = grid->model()->index(1, grid->columnOf(QStringLiteral("articolo")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(other).center());
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, qty));
        QVERIFY(!grid->selectionModel()->isSelected(other));
        QCOMPARE(editorText(), QStringLiteral("1,2,3"));
        QCOMPARE(lineValue(*editor, QStringLiteral("qtà"), QStringLiteral("articolo = 'Vite'")).toDouble(), 1.0);
    }

    // On an exempt document a rate typed again over the same rate is put back to 0 where the kind's
    // rule says so, and the line is worked out again.
    void exemptRateRetyped_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("amount");
        QTest::newRow("invoice") << "DFattura" << 0.0 << 10.0;
        QTest::newRow("receipt") << "DRicevuta" << 0.0 << 12.0;
        QTest::newRow("quote") << "DPreventivo" << 0.0 << 10.0;
        QTest::newRow("customer order") << "DOrdiCli" << 0.0 << 10.0;
        QTest::newRow("delivery note, rate kept") << "DDdT" << 20.0 << 10.0;
    }
    void exemptRateRetyped() {
        QFETCH(QString, kind);
        QVariantMap line{{"codice", "A"}, {"articolo", "Riga"}, {"qtà", 1},     {"iva", 20},
                         {"prezzo", 10},  {"sconto", 0},        {"importo", 10}};
        if (kind == QLatin1String("DRicevuta")) {
            line.insert(QStringLiteral("prezzoconiva"), 12);
            line.insert(QStringLiteral("importoconiva"), 12);
        }
        auto editor = openLines(kind, true, {line});
        QVERIFY(editor);
        press(Qt::Key_Up);
        tabTo(editor->grid(), QStringLiteral("iva"));
        QCOMPARE(editorText(), QStringLiteral("20"));
        type(QStringLiteral("20"));
        press(Qt::Key_Down);
        QTEST(lineValue(*editor, "iva", "1").toDouble(), "rate");
        QTEST(lineValue(*editor, "importo", "1").toDouble(), "amount");
    }

    // Over five rates, preview and print show the refusal once and leave the stored summary zeroed.
    // The totals' page is made when it first shows: its access key pressed at once after the window
    // opens shows the document's rates and totals on it, and the window keeps the size it opened with.
    void totalsPageAtOnceAfterOpening_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("total");
        QTest::newRow("invoice") << "DFattura"
                                 << "17,20";
        QTest::newRow("quote") << "DPreventivo"
                               << "17,20";
        QTest::newRow("customer order") << "DOrdiCli"
                                        << "17,20";
        QTest::newRow("supplier order") << "DOrdiFor"
                                        << "17,20";
    }
    void totalsPageAtOnceAfterOpening() {
        QFETCH(QString, kind);
        QFETCH(QString, total);
        addDocument(
            kind, false,
            {QVariantMap{{"articolo", "Vite"}, {"qtà", 1}, {"iva", 20}, {"prezzo", 10}, {"importo", 10}},
             QVariantMap{{"articolo", "Dado"}, {"qtà", 1}, {"iva", 4}, {"prezzo", 5}, {"importo", 5}}});
        auto editor = makeEditor(kind);
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        const QSize opened = editor->size();
        QTest::keyClick(focused(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(editor->tabs()->currentIndex(), editor->config().summaryTab);
        const auto shown = [&](const char* name) {
            auto* box = editor->findChild<QLineEdit*>(QString::fromLatin1(name));
            return box && box->isVisible() ? box->text() : QStringLiteral("<not shown>");
        };
        QCOMPARE(shown("Text4_0"), QStringLiteral("4"));
        QCOMPARE(shown("Text4_5"), QStringLiteral("20"));
        QCOMPARE(shown("Text5_4"), total);
        QVERIFY(!editor->findChild<QLineEdit*>(QStringLiteral("Text4_10"))->isVisible());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(editor->size(), opened);
    }

    void tooManyRatesZeroTheSummary_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("command");
        using E = docframe::DocumentEditor;
        for (const char* kind : {"DFattura", "DPreventivo", "DOrdiCli", "DOrdiFor"}) {
            QTest::addRow("%s print", kind) << QString::fromLatin1(kind) << int(E::PrintCmd);
            QTest::addRow("%s preview", kind) << QString::fromLatin1(kind) << int(E::PreviewCmd);
        }
    }
    void tooManyRatesZeroTheSummary() {
        QFETCH(QString, kind);
        QFETCH(int, command);
        QList<QVariantMap> lines;
        for (const int rate : {0, 4, 10, 20, 21, 22})
            lines << QVariantMap{
                {"articolo", "Riga"}, {"qtà", 1}, {"iva", rate}, {"prezzo", 10}, {"importo", 10}};
        auto editor = openLines(kind, false, lines);
        QVERIFY(editor);
        const docframe::DocumentKind& k = editor->config();
        if (!k.print.preview && command == docframe::DocumentEditor::PreviewCmd) QSKIP("no preview");
        const QString prefix = k.summary->taxableFieldPrefix;
        m_db->execute(QStringLiteral("Update [%1] set a1 = 20, [%2] = 50, iva1 = 10, TImponibile = 50, "
                                     "TImposta = 10, [%3] = 60")
                          .arg(k.headerTable, prefix + QLatin1Char('1'), k.summary->totalField));
        editor->tabs()->setCurrentIndex(0);
        editor->runCommand(command);
        QCOMPARE(shownCount(QStringLiteral("ATTENZIONE")), 1);
        QCOMPARE(editor->tabs()->currentIndex(), 1);
        QCOMPARE(
            m_db->scalar(QStringLiteral("Select a1 + [%2] + iva1 + TImponibile + TImposta + [%3] from [%1]")
                             .arg(k.headerTable, prefix + QLatin1Char('1'), k.summary->totalField))
                .toDouble(),
            0.0);
    }

    // Print (Alt+S, "Confermi la stampa ?" answered No with Enter on the real box) and preview (Alt+A,
    // closed with Esc) from the lines and the totals, in every editor: the preview comes in front with
    // the keys; once the box or the preview is gone the user's tab is in front again and the keys are
    // where they were: in the cell that was being typed, its row stored and its text going on, or on
    // the cell at rest, or on the totals' page.
    void keysBackAfterPrintOrPreview_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("tabKey");    // the tab's access key
        QTest::addColumn<QString>("typed"); // lines: into the add-new row's first cell; empty: at rest
        for (const char* k : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"}) {
            // The delivery note shows no totals, the receipt no preview.
            const bool totals = qstrcmp(k, "DDdT") != 0;
            for (const bool preview : {false, true}) {
                if (preview && qstrcmp(k, "DRicevuta") == 0) continue;
                const char* command = preview ? "preview" : "print";
                QTest::addRow("%s %s, cell typed", k, command) << k << preview << int(Qt::Key_I) << "A1";
                if (totals && qstrcmp(k, "DRicevuta") != 0)
                    QTest::addRow("%s %s, grid at rest", k, command) << k << preview << int(Qt::Key_I) << "";
            }
        }
        QTest::addRow("DFattura preview, totals") << "DFattura" << true << int(Qt::Key_R) << "";
    }
    void keysBackAfterPrintOrPreview() {
        QFETCH(QString, kind);
        QFETCH(bool, preview);
        QFETCH(int, tabKey);
        QFETCH(QString, typed);
        oneLineDocumentToPrint(kind);
        shell::Lamain main(m_db);
        QVERIFY(main.load());
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const auto closeWindows = qScopeGuard([] {
            ui::Windows::closeAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        auto* editor = qobject_cast<docframe::DocumentEditor*>(ui::Windows::openByName(kind));
        QVERIFY(editor);
        QTRY_VERIFY(editor->isAncestorOf(focused()));
        ui::LinesGrid* grid = editor->grid();
        const auto inGrid = [grid] { return focused() == grid || grid->isAncestorOf(focused()); };
        const bool lines = tabKey == Qt::Key_I;
        QTest::keyClick(focused(), Qt::Key(tabKey), Qt::AltModifier);
        QTRY_VERIFY(editor->tabs()->currentIndex() != 0);
        if (lines) {
            QTRY_VERIFY(inGrid());
            if (typed.isEmpty()) {
                // A click on the stored line's quantity: the cursor rests there, no cell being typed.
                const QModelIndex quantity = grid->model()->index(0, grid->columnOf(QStringLiteral("qtà")));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(quantity).center());
                QCOMPARE(grid->currentIndex(), quantity);
                QVERIFY(!qobject_cast<QLineEdit*>(focused()));
            } else {
                type(typed);
                QCOMPARE(grid->currentIndex().row(), 1); // the add-new row, after the stored line
            }
        }
        const int tab = editor->tabs()->currentIndex();
        const QModelIndex where = grid->currentIndex();
        QWidget* box = focused();
        QVERIFY(editor->isAncestorOf(box));

        if (preview) {
            QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
            QTRY_VERIFY(report::Form2::instance());
            QWidget* form = report::Form2::instance();
            QTRY_VERIFY(form->isAncestorOf(focused()));
            QCOMPARE(ui::Windows::activeWindow(), form);
            QTest::keyClick(focused(), Qt::Key_Escape);
            QTRY_VERIFY(!report::Form2::instance());
        } else {
            KeyedMessageBoxes boxes;
            QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
            if (kind != QLatin1String("DRicevuta")) { // the receipt prints without asking
                QVERIFY(boxes.answered());
                QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Confermi la stampa ?")});
            }
        }
        // The line typed is stored by the command (the receipt's print asks nothing: this is when it ran).
        QTRY_COMPARE(lineCount(*editor), typed.isEmpty() ? 1 : 2);
        QTRY_COMPARE(editor->tabs()->currentIndex(), tab);
        if (!lines) {
            QTRY_COMPARE(focused(), box);
            QCOMPARE(ui::Windows::activeWindow(), editor);
            return;
        }
        QTRY_VERIFY(inGrid());
        QCOMPARE(ui::Windows::activeWindow(), editor);
        QCOMPARE(grid->currentIndex(), grid->model()->index(where.row(), where.column()));
        if (!typed.isEmpty())
            QCOMPARE(number(QStringLiteral("Select count(*) from [%1] where codice = ?")
                                .arg(editor->config().linesTable),
                            {typed}),
                     1.0);
        // The cell typed goes on with its text; one at rest takes the key in place of its text.
        type(QStringLiteral("7"));
        QCOMPARE(editorText(), typed + QStringLiteral("7"));
        QCOMPARE(grid->currentIndex().row(), where.row());
    }

    // A cell being typed when a command takes the keys (the print's question answered No, the
    // preview closed, the article picker closed, the code box cancelled) goes on being typed once they
    // are back: its text and caret as they were, the next key continuing the text, and what the cell
    // then holds is what its line stores, in every editor.
    void typedCellGoesOnAfterTheKeysComeBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("caretLeft"); // Left presses after the text typed
        QTest::addColumn<QString>("stored");
        for (const char* k : {"DFattura", "DDdT", "DRicevuta", "DPreventivo", "DOrdiCli", "DOrdiFor"})
            for (const char* way : {"print", "preview", "picker", "code box"}) {
                if (qstrcmp(way, "preview") == 0 && qstrcmp(k, "DRicevuta") == 0) continue; // none
                QTest::addRow("%s %s", k, way) << k << way << 0 << "A1Z";
            }
        QTest::addRow("DFattura print, caret inside") << "DFattura"
                                                      << "print" << 1 << "AZ1";
        QTest::addRow("DOrdiFor picker, caret inside") << "DOrdiFor"
                                                       << "picker" << 1 << "AZ1";
    }
    void typedCellGoesOnAfterTheKeysComeBack() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(int, caretLeft);
        pickers::registerWindows();
        addArticle(QStringLiteral("D400"), 10);
        oneLineDocumentToPrint(kind);
        ShownEditor shown;
        openAtTheLines(kind, shown);
        if (QTest::currentTestFailed()) return;
        shell::Lamain& main = *shown.main;
        docframe::DocumentEditor* editor = shown.editor;
        ui::LinesGrid* grid = editor->grid();
        type(QStringLiteral("A1"));
        for (int i = 0; i < caretLeft; ++i)
            press(Qt::Key_Left);
        const QModelIndex cell = grid->currentIndex();
        QCOMPARE(cell.row(), 1); // the add-new row's first cell, after the stored line

        std::optional<KeyedMessageBoxes> boxes;
        if (way == QLatin1String("print")) {
            boxes.emplace();
            QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
            if (kind != QLatin1String("DRicevuta")) { // the receipt prints without asking
                QVERIFY(boxes->answered());
                QCOMPARE(boxes->texts(), QStringList{QStringLiteral("Confermi la stampa ?")});
            }
        } else if (way == QLatin1String("preview")) {
            QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
            QTRY_VERIFY(report::Form2::instance());
            QTRY_VERIFY(report::Form2::instance()->isAncestorOf(focused()));
            QTest::keyClick(focused(), Qt::Key_Escape);
            QTRY_VERIFY(!report::Form2::instance());
        } else {
            // The picker or the code box comes up with the keys; its own keys close it, adding nothing.
            const bool picker = way == QLatin1String("picker");
            QString opened;
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, poll, [&opened, poll, picker] {
                QWidget* box = QApplication::activeModalWidget();
                if (!box || !box->isAncestorOf(focused())) return;
                poll->stop();
                poll->deleteLater();
                opened = box->windowTitle();
                QTest::keyClick(focused(), picker ? Qt::Key_Escape : Qt::Key_X,
                                picker ? Qt::NoModifier : Qt::AltModifier);
            });
            poll->start(10);
            QTest::keyClick(focused(), picker ? Qt::Key_N : Qt::Key_B, Qt::AltModifier);
            QTRY_VERIFY(!opened.isEmpty());
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(opened, picker ? QStringLiteral("Seleziona Articolo per Documenti")
                                    : QStringLiteral("Ricerca per Codice e/o con lettore BarCode"));
            // The offscreen platform leaves no window active after the code box; a desktop gives
            // the activation back to the main window.
            if (!QApplication::activeWindow()) {
                main.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&main));
            }
        }
        // Each command stores the line typed before it runs (the receipt's print asks nothing: this is
        // when it ran).
        QTRY_COMPARE(lineCount(*editor), 2);
        QTRY_VERIFY(grid->isAncestorOf(focused()));
        QCOMPARE(grid->currentIndex(), grid->model()->index(cell.row(), cell.column()));
        QCOMPARE(ui::Windows::activeWindow(), editor);
        type(QStringLiteral("Z"));
        QFETCH(QString, stored);
        QCOMPARE(editorText(), stored);
        press(Qt::Key_Down);
        QCOMPARE(lineCount(*editor), 2);
        const QString linesTable = editor->config().linesTable;
        QCOMPARE(
            number(QStringLiteral("Select count(*) from [%1] where codice = ?").arg(linesTable), {stored}),
            1.0);
    }

    // A screen reader is told the focus is where the keys are: walking the main window's accessible
    // tree down, the last interface reported focused is the cell editor being typed in (its text the
    // one typed), and no page tab is reported focused meanwhile (the lines tab is the selected one).
    void focusReportedWhereTheKeysAre_data() {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"DFattura", "DRicevuta", "DOrdiFor"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void focusReportedWhereTheKeysAre() {
        QFETCH(QString, kind);
        oneLineDocumentToPrint(kind);
        ShownEditor shown;
        openAtTheLines(kind, shown);
        if (QTest::currentTestFailed()) return;
        shell::Lamain& main = *shown.main;
        docframe::DocumentEditor* editor = shown.editor;
        type(QStringLiteral("A1"));
        QCOMPARE(editorText(), QStringLiteral("A1"));

        const auto lastFocused = [&main] {
            QAccessibleInterface* last = nullptr;
            for (QAccessibleInterface* node : accessibleTree(QAccessible::queryAccessibleInterface(&main)))
                if (node->state().focused) last = node;
            return last;
        };
        QAccessibleInterface* cellEditor = QAccessible::queryAccessibleInterface(focused());
        QVERIFY(cellEditor);
        QVERIFY(cellEditor->state().focused);
        QCOMPARE(cellEditor->text(QAccessible::Value), QStringLiteral("A1"));
        QCOMPARE(lastFocused(), cellEditor);
        const QString linesTab =
            editor->tabs()->tabBar()->tabText(editor->tabs()->currentIndex()).remove(u'&');
        int pageTabs = 0;
        for (QAccessibleInterface* node : accessibleTree(QAccessible::queryAccessibleInterface(editor))) {
            if (node->role() != QAccessible::PageTab) continue;
            ++pageTabs;
            QVERIFY2(!node->state().focused, qPrintable(node->text(QAccessible::Name)));
            QCOMPARE(node->state().selected, node->text(QAccessible::Name) == linesTab);
        }
        QCOMPARE(pageTabs, editor->tabs()->count());
    }

    // Printing from the toolbar leaves the preview the user has open, showing the same report.
    void printLeavesThePreviewOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("quote") << "DPreventivo"
                               << "k4preev.rpt";
        QTest::newRow("delivery note") << "DDdT"
                                       << "k4DTLv.rpt";
        QTest::newRow("customer order") << "DOrdiCli"
                                        << "k4oev.rpt";
        QTest::newRow("supplier order") << "DOrdiFor"
                                        << "k4ordev.rpt";
    }
    void printLeavesThePreviewOpen() {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        m_scratch->copyResource(QStringLiteral("reports/") + file);
        m_db->execute(QStringLiteral("Update Numerazioni set ci = 0, moduli = 0"));
        auto editor = openLines(kind);
        QVERIFY(editor);
        QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("ordinati_6")), Qt::LeftButton);
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());

        const QString printed = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::setPrintToFile(printed);
        Messages::queueAnswer(ui::Answer::Yes);
        QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("ordinati_7")), Qt::LeftButton);
        report::setPrintToFile({});
        QCOMPARE(Messages::last().text, QStringLiteral("Confermi la stampa ?"));
        QVERIFY(QFile::exists(printed));
        QVERIFY(report::Form2::instance() && report::Form2::instance()->preview());
        QCOMPARE(report::Form2::instance()->preview()->document()->definition.fileName, file);
    }

    // The frame runs a second configuration unchanged: other tables and counter, no summary, no
    // postings; New, Save, lines typed in the grid and added by code, closing with stock.
    void secondConfiguration() {
        m_db->executeScript(QStringLiteral(
            "CREATE TABLE prova ([id fattura] INTEGER PRIMARY KEY AUTOINCREMENT, prova_n INTEGER, anno_prova "
            "INTEGER,"
            " data_prova DATETIME, id_paziente INTEGER, nominativo TEXT, inlire BOOLEAN DEFAULT 0,"
            " stampata BOOLEAN DEFAULT 0);"
            "CREATE TABLE prova_voci ([id voce] INTEGER PRIMARY KEY AUTOINCREMENT, [id fattura] INTEGER, "
            "codice TEXT,"
            " articolo TEXT, [unità] TEXT, [qtà] REAL, iva REAL, prezzo REAL, sconto INTEGER, importo REAL,"
            " rifarticolo INTEGER);"));
        m_db->schemaChanged();
        m_db->execute(QStringLiteral("Update Numerazioni set BO = 4"));
        m_db->execute(QStringLiteral("Insert into clienti (nominativo) values ('Rossi Mario')"));
        const qint64 article = addArticle(QStringLiteral("ART1"), 3);
        docframe::setAskText([](const docframe::TextRequest&) { return QStringLiteral("ART1"); });

        NoteEditor editor;
        QCOMPARE(Messages::last().title, QStringLiteral("Prova : Attenzione"));
        editor.runCommand(docframe::DocumentEditor::NewCmd);
        QCOMPARE(editor.state(), docframe::DocumentEditor::State::New);
        QCOMPARE(editor.text(QStringLiteral("Text1_0")), QStringLiteral("5"));
        editor.chooseParty(1);
        Messages::queueAnswer(ui::Answer::Yes);
        editor.runCommand(docframe::DocumentEditor::SaveCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Prova memorizzata !"));
        QCOMPARE(number(QStringLiteral("Select BO from Numerazioni")), 5.0);
        QCOMPARE(number(QStringLiteral("Select id_paziente from prova")), 1.0);

        editor.tabs()->setCurrentIndex(1);
        editor.grid()->editCell(0, QStringLiteral("articolo"), QStringLiteral("Riga a mano"));
        editor.grid()->editCell(0, QStringLiteral("qtà"), QStringLiteral("2"));
        editor.grid()->editCell(0, QStringLiteral("prezzo"), QStringLiteral("3,5"));
        QVERIFY(editor.grid()->commitPending());
        editor.findChild<QToolButton*>(QStringLiteral("Opzioni_6"))->click();
        QCOMPARE(number(QStringLiteral("Select count(*) from prova_voci")), 2.0);
        QCOMPARE(number(QStringLiteral("Select importo from prova_voci where articolo = 'Riga a mano'")),
                 7.0);
        QCOMPARE(editor.grid()->storedRows(), 2);

        editor.tabs()->setCurrentIndex(0);
        Messages::queueAnswer(ui::Answer::Ok);
        editor.runCommand(docframe::DocumentEditor::CloseDocumentCmd);
        QCOMPARE(Messages::last().text, QStringLiteral("Chiusura Documento effettuata !"));
        QVERIFY(editor.isClosedDocument());
        QCOMPARE(number(QStringLiteral("Select esistenza from articoli where [id articolo]=?"), {article}),
                 2.0);
        QCOMPARE(number(QStringLiteral("Select count(*) from PagamentiClienti")), 0.0);
        docframe::setAskText({});
    }
};

QTEST_MAIN(TestDocFrame)
#include "tst_docframe.moc"
