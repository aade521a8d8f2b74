#include "PaintedText.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportRenderer.h"
#include "schema/Schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Descriptions of articles 60 characters long, as a firm writes them.
const QStringList Descriptions = {
    QStringLiteral("Tassello in nylon con collare per muratura piena, diametro 8"),
    QStringLiteral("Guanti da lavoro in pelle fiore, taglia 10, conformi EN 388 "),
    QStringLiteral("Silicone acetico trasparente per vetri e sanitari, da 280 ml"),
};

// A firm's name of 44 characters, an address of 38.
const QString Name = QStringLiteral("Forniture Industriali Bolognesi Meccaniche S");
const QString Street = QStringLiteral("Via Giuseppe Garibaldi angolo Corso 12");

// The value of a field of an article, a customer or a supplier as a firm fills it: 18-character
// codes in capitals, 60-character descriptions, a 44-character supplier's name, an ordinary article's figures
// but for its prices, the dearest a list holds.
QVariant sample(const db::ColumnInfo& column, int row) {
    static const QRegularExpression prices(QStringLiteral("^(pre|euro)\\d$"));
    static const QHash<QString, QVariant> fields = {
        {"unita", "CF."},
        {"categoria", "Utensili manuali"},
        {"fornitore", Name},
        {"nominativo", Name},
        {"indirizzo", Street},
        {"cap", "40121"},
        {"citta", "San Lazzaro di Savena"},
        {"pr", "BO"},
        {"tel", "051 1234567"},
        {"piva", "01234567890"},
        {"codfis", "BNCLGU60A01F205X"},
        {"iva", 22.0},
        {"esistenza", 120.0},
        {"subscorta", 99999.0},
    };
    if (column.name == QLatin1String("codice"))
        return QStringLiteral("COD-LUNGO-18-%1").arg(row, 5, 10, QChar(u'0'));
    if (prices.match(column.name).hasMatch()) return column.name.startsWith(u'p') ? 12345678.0 : 6376.01;
    if (column.name == QLatin1String("descrizione")) return Descriptions.at(row % Descriptions.size());
    if (const QVariant v = fields.value(column.name); v.isValid()) return v;
    switch (column.kind) {
    case db::FieldKind::Text:
    case db::FieldKind::Memo:
        return QStringLiteral("Dato");
    case db::FieldKind::Date:
        return QStringLiteral("2026-12-31");
    case db::FieldKind::Boolean:
        return 0;
    case db::FieldKind::Real:
        return 24.5;
    default:
        return row;
    }
}

void fill(db::Database& database, const QString& table, int rows) {
    const db::TableInfo* info = database.tableInfo(table);
    QVERIFY2(info, qPrintable(table));
    database.execute(QStringLiteral("Delete * from [%1]").arg(table));
    for (int row = 1; row <= rows; ++row) {
        QStringList names, marks;
        QVariantList values;
        for (const db::ColumnInfo& column : info->columns) {
            names << u'[' + column.name + u']';
            marks << QStringLiteral("?");
            values << (column.primaryKey ? QVariant(row) : sample(column, row));
        }
        database.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                             .arg(table, names.join(u','), marks.join(u',')),
                         values);
    }
}

} // namespace

class TestListPages : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

