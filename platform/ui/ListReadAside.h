#pragma once

#include "platform/db/Recordset.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {
class Database;
class ReadAside;
}

namespace ui {

// A window's list read aside: the rows a record set shows are read off the program's thread, over a
// connection of their own, in one read transaction (db::ReadAside), so the window is drawn and
// answers its keys while the disk is read. Until its first rows are read the set shows no row; a list
// longer than a screen then shows its first screen at once, while the rest of its ids is read, and the
// rest joins it where the user may be already (nothing shown again); once read, the set lists the rows
// of the file as it was when the read began, and the bound grid shows them. A failure is said as a
// refusal with the data layer's text, the set left empty.
//
// A source that is not over one table (joins, grouping) is read whole aside, as refresh() reads it
// once. One asked for inside a write not yet committed (only the program's connection sees its rows)
// is read on the program's thread.
class ListReadAside : public QObject {
    Q_OBJECT
public:
    // Reads for `set`; goes with it.
    explicit ListReadAside(db::Recordset* set);
    ~ListReadAside() override;
    // The one that reads for `set`, made on first use.
    static ListReadAside* of(db::Recordset* set);

    // Reads the rows of `source` and opens the set on them (as setRecordSource and refresh), then runs
    // `then` (not when the reading failed, or gave way to another).
    void open(const QString& source, const QVariantList& params = {}, std::function<void()> then = {});
    // What is read beside the rows (totals of the same rows), on the connection that reads them and
    // in the same read transaction, so that it tells of the same state of the file.
    using AlsoRead = std::function<QVariantList(db::Database&)>;
    // As open(), reading `alsoRead` too; `then` is handed what it read.
    void open(const QString& source, const QVariantList& params, AlsoRead alsoRead,
              std::function<void(const QVariantList&)> then);
    // Reads the set's source again, as refresh() does: at once when the set holds its rows still,
    // else aside. During a read, begins it again when something was written since it began.
    void refresh();
    // Has the set list `source`: as refresh() when it is the source the set lists or is reading, else
    // as open(). Coming back to a window that shows a list of its own choice reads it only if needed.
    void show(const QString& source, const QVariantList& params = {});
    // A read is under way: the set shows no row yet, or its first screen only.
    bool reading() const { return m_reading != nullptr; }
    // A read is under way and the set shows no row yet: its first rows are still to come.
    bool awaitingRows() const;
    // Runs `step` on the set's rows: at once when no read is under way, else once the read under way
    // (or the one that replaces it) has opened the set, provided `context` is still there. A command
    // the user gives while the list reads so acts on the rows once they are read.
    void whenRead(QObject* context, std::function<void()> step);

    struct Arrival; // what the reading thread hands over

signals:
    // The set has been opened on the rows read (or the reading failed and was said).
    void opened();

private:
    void take(const Arrival* from);

    db::Recordset* m_set;
    std::shared_ptr<Arrival> m_arrival;
    std::unique_ptr<db::ReadAside> m_reading;
    QString m_source;
    QVariantList m_params;
    AlsoRead m_alsoRead;
    std::function<void(const QVariantList&)> m_then;
    quint64 m_generation = 0;
};

} // namespace ui
