#include "Database.h"

#include "Caps.h"
#include "ReadAside.h"
#include "SqlDialect.h"
#include "Statement.h"
#include "TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

// The process's connections, keyed by the canonical path of their file.
QMap<QString, DatabasePtr>& connections() {
    static QMap<QString, DatabasePtr> map;
    return map;
}

QString lowerKey(const QString& name) {
    return name.toLower();
}

} // namespace

FieldKind kindOfDeclaredType(const QString& declType) {
    const QString t = declType.toUpper();
    if (t.isEmpty()) return FieldKind::Any;
    if (t.contains(QLatin1String("MEMO"))) return FieldKind::Memo;
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")) || t == QLatin1String("BIT"))
        return FieldKind::Boolean;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return FieldKind::Date;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("COUNTER")) ||
        t.contains(QLatin1String("LONG")) || t.contains(QLatin1String("BYTE")))
        return FieldKind::Integer;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")) ||
        t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("CURRENCY")) ||
        t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) ||
        t.contains(QLatin1String("SINGLE")))
        return FieldKind::Real;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")))
        return FieldKind::Text;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("OLE"))) return FieldKind::Blob;
    return FieldKind::Any;
}

int TableInfo::indexOf(const QString& column) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Database::Database(const QString& path) : m_path(path) {}

Database::~Database() {
    finaliseStatements();
    if (!m_handle) return;
    // The program's connection folds the journal; a connection aside would wait for its readers.
    if (!m_aside) checkpoint();
    sqlite3_close_v2(m_handle);
}

QString Database::resolve(const QString& fileName) {
    const QFileInfo given(fileName);
    if (given.exists()) return given.canonicalFilePath();
    const QDir dir = given.dir();
    if (!dir.exists()) return {};
    const QString wanted = given.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return QFileInfo(dir.filePath(entry)).canonicalFilePath();
    return {};
}

namespace {

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void notADatabase(const QString& path) {
    throw DbError(err::FileNotDatabase,
                  QStringLiteral("Il file \"%1\" non è un database del programma o è danneggiato.")
                      .arg(nativePath(path)));
}

[[noreturn]] void lockedFile(const QString& path) {
    throw DbError(err::FileLocked,
                  QStringLiteral("Il file \"%1\" è bloccato da un altro programma: chiudere quel "
                                 "programma e riprovare.")
                      .arg(nativePath(path)));
}

[[noreturn]] void readOnlyFile(const QString& path) {
    throw DbError(err::FileReadOnly, QStringLiteral("Il file \"%1\" è di sola lettura: il programma non può "
                                                    "registrarvi i dati.")
                                         .arg(nativePath(path)));
}

[[noreturn]] void readOnlyFolder(const QString& path) {
    throw DbError(
        err::FileReadOnly,
        QStringLiteral("La cartella \"%1\" è di sola lettura: il programma non può creare o aggiornare il "
                       "file \"%2\".")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), QFileInfo(path).fileName()));
}

[[noreturn]] void diskFullAtOpening(const QString& path) {
    throw DbError(err::DiskFull,
                  QStringLiteral("Non c'è spazio libero sul disco che contiene il file \"%1\": il programma non "
                                 "può aprirlo né registrarvi dati. Il file non è stato modificato: liberare "
                                 "spazio sul disco e avviare di nuovo il programma.")
                      .arg(nativePath(path)));
}

// A write that failed with an input/output error on a disk with (almost) no room left failed for
// want of room: some file systems report it so.
bool noRoomBeside(const QString& path) {
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    return disk.isValid() && disk.bytesAvailable() <= 64 * 1024;
}

void removeFileAndJournal(const QString& path) {
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

bool folderWritable(const QString& path) {
    return QFileInfo(QFileInfo(path).absolutePath()).isWritable();
}

// On a normal end of the program every journal is folded back into its file.
void checkpointAll() {
    // A read still holding its view of a file would keep its journal from being folded back whole.
    ReadAside::stopAll();
    ReadAside::waitForAll();
    for (const DatabasePtr& db : connections())
        db->checkpoint();
}

void foldJournalsAtExit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    qAddPostRoutine(checkpointAll);
    std::atexit(checkpointAll);
}

} // namespace

void Database::closeAll() {
    checkpointAll();
    connections().clear();
}

