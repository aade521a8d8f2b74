#include "ListReadAside.h"

#include "Messages.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadAside.h"
#include "platform/db/SetOpening.h"

#include <mutex>
#include <optional>
#include <utility>

namespace ui {

// Shared with the reading thread, which tells `notifier` (on the program's thread) once it has
// handed over the rows or the failure; the list clears `notifier` before it goes.
struct ListReadAside::Arrival {
    std::mutex mutex;
    ListReadAside* notifier = nullptr;
    std::optional<db::ReadRows> firstScreen; // the first rows, while the rest of the ids is read
    std::optional<db::ReadRows> rows;
    std::optional<db::DbError> failure;
    QVariantList alsoRead;

    void tell() {
        if (ListReadAside* list = notifier)
            QMetaObject::invokeMethod(
                list, [list, from = this] { list->take(from); }, Qt::QueuedConnection);
    }
};

ListReadAside::ListReadAside(db::Recordset* set) : QObject(set), m_set(set) {}

ListReadAside* ListReadAside::of(db::Recordset* set) {
    auto* reader = set->findChild<ListReadAside*>(QString(), Qt::FindDirectChildrenOnly);
    return reader ? reader : new ListReadAside(set);
}

ListReadAside::~ListReadAside() {
    if (m_arrival) {
        const std::lock_guard lock(m_arrival->mutex);
        m_arrival->notifier = nullptr;
    }
}

void ListReadAside::open(const QString& source, const QVariantList& params, std::function<void()> then) {
    open(source, params, AlsoRead(), [then = std::move(then)](const QVariantList&) {
        if (then) then();
    });
}

void ListReadAside::open(const QString& source, const QVariantList& params, AlsoRead alsoRead,
                         std::function<void(const QVariantList&)> then) {
    // A read begun before is of no use now.
    if (m_arrival) {
        const std::lock_guard lock(m_arrival->mutex);
        m_arrival->notifier = nullptr;
    }
    m_reading.reset();
    m_arrival.reset();
    m_source = source;
    m_params = params;
    m_alsoRead = alsoRead;
    m_then = {};
    db::Database& database = m_set->database();
    try {
        if (database.inTransaction()) {
            m_set->setRecordSource(source, params);
            m_set->refresh();
            const QVariantList also = alsoRead ? alsoRead(database) : QVariantList();
            emit opened();
            if (then) then(also);
            return;
        }
    } catch (const db::DbError& e) {
        db::SetOpening(*m_set).close();
        Messages::refuse(e.text());
        emit opened();
        return;
    }
    db::SetOpening(*m_set).close();
    m_then = std::move(then);
    m_generation = database.generation();
    m_arrival = std::make_shared<Arrival>();
    m_arrival->notifier = this;
    m_reading = std::make_unique<db::ReadAside>(
        m_set->databasePtr(),
        [arrival = m_arrival, source, params,
         alsoRead = std::move(alsoRead)](db::Database& connection, const db::ReadAside::Stopped& stopped) {
            db::ReadRows rows = db::SetOpening::readRows(connection, source, params, stopped,
                                                         [&arrival](const db::ReadRows& first) {
                                                             const std::lock_guard lock(arrival->mutex);
                                                             arrival->firstScreen = first;
                                                             arrival->tell();
                                                         });
            if (stopped()) return;
            QVariantList also = alsoRead ? alsoRead(connection) : QVariantList();
            if (stopped()) return;
            const std::lock_guard lock(arrival->mutex);
            arrival->rows = std::move(rows);
            arrival->alsoRead = std::move(also);
            arrival->tell();
        },
        [arrival = m_arrival](const db::DbError& error) {
            const std::lock_guard lock(arrival->mutex);
            arrival->failure = error;
            arrival->tell();
        });
}

bool ListReadAside::awaitingRows() const {
    return m_reading && !m_set->isOpen();
}

void ListReadAside::whenRead(QObject* context, std::function<void()> step) {
    if (m_reading)
        connect(this, &ListReadAside::opened, context, std::move(step), Qt::SingleShotConnection);
    else
        step();
}

void ListReadAside::refresh() {
    if (m_reading) {
        // The rows being read are the file as it was when the read began: read again when something
        // has been written through the connection since, so that the list shows what was just
        // written; what waits for the read waits for the new one.
        if (m_set->database().generation() == m_generation) return;
        open(m_source, m_params, m_alsoRead, std::move(m_then));
        return;
    }
    if (db::SetOpening(*m_set).holdsItsRows() || m_set->recordSource().isEmpty()) {
        m_set->refresh();
        return;
    }
    open(m_set->recordSource(), m_set->recordParams());
}

void ListReadAside::show(const QString& source, const QVariantList& params) {
    const bool listed = m_set->recordSource() == source && m_set->recordParams() == params;
    if (m_reading ? m_source == source && m_params == params : listed)
        refresh();
    else
        open(source, params);
}

void ListReadAside::take(const Arrival* from) {
    // A read dropped for a newer one may have told before it was dropped.
    if (!m_arrival || m_arrival.get() != from) return;
    std::optional<db::ReadRows> first;
    std::optional<db::ReadRows> rows;
    std::optional<db::DbError> failure;
    QVariantList also;
    {
        const std::lock_guard lock(m_arrival->mutex);
        // Each is taken once: a later telling (or one queued for a read dropped before) finds nothing.
        first = std::exchange(m_arrival->firstScreen, std::nullopt);
        rows = std::exchange(m_arrival->rows, std::nullopt);
        also = std::exchange(m_arrival->alsoRead, {});
        failure = std::exchange(m_arrival->failure, std::nullopt);
        if (!rows && !failure && !first) return;
        if (rows || failure) m_arrival->notifier = nullptr;
    }
    db::SetOpening opening(*m_set);
    if (!rows && !failure) {
        // The first screen is shown while the rest of the ids is read; the list is still reading.
        opening.open(m_source, m_params, std::move(*first), m_generation);
        return;
    }
    m_arrival.reset();
    m_reading.reset(); // its work has ended: its connection closes on its own thread
    const std::function<void(const QVariantList&)> then = std::exchange(m_then, {});
    if (failure) {
        opening.close();
        Messages::refuse(failure->text());
    } else if (!opening.continueWith(*rows, m_generation)) {
        // The rest of the list joins the first screen shown, where the user may be already; else
        // the list is shown whole.
        opening.open(m_source, m_params, std::move(*rows), m_generation);
    }
    emit opened();
    if (!failure && then) then(also);
}

} // namespace ui
