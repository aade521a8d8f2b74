#include "Scratch.h"

#include "documents/layouts/ReceiptPrinter.h"
#include "documents/layouts/registerWindows.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/report/PageSurface.h"
#include "platform/report/Printer.h"
#include "platform/report/ReceiptPrint.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using report::ReceiptPrintResult;
using report::RecordingSurface;
using ui::Messages;

namespace {

// The receipt window as the printing reads it.
class TestSource : public report::ReceiptPrintSource {
public:
    qint64 id = 1;
    QHash<int, QString> header;
    QString customer;
    QHash<int, QString> summary;
    QHash<int, QString> totals;

    qint64 receiptId() const override { return id; }
    QString headerText(int i) const override { return header.value(i); }
    QString customerName() const override { return customer; }
    QString summaryText(int i) const override { return summary.value(i); }
    QString totalText(int i) const override { return totals.value(i); }
};

struct Voice {
    QString voce;
    QString key;
    QVariant xs, xd, ys, yd;
    QString misura = QStringLiteral("10");
    QString righe = QStringLiteral("N");
    QString font = QStringLiteral("Times New Roman");
};

int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

const RecordingSurface::Text* find(const RecordingSurface& s, const QString& text, int page = 0) {
    for (const auto& t : s.texts())
        if (t.text == text && (page == 0 || t.page == page)) return &t;
    return nullptr;
}

bool near(double a, double b) {
    return std::abs(a - b) < 0.005;
}

} // namespace

class TestReceiptPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_formati;
    db::DatabasePtr m_ambrevo;

    void addVoice(const Voice& v, double top = 0, double left = 0) {
        m_formati->execute(
            QStringLiteral("insert into ricevuta_fmt (voce, corrispondenza, ascissaxs, ascissaxd, "
                           "ordinatays, ordinatayd, font, misura, righe, scarto_stampante, scarto_left) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {v.voce, v.key, v.xs, v.xd, v.ys, v.yd, v.font, v.misura, v.righe, top, left});
    }
    void addLines(qint64 receipt, int count) {
        for (int i = 1; i <= count; ++i)
            m_ambrevo->execute(
                QStringLiteral("insert into ricevuta_voci ([id fattura], codice, articolo, [qtà], iva, "
                               "prezzoconiva, importoconiva) values (?, ?, ?, 1, 20, 1000, 1000)"),
                {receipt, QStringLiteral("C%1").arg(i), QStringLiteral("Riga %1").arg(i)});
    }
    // The detail band of the examples: size 12 (0,48 cm a line) from 3 to 7,8 cm, and a page number.
    void detailLayout() {
        addVoice({.voce = QStringLiteral("Descrizione articolo"),
                  .key = QStringLiteral("grid.columns(2).text"),
                  .xs = 1.0,
                  .xd = 10.0,
                  .ys = 3.0,
                  .yd = 7.8,
                  .misura = QStringLiteral("12"),
                  .righe = QStringLiteral("S")});
        addVoice({.voce = QStringLiteral("Numero pagina"),
                  .key = QStringLiteral("pagina"),
                  .xs = 15.0,
                  .xd = 17.0,
                  .ys = 1.0,
                  .yd = 2.0});
    }

private slots:
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_formati = schema::openFormati();
        m_ambrevo = schema::openAmbrevo();
        m_ambrevo->executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS [ricevuta_voci] ([id voce] INTEGER PRIMARY KEY AUTOINCREMENT, [id fattura] "
            "INTEGER, "
            "[codice] TEXT, [articolo] TEXT, [unità] TEXT, [qtà] REAL, [iva] REAL, [prezzo] REAL, [sconto] "
            "REAL, "
            "[importo] REAL, [prezzoconiva] REAL, [importoconiva] REAL, [rifarticolo] INTEGER)"));
        m_ambrevo->schemaChanged();
        Messages::startScript();
        report::setPrintToFile({});
        report::setReceiptPrinter({});
        report::setCompanyLabels({});
    }
    void cleanup() {
        Messages::stopScript();
        report::setPrintToFile({});
        report::setReceiptPrinter({});
        m_formati.reset();
        m_ambrevo.reset();
        m_scratch.reset();
    }

    // Detail lines are placed by their count: a band holds floor(height / line height) lines and
    // line k of every page sits k line heights below the band's top, with no drift.
    void detailLinesPage_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("y");
        QTest::newRow("10 lines, the last on the band's bottom") << 10 << 1 << 10 << 1 << 7.8;
        QTest::newRow("23 lines, line 11 opens page 2") << 23 << 3 << 11 << 2 << 3.48;
        QTest::newRow("23 lines, line 23 third on page 3") << 23 << 3 << 23 << 3 << 4.44;
        QTest::newRow("no lines, one page") << 0 << 1 << 0 << 1 << 0.0;
    }
    void detailLinesPage() {
        QFETCH(int, lines);
        QFETCH(int, pages);
        QFETCH(int, line);
        QFETCH(int, page);
        QFETCH(double, y);
        detailLayout();
        addLines(1, lines);
        addLines(2, 3); // another receipt's lines stay out
        TestSource source;
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, true, surface), ReceiptPrintResult::Printed);
        QVERIFY(surface.finished());
        QCOMPARE(surface.pages(), pages);
        for (int p = 1; p <= pages; ++p)
            QVERIFY2(find(surface, QStringLiteral("%1/%2").arg(p).arg(pages), p),
                     qPrintable(QString::number(p)));
        int detail = 0;
        for (const auto& t : surface.texts())
            detail += t.text.startsWith(QStringLiteral("Riga ")) ? 1 : 0;
        QCOMPARE(detail, lines);
        if (line == 0) return;
        const auto* t = find(surface, QStringLiteral("Riga %1").arg(line));
        QVERIFY(t);
        QCOMPARE(t->page, page);
        QVERIFY2(near(t->y, y), qPrintable(QString::number(t->y, 'f', 6)));
        QVERIFY(near(t->x, 1.15));
        // No two lines of a page share a place.
        QSet<QString> places;
        for (const auto& text : surface.texts()) {
            const QString place =
                QStringLiteral("%1:%2:%3").arg(text.page).arg(text.x, 0, 'f', 3).arg(text.y, 0, 'f', 3);
            QVERIFY2(!places.contains(place), qPrintable(place));
            places.insert(place);
        }
    }

    // Two detail voices whose boxes end together, the amount's box starting lower (description 2-12 x
    // 2-6 cm, amount 13-17 x `amountTop`-6 cm, size 10): no detail text below 6 cm, and each line's
    // description and amount on the same page. On the first page each voice starts one line below
    // its own box's top, on the next one line below the detail box's top.
    void detailVoicesStayInTheirBoxes_data() {
        QTest::addColumn<double>("amountTop");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("descriptionY");
        QTest::addColumn<double>("amountY");
        QTest::newRow("lower amount box, line 1") << 3.0 << 2 << 1 << 1 << 2.4 << 3.4;
        QTest::newRow("lower amount box, line 7 fills it") << 3.0 << 2 << 7 << 1 << 4.8 << 5.8;
        QTest::newRow("lower amount box, line 8 opens page 2") << 3.0 << 2 << 8 << 2 << 2.4 << 2.4;
        QTest::newRow("lower amount box, line 11") << 3.0 << 2 << 11 << 2 << 3.6 << 3.6;
        QTest::newRow("same boxes, line 10 on the bottom edge") << 2.0 << 2 << 10 << 1 << 6.0 << 6.0;
        QTest::newRow("same boxes, line 11 opens page 2") << 2.0 << 2 << 11 << 2 << 2.4 << 2.4;
    }
    void detailVoicesStayInTheirBoxes() {
        QFETCH(double, amountTop);
        QFETCH(int, pages);
        QFETCH(int, line);
        QFETCH(int, page);
        QFETCH(double, descriptionY);
        QFETCH(double, amountY);
        addVoice({.voce = QStringLiteral("Descrizione"),
                  .key = QStringLiteral("grid.columns(2).text"),
                  .xs = 2.0,
                  .xd = 12.0,
                  .ys = 2.0,
                  .yd = 6.0,
                  .righe = QStringLiteral("S")});
        addVoice({.voce = QStringLiteral("Importo"),
                  .key = QStringLiteral("grid.columns(9).text"),
                  .xs = 13.0,
                  .xd = 17.0,
                  .ys = amountTop,
                  .yd = 6.0,
                  .righe = QStringLiteral("S")});
        for (int k = 1; k <= 11; ++k)
            m_ambrevo->execute(QStringLiteral("insert into ricevuta_voci ([id fattura], articolo, [qtà], "
                                              "importoconiva) values (1, ?, 1, ?)"),
                               {QStringLiteral("Riga %1").arg(k), k});
        TestSource source;
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, false, surface), ReceiptPrintResult::Printed);
        QCOMPARE(surface.pages(), pages);
        QCOMPARE(surface.texts().size(), 22);
        for (const auto& t : surface.texts())
            QVERIFY2(t.y <= 6.0 + 1e-6, qPrintable(QStringLiteral("%1 at %2").arg(t.text).arg(t.y)));
        for (int k = 1; k <= 11; ++k) {
            const auto* description = find(surface, QStringLiteral("Riga %1").arg(k));
            const auto* amount = find(surface, QStringLiteral("%1,00").arg(k));
            QVERIFY(description && amount);
            QCOMPARE(description->page, amount->page);
        }
        const auto* description = find(surface, QStringLiteral("Riga %1").arg(line));
        const auto* amount = find(surface, QStringLiteral("%1,00").arg(line));
        QCOMPARE(description->page, page);
        QVERIFY2(near(description->y, descriptionY), qPrintable(QString::number(description->y)));
        QVERIFY2(near(amount->y, amountY), qPrintable(QString::number(amount->y)));
    }

    // The layout's frame is the printable area's corner: on a PDF page, whose printable area is the
    // whole sheet, a voice at 1 cm / 1 cm with no offsets prints its text 0,15 cm inside its box and
    // one line below its top, and nowhere else.
    void printedFromThePrintableAreasCorner() {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) QSKIP("pdftotext is not installed");
        addVoice({.voce = QStringLiteral("Cliente"),
                  .key = QStringLiteral("combo"),
                  .xs = 1.0,
                  .xd = 8.0,
                  .ys = 1.0,
                  .yd = 2.0,
                  .font = QStringLiteral("DejaVu Sans")});
        const QString pdf = m_scratch->file(QStringLiteral("ricevuta.pdf"));
        report::setPrintToFile(pdf);
        TestSource source;
        source.customer = QStringLiteral("HHHH");
        report::PrinterSurface surface(QStringLiteral("Ricevuta Fiscale"));
        QCOMPARE(layouts::printReceiptOn(source, false, surface), ReceiptPrintResult::Printed);
        QProcess reader;
        reader.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished());
        const QString html = QString::fromUtf8(reader.readAllStandardOutput());
        const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">HHHH<)re"));
        const QRegularExpressionMatch m = word.match(html);
        QVERIFY2(m.hasMatch(), qPrintable(html));
        constexpr double CmPerPoint = 2.54 / 72;
        const double left = m.captured(1).toDouble() * CmPerPoint;
        const double top = m.captured(2).toDouble() * CmPerPoint;
        // The glyphs' own side bearing and the font's ascent leave well under a millimetre.
        QVERIFY2(std::abs(left - 1.15) < 0.08, qPrintable(QString::number(left)));
        QVERIFY2(std::abs(top - 1.4) < 0.08, qPrintable(QString::number(top)));
    }

    // Digits, points and commas align on the box width rounded to whole centimetres, halves to
    // the even number; other texts start 0,15 cm inside the box, and the offsets move everything.
    void placement_data() {
        QTest::addColumn<double>("xs");
        QTest::addColumn<double>("xd");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("y");
        QTest::newRow("3,5 wide rounds to 4") << 1.5 << 5.0 << "1.250" << 0.0 << 0.0 << 4.65 << 5.65 << 2.4;
        QTest::newRow("2,5 wide rounds to 2") << 1.25 << 3.75 << "12,50" << 0.0 << 0.0 << 2.40 << 3.40 << 2.4;
        QTest::newRow("3,5 from 1,1 to 4,6 rounds to 4")
            << 1.1 << 4.6 << "100" << 0.0 << 0.0 << 4.65 << 5.25 << 2.4;
        QTest::newRow("a word, offsets 0,4 and 0,2")
            << 1.0 << 5.0 << "Rossi" << 0.4 << 0.2 << 0.95 << 1.95 << 2.0;
        QTest::newRow("minus sign: left") << 1.0 << 5.0 << "-12,50" << 0.0 << 0.0 << 1.15 << 2.35 << 2.4;
    }
    void placement() {
        QFETCH(double, xs);
        QFETCH(double, xd);
        QFETCH(QString, text);
        QFETCH(double, top);
        QFETCH(double, left);
        QFETCH(double, x);
        QFETCH(double, right);
        QFETCH(double, y);
        addVoice({.voce = QStringLiteral("Cliente"),
                  .key = QStringLiteral("combo"),
                  .xs = xs,
                  .xd = xd,
                  .ys = 2.0,
                  .yd = 3.0},
                 top, left);
        TestSource source;
        source.customer = text;
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, true, surface), ReceiptPrintResult::Printed);
        const auto* t = find(surface, text);
        QVERIFY(t);
        QVERIFY2(near(t->x, x), qPrintable(QString::number(t->x)));
        QVERIFY2(near(t->right, right), qPrintable(QString::number(t->right)));
        QVERIFY2(near(t->y, y), qPrintable(QString::number(t->y)));
        QCOMPARE(t->points, 10.0);
    }

    // What each kind of key prints, in the receipt's currency.
    void values_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("inLire");
        QTest::addColumn<QString>("expected"); // empty: nothing printed
        QTest::newRow("Euro counter-value of a Lire receipt") << "nessuno" << true << "129,11";
        QTest::newRow("no counter-value in Euro") << "nessuno" << false << "";
        QTest::newRow("Euro total") << "text5(4)" << false << "1.291,15";
        QTest::newRow("Lire total") << "text5(4)" << true << "1.291";
        QTest::newRow("summary rate") << "text4(5)" << true << "20,0";
        QTest::newRow("quantity") << "grid.columns(4).text" << true << "0,750";
        QTest::newRow("Lire price") << "grid.columns(6).text" << true << "1.234.567";
        QTest::newRow("Euro price") << "grid.columns(6).text" << false << "1.234.567,00";
        QTest::newRow("discount as stored") << "grid.columns(7).text" << true << "12,5";
        QTest::newRow("company label") << "lamain.label5(2)" << true << "Via Roma 1";
        QTest::newRow("header box") << "text1(1)" << true << "15/03/2001";
        QTest::newRow("title") << "ricevuta" << true << "Ricevuta Fiscale";
        QTest::newRow("currency") << "opti(0)" << false << "Euro";
        QTest::newRow("no header box 9") << "text1(9)" << true << "";
        QTest::newRow("letter case matters") << "Text1(1)" << true << "";
        QTest::newRow("a trailing blank matters") << "text1(1) " << true << "";
    }
    void values() {
        QFETCH(QString, key);
        QFETCH(bool, inLire);
        QFETCH(QString, expected);
        const bool detail = key.startsWith(QStringLiteral("grid."));
        addVoice({.voce = QStringLiteral("Voce"),
                  .key = key,
                  .xs = 1.0,
                  .xd = 15.0,
                  .ys = 2.0,
                  .yd = 6.0,
                  .righe = detail ? QStringLiteral("S") : QStringLiteral("N")});
        m_ambrevo->execute(
            QStringLiteral("insert into ricevuta_voci ([id fattura], [qtà], prezzoconiva, sconto) "
                           "values (1, 0.75, 1234567, 12.5)"));
        report::setCompanyLabels({QStringLiteral("Ditta"), {}, QStringLiteral("Via Roma 1")});
        TestSource source;
        source.header = {{1, QStringLiteral("15/03/2001")}};
        source.summary = {{5, QStringLiteral("20")}};
        source.totals = {
            {4, inLire && key == u"nessuno" ? QStringLiteral("250.000") : QStringLiteral("1291,145")}};
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, inLire, surface), ReceiptPrintResult::Printed);
        QStringList printed;
        for (const auto& t : surface.texts())
            printed << t.text;
        QCOMPARE(printed, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    // A number or a date is never cut: its font shrinks until it fits; other texts lose characters.
    void fitting() {
        addVoice({.voce = QStringLiteral("Totale ricevuta"),
                  .key = QStringLiteral("text5(4)"),
                  .xs = 1.0,
                  .xd = 3.0,
                  .ys = 2.0,
                  .yd = 3.0});
        addVoice({.voce = QStringLiteral("Cliente"),
                  .key = QStringLiteral("combo"),
                  .xs = 1.0,
                  .xd = 3.0,
                  .ys = 4.0,
                  .yd = 5.0,
                  .misura = QStringLiteral("10,5")});
        TestSource source;
        source.totals = {{4, QStringLiteral("1234567,891")}};
        source.customer = QStringLiteral("Bianchi Costruzioni");
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, false, surface), ReceiptPrintResult::Printed);
        const auto* total = find(surface, QStringLiteral("1.234.567,89"));
        QVERIFY(total);
        QVERIFY(total->points < 10 && total->points >= 4);
        QVERIFY(total->right - total->x <= 2.0 + 1e-9);
        const auto* customer = find(surface, QStringLiteral("Bianchi Co"));
        QVERIFY(customer);
        QCOMPARE(customer->points, 10.0); // the size's leading number: "10,5" is 10
    }

    // Layouts that cannot print the receipt are refused before anything is printed, naming the voice.
    void refusals_data() {
        QTest::addColumn<QVariant>("yd");
        QTest::addColumn<QString>("misura");
        QTest::addColumn<QString>("righe");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("xd");
        QTest::newRow("empty coordinate") << QVariant() << "12"
                                          << "S"
                                          << "Arial" << 10.0;
        QTest::newRow("empty size") << QVariant(7.8) << ""
                                    << "S"
                                    << "Arial" << 10.0;
        QTest::newRow("size reading 0") << QVariant(7.8) << "0"
                                        << "S"
                                        << "Arial" << 10.0;
        QTest::newRow("empty font") << QVariant(7.8) << "12"
                                    << "S"
                                    << "" << 10.0;
        QTest::newRow("detail box under one line") << QVariant(3.3) << "12"
                                                   << "S"
                                                   << "Arial" << 10.0;
        QTest::newRow("detail key on a single line voice") << QVariant(7.8) << "12"
                                                           << "N"
                                                           << "Arial" << 10.0;
        QTest::newRow("a price that cannot fit even at 4 pt") << QVariant(7.8) << "12"
                                                              << "S"
                                                              << "Arial" << 1.2;
    }
    void refusals() {
        QFETCH(QVariant, yd);
        QFETCH(QString, misura);
        QFETCH(QString, righe);
        QFETCH(QString, font);
        QFETCH(double, xd);
        addVoice({.voce = QStringLiteral("Ricevuta"),
                  .key = QStringLiteral("ricevuta"),
                  .xs = 1.0,
                  .xd = 8.0,
                  .ys = 1.0,
                  .yd = 2.0});
        addVoice({.voce = QStringLiteral("Prezzo con IVA"),
                  .key = QStringLiteral("grid.columns(6).text"),
                  .xs = 1.0,
                  .xd = xd,
                  .ys = 3.0,
                  .yd = yd,
                  .misura = misura,
                  .righe = righe,
                  .font = font});
        addLines(1, 2);
        TestSource source;
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, true, surface), ReceiptPrintResult::Refused);
        QVERIFY(surface.texts().isEmpty());
        QVERIFY(!surface.finished());
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
        QVERIFY2(Messages::last().text.contains(QStringLiteral("'Prezzo con IVA'")),
                 qPrintable(Messages::last().text));
    }

    // A detail voice whose box starts where the detail box ends has no room for a line beside the
    // detail box's lines: refused, naming it, before anything prints.
    void detailVoiceBelowTheDetailBoxRefused() {
        addVoice({.voce = QStringLiteral("Descrizione"),
                  .key = QStringLiteral("grid.columns(2).text"),
                  .xs = 1.0,
                  .xd = 8.0,
                  .ys = 2.0,
                  .yd = 6.0,
                  .righe = QStringLiteral("S")});
        addVoice({.voce = QStringLiteral("Importo"),
                  .key = QStringLiteral("grid.columns(9).text"),
                  .xs = 9.0,
                  .xd = 12.0,
                  .ys = 6.0,
                  .yd = 10.0,
                  .righe = QStringLiteral("S")});
        addLines(1, 2);
        TestSource source;
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, true, surface), ReceiptPrintResult::Refused);
        QVERIFY(surface.texts().isEmpty());
        QVERIFY2(Messages::last().text.contains(QStringLiteral("'Importo'")),
                 qPrintable(Messages::last().text));
    }

    // The receipt catalog offers every key the printing knows, save "nessuno" (added on request as
    // "Totale in Euro") and "text1(9)" (the receipt has no such box); detail keys take lines.
    void receiptCatalogMatchesTheKeys() {
        QStringList catalogKeys;
        for (db::Statement st(*m_formati, QStringLiteral("select corrispondenza, lerighe from Ricevuta"));
             st.next();) {
            const QString key = st.value(0).toString();
            catalogKeys << key;
            const layouts::ReceiptKey* known = layouts::findReceiptKey(key);
            QVERIFY2(known, qPrintable(key));
            QCOMPARE(st.value(1).toString() == u"S", known->pageClass == layouts::PageClass::Detail);
        }
        QStringList expected;
        for (const layouts::ReceiptKey& k : layouts::receiptKeys())
            if (k.key != u"nessuno" && k.key != u"text1(9)") expected << k.key;
        QCOMPARE(layouts::receiptKeys().size(), 60);
        catalogKeys.sort();
        expected.sort();
        QCOMPARE(catalogKeys, expected);
    }

    void emptyLayoutRefused() {
        TestSource source;
        RecordingSurface surface;
        QCOMPARE(layouts::printReceiptOn(source, true, surface), ReceiptPrintResult::Refused);
        QVERIFY(surface.texts().isEmpty());
        QCOMPARE(Messages::shown().size(), 1);
        // A new user learns where the layout is built.
        QVERIFY(Messages::shown().first().text.contains(QStringLiteral("Utilità > Moduli di stampa")));
    }

    // The receipt window prints through report::printReceipt: nothing while no printer is
    // registered; once registered, the receipt goes whole into the PDF file.
    void printThroughInterface() {
        detailLayout();
        addLines(1, 23);
        const QString pdf = m_scratch->file(QStringLiteral("ricevuta.pdf"));
        report::setPrintToFile(pdf);
        TestSource source;
        QCOMPARE(report::printReceipt(source, true), ReceiptPrintResult::NotAvailable);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(Messages::shown().isEmpty());

        layouts::registerWindows();
        QCOMPARE(report::printReceipt(source, false), ReceiptPrintResult::Printed);
        QCOMPARE(pdfPages(pdf), 3);
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
    }

    void refusedPrintWritesNoFile() {
        addVoice({.voce = QStringLiteral("Cliente"),
                  .key = QStringLiteral("combo"),
                  .xs = 1.0,
                  .xd = 5.0,
                  .ys = 2.0,
                  .yd = 3.0,
                  .font = QString()});
        const QString pdf = m_scratch->file(QStringLiteral("ricevuta.pdf"));
        report::setPrintToFile(pdf);
        layouts::registerWindows();
        TestSource source;
        QCOMPARE(report::printReceipt(source, true), ReceiptPrintResult::Refused);
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
    }

    void noPrinter() {
        if (!report::targetPrinter().isEmpty()) QSKIP("this machine has a printer");
        detailLayout();
        layouts::registerWindows();
        TestSource source;
        QCOMPARE(report::printReceipt(source, true), ReceiptPrintResult::Refused);
        QCOMPARE(Messages::last().text, QStringLiteral("Nessuna stampante definita. Impossibile stampare !"));
        QCOMPARE(Messages::last().title, QStringLiteral("Attenzione"));
    }
};

QTEST_MAIN(TestReceiptPrint)
#include "tst_receiptprint.moc"
