#pragma once

#include <atomic>

namespace db {

class Database;

// How a connection read on a thread of its own answers a stop told through a flag: once the flag is
// raised, the statement running ends inside its step (the engine asks the flag as it goes), and every
// statement asks it before it begins and before each row, so that no further row is read and none
// begins, whatever the connection was doing when the flag rose. The connection holds one and hands it
// out (Database::stopAnswer()).
class StopAnswer {
public:
    explicit StopAnswer(const Database& connection) : m_connection(connection) {}
    StopAnswer(const StopAnswer&) = delete;
    StopAnswer& operator=(const StopAnswer&) = delete;

    // Answers the stop told through `flag` (null: none). Set before the connection's first statement;
    // `flag` outlives the connection.
    void answer(const std::atomic<bool>* flag);
    bool asked() const { return m_flag && m_flag->load(); }
    // Throws the engine's error of an interrupted statement when a stop has been asked.
    void check() const;

private:
    const Database& m_connection;
    const std::atomic<bool>* m_flag = nullptr;
};

} // namespace db
