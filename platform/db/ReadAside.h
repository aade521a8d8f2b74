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
// Stopping it (stop(), stopAll(), or the object going) ends it at once, whatever it is doing: the
// reading connection answers the stop inside the statement running and before every statement and
// every row after it (StopAnswer), so no further row is read; the transaction ends and the
// connection closes, on the reading thread, which the program does not wait for. A read stopped is
// never told as failed: it is told as stopped (Halted), whatever it had read.
//
// A read that ends whole leaves its connection open for the next read of the same file (at most two are
// kept for a file, none in a transaction): the next read does not open the file, read its schema, plan
// its source or prepare its statements again; it still reads the file as it is when it begins, a
// schema changed since included.
//
// waitForAll() waits for every read begun to have ended and let go of all it held (its work, the ones
// it tells, its connection, the program's connection) and closes the connections kept: at the end of
// the program, before the journal is folded back into the file, nothing of the file is touched by a
// read any more.
class ReadAside {
public:
    // The reading itself, given the connection it reads over and what tells it that it is to stop
    // (the connection asks it too, before every statement and row). A DbError it throws ends it; so
    // does a stop (the engine's error of an interrupted statement is not told then).
    using Stopped = std::function<bool()>;
    using Work = std::function<void(Database& connection, const Stopped& stopped)>;
    // Told why the read failed: its connection could not be opened, or the work threw. On the reading
    // thread; on the thread making the object when no thread could be made for the read (nothing is
    // read then, and nothing waits for it).
    using Failed = std::function<void(const DbError& error)>;
    // Told, on the reading thread, that the read ended with its stop asked, whatever it was doing
    // (before its connection opened, between statements, inside one, after the work's last row): what
    // it read is not to be taken for the whole. Never told after Failed.
    using Halted = std::function<void()>;
    // Makes a reading thread: runs `read` on a thread of its own, or throws as std::thread does when
    // the system has none to give.
    using ThreadStart = std::function<void(std::function<void()> read)>;

    // Told on the thread that asks for the stop, as it asks: a work waiting on a condition of its own
    // wakes to see the stop at once.
    using Waken = std::function<void()>;

    ReadAside(const DatabasePtr& main, Work work, Failed failed, Halted halted = {}, Waken waken = {});
    ~ReadAside();
    ReadAside(const ReadAside&) = delete;
    ReadAside& operator=(const ReadAside&) = delete;

    // Ends the read as soon as it can; never waits for it.
    void stop();
    // Stops every read aside still running (the end of the program).
    static void stopAll();
    // Waits until every read aside begun has ended and let go of everything it held, those stopped
    // included, and closes the connections kept open between reads.
    static void waitForAll();
    // Waits until every read aside begun has ended; the connections they leave open for the next
    // reads stay open.
    static void waitForReads();
    // Replaces how reading threads are made (a test makes it throw); empty: std::thread.
    static void setThreadStart(ThreadStart start);

    // What the reading thread shares with the object that started it.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    DatabasePtr m_main;
    int m_writeListener = 0;
};

} // namespace db
