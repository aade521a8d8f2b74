#include "Transaction.h"

#include "Database.h"

#include <atomic>

namespace db {

namespace {
std::atomic<int> g_serial{0};
}

Transaction::Transaction(Database& db)
    : m_db(db), m_name(QStringLiteral("tx%1").arg(++g_serial)), m_outermost(!db.inTransaction()) {
    m_db.executeScript(QStringLiteral("SAVEPOINT %1").arg(m_name));
}

Transaction::~Transaction() {
    if (!m_open) return;
    try {
        rollback();
    } catch (...) {
        // A failed rollback leaves SQLite to undo the journal when the connection closes.
    }
}

void Transaction::commit() {
    if (!m_open) return;
    m_db.executeScript(QStringLiteral("RELEASE SAVEPOINT %1").arg(m_name));
    m_open = false;
}

void Transaction::rollback() {
    if (!m_open) return;
    m_open = false;
    // The outermost guard ends the transaction with nothing written; releasing its savepoint after
    // rolling back to it would commit an empty transaction and wait for the disk.
    if (m_outermost && m_db.inTransaction())
        m_db.executeScript(QStringLiteral("ROLLBACK"));
    else
        m_db.executeScript(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(m_name));
    m_db.rolledBack();
}

} // namespace db
