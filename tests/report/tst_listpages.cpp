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

// The value of a field of an article, a customer or a supplier as a firm fills it: 16-character
// codes, 60-character descriptions, a 44-character supplier's name, an ordinary article's figures.
QVariant sample(const db::ColumnInfo& column, int row) {
    static const QHash<QString, QVariant> fields = {
        {"unita", "PZ"},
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
        return QStringLiteral("GUANTI-EN388-%1").arg(row, 3, 10, QChar(u'0'));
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
    // of the table, each figure and code whole, the headings in one size, nothing shrunk out of
    // reading; a price list's descriptions on one row each.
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
        // A price list holds each 60-character description on one row.
        if (file.startsWith(QLatin1String("k4licli")))
            for (const QString& text : Descriptions)
                QVERIFY2(texts.contains(text.trimmed()), qPrintable(text + u'\n' + all));
        // Each code whole, in its heading's size.
        const QRegularExpression code(QStringLiteral("^GUANTI-EN388-\\d{3}$"));
        int codes = 0;
        for (qsizetype i = end; i < texts.size(); ++i) {
            if (!code.match(texts.at(i)).hasMatch()) continue;
            QCOMPARE(points.at(i), points.at(first));
            ++codes;
        }
        if (columns.first().title == QStringLiteral("Codice") && description == QStringLiteral("Descrizione"))
            QCOMPARE(codes, 20);
    }
};

QTEST_MAIN(TestListPages)
#include "tst_listpages.moc"