DatabasePtr Database::open(const QString& fileName, const Acceptance& accept) {
    const QString path = resolve(fileName);
    if (path.isEmpty())
        throw DbError(err::FileNotFound,
                      QStringLiteral("Impossibile trovare il file \"%1\".").arg(nativePath(fileName)));
    auto& map = connections();
    if (auto it = map.find(path); it != map.end()) return it.value();
    DatabasePtr db(new Database(path));
    db->openHandle(path, Opening::Existing, accept);
    map.insert(path, db);
    foldJournalsAtExit();
    return db;
}

DatabasePtr Database::openAside(const Database& main, Aside use) {
    DatabasePtr db(new Database(main.m_path));
    db->m_aside = true;
    db->openHandle(main.m_path, use == Aside::Reads ? Opening::Reading : Opening::Existing);
    return db;
}

DatabasePtr Database::create(const QString& fileName) {
    if (!resolve(fileName).isEmpty())
        throw DbError(err::Generic, QStringLiteral("Il file \"%1\" esiste già.").arg(nativePath(fileName)));
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!folderWritable(path)) readOnlyFolder(path);
    DatabasePtr db(new Database(path));
    db->openHandle(path, Opening::Created);
    db->m_path = QFileInfo(path).canonicalFilePath();
    connections().insert(db->m_path, db);
    foldJournalsAtExit();
    return db;
}

namespace {

std::function<void(Database::MakingStep, Database*)>& makingObserver() {
    static std::function<void(Database::MakingStep, Database*)> observer;
    return observer;
}

void madeStep(Database::MakingStep step, Database* made = nullptr) {
    if (makingObserver()) makingObserver()(step, made);
}

[[noreturn]] void makingFailed(const QString& path, int error) {
    if (error == ENOSPC || error == EDQUOT) diskFullAtOpening(path);
    if (error == EACCES || error == EPERM || error == EROFS) readOnlyFolder(path);
    throw DbError(err::DiskError,
                  QStringLiteral("Errore del disco durante la creazione del file \"%1\": il file "
                                 "non è stato creato (%2).")
                      .arg(nativePath(path), QString::fromLocal8Bit(std::strerror(error))));
}

// Flushes a file or a folder to the disk: 0, or the system's error. Some file systems cannot flush a
// folder: their renames are as safe as they make them.
int flushToDisk(const QString& path, bool folder) {
    const int fd = ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return folder && (error == EINVAL || error == ENOTSUP) ? 0 : error;
}

// Moves the made file under its name, never over a file that is there: 0, or the system's error.
int moveUnder(const QString& part, const QString& path) {
    const QByteArray from = QFile::encodeName(part), to = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system that cannot refuse to replace: the name is checked just before.
    if (!Database::resolve(path).isEmpty()) return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// A made file, closed, goes under its name: flushed first, so that the name never shows a file whose
// rows are still on their way to the disk, and its folder flushed after, so that the name stays.
void place(const QString& part, const QString& path) {
    // Each commit removes its journal: one beside the closed file is a write that did not end.
    for (const QLatin1String journal : {QLatin1String("-journal"), QLatin1String("-wal")})
        if (QFileInfo::exists(part + journal)) makingFailed(path, EIO);
    if (const int error = flushToDisk(part, false)) makingFailed(path, error);
    madeStep(Database::MakingStep::Closed);
    if (const int error = moveUnder(part, path)) {
        if (error == EEXIST)
            throw DbError(err::Generic, QStringLiteral("Il file \"%1\" esiste già.").arg(nativePath(path)));
        makingFailed(path, error);
    }
    madeStep(Database::MakingStep::Moved);
    if (const int error = flushToDisk(QFileInfo(path).absolutePath(), true)) makingFailed(path, error);
    madeStep(Database::MakingStep::Placed);
}

} // namespace

QString Database::makingPath(const QString& fileName) {
    return QFileInfo(fileName).absoluteFilePath() + QStringLiteral(".nuovo");
}

void Database::setMakingObserver(std::function<void(MakingStep, Database*)> observer) {
    makingObserver() = std::move(observer);
}

DatabasePtr Database::make(const QString& fileName, const std::function<void(Database&)>& fill) {
    if (!resolve(fileName).isEmpty())
        throw DbError(err::Generic, QStringLiteral("Il file \"%1\" esiste già.").arg(nativePath(fileName)));
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!folderWritable(path)) readOnlyFolder(path);
    const QString part = makingPath(path);
    // What a making stopped half-way left is no one's file: it is made again from the start.
    removeFileAndJournal(part);
    try {
        {
            Database made(path);
            made.openHandle(part, Opening::Making);
            madeStep(MakingStep::Begun, &made);
            fill(made);
            madeStep(MakingStep::Written, &made);
        }
        place(part, path);
    } catch (...) {
        removeFileAndJournal(part);
        throw;
    }
    return open(fileName);
}

