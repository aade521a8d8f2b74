#include "ReportDocument.h"

#include "ReportError.h"
#include "ReportQuery.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadAside.h"

#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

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

namespace {

constexpr int BatchRows = 256; // rows handed over at a time
constexpr int BatchMs = 10;    // or fewer, read in that time: a slow query's first rows come soon
constexpr qsizetype QueuedRows = 64 * BatchRows; // read ahead of the layout at most

// Reads the whole of a report over `database`: a list's rows, the cards' or labels' records, the
// documents with their lines. `stopped` is asked between the documents' queries.
ReportDocument readWhole(db::Database& database, const ReportDefinition& definition,
                         const SqlCondition& condition, const std::function<bool()>& stopped = {}) {
    ReportDocument doc;
    doc.definition = definition;
    doc.printed = QDate::currentDate();

    const ReportQuery query(database, definition.query);
    doc.rows = query.fetch(condition);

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
            if (stopped && stopped()) break;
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

} // namespace

namespace {

const QString& interruptedText() {
    static const QString text = QStringLiteral("La lettura dei dati della stampa è stata interrotta.");
    return text;
}

} // namespace

struct PendingRows::Feed {
    std::mutex mutex;
    std::condition_variable changed;
    // How the reading stands: it changes once, from Reading, under the mutex, on the thread that
    // knows (the reading thread at its end or failure, the document's thread when it stops it).
    State state = State::Reading;
    // A list: its columns and the firm's name, then its rows in batches.
    bool headRead = false;
    QStringList columns;
    QString company;
    std::deque<ReportTable> batches;
    qsizetype queuedRows = 0;
    // Any other report, read whole: there only once complete.
    std::optional<ReportDocument> whole;
    std::optional<ReportError> failure; // when failed
    // Told when a part comes; cleared (under the mutex) before it goes.
    RowsArrival* arrival = nullptr;
    // The arrival has been told since the document last took a part: told once, not once a batch.
    std::atomic<bool> told{false};

    // With the mutex held.
    void tell() {
        changed.notify_all();
        if (arrival && !told.exchange(true)) emit arrival->arrived();
    }
    // With the mutex held: the reading has ended so, unless it had ended already.
    bool end(State how) {
        if (state != State::Reading) return false;
        state = how;
        tell();
        return true;
    }
    void fail(const QString& text) {
        const std::lock_guard lock(mutex);
        if (state == State::Reading) failure = ReportError(err::DatabaseError, text);
        end(State::Failed);
    }
    void halt() {
        const std::lock_guard lock(mutex);
        end(State::Stopped);
    }

    // On the reading thread: a list's rows, handed over a batch at a time.
    void readList(db::Database& connection, const ReportDefinition& definition, const SqlCondition& condition,
                  const db::ReadAside::Stopped& stopped) {
        const QString firm = definition.letterhead ? companyName(connection) : QString();
        const ReportQuery query(connection, definition.query);
        const std::unique_ptr<RowReader> reader = query.reader(connection, condition);
        {
            const std::lock_guard lock(mutex);
            columns = reader->columns();
            company = firm;
            headRead = true;
            tell();
        }
        QElapsedTimer clock;
        bool last = false;
        while (!last && !stopped()) {
            ReportTable batch(reader->columns());
            clock.start();
            while (!last && batch.rowCount() < BatchRows && clock.elapsed() < BatchMs)
                last = reader->read(batch, 16);
            std::unique_lock lock(mutex);
            // The layout takes the rows as it goes: what is read ahead of it waits.
            while (queuedRows >= QueuedRows && !stopped() && state == State::Reading)
                changed.wait(lock);
            if (state != State::Reading) return;
            queuedRows += batch.rowCount();
            batches.push_back(std::move(batch));
            tell();
        }
        const std::lock_guard lock(mutex);
        // Complete only when its last row was read: a loop left on a stop is a stopped read.
        end(last ? State::Complete : State::Stopped);
    }

