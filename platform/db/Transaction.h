#pragma once

#include <QString>

namespace db {

class Database;

// All-or-nothing guard for an operation that writes several rows. Rolls back unless commit() was
// called. Guards nest (savepoints): an inner guard that rolls back undoes only its own part, and
// nothing is on disk until the outermost guard commits.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& m_db;
    bool m_outermost = false; // began the transaction
    bool m_open = true;
};

} // namespace db
