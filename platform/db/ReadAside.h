#pragma once

#include "DbError.h"

#include <functional>
#include <memory>

namespace db {

class Database;
using DatabasePtr = std::shared_ptr<Database>;

// A read of a file that goes on off the program's thread: on a thread of its own, over a connection of
// its own opened to read only (Database::openAside(Aside::Reads)), in one read transaction, so that
// everything it reads is the file as it was when the read began, whatever the program writes
// meanwhile, and the program's thread never waits for the disk. The program's connection waits for it
// only before a write it makes while the read has not yet begun (a few pages read at most), so that the
// read never sees a write made after it was asked for.
//
// Stopping it (stop(), or the object going) ends it at once: the statement running is interrupted, the
// transaction ends and the connection closes, on the reading thread, which the program does not wait
// for. waitForAll() waits for every read begun to have ended: at the end of the program, before the
// journal is folded back into the file.
class ReadAside {
public:
    // The reading itself, given the connection it reads over and what tells it that it is to stop
    // (asked between its steps). A DbError it throws ends it; so does a stop (the engine's error of an
    // interrupted statement is not told then).
    using Stopped = std::function<bool()>;
    using Work = std::function<void(Database& connection, const Stopped& stopped)>;
    // Told, on the reading thread, why the read failed: its connection could not be opened, or the
    // work threw.
    using Failed = std::function<void(const DbError& error)>;

    ReadAside(const DatabasePtr& main, Work work, Failed failed);
    ~ReadAside();
    ReadAside(const ReadAside&) = delete;
    ReadAside& operator=(const ReadAside&) = delete;

    // Ends the read as soon as it can; never waits for it.
    void stop();
    // Stops every read aside still running (the end of the program).
    static void stopAll();
    // Waits until every read aside begun has ended, those stopped included.
    static void waitForAll();

    // What the reading thread shares with the object that started it.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    DatabasePtr m_main;
    int m_writeListener = 0;
};

} // namespace db
