/*
 * Finds a report's JSON file by its bare name and turns it into a ReportDefinition, checking it
 * while reading. load() resolves the name and passes the bytes to parse(), which reads the common
 * settings and the main query, then the parts that belong to the chosen layout. Reader does the
 * typed reading and carries the file name for the messages. The first fault found throws a
 * ReportError, so a caller never receives a half-filled definition.
 */
#include "ReportDefinition.h"

#include "ReportError.h"
#include "ValueFormat.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

// Marked noreturn because callers rely on it to end a path: alignment() has no return after its
// last test.
[[noreturn]] void fail(const QString& fileName, const QString& what) {
    throw ReportError(err::BadDefinition,
                      QStringLiteral("Definizione di stampa %1 non valida: %2").arg(fileName, what));
}

// Reads typed values from the JSON objects. Texts and arrays are strict: an absent or null key
// gives the fallback or an empty result, a value of another type fails. Numbers and booleans are
// read with Qt's defaults instead, so a "width" written as the text "3" counts as 1.
class Reader {
public:
    explicit Reader(const QString& fileName) : m_fileName(fileName) {}

    QString text(const QJsonObject& o, const char* key, const QString& fallback = {}) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return fallback;
        if (!v.isString()) fail(m_fileName, QStringLiteral("\"%1\" deve essere un testo").arg(key));
        return v.toString();
    }

    QStringList texts(const QJsonObject& o, const char* key) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return {};
        // A single name may stand without brackets: "field": "nome" reads the same as "field":
        // ["nome"].
        if (v.isString()) return {v.toString()};
        if (!v.isArray()) fail(m_fileName, QStringLiteral("\"%1\" deve essere un elenco di campi").arg(key));
        QStringList out;
        for (const QJsonValue item : v.toArray()) {
            if (!item.isString())
                fail(m_fileName, QStringLiteral("\"%1\" deve contenere nomi di campo").arg(key));
            out << item.toString();
        }
        return out;
    }

    QJsonArray array(const QJsonObject& o, const char* key) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return {};
        if (!v.isArray()) fail(m_fileName, QStringLiteral("\"%1\" deve essere un elenco").arg(key));
        return v.toArray();
    }

    QJsonObject object(const QJsonValue& v, const char* what) const {
        if (!v.isObject())
            fail(m_fileName, QStringLiteral("ogni elemento di \"%1\" deve essere un oggetto").arg(what));
        return v.toObject();
    }

    QueryDef query(const QJsonObject& o) const {
        QueryDef q;
        q.select = text(o, "select", QStringLiteral("*"));
        q.from = text(o, "from");
        q.where = text(o, "where");
        q.orderBy = text(o, "orderBy");
        // An absent "select" becomes "*", but there is no default table: a "from" that is missing,
        // empty or only blanks fails.
        if (q.from.trimmed().isEmpty()) fail(m_fileName, QStringLiteral("manca \"from\""));
        return q;
    }

    ValueDef value(const QJsonObject& o, const char* what) const {
        ValueDef v;
        v.fields = texts(o, "field");
        v.separator = text(o, "separator", QStringLiteral(" "));
        // An array gives a list of formats, and its first one also goes into format, which
        // columns() looks at to choose the alignment. With a plain text, formats stays empty and
        // only format is set.
        if (o.value(QLatin1String("format")).isArray()) {
            v.formats = texts(o, "format");
            v.format = v.formats.value(0);
        } else {
            v.format = text(o, "format");
        }
        v.lireField = text(o, "lireField");
        if (v.fields.isEmpty())
            fail(m_fileName, QStringLiteral("un elemento di \"%1\" non ha \"field\"").arg(what));
        return v;
    }

    // Also reads the columns of a block table, with withFields false: those columns name no field
    // of their own, since each row of the table lists the fields for its cells.
    QList<ColumnDef> columns(const QJsonObject& o, bool withFields = true) const {
        QList<ColumnDef> out;
        for (const QJsonValue item : array(o, "columns")) {
            const QJsonObject c = object(item, "columns");
            ColumnDef col;
            col.title = text(c, "title");
            if (withFields) {
                col.value = value(c, "columns");
            } else {
                col.value.format = text(c, "format");
            }
            col.width = c.value(QLatin1String("width")).toDouble(1);
            // An absent width counts as 1, so only a written zero or negative number fails here.
            if (col.width <= 0)
                fail(m_fileName, QStringLiteral("la larghezza di una colonna deve essere positiva"));
            // A column with a number format stands to the right unless "align" says otherwise;
            // every other column defaults to the left.
            col.align =
                alignment(c, ValueFormat::isNumberFormat(col.value.format) ? Align::Right : Align::Left);
            col.onTextLine = c.value(QLatin1String("onTextLine")).toBool(false);
            col.fill = c.value(QLatin1String("fill")).toBool(false);
            out << col;
        }
        return out;
    }

    Align alignment(const QJsonObject& o, Align fallback) const {
        const QString align = text(o, "align").toLower();
        if (align.isEmpty()) return fallback;
        if (align == u"left") return Align::Left;
        if (align == u"center") return Align::Center;
        if (align == u"right") return Align::Right;
        fail(m_fileName, QStringLiteral("allineamento \"%1\" sconosciuto").arg(align));
    }

    FieldList fields(const QJsonObject& o, const char* key) const {
        FieldList out;
        for (const QJsonValue item : array(o, key)) {
            const QJsonObject f = object(item, key);
            FieldDef def;
            def.section = text(f, "section");
            def.label = text(f, "label");
            // A line with a "section" may go without a field: {"section": "Dati"} is accepted,
            // while a line with neither fails inside value().
            if (def.section.isEmpty() || f.contains(QLatin1String("field"))) def.value = value(f, key);
            // A section is a block whatever its "block" key says.
            def.block = !def.section.isEmpty() || f.value(QLatin1String("block")).toBool(false);
            def.wide = f.value(QLatin1String("wide")).toBool(false);
            def.width = f.value(QLatin1String("width")).toDouble(1);
            if (def.width <= 0)
                fail(m_fileName, QStringLiteral("la larghezza di un blocco deve essere positiva"));
            def.align = alignment(f, Align::Left);
            if (f.contains(QLatin1String("table")))
                def.table = table(object(f.value(QLatin1String("table")), key));
            out << def;
        }
        return out;
    }

    BlockTable table(const QJsonObject& o) const {
        BlockTable t;
        t.columns = columns(o, false);
        for (const QJsonValue row : array(o, "rows")) {
            QStringList fields;
            for (const QJsonValue field : row.toArray())
                fields << field.toString();
            // Cells are matched to columns by position, so two columns need exactly two names in
            // each row. A row that is not an array reads as empty and fails here too, unless the
            // table has no columns.
            if (fields.size() != t.columns.size())
                fail(m_fileName, QStringLiteral("una riga di \"table\" deve avere un campo per colonna"));
            t.rows << fields;
        }
        return t;
    }

    // A list of lines: an array of them, or an object holding them in "fields" and the number of
    // blocks that stand side by side in "columns".
    FieldList fieldBlocks(const QJsonObject& o, const char* key) const {
        const QJsonValue v = o.value(QLatin1String(key));
        // An absent key also takes this way and gives an empty list, leaving the number of columns
        // at its default.
        if (!v.isObject()) return fields(o, key);
        const QJsonObject list = v.toObject();
        FieldList out = fields(list, "fields");
        // toInt() falls back to 1 for an absent value or one that is not whole: 2.5 reads as 1,
        // while 5 is kept and fails the check below.
        out.columns = list.value(QLatin1String("columns")).toInt(1);
        if (out.columns < 1 || out.columns > 4)
            fail(m_fileName, QStringLiteral("\"%1\" deve avere da 1 a 4 colonne").arg(key));
        return out;
    }

