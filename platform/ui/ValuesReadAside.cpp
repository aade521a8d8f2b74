#include "ValuesReadAside.h"

#include "Messages.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadAside.h"

#include <mutex>
#include <optional>
#include <utility>

namespace ui {

// Shared with the reading thread, which tells `notifier` (on the program's thread) once it has
// handed over the values or the failure; the reader clears `notifier` when it drops the read or goes.
struct ValuesReadAside::Arrival {
    std::mutex mutex;
    ValuesReadAside* notifier = nullptr;
    std::optional<QVariantList> values;
    std::optional<db::DbError> failure;

    void tell() {
        if (ValuesReadAside* reader = notifier)
            QMetaObject::invokeMethod(
                reader, [reader, from = this] { reader->take(from); }, Qt::QueuedConnection);
    }
};

ValuesReadAside::ValuesReadAside(QObject* owner) : QObject(owner) {}

ValuesReadAside::~ValuesReadAside() {
    stop();
}

ValuesReadAside* ValuesReadAside::of(QObject* owner) {
    auto* reader = owner->findChild<ValuesReadAside*>(QString(), Qt::FindDirectChildrenOnly);
    return reader ? reader : new ValuesReadAside(owner);
}

void ValuesReadAside::stop() {
    if (m_arrival) {
        const std::lock_guard lock(m_arrival->mutex);
        m_arrival->notifier = nullptr;
    }
    m_reading.reset(); // its connection closes on its own thread
    m_arrival.reset();
    m_then = {};
    m_failed = {};
}

void ValuesReadAside::read(const db::DatabasePtr& database, Read read, Then then, Failed failed) {
    stop();
    if (!failed) failed = [](const db::DbError& error) { Messages::refuse(error.text()); };
    if (database->inTransaction()) {
        QVariantList values;
        try {
            values = read(*database);
        } catch (const db::DbError& error) {
            failed(error);
            return;
        }
        then(values);
        return;
    }
    m_then = std::move(then);
    m_failed = std::move(failed);
    m_arrival = std::make_shared<Arrival>();
    m_arrival->notifier = this;
    m_reading = std::make_unique<db::ReadAside>(
        database,
        [arrival = m_arrival, read = std::move(read)](db::Database& connection,
                                                      const db::ReadAside::Stopped& stopped) {
            QVariantList values = read(connection);
            if (stopped()) return;
            const std::lock_guard lock(arrival->mutex);
            arrival->values = std::move(values);
            arrival->tell();
        },
        [arrival = m_arrival](const db::DbError& error) {
            const std::lock_guard lock(arrival->mutex);
            arrival->failure = error;
            arrival->tell();
        });
}

void ValuesReadAside::take(const Arrival* from) {
    // A read dropped for a newer one may have told before it was dropped.
    if (!m_arrival || m_arrival.get() != from) return;
    std::optional<QVariantList> values;
    std::optional<db::DbError> failure;
    {
        const std::lock_guard lock(m_arrival->mutex);
        values = std::move(m_arrival->values);
        failure = std::move(m_arrival->failure);
        if (!values && !failure) return;
        m_arrival->notifier = nullptr;
    }
    m_arrival.reset();
    m_reading.reset(); // its work has ended: its connection closes on its own thread
    const Then then = std::exchange(m_then, {});
    const Failed failed = std::exchange(m_failed, {});
    if (failure)
        failed(*failure);
    else
        then(*values);
}

} // namespace ui