private slots:
    void initTestCase() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        for (const char* table : {"articoli", "clienti", "fornitori"})
            fill(*m_db, QString::fromLatin1(table), 20);
    }

    void cleanupTestCase() {
        m_db.reset();
        m_scratch.reset();
    }

    // The lists of articles and parties give the description the room: 20 articles of 60-character
    // descriptions (or 20 parties of 44-character names) on one page, the description at least 40 %
    // of the table, each figure and code whole, the headings in one size, never under 7.5 points; a
    // price list's descriptions on one row each.
    void descriptionHasTheRoom_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("description");
        for (const char* file :
             {"k4prodo1.rpt", "k4prodo2.rpt", "k4prodo3.rpt", "k4listino1.rpt", "k4listino2.rpt",
              "k4licli1.rpt", "k4licli2.rpt", "k4licli3.rpt", "k4licli4.rpt", "k4licli5.rpt", "k4inve.rpt",
              "k4carscar.rpt", "k4sottoscorta.rpt"})
            QTest::newRow(file) << QString::fromLatin1(file) << QStringLiteral("Descrizione");
        QTest::newRow("k4clienti1.rpt") << "k4clienti1.rpt"
                                        << "Ragione sociale";
        QTest::newRow("k4fornitori1.rpt") << "k4fornitori1.rpt"
                                          << "Ragione sociale";
    }
    void descriptionHasTheRoom() {
        QFETCH(QString, file);
        QFETCH(QString, description);
        QFile source(Scratch::resourcesFolder() + QStringLiteral("/reports/") + file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const auto doc = report::ReportDocument::build(
            *m_db, report::ReportDefinition::parse(source.readAll(), file), QString());
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
        QCOMPARE(doc.rows.rowCount(), 20);

        PaintedText painted(m_scratch->file(QStringLiteral("elenco.pdf")));
        report::ReportRenderer::setUpPage(painted, doc.definition.orientation);
        const report::ReportRenderer renderer(doc);
        QCOMPARE(renderer.pageCount(painted), 1);
        QCOMPARE(renderer.shortenedTexts(painted), 0);
        renderer.render(painted);
        const QStringList texts = painted.texts();
        const QList<double> points = painted.points();
        const QList<QLineF> spans = painted.spans();
        const QString all = texts.join(u'|');

        // The headings, in the order of the columns (a figure's heading may run on over two rows),
        // then the rows.
        const QList<report::ColumnDef>& columns = doc.definition.columns;
        QStringList titles;
        int described = 0;
        for (int c = 0; c < columns.size(); ++c) {
            titles << columns.at(c).title;
            if (columns.at(c).title == description) described = c;
        }
        const qsizetype first = texts.indexOf(columns.first().title);
        QVERIFY2(first >= 0, qPrintable(all));
        qsizetype end = first;
        QStringList headings;
        while (end < texts.size() && headings.join(u' ').size() < titles.join(u' ').size())
            headings << texts.at(end++);
        QVERIFY2(headings.join(u' ') == titles.join(u' '), qPrintable(all));
        const qsizetype d = texts.indexOf(description, first);
        const double left = spans.at(first).x1() - 1;
        double right = spans.at(end - 1).x2() + 1;
        const double share = (d + 1 < end ? spans.at(d + 1).x1() : right) - spans.at(d).x1();
        // At least 40 % of the table, or room for its longest text on one line.
        if (share / (right - left) < 0.4) {
            for (int r = 0; r < doc.rows.rowCount(); ++r) {
                const QString text = doc.rows.value(r, columns.at(described).value.fields.first()).toString();
                QVERIFY2(texts.contains(text.trimmed()),
                         qPrintable(QString::number(share / (right - left)) + u' ' + text));
            }
        }

        const double body = points.at(d);
        int smaller = 0;
        for (qsizetype h = first; h < end; ++h)
            if (points.at(h) != body) ++smaller;
        QVERIFY2(smaller == 0, qPrintable(all));
        QVERIFY2(body >= 7.5, qPrintable(QString::number(body)));
        // A price list holds each 60-character description on one row.
        if (file.startsWith(QLatin1String("k4licli")))
            for (const QString& text : Descriptions)
                QVERIFY2(texts.contains(text.trimmed()), qPrintable(text + u'\n' + all));
        // Each code whole, in its heading's size.
        const QRegularExpression code(QStringLiteral("^COD-LUNGO-18-\\d{5}$"));
        int codes = 0;
        for (qsizetype i = end; i < texts.size(); ++i) {
            if (!code.match(texts.at(i)).hasMatch()) continue;
            QCOMPARE(points.at(i), points.at(first));
            ++codes;
        }
        if (columns.first().title == QStringLiteral("Codice") && description == QStringLiteral("Descrizione"))
            QCOMPARE(codes, 20);
    }

    // A due-date list holds a firm's amounts in millions and a 44-character name on every row, in
    // fourteen columns: it prints at least 7.5 points, in one size, every figure whole.
    void dueDatesReadable_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::newRow("customers") << "k4scacli.rpt"
                                   << "PagamentiClienti";
        QTest::newRow("suppliers") << "k4scafor.rpt"
                                   << "PagamentiFornitori";
    }
    void dueDatesReadable() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        fill(*m_db, table, 20);
        for (const db::ColumnInfo& column : m_db->tableInfo(table)->columns)
            if (column.kind == db::FieldKind::Real)
                m_db->execute(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(table, column.name),
                              {1234567.89});
        QFile source(Scratch::resourcesFolder() + QStringLiteral("/reports/") + file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const auto doc = report::ReportDocument::build(
            *m_db, report::ReportDefinition::parse(source.readAll(), file), QString());
        QVERIFY2(doc.missingFields.isEmpty(), qPrintable(doc.missingFields.join(u',')));
        QCOMPARE(doc.rows.rowCount(), 20);

        PaintedText painted(m_scratch->file(QStringLiteral("scadenze.pdf")));
        report::ReportRenderer::setUpPage(painted, doc.definition.orientation);
        const report::ReportRenderer renderer(doc);
        QCOMPARE(renderer.shortenedTexts(painted), 0);
        renderer.render(painted);
        const QStringList texts = painted.texts();
        const qsizetype first = texts.indexOf(doc.definition.columns.first().title);
        QVERIFY(first >= 0);
        const double size = painted.points().at(first);
        QVERIFY2(size >= 7.5, qPrintable(QString::number(size)));
        int amounts = 0;
        for (qsizetype i = first; i < texts.size(); ++i) {
            // The page's header is painted once the number of pages is known.
            if (texts.at(i) == doc.definition.title ||
                texts.at(i).startsWith(QStringLiteral("Data di stampa")) ||
                texts.at(i).startsWith(QStringLiteral("Pagina ")))
                continue;
            QVERIFY2(painted.points().at(i) == size,
                     qPrintable(texts.at(i) + u' ' + QString::number(painted.points().at(i))));
            if (texts.at(i) == QStringLiteral("1.234.567,89")) ++amounts;
        }
        QVERIFY2(amounts >= 20, qPrintable(texts.join(u'|')));
    }
};

QTEST_MAIN(TestListPages)
#include "tst_listpages.moc"
