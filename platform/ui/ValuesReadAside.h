#pragma once

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {
class Database;
class DbError;
class ReadAside;
using DatabasePtr = std::shared_ptr<Database>;
} // namespace db

namespace ui {

// What a window shows that is no list (a year's figures, a register's sums) read off the program's
// thread, over a connection of its own, in one read transaction (db::ReadAside), so the window is
// drawn and answers its keys while the disk is read; what was read is handed to the window on its own
// thread. A read asked for while another is under way replaces it: only the last one asked for is
// handed over, once. A failure is handed over instead (said as a refusal with the data layer's text
// unless told otherwise). One asked for inside a write not yet committed (only the program's connection
// sees its rows) is read on the program's thread.
class ValuesReadAside : public QObject {
    Q_OBJECT
public:
    using Read = std::function<QVariantList(db::Database& connection)>;
    using Then = std::function<void(const QVariantList& values)>;
    using Failed = std::function<void(const db::DbError& error)>;

    // Reads for `owner`; goes with it, ending its read.
    explicit ValuesReadAside(QObject* owner);
    ~ValuesReadAside() override;
    // The one that reads for `owner`, made on first use.
    static ValuesReadAside* of(QObject* owner);

    // Runs `read` over a connection of its own to the file of `database`, then hands `then` what it
    // read, or `failed` why it failed.
    void read(const db::DatabasePtr& database, Read read, Then then, Failed failed = {});
    // Drops the read under way: nothing of it is handed over.
    void stop();
    // A read is under way.
    bool reading() const { return m_reading != nullptr; }

    struct Arrival; // what the reading thread hands over

private:
    void take(const Arrival* from);

    std::shared_ptr<Arrival> m_arrival;
    std::unique_ptr<db::ReadAside> m_reading;
    Then m_then;
    Failed m_failed;
};

} // namespace ui