private:
    QString m_fileName;
};

} // namespace

QString ReportDefinition::resolve(const QString& fileName) {
    // Only bare names are looked up, which keeps the search inside the two folders. A name holding
    // either kind of slash yields "", which load() reports as a file not found.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\')) return {};
    // The data folder's "reports" folder (where the program's files are installed), then the data
    // folder itself; names match whatever their letter case.
    const QDir data = QDir::current();
    QList<QDir> folders;
    for (const QString& sub : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub.compare(QLatin1String("reports"), Qt::CaseInsensitive) == 0)
            folders << QDir(data.filePath(sub));
    folders << data;
    // The first match wins, so a file in "reports" hides one of the same name in the data folder.
    for (const QDir& dir : folders)
        for (const QString& entry : dir.entryList(QDir::Files))
            if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

ReportDefinition ReportDefinition::load(const QString& fileName) {
    const QString path = resolve(fileName.trimmed());
    if (path.isEmpty())
        throw ReportError(
            err::FileNotFound,
            QStringLiteral("Impossibile trovare il file di stampa \"%1\" nella cartella \"reports\" "
                           "né nella cartella dei dati (%2).")
                .arg(fileName.trimmed(), QDir::toNativeSeparators(QDir::currentPath())));
    QFile file(path);
    // A file that exists but cannot be opened gets the same error number as a missing one, so
    // reportRunFailed() shows its text and closes the preview for both.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(err::FileNotFound, QStringLiteral("File di stampa %1 non leggibile").arg(fileName));
    return parse(file.readAll(), fileName.trimmed());
}

// Works on bytes alone; fileName is kept in the definition and used in the error messages, but
// nothing is opened.
ReportDefinition ReportDefinition::parse(const QByteArray& json, const QString& fileName) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // The document is null when the text is not valid JSON. A valid array at the top level passes
    // this test and is stopped by the next.
    if (doc.isNull()) fail(fileName, parseError.errorString());
    if (!doc.isObject()) fail(fileName, QStringLiteral("il testo non è un oggetto JSON"));
    const QJsonObject o = doc.object();
    const Reader r(fileName);

    ReportDefinition def;
    def.fileName = fileName;
    def.title = r.text(o, "title");
    def.titleField = r.text(o, "titleField");
    def.letterhead = o.value(QStringLiteral("letterhead")).toBool(true);
    def.sizeByContent = o.value(QStringLiteral("sizeByContent")).toBool(false);

    // An absent orientation means portrait, but an unknown word fails instead of falling back;
    // "layout" below follows the same rule with "list". Letter case does not matter in either.
    const QString orientation = r.text(o, "orientation", QStringLiteral("portrait")).toLower();
    if (orientation == u"portrait")
        def.orientation = QPageLayout::Portrait;
    else if (orientation == u"landscape")
        def.orientation = QPageLayout::Landscape;
    else
        fail(fileName, QStringLiteral("orientamento \"%1\" sconosciuto").arg(orientation));

    const QString layout = r.text(o, "layout", QStringLiteral("list")).toLower();
    if (layout == u"list")
        def.layout = Layout::List;
    else if (layout == u"card")
        def.layout = Layout::Card;
    else if (layout == u"document")
        def.layout = Layout::Document;
    else if (layout == u"labels")
        def.layout = Layout::Labels;
    else
        fail(fileName, QStringLiteral("impaginazione \"%1\" sconosciuta").arg(layout));

    // Every layout needs this query, so "from" is required at the top level even in a document,
    // whose lines have a query of their own.
    def.query = r.query(o);

    // Only the keys of the chosen layout are read from here on: "columns" at the top level of a
    // card, for example, is ignored without an error.
    switch (def.layout) {
    case Layout::List:
        def.columns = r.columns(o);
        if (def.columns.isEmpty()) fail(fileName, QStringLiteral("un elenco deve avere \"columns\""));
        for (const QJsonValue item : r.array(o, "groups")) {
            const QJsonObject g = r.object(item, "groups");
            def.groups << GroupDef{r.text(g, "field"), r.text(g, "title")};
            // A group must name its field; its title may be left out and is then empty.
            if (def.groups.last().field.isEmpty())
                fail(fileName, QStringLiteral("un gruppo non ha \"field\""));
        }
        def.totals = r.texts(o, "totals");
        break;
    case Layout::Card:
        def.fields = r.fields(o, "fields");
        if (def.fields.isEmpty()) fail(fileName, QStringLiteral("una scheda deve avere \"fields\""));
        break;
    case Layout::Labels: {
        def.fields = r.fields(o, "fields");
        if (def.fields.isEmpty()) fail(fileName, QStringLiteral("le etichette devono avere \"fields\""));
        const QJsonObject sheet = o.value(QLatin1String("labels")).toObject();
        // The values already in def.labels serve as defaults, so a sheet may give only one of the
        // two numbers, or "labels" may be absent altogether.
        def.labels.columns = sheet.value(QLatin1String("columns")).toInt(def.labels.columns);
        def.labels.rows = sheet.value(QLatin1String("rows")).toInt(def.labels.rows);
        // The largest sheet accepted is 10 by 30, that is 300 labels; 11 columns fail even with a
        // single row.
        if (def.labels.columns < 1 || def.labels.rows < 1 || def.labels.columns > 10 || def.labels.rows > 30)
            fail(fileName, QStringLiteral("\"labels\" deve avere da 1 a 10 colonne e da 1 a 30 righe"));
        break;
    }
    case Layout::Document: {
        // fieldBlocks() would accept a plain array or nothing at all, so this test is what makes
        // the object form compulsory for the header.
        if (!o.value(QLatin1String("header")).isObject())
            fail(fileName, QStringLiteral("un documento deve avere \"header\""));
        def.fields = r.fieldBlocks(o, "header");
        const QJsonValue lines = o.value(QLatin1String("lines"));
        if (!lines.isObject()) fail(fileName, QStringLiteral("un documento deve avere \"lines\""));
        const QJsonObject l = lines.toObject();
        def.lines.query = r.query(l);
        def.lines.key = r.text(l, "key");
        // "headerKey" is needed only when the two names differ: with "key": "id" alone, both
        // become "id".
        def.lines.headerKey = r.text(l, "headerKey", def.lines.key);
        if (def.lines.key.isEmpty()) fail(fileName, QStringLiteral("\"lines\" deve avere \"key\""));
        def.lines.columns = r.columns(l);
        if (def.lines.columns.isEmpty()) fail(fileName, QStringLiteral("\"lines\" deve avere \"columns\""));
        def.lines.totals = r.texts(l, "totals");
        def.lines.priceField = r.text(l, "priceField");
        // Unlike the header, the footer is optional and may be a plain array; without one the list
        // is empty.
        def.footer = r.fieldBlocks(o, "footer");
        break;
    }
    }
    return def;
}

} // namespace report
