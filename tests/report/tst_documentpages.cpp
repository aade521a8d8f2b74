#include "PaintedText.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportRenderer.h"
#include "schema/Schema.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

// Descriptions of articles as a firm writes them, 30 to 90 characters long.
const QStringList Descriptions = {
    QStringLiteral("Vite autofilettante zincata testa svasata 4x30"),
    QStringLiteral("Tassello in nylon con collare per muratura piena e forata, diametro 8 mm"),
    QStringLiteral("Chiave combinata cromo vanadio 13 mm"),
    QStringLiteral("Guanti da lavoro in pelle fiore, taglia 10, conformi EN 388, confezione da dodici paia"),
    QStringLiteral("Nastro isolante in PVC nero da 19 mm per 25 m"),
    QStringLiteral("Silicone acetico trasparente per vetri e sanitari, cartuccia da 280 ml"),
};

// The value a header or line field holds in these documents: short texts such as a firm types
// (a name, a street, a payment), every number and rate set, so that every label has its value and
// every VAT summary and due date row prints; a line's description 30 to 90 characters long.
QVariant sample(const db::ColumnInfo& column, int line) {
    static const QRegularExpression rates(QStringLiteral("^(a[1-5]|iva|sconto2?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    switch (column.kind) {
    case db::FieldKind::Text:
    case db::FieldKind::Memo: {
        if (line > 0 && column.name == QLatin1String("articolo"))
            return Descriptions.at(line % Descriptions.size());
        // A line's code is one word, as an article's code is.
        const QString text = line > 0 ? QStringLiteral("%1%2").arg(column.name).arg(line)
                                      : QStringLiteral("Dato %1").arg(column.name);
        return column.width > 0 ? text.left(std::min(column.width, 24)) : text.left(24);
    }
    case db::FieldKind::Date:
        return QStringLiteral("2026-12-31");
    case db::FieldKind::Boolean:
        return 0;
    case db::FieldKind::Real:
        return rates.match(column.name).hasMatch() ? 22.0 : 1234.5;
    default:
        return 1;
    }
}

void insertRow(db::Database& database, const QString& table, int line, const QVariantMap& fixed) {
    const db::TableInfo* info = database.tableInfo(table);
    QVERIFY2(info, qPrintable(table));
    QStringList names, marks;
    QVariantList values;
    for (const db::ColumnInfo& column : info->columns) {
        if (column.primaryKey && line > 0) continue;
        names << u'[' + column.name + u']';
        marks << QStringLiteral("?");
        const auto f = fixed.constFind(column.name);
        values << (f != fixed.constEnd() ? *f : sample(column, line));
    }
    database.execute(
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
        values);
}

// The bare name of the first table of a FROM clause.
QString firstTable(const QString& from) {
    static const QRegularExpression name(QStringLiteral(R"(^\s*\[?([^\],\s]+))"));
    return name.match(from).captured(1);
}

QString bareField(const QString& key) {
    QString k = key;
    k.remove(u'[').remove(u']');
    return k.mid(k.lastIndexOf(u'.') + 1);
}

} // namespace

class TestDocumentPages : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    db::DatabasePtr m_db;

    // The document of report `file` with every header field filled and `lines` lines, laid out.
    // Painted on `painted` too where it is given.
    QList<QStringList> document(const QString& file, int lines, report::ReportDefinition* def,
                                PaintedText* painted = nullptr) {
        QFile source(Scratch::resourcesFolder() + QStringLiteral("/reports/") + file);
        if (!source.open(QIODevice::ReadOnly)) return {};
        *def = report::ReportDefinition::parse(source.readAll(), file);
        const QString header = firstTable(def->query.from);
        const QString linesTable = firstTable(def->lines.query.from);
        m_db->execute(QStringLiteral("Delete * from [%1]").arg(header));
        m_db->execute(QStringLiteral("Delete * from [%1]").arg(linesTable));
        // The VAT summary's rows hold amounts of different lengths.
        QVariantMap fixed{{bareField(def->lines.headerKey), 1}};
        const db::TableInfo* info = m_db->tableInfo(header);
        for (int k = 1; k <= 5; ++k) {
            for (const QString& name : {QStringLiteral("scontato%1"), QStringLiteral("IMPO%1")}) {
                for (const db::ColumnInfo& column : info->columns)
                    if (column.name.compare(name.arg(k), Qt::CaseInsensitive) == 0)
                        fixed.insert(column.name, std::pow(10.0, k) + 0.25);
            }
            fixed.insert(QStringLiteral("a%1").arg(k), k == 5 ? 4.0 : 22.0);
        }
        insertRow(*m_db, header, 0, fixed);
        for (int l = 1; l <= lines; ++l)
            insertRow(*m_db, linesTable, l, {{bareField(def->lines.key), 1}});
        const auto doc = report::ReportDocument::build(*m_db, *def, QString());
        if (!doc.missingFields.isEmpty()) qWarning() << doc.missingFields;
        QPdfWriter writer(m_scratch->file(QStringLiteral("documento.pdf")));
        report::ReportRenderer::setUpPage(writer, doc.definition.orientation);
        if (painted) {
            report::ReportRenderer::setUpPage(*painted, doc.definition.orientation);
            report::ReportRenderer(doc).render(*painted);
        }
        return report::ReportRenderer(doc).pageTexts(writer);
    }

