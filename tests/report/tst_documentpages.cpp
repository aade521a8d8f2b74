#include "PaintedText.h"
#include "Scratch.h"

#include "platform/db/Database.h"
#include "platform/report/Printer.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportRenderer.h"
#include "schema/Schema.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

// Descriptions of articles as a firm writes them, 52 to 88 characters long.
const QStringList Descriptions = {
    QStringLiteral("Vite autofilettante zincata testa svasata piana 4x30 mm"),
    QStringLiteral(
        "Tassello in nylon con collare per muratura piena e forata, diametro 8 mm, confezione 100"),
    QStringLiteral("Chiave combinata in cromo vanadio da 13 mm, lucidata"),
    QStringLiteral("Guanti da lavoro in pelle fiore, taglia 10, conformi EN 388, confezione da dodici paia"),
    QStringLiteral("Nastro isolante in PVC nero da 19 mm per 25 m, rotolo singolo"),
    QStringLiteral("Silicone acetico trasparente per vetri e sanitari, cartuccia da 280 ml"),
};

// lineCodes of articles as long as a firm gives them: up to 8, 16 or 18 characters.
QStringList codesUpTo(int length) {
    if (length <= 8) return {"TAS-NY-8", "VT430ZN", "CH-CV-13", "GU-EN388", "NA-PVC19", "SIL-280"};
    QStringList codes{"GUANTI-EN388-T10", "VITE-4X30-ZN",  "TAS-NY-8",
                      "CHIAVE-CV-13",     "NASTRO-PVC-19", "SIL-ACE-280"};
    if (length >= 18) codes.first() = QStringLiteral("GUANTI-EN388-T10XL");
    return codes;
}

// The codes of the lines of the documents being laid out.
QStringList lineCodes = codesUpTo(16);

// The header's fields as a real firm fills them: a customer's name of 50 characters with a second
// line, a 38-character address, a 50-character bank, every transport field, a destination with a
// second line, four due dates.
QVariant filledField(const QString& name) {
    static const QHash<QString, QVariant> fields = {
        {"nominativo", "Commerciale Ferramenta e Utensileria Brianza S.p.A."},
        {"seconda_riga", "Divisione Forniture Industriali"},
        {"indirizzo", "Via Giuseppe Garibaldi angolo Corso 125"},
        {"citta", "Cernusco sul Naviglio"},
        {"cap", "20063"},
        {"pr", "MI"},
        {"nazione", "Italia"},
        {"piva", "01234567890"},
        {"codfis", "BNCLGU60A01F205X"},
        {"pagamento", "Ricevuta bancaria 30-60-90-120 gg"},
        {"banca", "Banca Popolare di Sondrio Agenzia di Cernusco S/N"},
        {"abi", "05696"},
        {"cab", "32910"},
        {"riferimento", "Vostro ordine n. 2026/1234 del"},
        {"trame", "Vettore"},
        {"cautra", "Vendita"},
        {"aspetto", "Scatole di cartone su pallet"},
        {"porto", "Franco destino"},
        {"vettore", "Autotrasporti Rapidi Lombardi"},
        {"vetindi", "Via dell'Industria 45"},
        {"vetcit", "20090 Segrate (MI)"},
        {"corriere", "Autotrasporti Rapidi Lombardi"},
        {"indi", "Via dell'Industria 45"},
        {"cit", "20090 Segrate (MI)"},
        {"colli", 1234},
        {"peso", 12345.5},
        {"data", "24/12/2026"},
        {"ora", "08:30"},
        {"nominativo2", "Commerciale Ferramenta e Utensileria Brianza S.p.A."},
        {"destina2", "Commerciale Ferramenta e Utensileria Brianza S.p.A."},
        {"seconda_riga2", "Magazzino centrale, ricevimento merci"},
        {"seconda2", "Magazzino centrale, ricevimento merci"},
        {"indirizzo2", "Strada Provinciale Monza-Melzo km 12,5"},
        {"citta2", "Vimodrone"},
        {"cap2", "20055"},
        {"pr2", "MI"},
        {"nazione2", "Italia"},
        {"ladata0", "31/01/2027"},
        {"ladata1", "28/02/2027"},
        {"ladata2", "31/03/2027"},
        {"ladata3", "30/04/2027"},
        {"lacifra0", 12345.67},
        {"lacifra1", 12345.67},
        {"lacifra2", 12345.67},
        {"lacifra3", 12345.68},
        {"listino", "1"},
    };
    return fields.value(name);
}

