#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace shell {

// Brings an ambrevo4.mdb of an earlier layout to the version the program works with.
//
// The upgrade rebuilds the components of composite articles, `articoli_famiglia`, in its current
// form (seven fields, `ID Suo` a never-reused counter) keeping every row and every component id, and
// records the current version in `Versione`, creating that table when it is missing. Empty fields
// of the old rows become 0 (ids, quantity, component article) or the empty text (code, description,
// unit). Everything runs in one transaction: a failure or a killed process leaves the file as it was.
//
// A file left half-way by an earlier, step-by-step upgrade (the copy table `Articoli_famiglia2` still
// present) is completed: that run copied rows from one table to the other and deleted a table only
// once its rows were all copied, so whichever of the two tables holds more rows holds them all.
class DatabaseUpgrade {
public:
    // Points an observer may follow; the version is committed only after the last one.
    enum class Step { ComponentsRead, OldTablesDropped, ComponentsWritten, VersionRecorded };

    static QString currentVersion(); // "4.1.4"

    // The version stored in the first row of `Versione`: "0" when its `numero` is empty or the table
    // holds no row; nothing when there is no version table. Other errors are thrown as db::DbError.
    static std::optional<QString> storedVersion(db::Database& database);
    // True when the stored version is missing or not exactly the current one (case counts, no trim).
    static bool needed(db::Database& database);

    explicit DatabaseUpgrade(db::Database& database);

    void setObserver(std::function<void(Step)> observer);
    // Runs the whole upgrade; throws db::DbError, with nothing changed, when a step fails.
    void run();

private:
    struct Component;
    QString componentSource();
    std::vector<Component> readComponents(const QString& table);
    qint64 lastIssuedId(const QStringList& tables);
    void writeComponents(const std::vector<Component>& rows, qint64 lastIssued);
    void recordVersion();
    void notify(Step step) const;

    db::Database& m_db;
    std::function<void(Step)> m_observer;
};

} // namespace shell
