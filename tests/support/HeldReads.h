#pragma once

#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Has every read of `table` go through a view that picks its rows by `held`, a test function that
// holds the reading (SlowRow, HeldStep); the saved queries over the table keep naming it, and its rows
// stay in the table renamed `kept`.
inline void holdTable(db::Database& database, const QString& table, const QString& kept,
                      const QString& held) {
    database.executeScript(QStringLiteral("PRAGMA legacy_alter_table=ON;"
                                          "ALTER TABLE [%1] RENAME TO [%2];"
                                          "PRAGMA legacy_alter_table=OFF;"
                                          "CREATE VIEW [%1] AS SELECT * FROM [%2] WHERE %3;")
                               .arg(table, kept, held));
}
// The customer payments register so, its rows in `pagamenti_tenuti`.
inline void holdCustomerPayments(db::Database& database, const QString& held) {
    holdTable(database, QStringLiteral("PagamentiClienti"), QStringLiteral("pagamenti_tenuti"), held);
}

// `w` shown and active, null when it is not.
inline QWidget* shownActive(QWidget* w) {
    if (!w) return nullptr;
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

// Folds the journal back into the file: {0, 0, 0} when nothing held any of it.
inline QList<qint64> foldedJournal(db::Database& database) {
    db::Statement st(database, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (!st.next()) return {};
    return {st.int64(0), st.int64(1), st.int64(2)};
}

// Holds every read aside begun from now on before it reads anything, until release() (or ten seconds
// pass), while it lives: for a list read again after the window writes through the list's own set,
// which a table held by a view (holdTable) would refuse. Nothing may be written through the program's
// connection while a read is held: a write waits for the reads asked before it to begin.
class HeldStarts {
public:
    HeldStarts() : m_gate(std::make_shared<Gate>()) {
        db::ReadAside::setThreadStart([gate = m_gate](std::function<void()> read) {
            std::thread([gate, read = std::move(read)] {
                {
                    std::unique_lock lock(gate->mutex);
                    ++gate->waiting;
                    gate->opened.wait_for(lock, std::chrono::seconds(10), [&gate] { return gate->open; });
                    --gate->waiting;
                }
                read();
            }).detach();
        });
    }
    ~HeldStarts() {
        release();
        db::ReadAside::setThreadStart({});
        db::ReadAside::waitForReads();
    }
    HeldStarts(const HeldStarts&) = delete;
    HeldStarts& operator=(const HeldStarts&) = delete;

    // A read is held now.
    bool holding() const {
        const std::lock_guard lock(m_gate->mutex);
        return m_gate->waiting > 0;
    }
    // Lets the reads held go on, and those begun later.
    void release() {
        {
            const std::lock_guard lock(m_gate->mutex);
            m_gate->open = true;
        }
        m_gate->opened.notify_all();
    }

private:
    struct Gate {
        mutable std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        int waiting = 0;
    };
    std::shared_ptr<Gate> m_gate;
};
