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

namespace db {

struct ReadAside::Shared {
    std::mutex mutex;
    std::condition_variable begun;
    bool hasBegun = false; // the read holds its view of the file, or has ended
    std::atomic<bool> stop{false};
    sqlite3* handle = nullptr; // the reading connection while it is open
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

void read(const std::shared_ptr<ReadAside::Shared>& shared, DatabasePtr main, const ReadAside::Work& work,
          const ReadAside::Failed& failed) {
    const ReadAside::Stopped stopped = [&shared] { return shared->stop.load(); };
    try {
        try {
            const DatabasePtr connection = Database::openAside(*main, Database::Aside::Reads);
            main.reset();
            const HandleShown shown(*shared, connection->handle());
            if (!stopped()) {
                // The read transaction holds its view of the file from its first read on.
                exec(*connection, "BEGIN");
                exec(*connection, "SELECT 1 FROM sqlite_master LIMIT 1");
                markBegun(*shared);
                work(*connection, stopped);
                exec(*connection, "COMMIT");
            }
        } catch (const DbError& e) {
            if (!stopped()) failed(e);
        } catch (const std::exception& e) {
            if (!stopped())
                failed(
                    DbError(err::Generic,
                            QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(e.what()))));
        }
    } catch (...) {
        // What the one told of a failure throws has nowhere to go on this thread.
    }
    markBegun(*shared);
    Readers& all = readers();
    {
        const std::lock_guard lock(all.mutex);
        all.running.erase(shared);
    }
    all.ended.notify_all();
}

void stopShared(ReadAside::Shared& shared) {
    shared.stop = true;
    const std::lock_guard lock(shared.mutex);
    if (shared.handle) sqlite3_interrupt(shared.handle);
}

} // namespace

ReadAside::ReadAside(const DatabasePtr& main, Work work, Failed failed)
    : m_shared(std::make_shared<Shared>()), m_main(main) {
    // A write of the program's connection waits until the read holds its view of the file.
    m_writeListener = m_main->addWriteListener([shared = m_shared] {
        std::unique_lock lock(shared->mutex);
        shared->begun.wait(lock, [&] { return shared->hasBegun; });
    });
    Readers& all = readers();
    {
        const std::lock_guard lock(all.mutex);
        all.running.insert(m_shared);
    }
    std::thread(read, m_shared, m_main, std::move(work), std::move(failed)).detach();
}

ReadAside::~ReadAside() {
    m_main->removeWriteListener(m_writeListener);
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

void ReadAside::waitForAll() {
    Readers& all = readers();
    std::unique_lock lock(all.mutex);
    all.ended.wait(lock, [&] { return all.running.empty(); });
}

} // namespace db
