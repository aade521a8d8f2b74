#pragma once

#include "ReportDefinition.h"
#include "ReportTable.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace db {
class Database;
class ReadAside;
using DatabasePtr = std::shared_ptr<Database>;
} // namespace db

namespace report {

struct ReportDocument;
struct SqlCondition;

// Tells, on the thread of the document it belongs to, that more of its rows have been read aside.
class RowsArrival : public QObject {
    Q_OBJECT
signals:
    void arrived();
};

// The rows of a report still to come, read off the program's thread over a connection of their own
// (db::ReadAside), in one read transaction begun when the report was asked for: they are the file as it
// was then, whatever the program writes meanwhile, and the window never waits for the disk. A list
// comes as its columns (with the firm's name), then its rows a batch at a time; any other report
// whole, its documents' lines with it. They go into the document as its pages need them (take()).
//
// The reading is in one of four states, recorded once, under the feed's lock, by the thread that
// knows (the reading thread when it ends or fails, the document's thread when it stops it):
// - Reading: parts may still come. take() takes one if there, else answers false; waitAndTake()
//   waits for one or for the end.
// - Complete: every row has been read. take() and waitAndTake() hand over what is left, then
//   done() and the document's rowsComplete() are true.
// - Failed: the rows could not be read. take() and waitAndTake() throw ReportError 20599 with the
//   reason at once; the document never holds every row.
// - Stopped: the reading was stopped (stop(), the object going, ReadAside::stopAll()) before its
//   end, whatever it was doing. A list's parts read before the stop can still be taken; then take()
//   and waitAndTake() throw ReportError 20599 ("interrotta"). A report read whole comes not at all: a
//   part of it is never handed over. done() and rowsComplete() stay false.
// A wait ends on any end.
class PendingRows {
public:
    enum class State { Reading, Complete, Failed, Stopped };

    // Starts reading the rows `condition` picks of the definition `doc` holds.
    PendingRows(const db::DatabasePtr& database, ReportDocument& doc, const SqlCondition& condition);
    // Stops the reading: the statement running is interrupted and the connection closes.
    ~PendingRows();
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;

    // Takes into the document the next part read, if one has come: true when it took one (a list's
    // columns, a batch of rows, the end of them, a whole report). Never waits. Throws ReportError 20599
    // when the rows could not be read, or once the parts read before a stop are taken.
    bool take();
    // Takes the next part, waiting for it to be read or for the reading to end; does nothing once
    // every row is taken. Throws as take() does.
    void waitAndTake();
    // Stops the reading where it is: the statement running is interrupted and the connection closes.
    // The parts read so far can still be taken; the rest never comes (take() fails with 20599).
    void stop();
    // How the reading stands now (see above).
    State state() const;
    // Whether the document holds its columns (a list's) or every row: its pages can be laid out.
    bool begun() const { return m_begun; }
    // Whether the document holds every row.
    bool done() const { return m_done; }
    // Emits arrived() when a part has come that take() would take.
    const RowsArrival* arrival() const { return m_arrival.get(); }

    struct Feed; // what the reading thread hands over

private:
    ReportDocument& m_doc;
    std::shared_ptr<Feed> m_feed;
    std::unique_ptr<RowsArrival> m_arrival;
    std::unique_ptr<db::ReadAside> m_reading;
    bool m_begun = false;
    bool m_done = false;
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
    // The rows still to be read, for a report being previewed (see start()); null or done once the
    // document holds every row.
    std::shared_ptr<PendingRows> pending;

    bool rowsComplete() const { return !pending || pending->done(); }
    // The title of the document of header row `row` (of its pages, and of the job or file it is
    // printed to): its own kind, where the definition names the field that holds it and the row fills
    // it ("Nota di Credito"), else the report's title.
    QString titleOf(int row = 0) const;
    // Reads the rows still to be read, if any, waiting for them. Throws ReportError 20599.
    void readAllRows() const;

    // Reads the data of a definition, filtered by a selection formula (blank: every row).
    // Throws ReportError: 20515 for the formula, 20599 when the database refuses a query.
    static ReportDocument build(db::Database& database, const ReportDefinition& definition,
                                const QString& selectionFormula);
    // The same for a preview, which opens before the rows are read: they are read aside (PendingRows)
    // and taken as the pages are laid out (see PagedReport), a long list's first page before its last
    // rows are read. Only the formula is read at once (20515); a failure of the data comes as the
    // rows are taken (20599). A report asked for inside a write not yet committed is read whole, on the
    // program's connection, the only one that sees that write's rows. The document is not to be copied
    // while rows are pending.
    static std::shared_ptr<ReportDocument> start(const db::DatabasePtr& database,
                                                 const ReportDefinition& definition,
                                                 const QString& selectionFormula);
};

} // namespace report