    // On the reading thread: a report read whole.
    void readWhole(db::Database& connection, const ReportDefinition& definition,
                   const SqlCondition& condition, const db::ReadAside::Stopped& stopped) {
        ReportDocument read = report::readWhole(connection, definition, condition, stopped);
        const std::lock_guard lock(mutex);
        // A stop asked while it read may have cut it short (a document's lines, the firm's name):
        // what it holds is not the whole.
        if (stopped()) {
            end(State::Stopped);
            return;
        }
        if (state != State::Reading) return;
        whole = std::move(read);
        end(State::Complete);
    }
};

PendingRows::PendingRows(const db::DatabasePtr& database, ReportDocument& doc, const SqlCondition& condition)
    : m_doc(doc), m_feed(std::make_shared<Feed>()), m_arrival(std::make_unique<RowsArrival>()) {
    m_feed->arrival = m_arrival.get();
    m_reading = std::make_unique<db::ReadAside>(
        database,
        [feed = m_feed, definition = doc.definition, condition](db::Database& connection,
                                                                const db::ReadAside::Stopped& stopped) {
            try {
                if (definition.layout == Layout::List)
                    feed->readList(connection, definition, condition, stopped);
                else
                    feed->readWhole(connection, definition, condition, stopped);
            } catch (const ReportError& e) {
                if (stopped())
                    feed->halt();
                else
                    feed->fail(e.text);
            }
        },
        [feed = m_feed](const db::DbError& e) { feed->fail(e.text()); }, [feed = m_feed] { feed->halt(); },
        // A list's reading waiting for the layout to take its rows sees the stop at once.
        [feed = std::weak_ptr<Feed>(m_feed)] {
            if (const std::shared_ptr<Feed> f = feed.lock()) {
                const std::lock_guard lock(f->mutex);
                f->changed.notify_all();
            }
        });
}

PendingRows::~PendingRows() {
    {
        const std::lock_guard lock(m_feed->mutex);
        m_feed->arrival = nullptr;
    }
    m_reading.reset();
    m_feed->changed.notify_all();
}

bool PendingRows::take() {
    if (m_done) return false;
    Feed& feed = *m_feed;
    feed.told = false;
    std::unique_lock lock(feed.mutex);
    if (feed.state == State::Failed) {
        const ReportError failure = *feed.failure;
        lock.unlock();
        throw failure;
    }
    if (!m_begun && feed.whole) {
        ReportDocument whole = std::move(*feed.whole);
        feed.whole.reset();
        lock.unlock();
        m_doc.rows = std::move(whole.rows);
        m_doc.lines = std::move(whole.lines);
        m_doc.company = whole.company;
        m_doc.missingFields = whole.missingFields;
        m_begun = m_done = true;
    } else if (!m_begun && feed.headRead) {
        m_doc.rows = ReportTable(feed.columns);
        m_doc.company = feed.company;
        lock.unlock();
        collectListMissing(m_doc);
        m_begun = true;
    } else if (m_begun && !feed.batches.empty()) {
        const ReportTable batch = std::move(feed.batches.front());
        feed.batches.pop_front();
        feed.queuedRows -= batch.rowCount();
        feed.changed.notify_all();
        lock.unlock();
        m_doc.rows.appendRows(batch);
    } else if (m_begun && feed.state == State::Complete) {
        m_done = true;
    } else if (feed.state == State::Stopped) {
        // The parts read before the stop have been taken; the rest never comes.
        lock.unlock();
        throw ReportError(err::DatabaseError, interruptedText());
    } else {
        return false;
    }
    // Every row taken: the reading has ended, its connection is closed (stopping it wakes the feed).
    if (lock.owns_lock()) lock.unlock();
    if (m_done) m_reading.reset();
    return true;
}

void PendingRows::stop() {
    if (m_done || !m_reading) return;
    m_reading->stop();
    const std::lock_guard lock(m_feed->mutex);
    m_feed->end(State::Stopped);
    m_feed->changed.notify_all();
}

PendingRows::State PendingRows::state() const {
    const std::lock_guard lock(m_feed->mutex);
    return m_feed->state;
}

void PendingRows::waitAndTake() {
    while (!m_done && !take()) {
        Feed& feed = *m_feed;
        std::unique_lock lock(feed.mutex);
        feed.changed.wait(lock, [&] {
            return feed.state != State::Reading || (m_begun ? !feed.batches.empty() : feed.headRead);
        });
    }
}

QString ReportDocument::titleOf(int row) const {
    if (definition.layout != Layout::Document || definition.titleField.isEmpty() || row < 0 ||
        row >= rows.rowCount())
        return definition.title;
    const QString kind = rows.value(row, definition.titleField).toString().trimmed();
    return kind.isEmpty() ? definition.title : kind;
}

void ReportDocument::readAllRows() const {
    while (pending && !pending->done())
        pending->waitAndTake();
}

std::shared_ptr<ReportDocument> ReportDocument::start(const db::DatabasePtr& database,
                                                      const ReportDefinition& definition,
                                                      const QString& selectionFormula) {
    auto doc = std::make_shared<ReportDocument>();
    const SqlCondition condition = ReportQuery(*database, definition.query).condition(selectionFormula);
    // A report run inside a write not yet committed is read whole here: only the program's connection
    // sees that write's rows.
    if (database->inTransaction()) {
        *doc = readWhole(*database, definition, condition);
        return doc;
    }
    doc->definition = definition;
    doc->printed = QDate::currentDate();
    doc->pending = std::make_shared<PendingRows>(database, *doc, condition);
    return doc;
}

ReportDocument ReportDocument::build(db::Database& database, const ReportDefinition& definition,
                                     const QString& selectionFormula) {
    return readWhole(database, definition,
                     ReportQuery(database, definition.query).condition(selectionFormula));
}

} // namespace report