private slots:
    void initTestCase() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        m_db->execute(QStringLiteral("Delete * from [Anagrafica Azienda]"));
        m_db->execute(QStringLiteral(
            "INSERT INTO [Anagrafica Azienda] (ragione, sociale, indirizzo, cap, citta, pr, piva, codfis, "
            "telefo1, telefax) VALUES ('Ferramenta Lombarda', 'S.r.l.', 'Via Giuseppe Garibaldi 125', "
            "'20121', 'Milano', 'MI', '01234567890', '01234567890', '02 1234567', '02 7654321')"));
    }

    void cleanupTestCase() {
        m_db.reset();
        m_scratch.reset();
    }

    void documentFiles_data() {
        QTest::addColumn<QString>("file");
        for (const char* file :
             {"k4fIE.rpt",  "k4FIEv.rpt",  "k4fIl.rpt",  "k4FILv.rpt", "k4fte.rpt",  "k4FTEv.rpt",
              "k4ftl.rpt",  "k4FTLv.rpt",  "k4dtl.rpt",  "k4DTLv.rpt", "k4pree.rpt", "k4preev.rpt",
              "k4prel.rpt", "k4prelv.rpt", "k4oe.rpt",   "k4oev.rpt",  "k4ol.rpt",   "k4olv.rpt",
              "k4orde.rpt", "k4ordev.rpt", "k4ordl.rpt", "k4ordlv.rpt"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    // A document with every header field filled and 20 lines takes one page: its header, its lines,
    // its VAT summary, totals and due dates (or, on a delivery note, its transport and signatures).
    void documentFiles() {
        QFETCH(QString, file);
        report::ReportDefinition def;
        const QList<QStringList> pages = document(file, 20, &def);
        QVERIFY(!pages.isEmpty());
        const QString text = pages.first().join(u'\n');
        QVERIFY2(pages.size() == 1, qPrintable(QStringLiteral("%1 pages:\n%2").arg(pages.size()).arg(text)));
        QCOMPARE(pages.first().first(), def.title + QStringLiteral(" | Pagina 1 di 1"));
        QCOMPARE(pages.first().filter(QRegularExpression(QStringLiteral("^codice\\d+ \\| "))).size(), 20);
        for (const report::FieldDef& f : def.fields + def.footer) {
            if (!f.section.isEmpty()) QVERIFY2(pages.first().contains(f.section), qPrintable(f.section));
            if (!f.label.isEmpty())
                QVERIFY2(!pages.first()
                              .filter(QRegularExpression(u'^' + QRegularExpression::escape(f.label) +
                                                         QStringLiteral(" \\| .+")))
                              .isEmpty(),
                         qPrintable(f.label + u'\n' + text));
        }
    }

    // A longer document continues on more pages: each begins with the lines' headings, and the
    // summary and totals come on the last page only.
    void longDocumentContinues_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("invoice") << "k4fIE.rpt";
        QTest::newRow("delivery note without heading") << "k4DTLv.rpt";
        QTest::newRow("quote") << "k4pree.rpt";
    }
    void longDocumentContinues() {
        QFETCH(QString, file);
        report::ReportDefinition def;
        const QList<QStringList> pages = document(file, 150, &def);
        QVERIFY(pages.size() > 2);
        QStringList titles;
        for (const report::ColumnDef& c : def.lines.columns)
            titles << c.title;
        const QString headings = titles.join(QStringLiteral(" | "));
        const QString lastLabel = def.footer.last().label;
        int lines = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList& page = pages.at(p);
            QCOMPARE(page.first(),
                     def.title + QStringLiteral(" | Pagina %1 di %2").arg(p + 1).arg(pages.size()));
            if (p > 0) QCOMPARE(page.at(1), headings);
            const bool totals = !page.filter(QRegularExpression(u'^' + QRegularExpression::escape(lastLabel) +
                                                                QStringLiteral(" \\| ")))
                                     .isEmpty();
            QCOMPARE(totals, p == pages.size() - 1);
            lines += int(page.filter(QRegularExpression(QStringLiteral("^codice\\d+ \\| "))).size());
        }
        QCOMPARE(lines, 150);
    }

    // The lines table is sized by what it holds: the description has at least 40 % of the table,
    // codes, headings and figures print in the body's size (the description's), and the VAT
    // summary's figures stand right-aligned under their headings.
    void linesAndSummaryInColumns_data() {
        QTest::addColumn<QString>("file");
        for (const char* file :
             {"k4fIE.rpt", "k4FTLv.rpt", "k4prel.rpt", "k4oev.rpt", "k4ordl.rpt", "k4DTLv.rpt"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void linesAndSummaryInColumns() {
        QFETCH(QString, file);
        report::ReportDefinition def;
        PaintedText painted(m_scratch->file(QStringLiteral("misure.pdf")));
        QCOMPARE(document(file, 20, &def, &painted).size(), 1);
        const QStringList texts = painted.texts();
        const QList<double> points = painted.points();
        const QList<QLineF> spans = painted.spans();
        const QString all = texts.join(u'|');

        // The headings, in the order of the columns.
        const qsizetype codes = texts.indexOf(QStringLiteral("Codice"));
        QVERIFY2(codes >= 0 && texts.at(codes + 1) == QStringLiteral("Descrizione"), qPrintable(all));
        const double body = points.at(codes + 1);
        const double share = (spans.at(codes + 2).x1() - spans.at(codes + 1).x1()) / painted.width();
        QVERIFY2(share >= 0.4, qPrintable(QString::number(share)));
        for (int c = 0; c < def.lines.columns.size(); ++c)
            QCOMPARE(points.at(codes + c), body);
        // Every code and figure of the lines, whole on one line, in the body's size.
        const QRegularExpression figure(QStringLiteral("^[\\d.,]+$"));
        int cells = 0;
        for (qsizetype i = codes + def.lines.columns.size(); i < texts.size(); ++i) {
            if (texts.at(i).startsWith(QLatin1String("codice")) ||
                texts.at(i) == QStringLiteral("1.234,50")) {
                QCOMPARE(points.at(i), body);
                ++cells;
            }
        }
        QVERIFY(cells >= 20);

        // The VAT summary: its headings, then its five rows, each figure's right end under its
        // heading's.
        const qsizetype summary = texts.indexOf(QStringLiteral("IVA %"), codes + def.lines.columns.size());
        if (def.footer.isEmpty() || !all.contains(QStringLiteral("Riepilogo IVA"))) return;
        QVERIFY2(summary > 0, qPrintable(all));
        QCOMPARE(texts.mid(summary, 3), (QStringList{"IVA %", "Imponibile", "Imposta"}));
        const auto vat = std::find_if(def.footer.begin(), def.footer.end(),
                                      [](const report::FieldDef& f) { return !f.table.columns.isEmpty(); });
        QVERIFY(vat != def.footer.end());
        const bool lire = vat->table.columns.at(1).value.format == QStringLiteral("#,##0");
        const QStringList first =
            lire ? QStringList{"22,0", "10", "1.235"} : QStringList{"22,0", "10,25", "1.234,50"};
        const QStringList last =
            lire ? QStringList{"4,0", "100.000", "1.235"} : QStringList{"4,0", "100.000,25", "1.234,50"};
        QCOMPARE(texts.mid(summary + 3, 3), first);
        QCOMPARE(texts.mid(summary + 15, 3), last);
        for (int row = 1; row <= 5; ++row) {
            for (int c = 0; c < 3; ++c) {
                const qsizetype i = summary + row * 3 + c;
                QVERIFY2(figure.match(texts.at(i)).hasMatch(), qPrintable(texts.at(i)));
                QVERIFY2(std::abs(spans.at(i).x2() - spans.at(summary + c).x2()) < 1,
                         qPrintable(texts.at(i) + u' ' + texts.at(summary + c)));
            }
        }
    }
};

QTEST_MAIN(TestDocumentPages)
#include "tst_documentpages.moc"
