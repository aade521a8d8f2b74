#include "Transaction.h"

#include "Database.h"
#include "Statement.h"

namespace db {

namespace {

// Guards nest as scopes do, so every one can use the same savepoint name: SQLite releases and rolls
// back to the innermost savepoint of a name. The texts never change and are prepared once.
void run(Database& d, const char* sql) {
    Statement st(d, QString::fromLatin1(sql));
    st.exec();
}

} // namespace

Transaction::Transaction(Database& db) : m_db(db), m_outermost(!db.inTransaction()) {
    run(m_db, "SAVEPOINT tx");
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
    run(m_db, "RELEASE tx");
    m_open = false;
}

void Transaction::rollback() {
    if (!m_open) return;
    m_open = false;
    // The outermost guard ends the transaction with nothing written; releasing its savepoint after
    // rolling back to it would commit an empty transaction and wait for the disk.
    // A full disk or an I/O error may have made SQLite end the whole transaction already: there is
    // then nothing left to undo, but the record sets must still re-read their rows.
    if (m_outermost) {
        if (m_db.inTransaction()) run(m_db, "ROLLBACK");
    } else if (m_db.inTransaction()) {
        run(m_db, "ROLLBACK TO tx");
        run(m_db, "RELEASE tx");
    }
    m_db.touch();
    m_db.rolledBack();
}

} // namespace db
