#pragma once

#include "DbError.h"
#include "StopAnswer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The kind of a field, taken from the declared type of its column.
enum class FieldKind { Text, Memo, Integer, Real, Date, Boolean, Blob, Any };

struct SourcePlan;
class Database;
using DatabasePtr = std::shared_ptr<Database>;

FieldKind kindOfDeclaredType(const QString& declType);

struct ColumnInfo {
    QString name;
    FieldKind kind = FieldKind::Any;
    int width = 0; // maximum length of a text field, 0 when not limited
    bool primaryKey = false;
};

struct TableInfo {
    QString name; // as stored in the schema
    bool isView = false;
    QList<ColumnInfo> columns;
    int indexOf(const QString& column) const; // case-insensitive, -1 when absent
};

// One database file. There is one connection per file and process: opening the same file again,
// by any spelling of its name, returns the same object.
//
// SQL texts are written in the application's dialect (square brackets, #mm/dd/yyyy# dates,
// like with * and ?, true/false, "Delete * from") and translated before SQLite sees them.
// Every value a user typed goes in as a bound parameter ("?"), never as text.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Decides, from what a file holds and before anything is written to it, whether it is the
    // caller's file.
    using Acceptance = std::function<bool(Database&)>;

    // Opens an existing file by bare name, relative to the working folder, whatever the letter
    // case of the name. Throws DbError 3024 when it does not exist, 3049 when it is not a database:
    // an empty file (what a failed copy or a full disk leaves) is a damaged one and is never opened,
    // and so is a file that `accept`, when given, refuses (it is not asked when the file is open
    // already). Nothing is written to a refused file.
    static std::shared_ptr<Database> open(const QString& fileName, const Acceptance& accept = {});
    // Creates a new, empty database file in place; throws when the file exists already.
    static std::shared_ptr<Database> create(const QString& fileName);
    // A second connection to the file of `main`, for one long write run on a thread of its own while
    // the program's connection goes on reading (WAL lets readers see the file as it was until the
    // write commits), or for one long read spread over the user's events, which sees the file as it
    // was when it began whatever the program writes meanwhile. It is not the process's connection for
    // the file: open() never returns it, and it leaves the folding of the journal to the program's
    // connection. Used from one thread only. One opened to read (`Aside::Reads`) proves nothing of
    // the file's writing and never waits for a write of another connection to end.
    enum class Aside { Writes, Reads };
    static std::shared_ptr<Database> openAside(const Database& main, Aside use = Aside::Writes);
    // Makes a new file under fileName whole or not at all, then opens it as open() does. The file is
    // made beside its name (makingPath()) with a rollback journal, and `fill` writes it (its schema
    // and first rows, in transactions of its own); it is then closed with no journal left beside it,
    // flushed to the disk, moved under its name (never over a file that came there meanwhile) and its
    // folder flushed. A program stopped at any point leaves under the name no file or the whole one;
    // the making file a stopped making leaves is removed by the next one. Throws DbError when the
    // file cannot be made, leaving nothing under either name.
    static std::shared_ptr<Database> make(const QString& fileName,
                                          const std::function<void(Database&)>& fill);
    // Where make() writes the file for fileName before moving it under its name.
    static QString makingPath(const QString& fileName);
    // The steps of a making, in order: the making file open and empty; written; closed and flushed;
    // under its name; its folder flushed. An observer (a test stopping the making at each) is told of
    // every step of every making, with the making file's connection while it is open.
    enum class MakingStep { Begun, Written, Closed, Moved, Placed };
    static void setMakingObserver(std::function<void(MakingStep, Database*)> observer);
    // The path of an existing file whose name matches fileName without regard to case, or "".
    static QString resolve(const QString& fileName);
    // Forgets every open connection (tests, program end); connections close when released.
    static void closeAll();

    QString path() const { return m_path; }
    sqlite3* handle() const { return m_handle; }

    // Translates an SQL text of the dialect into SQLite's.
    static QString translate(const QString& dialectSql);

    // Runs one action statement of the dialect (Database.Execute); returns the rows changed.
    int execute(const QString& dialectSql, const QVariantList& params = {});
    // Runs SQLite script text as it stands (schema creation, several statements).
    void executeScript(const QString& sqliteSql);
    // A record set's private copy of its rows is a temporary table of this connection. Making one
    // (a CREATE TEMP TABLE text) and dropping one write nothing of the file: record sets' caches,
    // kept statements and plans stay as they are (SQLite prepares a kept statement again by itself
    // when the temporary schema moved). Dropping one forgets the statements kept on it.
    void createTemporary(const QString& sqliteSql);
    void dropTemporary(const QString& table);
    // The first column of the first row of a query of the dialect, Null when there is none.
    QVariant scalar(const QString& dialectSql, const QVariantList& params = {});

    bool hasTable(const QString& name); // a table or a view
    // Schema of a table or view, names matched without regard to case; nullptr when absent.
    const TableInfo* tableInfo(const QString& name);
    // The select a saved query (view) stands for, as its definition holds it; "" when there is none.
    QString viewSelect(const QString& name);
    // Call after changing the schema outside executeScript/execute.
    void schemaChanged();

    // Increases with every write through this connection; caches compare it.
    quint64 generation() const { return m_generation; }
    void touch() { ++m_generation; }
    // Rows the connection's statements have handed out since it opened: what an operation reads
    // through the layer is the difference before and after it.
    quint64 rowsRead() const { return m_rowsRead; }
    void noteRowRead() { ++m_rowsRead; }

    // The file as this connection sees it now: another state as soon as anything has been written
    // to it, through this connection or through any other (another program's included).
    struct FileState {
        quint64 generation = 0;
        qint64 dataVersion = 0;
        bool operator==(const FileState&) const = default;
    };
    FileState fileState();
    // The rows a count statement (SQLite's text, its parameters) gave when the file was in the
    // state `seen`, kept while the file stays in that state: a list opened again, or after the
    // program's warm-up counted its rows, is not counted again. None when not kept or written since
    // (the file's state is read only for a count kept).
    std::optional<qint64> keptCount(const QString& sqliteSql, const QVariantList& params);
    void keepCount(const QString& sqliteSql, const QVariantList& params, qint64 rows, const FileState& seen);

    bool inTransaction() const;

    // Record sets listen for rollbacks: rows a rolled-back transaction added are gone again and rows
    // it removed are back, so every open set re-reads its row list.
    int addRollbackListener(std::function<void()> listener);
    void removeRollbackListener(int id);
    void rolledBack();
    // Called before anything is written through the connection: record sets that read their row ids
    // in pages finish reading them, so that each still lists the rows of its source as it was read.
    // While a WritesElsewhere guard of the connection lives (another connection writes the file), it
    // refuses the write instead: DbError err::Locked, nothing written.
    int addWriteListener(std::function<void()> listener);
    void removeWriteListener(int id);
    void aboutToWrite();

    // While a connection opened aside writes the file, this connection writes nothing: paged sets
    // finish reading their ids first, every write is refused meanwhile, and when the guard ends the
    // connection's caches of rows give way to the file as the other connection left it.
    class WritesElsewhere {
    public:
        explicit WritesElsewhere(Database& db);
        ~WritesElsewhere();
        WritesElsewhere(const WritesElsewhere&) = delete;
        WritesElsewhere& operator=(const WritesElsewhere&) = delete;

    private:
        Database& m_db;
    };

    // Prepared statements kept for reuse, by their SQLite text: a Statement takes one (nullptr when
    // none is kept) and gives it back reset when it ends. The connection alone owns them; they are
    // finalised when the schema changes and when the connection closes.
    sqlite3_stmt* takeStatement(const QByteArray& sqliteSql);
    void keepStatement(const QByteArray& sqliteSql, sqlite3_stmt* statement);
    // What a record set works out from its source text and the schema (its columns, the texts of
    // the statements it runs), kept by the connection under the same rule as the statements:
    // forgotten when the schema changes.
    std::shared_ptr<const SourcePlan> sourcePlan(const QString& source) const { return m_plans.value(source); }
    void keepSourcePlan(const QString& source, std::shared_ptr<const SourcePlan> plan);

    // Folds the write-ahead journal back into the file, so that the file alone holds every row.
    void checkpoint();
    // The same, throwing a DbError that says why and where the rows are when the journal cannot be
    // folded back (a full disk, a file held elsewhere): its rows then stay in the journal beside
    // the file, where the next opening finds them.
    void foldJournal();
    // Folds the journal of every open file; the errors of those that could not be folded.
    static QList<DbError> foldAllJournals();

    // How the connection, read on a thread of its own, answers a stop (set before its first statement).
    StopAnswer& stopAnswer() { return m_stop; }

    // Turns an SQLite result code into a DbError with the engine number the windows trap.
    [[noreturn]] void raise(int rc, const QString& context = {}) const;