// The value a header or line field holds in these documents: the fields a firm fills at their real
// lengths (see filledField()), any other text as long as its field holds (up to 40 characters, in
// words), every number and rate set, so that every label has its value and every VAT summary and
// due date row prints; a line's code up to 16 characters, its description 36 to 86.
QVariant sample(const db::ColumnInfo& column, int line) {
    static const QRegularExpression rates(QStringLiteral("^(a[1-5]|iva|sconto2?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (line == 0) {
        if (const QVariant v = filledField(column.name); v.isValid()) return v;
    }
    switch (column.kind) {
    case db::FieldKind::Text:
    case db::FieldKind::Memo: {
        if (line > 0 && column.name == QLatin1String("articolo"))
            return Descriptions.at(line % Descriptions.size());
        if (line > 0 && column.name == QLatin1String("codice")) return lineCodes.at(line % lineCodes.size());
        if (line > 0)
            return QStringLiteral("%1%2").arg(column.name).arg(line).left(std::max(column.width, 2));
        const int length = column.width > 0 ? std::min(column.width, 40) : 40;
        QString text = QStringLiteral("Consegna al piano terra previo avviso telefonico ");
        return text.left(length).trimmed();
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

// A page's text of a line: its code, then the rest.
QRegularExpression lineText() {
    return QRegularExpression(u'^' + lineCodes.join(u'|').replace(u'-', QStringLiteral("\\-")) +
                              QStringLiteral(" \\| "));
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

    // The kind an invoice's header names: the immediate invoice on its own files, else the longest.
    static QString kindOf(const report::ReportDefinition& def) {
        return def.title == QStringLiteral("Fattura Immediata") ? def.title
                                                                : QStringLiteral("Nota di Credito");
    }

    // The document of report `file` with every header field filled and `lines` lines; an invoice of
    // the kind `kind` (see kindOf() where it is not given).
    std::shared_ptr<report::ReportDocument> filled(const QString& file, int lines,
                                                   report::ReportDefinition* def, const QString& kind = {}) {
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
        if (header == QStringLiteral("fattura"))
            fixed.insert(QStringLiteral("tipofattura"), kind.isEmpty() ? kindOf(*def) : kind);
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
        auto doc =
            std::make_shared<report::ReportDocument>(report::ReportDocument::build(*m_db, *def, QString()));
        if (!doc->missingFields.isEmpty()) qWarning() << doc->missingFields;
        return doc;
    }

    // The document of report `file` with every header field filled and `lines` lines, laid out; an
    // invoice of the kind `kind` (see kindOf() where it is not given). Painted on `painted` too where
    // it is given.
    QList<QStringList> document(const QString& file, int lines, report::ReportDefinition* def,
                                PaintedText* painted = nullptr, const QString& kind = {}) {
        const auto doc = filled(file, lines, def, kind);
        if (!doc) return {};
        QPdfWriter writer(m_scratch->file(QStringLiteral("documento.pdf")));
        report::ReportRenderer::setUpPage(writer, doc->definition.orientation);
        if (painted) {
            report::ReportRenderer::setUpPage(*painted, doc->definition.orientation);
            report::ReportRenderer(*doc).render(*painted);
        }
        return report::ReportRenderer(*doc).pageTexts(writer);
    }

private slots:
    void initTestCase() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        m_db->execute(QStringLiteral("Delete * from [Anagrafica Azienda]"));
        m_db->execute(QStringLiteral(
            "INSERT INTO [Anagrafica Azienda] (ragione, sociale, indirizzo, cap, citta, pr, piva, codfis, "
            "telefo1, telefax) VALUES ('Ferramenta Lombarda Bianchi', 'di Bianchi Luigi & C. S.a.s.', "
            "'Via Giuseppe Garibaldi 125', '20099', 'SESTO SAN GIOVANNI', 'MI', '01234567890', "
            "'01234567890', "
            "'02 12345678', '02 87654321')"));
    }

    void cleanupTestCase() {
        m_db.reset();
        m_scratch.reset();
    }

    void init() { lineCodes = codesUpTo(16); }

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
        const QString title = def.titleField.isEmpty() ? def.title : kindOf(def);
        QCOMPARE(pages.first().first(), title + QStringLiteral(" | Pagina 1 di 1"));
        QCOMPARE(pages.first().filter(lineText()).size(), 20);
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

    // The firm's fill (see filledField()) of 20 lines with codes of up to 8, 16 or 18 characters,
    // and of 21 and 22 lines, lands a line or a few over the page as usually laid out: it is laid out
    // tighter and holds on one page, on every document file; so do longer fills that land four lines
    // or more over it, where the tighter layout holds them. Its lines table prints in one size,
    // headings and codes alike, and no text of the page is under 7.5 points; each row of the firm's
    // name, of an address and of the courier's prints whole, on a row of its own.
    void firmFillOnOnePage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("codes");
        QTest::addColumn<int>("lines");
        const QList<std::pair<int, int>> fills = {{8, 20}, {16, 20}, {18, 20}, {16, 21}, {16, 22}};
        for (const char* file :
             {"k4fIE.rpt",  "k4FIEv.rpt",  "k4fIl.rpt",  "k4FILv.rpt", "k4fte.rpt",  "k4FTEv.rpt",
              "k4ftl.rpt",  "k4FTLv.rpt",  "k4dtl.rpt",  "k4DTLv.rpt", "k4pree.rpt", "k4preev.rpt",
              "k4prel.rpt", "k4prelv.rpt", "k4oe.rpt",   "k4oev.rpt",  "k4ol.rpt",   "k4olv.rpt",
              "k4orde.rpt", "k4ordev.rpt", "k4ordl.rpt", "k4ordlv.rpt"})
            for (const auto& [codes, lines] : fills)
                QTest::addRow("%s, codes of %d, %d lines", file, codes, lines)
                    << QString::fromLatin1(file) << codes << lines;
        // Fills whose last page as usually laid out holds four lines or more beside the foot, and
        // that a tighter layout holds on one page all the same.
        const QList<std::tuple<const char*, int, int>> longer = {
            {"k4fIE.rpt", 18, 22},   {"k4fIl.rpt", 18, 22}, {"k4FTEv.rpt", 18, 30}, {"k4pree.rpt", 18, 27},
            {"k4preev.rpt", 18, 29}, {"k4oev.rpt", 18, 30}, {"k4orde.rpt", 16, 28}, {"k4ordev.rpt", 16, 31}};
        for (const auto& [file, codes, lines] : longer)
            QTest::addRow("%s, codes of %d, %d lines, four or more over", file, codes, lines)
                << QString::fromLatin1(file) << codes << lines;
    }
    void firmFillOnOnePage() {
        QFETCH(QString, file);
        QFETCH(int, codes);
        QFETCH(int, lines);
        lineCodes = codesUpTo(codes);
        report::ReportDefinition def;
        PaintedText painted(m_scratch->file(QStringLiteral("ditta.pdf")));
        const QList<QStringList> pages = document(file, lines, &def, &painted);
        QVERIFY(!pages.isEmpty());
        const QString all = pages.first().join(u'\n');
        QVERIFY2(pages.size() == 1, qPrintable(QStringLiteral("%1 pages:\n%2").arg(pages.size()).arg(all)));
        QCOMPARE(pages.first().filter(lineText()).size(), lines);

        const QStringList texts = painted.texts();
        const QList<double> points = painted.points();
        const qsizetype heading = texts.indexOf(def.lines.columns.first().title);
        QVERIFY(heading >= 0);
        const double size = points.at(heading);
        for (int c = 0; c < def.lines.columns.size(); ++c) {
            QCOMPARE(texts.at(heading + c), def.lines.columns.at(c).title);
            QCOMPARE(points.at(heading + c), size);
        }
        int codesPainted = 0;
        for (qsizetype i = heading; i < texts.size(); ++i) {
            if (!lineCodes.contains(texts.at(i))) continue;
            QCOMPARE(points.at(i), size);
            ++codesPainted;
        }
        QCOMPARE(codesPainted, lines);
        for (qsizetype i = 0; i < texts.size(); ++i)
            QVERIFY2(points.at(i) >= 7.5, qPrintable(texts.at(i) + u' ' + QString::number(points.at(i))));

        for (const QString row :
             {QStringLiteral("Ferramenta Lombarda Bianchi"), QStringLiteral("di Bianchi Luigi & C. S.a.s."),
              QStringLiteral("Via Giuseppe Garibaldi 125"), QStringLiteral("20099 SESTO SAN GIOVANNI MI"),
              QStringLiteral("20063 Cernusco sul Naviglio MI"), QStringLiteral("20055 Vimodrone MI"),
              QStringLiteral("Via dell'Industria 45"), QStringLiteral("20090 Segrate (MI)")}) {
            if (all.contains(row)) QVERIFY2(texts.contains(row), qPrintable(row + u'\n' + texts.join(u'|')));
        }
    }

    // A document's lines print in the size their content gives, whatever their number: 20 lines as
    // their 60-line form does, at the body's size, a long code taking the width it needs.
    void sizeByContentNotByLength_data() {
        QTest::addColumn<QString>("file");
        for (const char* file : {"k4dtl.rpt", "k4DTLv.rpt", "k4FTEv.rpt", "k4preev.rpt", "k4ordev.rpt"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void sizeByContentNotByLength() {
        QFETCH(QString, file);
        lineCodes = codesUpTo(18);
        QList<double> sizes;
        for (const int lines : {20, 60}) {
            report::ReportDefinition def;
            PaintedText painted(m_scratch->file(QStringLiteral("righe.pdf")));
            QVERIFY(!document(file, lines, &def, &painted).isEmpty());
            const qsizetype heading = painted.texts().indexOf(def.lines.columns.first().title);
            QVERIFY(heading >= 0);
            sizes << painted.points().at(heading);
        }
        QCOMPARE(sizes.first(), 8.0);
        QCOMPARE(sizes.last(), sizes.first());
    }

    // A field looks the same on every document: the weight as "Peso kg. | 12.345,5", and a party's
    // second line (the firm's, the customer's, the destination's) on a line of its own under the
    // name, where the name's first line starts.
    void oneFieldOneLook_data() { documentFiles_data(); }
    void oneFieldOneLook() {
        QFETCH(QString, file);
        report::ReportDefinition def;
        PaintedText painted(m_scratch->file(QStringLiteral("aspetto.pdf")));
        const QList<QStringList> pages = document(file, 3, &def, &painted);
        QCOMPARE(pages.size(), 1);
        const QStringList weights =
            pages.first().filter(QRegularExpression(QStringLiteral("^Peso kg\\. \\| ")));
        for (const QString& weight : weights)
            QCOMPARE(weight, QStringLiteral("Peso kg. | 12.345,5"));
        const QStringList texts = painted.texts();
        const QList<QLineF> spans = painted.spans();
        for (const QString second : {QStringLiteral("di Bianchi Luigi & C. S.a.s."),
                                     QStringLiteral("Divisione Forniture Industriali"),
                                     QStringLiteral("Magazzino centrale, ricevimento merci")}) {
            if (!pages.first().join(u'\n').contains(second)) continue;
            // Its first painted line starts with it (a long one runs on over more), right after the
            // name's last line, where that line starts, below it.
            qsizetype s = 0;
            while (s < texts.size() && !texts.at(s).startsWith(second.left(12)))
                ++s;
            QVERIFY2(s > 0 && s < texts.size(), qPrintable(second + u'\n' + texts.join(u'|')));
            QCOMPARE(spans.at(s).x1(), spans.at(s - 1).x1());
            QVERIFY(spans.at(s).y1() > spans.at(s - 1).y1());
        }
    }

    // An invoice's big title names its kind, whichever of its files prints it: a credit note is
    // never headed "Fattura".
    void titleByKind_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::newRow("credit note, Euro") << "k4fte.rpt"
                                           << "Nota di Credito";
        QTest::newRow("credit note, Lire, plain paper") << "k4FTLv.rpt"
                                                        << "Nota di Credito";
        QTest::newRow("deferred invoice, Euro, plain paper") << "k4FTEv.rpt"
                                                             << "Fattura Differita";
        QTest::newRow("deferred invoice, Lire") << "k4ftl.rpt"
                                                << "Fattura Differita";
        QTest::newRow("invoice") << "k4fte.rpt"
                                 << "Fattura";
        QTest::newRow("immediate invoice") << "k4fIl.rpt"
                                           << "Fattura Immediata";
        QTest::newRow("immediate invoice, plain paper") << "k4FIEv.rpt"
                                                        << "Fattura Immediata";
    }
    void titleByKind() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        report::ReportDefinition def;
        PaintedText painted(m_scratch->file(QStringLiteral("titolo.pdf")));
        const QList<QStringList> pages = document(file, 3, &def, &painted, kind);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().first(), kind + QStringLiteral(" | Pagina 1 di 1"));
        // The big title is painted first in the title's size; the header's row names the kind too.
        const QStringList texts = painted.texts();
        const QList<double> points = painted.points();
        QStringList titles;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (points.at(i) >= 12) titles << texts.at(i);
        QCOMPARE(titles, QStringList{kind});
        QVERIFY(pages.first().contains(QStringLiteral("Tipo documento | ") + kind));
        // The file it is printed to bears the kind as its title, as a printer's job does.
        const QString path = m_scratch->file(QStringLiteral("stampa.pdf"));
        report::savePdf(report::ReportDocument::build(*m_db, def, QString()), path);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QByteArray title("/Title (\xFE\xFF", 10);
        for (const QChar c : kind)
            title.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        QVERIFY(pdf.readAll().contains(title));
    }

    // A longer document continues on more pages: each begins with the lines' headings, and the
    // summary and totals come on the last page only.
    void longDocumentContinues_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("lines");
        QTest::newRow("invoice") << "k4fIE.rpt" << 150;
        QTest::newRow("delivery note without heading") << "k4DTLv.rpt" << 150;
        QTest::newRow("quote") << "k4pree.rpt" << 150;
        // The firm's fill of 23 lines: three lines and the foot over the page, which no tighter
        // layout saves; it prints as usually laid out.
        QTest::newRow("invoice, 23 lines") << "k4fIE.rpt" << 23;
        // 60 lines, which no tighter layout holds on one page.
        for (const char* file :
             {"k4fIE.rpt",  "k4FIEv.rpt",  "k4fIl.rpt",  "k4FILv.rpt", "k4fte.rpt",  "k4FTEv.rpt",
              "k4ftl.rpt",  "k4FTLv.rpt",  "k4dtl.rpt",  "k4DTLv.rpt", "k4pree.rpt", "k4preev.rpt",
              "k4prel.rpt", "k4prelv.rpt", "k4oe.rpt",   "k4oev.rpt",  "k4ol.rpt",   "k4olv.rpt",
              "k4orde.rpt", "k4ordev.rpt", "k4ordl.rpt", "k4ordlv.rpt"})
            QTest::addRow("%s, 60 lines", file) << QString::fromLatin1(file) << 60;
    }
    void longDocumentContinues() {
        QFETCH(QString, file);
        QFETCH(int, lines);
        report::ReportDefinition def;
        const QList<QStringList> pages = document(file, lines, &def);
        QVERIFY(pages.size() > (lines > 100 ? 2 : 1));
        QStringList titles;
        for (const report::ColumnDef& c : def.lines.columns)
            titles << c.title;
        const QString headings = titles.join(QStringLiteral(" | "));
        const QString lastLabel = def.footer.last().label;
        int printed = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList& page = pages.at(p);
            QCOMPARE(page.first(), (def.titleField.isEmpty() ? def.title : kindOf(def)) +
                                       QStringLiteral(" | Pagina %1 di %2").arg(p + 1).arg(pages.size()));
            if (p > 0) QCOMPARE(page.at(1), headings);
            const bool totals = !page.filter(QRegularExpression(u'^' + QRegularExpression::escape(lastLabel) +
                                                                QStringLiteral(" \\| ")))
                                     .isEmpty();
            QCOMPARE(totals, p == pages.size() - 1);
            printed += int(page.filter(lineText()).size());
        }
        QCOMPARE(printed, lines);
    }

    // The lines table is sized by what it holds, in one size for its headings, codes and figures,
    // never under 7.5 points: the description has at least a quarter of the table, and the VAT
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
        QVERIFY2(share >= 0.25, qPrintable(QString::number(share)));
        // One size for the headings, never under 7.5 points.
        for (int c = 0; c < def.lines.columns.size(); ++c)
            QCOMPARE(points.at(codes + c), body);
        QVERIFY2(body >= 7.5, qPrintable(QString::number(body)));
        // Every code and figure of the lines, whole on one line, in its heading's size.
        const QRegularExpression figure(QStringLiteral("^[\\d.,]+$"));
        int cells = 0;
        for (qsizetype i = codes + def.lines.columns.size(); i < texts.size(); ++i) {
            if (lineCodes.contains(texts.at(i))) {
                QCOMPARE(points.at(i), points.at(codes));
                ++cells;
            } else if (texts.at(i) == QStringLiteral("1.234,50")) {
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

    // The preview lays a document out a slice at a time: each of its layouts (as usual, then tighter
    // where it takes more than a page) in a slice of its own, and its
    // pages in later ones. The pages so laid out and drawn are those printed whole, for 200 lines as
    // usually laid out and laid out tighter, and for the fills laid out tighter down to the smaller
    // lines table, or as usual where nothing tighter saves the page.
    void previewSlicesArePrintedPages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("codes");
        QTest::addColumn<int>("lines");
        QTest::newRow("quote, 200 lines") << "k4pree.rpt" << 16 << 200;
        QTest::newRow("quote, 190 lines, tighter") << "k4pree.rpt" << 16 << 190;
        QTest::newRow("order, 186 lines") << "k4oe.rpt" << 16 << 186;
        QTest::newRow("order, 220 lines, tighter") << "k4oe.rpt" << 16 << 220;
        QTest::newRow("invoice, 185 lines, tighter") << "k4fIE.rpt" << 16 << 185;
        QTest::newRow("invoice, 20 lines of 18-character codes") << "k4fIE.rpt" << 18 << 20;
        QTest::newRow("invoice, 22 lines") << "k4fIE.rpt" << 16 << 22;
        QTest::newRow("invoice, 22 lines of 18-character codes, four over") << "k4fIE.rpt" << 18 << 22;
        QTest::newRow("invoice, 23 lines, nothing tighter saves the page") << "k4fIE.rpt" << 16 << 23;
        QTest::newRow("delivery note, 21 lines") << "k4DTLv.rpt" << 16 << 21;
    }
    void previewSlicesArePrintedPages() {
        QFETCH(QString, file);
        QFETCH(int, codes);
        QFETCH(int, lines);
        lineCodes = codesUpTo(codes);
        report::ReportDefinition def;
        const auto doc = filled(file, lines, &def);
        QVERIFY(doc);
        QPdfWriter writer(m_scratch->file(QStringLiteral("documento.pdf")));
        report::ReportRenderer::setUpPage(writer, doc->definition.orientation);
        const QList<QStringList> printed = report::ReportRenderer(*doc).pageTexts(writer);

        report::PagedReport pages(doc, writer);
        int slices = 1;
        while (!pages.layOut(1, 1)) {
            if (pages.pageCount() == 0) ++slices;
        }
        QVERIFY2(slices > 1, "the document was laid out and its first page made in one slice");
        QCOMPARE(pages.pageCount(), printed.size());
        QList<QStringList> drawn;
        for (int page = 0; page < pages.pageCount(); ++page)
            drawn << pages.pageTexts(page);
        QCOMPARE(drawn, printed);
    }
};

QTEST_MAIN(TestDocumentPages)
#include "tst_documentpages.moc"
