#pragma once

#include "ReportDefinition.h"
#include "ReportTable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace db {
class Database;
using DatabasePtr = std::shared_ptr<Database>;
} // namespace db

namespace report {

class RowReader;

// The rows of a list still to be read after its first ones, into the table of its document: the
// connection they are read over and the statement are kept open until the last row is read.
class PendingRows {
public:
    PendingRows(db::DatabasePtr database, std::unique_ptr<RowReader> reader, ReportTable& rows);
    ~PendingRows();
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;

    // Reads up to `rows` further rows (every one left: 0); true once every row is read. Throws
    // ReportError 20599 when a row cannot be read.
    bool readMore(int rows);
    bool done() const { return !m_reader; }

private:
    db::DatabasePtr m_database;
    std::unique_ptr<RowReader> m_reader;
    ReportTable& m_rows;
};

// A report ready to be laid out: its definition and the rows read for it when it ran.
struct ReportDocument {
    ReportDefinition definition;
    ReportTable rows;         // the list's rows, the cards' records, the documents' headers
    QList<ReportTable> lines; // document: the lines of each header row, in the same order
    QString company;          // the firm's name for the page header, empty when unknown
    QDate printed;            // the date in the page header
    // Fields the layout names that the queries did not return: they print empty. Tests of the
    // report files check that there are none.
    QStringList missingFields;
    // The rows still to be read, for a list being previewed (see start()); null or done once `rows`
    // holds every row.
    std::shared_ptr<PendingRows> pending;

    bool rowsComplete() const { return !pending || pending->done(); }
    // The title of the document of header row `row` (of its pages, and of the job or file it is
    // printed to): its own kind, where the definition names the field that holds it and the row fills
    // it ("Nota di Credito"), else the report's title.
    QString titleOf(int row = 0) const;
    // Reads the rows still to be read, if any. Throws ReportError 20599.
    void readAllRows() const;

    // Reads the data of a definition, filtered by a selection formula (blank: every row).
    // Throws ReportError: 20515 for the formula, 20599 when the database refuses a query.
    static ReportDocument build(db::Database& database, const ReportDefinition& definition,
                                const QString& selectionFormula);
    // The same for a preview, whose first page shows before a long list is read to its end: a list's
    // rows are left to be read as its pages are laid out (see PagedReport), every other report is
    // read whole. The document is not to be copied while rows are pending.
    static std::shared_ptr<ReportDocument> start(const db::DatabasePtr& database,
                                                 const ReportDefinition& definition,
                                                 const QString& selectionFormula);
};

} // namespace report
