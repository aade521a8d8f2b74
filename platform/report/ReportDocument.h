#pragma once

#include "ReportDefinition.h"
#include "ReportTable.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace report {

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

    // Reads the data of a definition, filtered by a selection formula (blank: every row).
    // Throws ReportError: 20515 for the formula, 20599 when the database refuses a query.
    static ReportDocument build(db::Database& database, const ReportDefinition& definition,
                                const QString& selectionFormula);
};

} // namespace report
