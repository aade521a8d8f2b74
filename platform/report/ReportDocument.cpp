#include "ReportDocument.h"

#include "ReportError.h"
#include "ReportQuery.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace report {

namespace {

void collectMissing(const ReportTable& table, const QStringList& fields, QStringList& missing) {
    for (const QString& field : fields) {
        if (table.indexOf(field) < 0 && !missing.contains(field, Qt::CaseInsensitive)) missing << field;
    }
}

void collectMissing(const ReportTable& table, const QList<ColumnDef>& columns, QStringList& missing) {
    for (const ColumnDef& c : columns) {
        collectMissing(table, c.value.fields, missing);
        if (!c.value.lireField.isEmpty()) collectMissing(table, QStringList{c.value.lireField}, missing);
    }
}

void collectMissing(const ReportTable& table, const QList<FieldDef>& fields, QStringList& missing) {
    for (const FieldDef& f : fields) {
        collectMissing(table, f.value.fields, missing);
        if (!f.value.lireField.isEmpty()) collectMissing(table, QStringList{f.value.lireField}, missing);
        for (const QStringList& row : f.table.rows)
            collectMissing(table, row, missing);
    }
}

// The firm's name from its one row, for the letterhead of every page.
QString companyName(db::Database& database) {
    try {
        if (!database.hasTable(QStringLiteral("Anagrafica Azienda"))) return {};
        const db::TableInfo* info = database.tableInfo(QStringLiteral("Anagrafica Azienda"));
        if (!info || info->indexOf(QStringLiteral("ragione")) < 0) return {};
        const bool second = info->indexOf(QStringLiteral("sociale")) >= 0;
        const QString first =
            database.scalar(QStringLiteral("SELECT ragione FROM [Anagrafica Azienda]")).toString();
        const QString rest =
            second ? database.scalar(QStringLiteral("SELECT sociale FROM [Anagrafica Azienda]")).toString()
                   : QString();
        return (first.trimmed() + u' ' + rest.trimmed()).trimmed();
    } catch (const db::DbError&) {
        return {};
    }
}

// The fields a list's columns, groups and totals name that its rows do not hold.
void collectListMissing(ReportDocument& doc) {
    const ReportDefinition& definition = doc.definition;
    collectMissing(doc.rows, definition.columns, doc.missingFields);
    QStringList groupFields;
    for (const GroupDef& g : definition.groups)
        groupFields << g.field;
    collectMissing(doc.rows, groupFields, doc.missingFields);
    collectMissing(doc.rows, definition.totals, doc.missingFields);
}

} // namespace

PendingRows::PendingRows(db::DatabasePtr database, std::unique_ptr<RowReader> reader, ReportTable& rows)
    : m_database(std::move(database)), m_reader(std::move(reader)), m_rows(rows) {}

PendingRows::~PendingRows() = default;

bool PendingRows::readMore(int rows) {
    if (!m_reader) return true;
    if (!m_reader->read(m_rows, rows)) return false;
    m_reader.reset();
    m_database.reset();
    return true;
}

void ReportDocument::readAllRows() const {
    if (pending) pending->readMore(0);
}

std::shared_ptr<ReportDocument> ReportDocument::start(const db::DatabasePtr& database,
                                                      const ReportDefinition& definition,
                                                      const QString& selectionFormula) {
    auto doc = std::make_shared<ReportDocument>();
    // Read whole: a report that is not a list, and any report run inside a write not yet committed,
    // whose rows only the program's connection sees.
    if (definition.layout != Layout::List || database->inTransaction()) {
        *doc = build(*database, definition, selectionFormula);
        return doc;
    }
    doc->definition = definition;
    doc->printed = QDate::currentDate();
    const ReportQuery query(*database, definition.query);
    const SqlCondition condition = query.condition(selectionFormula);
    // The rows are read over a connection of their own: they are the file as it was when the report
    // began, whatever the program writes while they are read, and the program's connection is never
    // left inside a read between the user's events.
    db::DatabasePtr reading;
    try {
        reading = db::Database::openAside(*database, db::Database::Aside::Reads);
    } catch (const db::DbError& e) {
        throw ReportError(err::DatabaseError, e.text());
    }
    std::unique_ptr<RowReader> reader = query.reader(*reading, condition);
    doc->rows = ReportTable(reader->columns());
    collectListMissing(*doc);
    doc->company = definition.letterhead ? companyName(*database) : QString();
    doc->pending = std::make_shared<PendingRows>(reading, std::move(reader), doc->rows);
    return doc;
}

ReportDocument ReportDocument::build(db::Database& database, const ReportDefinition& definition,
                                     const QString& selectionFormula) {
    ReportDocument doc;
    doc.definition = definition;
    doc.printed = QDate::currentDate();

    const ReportQuery query(database, definition.query);
    doc.rows = query.fetch(query.condition(selectionFormula));

    switch (definition.layout) {
    case Layout::List:
        collectListMissing(doc);
        break;
    case Layout::Card:
    case Layout::Labels:
        collectMissing(doc.rows, definition.fields, doc.missingFields);
        break;
    case Layout::Document: {
        collectMissing(doc.rows, definition.fields, doc.missingFields);
        collectMissing(doc.rows, definition.footer, doc.missingFields);
        collectMissing(doc.rows, QStringList{definition.lines.headerKey}, doc.missingFields);
        const ReportQuery linesQuery(database, definition.lines.query);
        const QString key = definition.lines.key;
        const QString keySql = key.contains(u'[') || key.contains(u'.') ? key : u'[' + key + u']';
        for (int r = 0; r < doc.rows.rowCount(); ++r) {
            const SqlCondition byHeader{keySql + QStringLiteral(" = ?"),
                                        {doc.rows.value(r, definition.lines.headerKey)}};
            doc.lines << linesQuery.fetch(byHeader);
            if (r == 0) {
                collectMissing(doc.lines.last(), definition.lines.columns, doc.missingFields);
                collectMissing(doc.lines.last(), definition.lines.totals, doc.missingFields);
                if (!definition.lines.priceField.isEmpty())
                    collectMissing(doc.lines.last(), QStringList{definition.lines.priceField},
                                   doc.missingFields);
            }
        }
        break;
    }
    }
    doc.company = definition.letterhead ? companyName(database) : QString();
    return doc;
}

} // namespace report
