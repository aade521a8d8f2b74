#include "PaintedText.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportRenderer.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>
#include <sqlite3.h>

namespace {

// A text exactly `length` characters long: words of capitals and figures without a blank, as long as
// a code (an article's code takes 18 characters, a tax code 16) where the field holds a code, else as
// long as a long word; or words of a long firm name.
QString fullText(int length, bool words, bool code) {
    const QString source = words  ? QStringLiteral("FORNITURE INDUSTRIALI BOLOGNESI MECCANICHE E AFFINI ")
                           : code ? QStringLiteral("FRNBLN70A01A944XKM ")
                                  : QStringLiteral("FRNBLN70A01A ");
    QString text;
    while (text.size() < length)
        text += source;
    text = text.left(length);
    if (text.endsWith(u' ')) text[length - 1] = u'X';
    return text;
}

// Fields that hold a code: an article's code, a tax code, a VAT number.
bool isCode(const QString& column) {
    static const QRegularExpression code(QStringLiteral("^(codice|codfis|piva)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return code.match(column).hasMatch();
}

// Rates and discounts: 10,5 wherever a field holds a per cent.
bool isRate(const QString& column) {
    static const QRegularExpression rate(QStringLiteral("^(iva|a[1-5]|aliquota[1-5]?|sconto2?|ric[1-5])$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rate.match(column).hasMatch();
}

// Quantities of goods: five figures and a half.
bool isQuantity(const QString& column) {
    static const QRegularExpression quantity(
        QStringLiteral("^(qtà|quantita|carico|scarico|esistenza|colli|peso)$"),
        QRegularExpression::CaseInsensitiveOption);
    return quantity.match(column).hasMatch();
}

// Every table of a new database gets two rows whose texts fill their fields: the first in Lire
// (whole amounts of nine figures), the second in Euro (amounts with cents); every rate is 10,5.
// Keys and references are 1 and 2, so that headers, lines and parties join.
void fillEveryTable(db::Database& database) {
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database.handle(),
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const QString& table : tables) {
        const db::TableInfo* info = database.tableInfo(table);
        QVERIFY(info);
        database.execute(QStringLiteral("Delete * from [%1]").arg(table));
        for (int row = 1; row <= 2; ++row) {
            const bool lire = row == 1;
            QStringList names, marks;
            QVariantList values;
            for (const db::ColumnInfo& column : info->columns) {
                QVariant value;
                switch (column.kind) {
                case db::FieldKind::Text:
                case db::FieldKind::Memo:
                    value = fullText(column.width > 0 ? column.width : 120, row == 2, isCode(column.name));
                    break;
                case db::FieldKind::Date:
                    value = QStringLiteral("2026-12-31");
                    break;
                case db::FieldKind::Boolean:
                    value = lire ? 1 : 0;
                    break;
                case db::FieldKind::Real:
                    value = isRate(column.name)       ? 10.5
                            : isQuantity(column.name) ? 12345.5
                            : lire                    ? 123456789.0
                                                      : 1234567.89;
                    break;
                default:
                    value = row;
                    break;
                }
                names << u'[' + column.name + u']';
                marks << QStringLiteral("?");
                values << value;
            }
            database.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                 .arg(table, names.join(u','), marks.join(u',')),
                             values);
        }
    }
}

QStringList reportFiles() {
    QDir folder(Scratch::resourcesFolder() + QStringLiteral("/reports"));
    QStringList files;
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) files << name;
    }
    return files;
}

} // namespace

class TestReportFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

private slots:
    void initTestCase() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        fillEveryTable(*m_db);
        m_db->execute(QStringLiteral("Update articoli set subscorta = 99999")); // every article under stock
    }

    void cleanupTestCase() {
        m_db.reset();
        m_scratch.reset();
    }

    // Every shipped report over rows whose texts fill their fields: each text prints whole (none
    // shrunk out of reading, none with an ellipsis), each number in its currency's form.
    void everyReportPrintsWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("printed");    // texts the report must show
        QTest::addColumn<QStringList>("notPrinted"); // texts it must not show
        struct Expected {
            const char* file;
            QStringList printed;
            QStringList notPrinted;
        };
        // Orders: the line's rate and the summary's as stored. Lire whole, Euro with cents, each row of
        // a mixed register in its own currency; quantities with three decimals.
        const QList<Expected> expected = {
            {"k4oe.rpt", {" | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | "}, {}},
            {"k4oev.rpt", {" | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | "}, {}},
            {"k4ol.rpt",
             {" | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | ", " | 123.456.789"},
             {"123.456.789,00"}},
            {"k4olv.rpt", {" | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | "}, {"123.456.789,00"}},
            {"k4orde.rpt", {" | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | "}, {}},
            {"k4ordl.rpt", {" | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | "}, {",00"}},
            {"k4ftl.rpt",
             {" | 123.456.789 | ", " | 10,5 | ", "IVA % | Imponibile | Imposta\n10,5 | "},
             {"123.456.789,00"}},
            {"k4fte.rpt", {" | 1.234.567,89 | ", " | 12.345,500 | "}, {}},
            {"k4pagacli.rpt",
             {"| Lire | 123.456.789 | 123.456.789", "| Euro | 1.234.567,89 | 1.234.567,89"},
             {"123.456.789,00"}},
            {"k4primanota.rpt", {"| Lire | 123.456.789 | 123.456.789"}, {"123.456.789,00"}},
            {"k4prodo4.rpt", {"Listino 1 | 1.234.568  /  1.234.567,89  /  2"}, {}},
        };
        for (const QString& file : reportFiles()) {
            QStringList printed, notPrinted;
            for (const Expected& e : expected) {
                if (file.compare(QLatin1String(e.file), Qt::CaseInsensitive) == 0) {
                    printed = e.printed;
                    notPrinted = e.notPrinted;
                }
            }
            QTest::newRow(qPrintable(file)) << file << printed << notPrinted;
        }
    }

    void everyReportPrintsWhole() {
        QFETCH(QString, file);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);
        QFile source(Scratch::resourcesFolder() + QStringLiteral("/reports/") + file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const auto doc = report::ReportDocument::build(
            *m_db, report::ReportDefinition::parse(source.readAll(), file), QString());
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));

        PaintedText device(m_scratch->file(QStringLiteral("prova.pdf")));
        report::ReportRenderer::setUpPage(device, doc.definition.orientation);
        const report::ReportRenderer renderer(doc);
        QCOMPARE(renderer.shortenedTexts(device), 0);
        QString text;
        for (const QStringList& page : renderer.pageTexts(device))
            text += page.join(u'\n') + u'\n';
        QVERIFY2(!text.contains(QStringLiteral("Nessun dato da stampare")), qPrintable(file));
        renderer.render(device);
        for (const QString& painted : device.texts())
            QVERIFY2(!painted.contains(QChar(0x2026)) && !painted.contains(QStringLiteral("...")),
                     qPrintable(painted));
        for (const QString& expected : printed)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text));
        for (const QString& unexpected : notPrinted)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QStringLiteral(" in\n") + text));
    }
};

QTEST_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
