#include "ReadAside.h"

#include "Database.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace db {

struct ReadAside::Shared {
    std::mutex mutex;
    std::condition_variable begun;
    bool hasBegun = false; // the read holds its view of the file, or has ended
    std::atomic<bool> stop{false};
    sqlite3* handle = nullptr; // the reading connection while it is open
    ReadAside::Waken waken;    // set before the read is known to any other thread
};

namespace {

// The reads aside still running. Never destroyed: the end of the program waits for them after the
// static objects may have gone.
struct Readers {
    std::mutex mutex;
    std::condition_variable ended;
    std::set<std::shared_ptr<ReadAside::Shared>> running;
};

Readers& readers() {
    static auto* all = new Readers;
    return *all;
}

void markBegun(ReadAside::Shared& shared) {
    {
        const std::lock_guard lock(shared.mutex);
        shared.hasBegun = true;
    }
    shared.begun.notify_all();
}

void exec(Database& connection, const char* sql) {
    connection.stopAnswer().check();
    if (const int rc = sqlite3_exec(connection.handle(), sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        connection.raise(rc);
}

// The connection's handle is told to whoever stops the read while, and only while, it is open.
class HandleShown {
public:
    HandleShown(ReadAside::Shared& shared, sqlite3* handle) : m_shared(shared) {
        const std::lock_guard lock(m_shared.mutex);
        m_shared.handle = handle;
    }
    ~HandleShown() {
        const std::lock_guard lock(m_shared.mutex);
        m_shared.handle = nullptr;
    }
    HandleShown(const HandleShown&) = delete;
    HandleShown& operator=(const HandleShown&) = delete;

private:
    ReadAside::Shared& m_shared;
};

// What a reading thread holds: all of it goes before the read leaves the running reads.
struct Job {
    std::shared_ptr<ReadAside::Shared> shared;
    DatabasePtr main;
    ReadAside::Work work;
    ReadAside::Failed failed;
    ReadAside::Halted halted;
};

// Reading connections kept open between reads, each for the program's connection that asked for it:
// the next read of that file takes one instead of opening its own, so it neither opens the file
// nor reads its schema, plans its source or prepares its statements again. A kept connection holds
// no read transaction: it keeps no journal from being folded back and sees every write at its next
// read. All of them close when the reads are waited for (the end of the program, closeAll()).
struct KeptConnection {
    std::weak_ptr<Database> main;
    DatabasePtr connection;
    int schemaVersion = 0; // the schema its kept plans and statements were made on
};

struct Kept {
    std::mutex mutex;
    std::vector<KeptConnection> idle;
};

Kept& kept() {
    static auto* all = new Kept;
    return *all;
}

// One for each read that may run at once (a list and a preview).
constexpr std::size_t kKeptForAFile = 2;

KeptConnection takeKept(const DatabasePtr& main) {
    KeptConnection found;
    std::vector<KeptConnection> gone; // closed outside the lock
    {
        Kept& all = kept();
        const std::lock_guard lock(all.mutex);
        for (auto it = all.idle.begin(); it != all.idle.end();) {
            const DatabasePtr owner = it->main.lock();
            if (!owner) {
                gone.push_back(std::move(*it));
                it = all.idle.erase(it);
            } else if (!found.connection && owner == main) {
                found = std::move(*it);
                it = all.idle.erase(it);
            } else {
                ++it;
            }
        }
    }
    return found;
}

void keep(KeptConnection connection) {
    Kept& all = kept();
    const DatabasePtr owner = connection.main.lock();
    const std::lock_guard lock(all.mutex);
    if (!owner) return;
    std::size_t forFile = 0;
    for (const KeptConnection& k : all.idle)
        if (k.main.lock() == owner) ++forFile;
    if (forFile < kKeptForAFile) all.idle.push_back(std::move(connection));
}

void closeKept() {
    std::vector<KeptConnection> gone;
    Kept& all = kept();
    {
        const std::lock_guard lock(all.mutex);
        gone.swap(all.idle);
    }
}

int schemaVersion(Database& connection) {
    sqlite3_stmt* st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(connection.handle(), "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return version;
}

DbError unexpected(const std::exception& e) {
    return DbError(err::Generic,
                   QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(e.what())));
}

void read(Job& job) {
    ReadAside::Shared& shared = *job.shared;
    const ReadAside::Stopped stopped = [&shared] { return shared.stop.load(); };
    bool toldFailed = false;
    try {
        KeptConnection reading;
        try {
            if (!stopped()) {
                reading = takeKept(job.main);
                reading.main = job.main;
                if (!reading.connection)
                    reading.connection = Database::openAside(*job.main, Database::Aside::Reads);
            }
            job.main.reset();
            if (Database* connection = reading.connection.get()) {
                // Answered from the first statement on: a stop is seen whatever the read is doing.
                connection->stopAnswer().answer(&shared.stop);
                bool ended = false;
                {
                    const HandleShown shown(shared, connection->handle());
                    // The read transaction holds its view of the file from its first read on.
                    exec(*connection, "BEGIN");
                    exec(*connection, "SELECT 1 FROM sqlite_master LIMIT 1");
                    markBegun(shared);
                    // Plans and statements kept from an earlier read are of no use on another schema.
                    if (const int version = schemaVersion(*connection); version != reading.schemaVersion) {
                        if (reading.schemaVersion != 0) connection->schemaChanged();
                        reading.schemaVersion = version;
                    }
                    job.work(*connection, stopped);
                    exec(*connection, "COMMIT");
                    ended = true;
                }
                connection->stopAnswer().answer(nullptr);
                if (ended) keep(std::move(reading));
            }
        } catch (const DbError& e) {
            if (!stopped()) {
                toldFailed = true;
                job.failed(e);
            }
        } catch (const std::exception& e) {
            if (!stopped()) {
                toldFailed = true;
                job.failed(unexpected(e));
            }
        }
        // A connection whose read was stopped or failed is closed with it (its transaction ends).
        reading = KeptConnection();
        if (!toldFailed && stopped() && job.halted) job.halted();
    } catch (...) {
        // What the one told of a failure throws has nowhere to go on this thread.
    }
}

void leaveRunning(const std::shared_ptr<ReadAside::Shared>& shared) {
    Readers& all = readers();
    {
        const std::lock_guard lock(all.mutex);
        all.running.erase(shared);
    }
    all.ended.notify_all();
}

void stopShared(ReadAside::Shared& shared) {
    shared.stop = true;
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.handle) sqlite3_interrupt(shared.handle);
    }
    if (shared.waken) shared.waken();
}

ReadAside::ThreadStart& threadStart() {
    static auto* start = new ReadAside::ThreadStart;
    return *start;
}

} // namespace