void Database::openHandle(const QString& file, Opening how, const Acceptance& accept) {
    // A file of no bytes holds no data: SQLite would take it for a new database and write it.
    if ((how == Opening::Existing || how == Opening::Reading) && QFileInfo(file).size() == 0)
        notADatabase(m_path);
    // SQLITE_OPEN_EXCLUSIVE: a file that appears between the check and the creation is never replaced.
    // SQLITE_OPEN_NOMUTEX: a connection is used by one thread at a time, so SQLite takes no lock of
    // its own around each call (a fifth of the time of reading a large list's cells).
    // A connection aside that only reads opens the file read-only: it can write nothing, and leaves
    // the journal to the program's connection when it closes.
    const bool create = how == Opening::Created || how == Opening::Making;
    const bool reads = how == Opening::Reading;
    const int flags = (reads ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      (create ? SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE : 0) | SQLITE_OPEN_NOMUTEX;
    const bool folderOk = folderWritable(file);
    bool created = false; // the file exists because this opening made it
    auto close = [&] {
        finaliseStatements();
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    };
    auto fail = [&](int rc) {
        close();
        // A file made here and not finished (a full disk) would pass for an empty database later.
        if (created) removeFileAndJournal(file);
        const int primary = rc & 0xFF;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) notADatabase(m_path);
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) lockedFile(m_path);
        if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && noRoomBeside(file)))
            diskFullAtOpening(m_path);
        if (!folderOk) readOnlyFolder(m_path);
        if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) {
            if (QFileInfo::exists(file) && !QFileInfo(file).isWritable()) readOnlyFile(m_path);
            if (primary == SQLITE_CANTOPEN && !QFileInfo::exists(file))
                throw DbError(err::FileNotFound,
                              QStringLiteral("Impossibile trovare il file \"%1\".").arg(nativePath(m_path)));
            readOnlyFile(m_path);
        }
        notADatabase(m_path);
    };
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_handle, flags, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    created = create;
    sqlite3_extended_result_codes(m_handle, 1);
    // A file another program holds is told at once, not after the usual wait.
    sqlite3_busy_timeout(m_handle, 1500);
    registerTextRules(m_handle);
    if (!reads && sqlite3_db_readonly(m_handle, "main") == 1) {
        close();
        folderOk ? readOnlyFile(m_path) : readOnlyFolder(m_path);
    }
    // Reading the schema proves the file is a database; a damaged or foreign file fails here, and
    // one the caller does not take for its own is refused before anything is written to it.
    if (const int code =
            sqlite3_exec(m_handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        code != SQLITE_OK)
        fail(code);
    if (accept && !accept(*this)) {
        close();
        notADatabase(m_path);
    }
    // Committed writes reach the disk before the commit returns (synchronous FULL), so they survive
    // a power cut; the journal is folded back into the file when the program ends. A file being made
    // keeps its journal beside it only while a write lasts, so that once closed it is whole alone.
    const char* journal = how == Opening::Making ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
    // A connection opened aside to read takes the file as the program's connection has set it up. It
    // reads a report's rows once, front to back: a small cache and no mapping of the file, so that a
    // long report read to its end holds little of the file in the program's memory.
    for (const char* step :
         {"PRAGMA foreign_keys=OFF", reads ? nullptr : journal, "PRAGMA synchronous=FULL",
          reads ? "PRAGMA cache_size=-4096" : "PRAGMA cache_size=-65536",
          reads ? "PRAGMA mmap_size=0" : "PRAGMA mmap_size=268435456", "PRAGMA temp_store=MEMORY",
          // Proves that the file (and its folder, for the journal) can be written.
          reads ? nullptr : "BEGIN IMMEDIATE", reads ? nullptr : "COMMIT"}) {
        if (!step) continue;
        const int code = sqlite3_exec(m_handle, step, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) fail(code);
    }
    sqlite3_busy_timeout(m_handle, 5000);
}