private:
    // How openHandle() opens its file: an existing one; a new one in place; a new one beside its
    // name, written with a rollback journal before it is moved under the name.
    enum class Opening { Existing, Created, Making, Reading };

    explicit Database(const QString& path);
    // Opens `file` (the path itself, or the making file beside it); messages name the path.
    void openHandle(const QString& file, Opening how, const Acceptance& accept = {});

    QString m_path;
    sqlite3* m_handle = nullptr;
    quint64 m_generation = 0;
    quint64 m_rowsRead = 0;
    bool m_aside = false;      // opened by openAside()
    int m_writesElsewhere = 0; // WritesElsewhere guards alive
    StopAnswer m_stop{*this};
    // Lower-case name -> info, read the first time each name is asked for; an absent table is kept as
    // absent. A map, so that the info handed out stays where it is as other names join it.
    std::map<QString, std::optional<TableInfo>> m_tables;
    std::map<int, std::function<void()>> m_rollbackListeners;
    std::map<int, std::function<void()>> m_writeListeners;
    int m_nextListener = 0;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
    QHash<QString, std::shared_ptr<const SourcePlan>> m_plans;
    struct KeptCount {
        qint64 rows = 0;
        FileState seen;
    };
    QHash<QString, KeptCount> m_counts; // by statement and parameters
    std::optional<TableInfo> readTable(const QString& name);
    void finaliseStatements();
};

} // namespace db