ReadAside::ReadAside(const DatabasePtr& main, Work work, Failed failed, Halted halted, Waken waken)
    : m_shared(std::make_shared<Shared>()), m_main(main) {
    m_shared->waken = std::move(waken);
    const Failed told = failed;
    auto job =
        std::make_shared<Job>(Job{m_shared, m_main, std::move(work), std::move(failed), std::move(halted)});
    std::function<void()> run = [job = std::move(job)]() mutable {
        const std::shared_ptr<Shared> shared = job->shared;
        read(*job);
        // Its work, the ones it tells and the connections go before the read counts as ended.
        job.reset();
        markBegun(*shared);
        leaveRunning(shared);
    };
    // A write of the program's connection waits until the read holds its view of the file.
    m_writeListener = m_main->addWriteListener([shared = m_shared] {
        std::unique_lock lock(shared->mutex);
        shared->begun.wait(lock, [&] { return shared->hasBegun; });
    });
    try {
        Readers& all = readers();
        {
            const std::lock_guard lock(all.mutex);
            all.running.insert(m_shared);
        }
        if (const ThreadStart& start = threadStart())
            start(std::move(run));
        else
            std::thread(std::move(run)).detach();
    } catch (const std::exception& e) {
        // No thread: nothing waits for a read that never begins.
        run = nullptr;
        m_main->removeWriteListener(m_writeListener);
        m_writeListener = 0;
        markBegun(*m_shared);
        leaveRunning(m_shared);
        if (told) told(unexpected(e));
    }
}

ReadAside::~ReadAside() {
    if (m_writeListener) m_main->removeWriteListener(m_writeListener);
    stop();
}

void ReadAside::stop() {
    stopShared(*m_shared);
}

void ReadAside::stopAll() {
    Readers& all = readers();
    const std::lock_guard lock(all.mutex);
    for (const std::shared_ptr<Shared>& shared : all.running)
        stopShared(*shared);
}

void ReadAside::setThreadStart(ThreadStart start) {
    threadStart() = std::move(start);
}

void ReadAside::waitForReads() {
    Readers& all = readers();
    std::unique_lock lock(all.mutex);
    all.ended.wait(lock, [&] { return all.running.empty(); });
}

void ReadAside::waitForAll() {
    waitForReads();
    closeKept();
}

} // namespace db