QString Database::translate(const QString& dialectSql) {
    // Windows run the same few texts again and again: each is translated once (a refused text is
    // translated, and refused, every time). One cache per thread: a long write runs on its own.
    thread_local QHash<QString, QString> cache;
    if (const auto it = cache.constFind(dialectSql); it != cache.constEnd()) return it.value();
    QString sql = translateSql(dialectSql);
    if (cache.size() > caps::kKeptTranslations) cache.clear();
    cache.insert(dialectSql, sql);
    return sql;
}

int Database::execute(const QString& dialectSql, const QVariantList& params) {
    Statement st(*this, translate(dialectSql));
    st.bindAll(params);
    const int n = st.exec();
    // ANALYZE changes no table, but may change the index a plan reads, and with it a kept plan's order.
    static const QRegularExpression ddl(QStringLiteral(R"(^\s*(create|drop|alter|analyze)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(dialectSql).hasMatch()) schemaChanged();
    touch();
    return n;
}

void Database::executeScript(const QString& sqliteSql) {
    aboutToWrite();
    char* errmsg = nullptr;
    const int rc = sqlite3_exec(m_handle, sqliteSql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    const QString msg = QString::fromUtf8(errmsg ? errmsg : "");
    sqlite3_free(errmsg);
    static const QRegularExpression ddl(QStringLiteral(R"(\b(create|drop|alter|analyze)\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (ddl.match(sqliteSql).hasMatch()) schemaChanged();
    touch();
    if (rc != SQLITE_OK) raise(rc, msg);
}

void Database::createTemporary(const QString& sqliteSql) {
    char* errmsg = nullptr;
    const int rc = sqlite3_exec(m_handle, sqliteSql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    const QString msg = QString::fromUtf8(errmsg ? errmsg : "");
    sqlite3_free(errmsg);
    if (rc != SQLITE_OK) raise(rc, msg);
}

void Database::dropTemporary(const QString& table) {
    const QByteArray name = table.toUtf8();
    for (auto it = m_statements.begin(); it != m_statements.end();) {
        if (it.key().contains(name)) {
            sqlite3_finalize(it.value());
            it = m_statements.erase(it);
        } else {
            ++it;
        }
    }
    createTemporary(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table));
}

Database::FileState Database::fileState() {
    // SQLite's data version moves with every commit of another connection; this connection's own
    // writes move the generation.
    Statement version(*this, QStringLiteral("PRAGMA data_version"));
    return {m_generation, version.next() ? version.int64(0) : 0};
}

namespace {

// A count's key: the statement and each parameter's type and value.
QString countKey(const QString& sqliteSql, const QVariantList& params) {
    QString key = sqliteSql;
    for (const QVariant& p : params)
        key += QChar(0x1F) + QString::number(p.typeId()) + u':' + p.toString();
    return key;
}

} // namespace

std::optional<qint64> Database::keptCount(const QString& sqliteSql, const QVariantList& params) {
    if (m_counts.isEmpty()) return std::nullopt;
    const auto found = m_counts.constFind(countKey(sqliteSql, params));
    if (found == m_counts.constEnd() || !(found->seen == fileState())) return std::nullopt;
    return found->rows;
}

void Database::keepCount(const QString& sqliteSql, const QVariantList& params, qint64 rows,
                         const FileState& seen) {
    // The counts of a file written since are worth nothing.
    if (m_counts.size() >= caps::kKeptCounts) m_counts.clear();
    m_counts.insert(countKey(sqliteSql, params), {rows, seen});
}

QVariant Database::scalar(const QString& dialectSql, const QVariantList& params) {
    Statement st(*this, translate(dialectSql));
    st.bindAll(params);
    return st.next() ? st.value(0) : QVariant();
}

std::optional<TableInfo> Database::readTable(const QString& name) {
    // Only the table asked for is read: a window's first opening (and the start) reads the columns of
    // the tables it uses, not of the whole schema.
    std::optional<TableInfo> found;
    Statement list(*this,
                   QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                                  "AND name = ? COLLATE NOCASE"));
    list.bind(0, name);
    if (list.next()) {
        found.emplace();
        found->name = list.value(0).toString();
        found->isView = list.value(1).toString() == QLatin1String("view");
    } else {
        // A name whose letters beyond ASCII differ in case only: matched as the names are keyed.
        Statement all(*this,
                      QStringLiteral("SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (all.next()) {
            if (lowerKey(all.value(0).toString()) != lowerKey(name)) continue;
            found.emplace();
            found->name = all.value(0).toString();
            found->isView = all.value(1).toString() == QLatin1String("view");
            break;
        }
    }
    if (!found) return found;
    Statement cols(*this, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
    cols.bind(0, found->name);
    while (cols.next()) {
        ColumnInfo c;
        c.name = cols.value(0).toString();
        const QString type = cols.value(1).toString();
        c.kind = kindOfDeclaredType(type);
        static const QRegularExpression width(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
        if (c.kind == FieldKind::Text) {
            const auto m = width.match(type);
            if (m.hasMatch()) c.width = m.captured(1).toInt();
        }
        c.primaryKey = cols.value(2).toInt() > 0;
        found->columns.push_back(c);
    }
    return found;
}

sqlite3_stmt* Database::takeStatement(const QByteArray& sqliteSql) {
    return m_statements.take(sqliteSql);
}

void Database::keepStatement(const QByteArray& sqliteSql, sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // A text in use twice at once leaves one statement kept; a window that builds texts freely
    // (criteria typed by the user) must not fill the cache without end.
    if (m_statements.contains(sqliteSql) || m_statements.size() >= caps::kKeptStatements) {
        sqlite3_finalize(statement);
        return;
    }
    m_statements.insert(sqliteSql, statement);
}

void Database::finaliseStatements() {
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    m_plans.clear();
}

void Database::keepSourcePlan(const QString& source, std::shared_ptr<const SourcePlan> plan) {
    // Texts built from typed criteria must not fill the connection without end.
    if (m_plans.size() >= caps::kKeptPlans) m_plans.clear();
    m_plans.insert(source, std::move(plan));
}

void Database::schemaChanged() {
    finaliseStatements();
    m_tables.clear();
}

bool Database::hasTable(const QString& name) {
    return tableInfo(name) != nullptr;
}

QString Database::viewSelect(const QString& name) {
    static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+VIEW\s+(\[[^\]]+\]|\w+)\s+AS\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString sql =
        scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"), {name})
            .toString();
    const QRegularExpressionMatch m = head.match(sql);
    return m.hasMatch() ? sql.mid(m.capturedEnd()) : QString();
}

const TableInfo* Database::tableInfo(const QString& name) {
    QString key = name.trimmed();
    if (key.startsWith(u'[') && key.endsWith(u']')) key = key.mid(1, key.size() - 2);
    const QString lower = lowerKey(key);
    auto it = m_tables.find(lower);
    if (it == m_tables.end()) it = m_tables.emplace(lower, readTable(key)).first;
    return it->second ? &*it->second : nullptr;
}

bool Database::inTransaction() const {
    return !sqlite3_get_autocommit(m_handle);
}

int Database::addRollbackListener(std::function<void()> listener) {
    const int id = ++m_nextListener;
    m_rollbackListeners.emplace(id, std::move(listener));
    return id;
}

void Database::removeRollbackListener(int id) {
    m_rollbackListeners.erase(id);
}

void Database::rolledBack() {
    touch();
    // A listener may open or close sets: walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, f] : m_rollbackListeners)
        ids.push_back(id);
    for (int id : ids)
        if (auto it = m_rollbackListeners.find(id); it != m_rollbackListeners.end()) it->second();
}

int Database::addWriteListener(std::function<void()> listener) {
    const int id = ++m_nextListener;
    m_writeListeners.emplace(id, std::move(listener));
    return id;
}

void Database::removeWriteListener(int id) {
    m_writeListeners.erase(id);
}

void Database::aboutToWrite() {
    if (m_writesElsewhere > 0)
        throw DbError(err::Locked, QStringLiteral("Il programma sta eseguendo un'operazione sull'archivio: "
                                                  "attendere che finisca e riprovare. Nessun dato è stato "
                                                  "modificato."));
    for (const auto& [id, f] : m_writeListeners)
        f();
}

Database::WritesElsewhere::WritesElsewhere(Database& db) : m_db(db) {
    m_db.aboutToWrite();
    ++m_db.m_writesElsewhere;
}

Database::WritesElsewhere::~WritesElsewhere() {
    --m_db.m_writesElsewhere;
    // Rows kept by record sets were read before the other connection wrote.
    m_db.touch();
}

void Database::checkpoint() {
    if (m_handle) sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void Database::foldJournal() {
    if (!m_handle) return;
    const int rc = sqlite3_wal_checkpoint_v2(m_handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return;
    const int primary = rc & 0xFF;
    const bool full = primary == SQLITE_FULL || (primary == SQLITE_IOERR && noRoomBeside(m_path));
    QString reason;
    if (full)
        reason = QStringLiteral("il disco è pieno. Liberare spazio sul disco prima di avviare di nuovo il programma.");
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        reason = QStringLiteral("il file è in uso da un altro programma.");
    else
        reason = QStringLiteral("errore del disco (%1).").arg(QString::fromUtf8(sqlite3_errmsg(m_handle)));
    throw DbError(full ? err::DiskFull : err::DiskError,
                  QStringLiteral("Le ultime modifiche non sono state riportate nel file \"%1\": %2\n\nI dati sono "
                                 "al sicuro nel file \"%3\", accanto ad esso: non cancellarlo e non spostarlo, e "
                                 "non copiare il solo \"%4\" come copia di sicurezza. Al prossimo avvio il "
                                 "programma riporterà le modifiche nel file.")
                      .arg(nativePath(m_path), reason, nativePath(m_path + QStringLiteral("-wal")),
                           QFileInfo(m_path).fileName()));
}

QList<DbError> Database::foldAllJournals() {
    ReadAside::stopAll();
    ReadAside::waitForAll();
    QList<DbError> failures;
    for (const DatabasePtr& db : connections()) {
        try {
            db->foldJournal();
        } catch (const DbError& e) {
            failures << e;
        }
    }
    return failures;
}

void Database::raise(int rc, const QString& context) const {
    const QString engine = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
    const int primary = rc & 0xFF;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw DbError(
            err::DuplicateKey,
            QStringLiteral("Le modifiche richieste non sono state apportate perché creerebbero valori "
                           "duplicati nell'indice o nella chiave primaria."));
    if (primary == SQLITE_ERROR && engine.startsWith(QLatin1String("no such table"))) {
        const QString table = engine.section(u':', 1).trimmed();
        throw DbError(err::MissingTable,
                      QStringLiteral("Impossibile trovare la tabella o la query '%1'.").arg(table));
    }
    if (primary == SQLITE_ERROR && engine.startsWith(QLatin1String("no such column")))
        throw DbError(err::FieldNotFound,
                      QStringLiteral("Elemento non trovato in questo insieme: %1").arg(engine));
    if (primary == SQLITE_ERROR)
        throw DbError(err::SyntaxError,
                      QStringLiteral("Errore di sintassi nell'istruzione SQL: %1 (%2)").arg(engine, context));
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(err::Locked, QStringLiteral("Il database è bloccato da un altro utente."));
    const QString file = QFileInfo(m_path).fileName();
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw DbError(err::FileNotDatabase,
                      QStringLiteral("Il file \"%1\" è danneggiato: i dati richiesti non si possono leggere e "
                                     "nessun dato è stato modificato. Fare una copia del file così com'è prima "
                                     "di ogni tentativo di recupero.")
                          .arg(file));
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && noRoomBeside(m_path)))
        throw DbError(err::DiskFull,
                      QStringLiteral("Non c'è spazio libero sul disco che contiene il file \"%1\": l'operazione "
                                     "è stata annullata e i dati già registrati restano come erano. Liberare "
                                     "spazio sul disco e riprovare.")
                          .arg(file));
    if (primary == SQLITE_IOERR)
        throw DbError(err::DiskError,
                      QStringLiteral("Errore del disco durante la lettura o la scrittura del file \"%1\": "
                                     "l'operazione non è stata eseguita (%2).")
                          .arg(file, engine));
    throw DbError(err::Generic, QStringLiteral("Errore del database: %1 %2").arg(engine, context));
}

} // namespace db
