#include "Schema.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <optional>

#include <sqlite3.h>

namespace schema {

namespace {

QString unbracketed(const QString& name) {
    return name.startsWith(u'[') ? name.mid(1, name.size() - 2) : name;
}

QString tableOf(const QString& statement, const QRegularExpression& re) {
    const auto m = re.match(statement);
    return m.hasMatch() ? unbracketed(m.captured(1)) : QString();
}

// A CREATE text from the name of what it makes on: SQLite keeps it so, whatever the spacing of the
// words before the name.
QString afterHead(const QString& create) {
    static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+(VIEW|TRIGGER)\s+(IF\s+NOT\s+EXISTS\s+)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = create;
    return text.remove(head).trimmed();
}

// Raised whenever statements() or apply() change how the same SQL text becomes the file's schema:
// a file stamped by the earlier rules is then checked again.
constexpr int kSchemaRules = 1;

qint64 pragmaValue(db::Database& database, const QString& name) {
    db::Statement st(database, QStringLiteral("PRAGMA ") + name);
    return st.next() ? st.int64(0) : -1;
}

// The stamp of a file that apply() has brought up to the program's schema `which`: a digest of the
// schema's SQL text and of the file's schema version (which SQLite raises with every change of the
// file's tables, indexes, views and triggers, by whichever program), kept in the file's user_version.
// A file still carrying it has not changed its schema since apply() left it, so apply() would
// change nothing. Any other file (older, changed since, made by another program version) is checked.
int stampOf(db::Database& database, const QString& which) {
    QCryptographicHash digest(QCryptographicHash::Sha1);
    digest.addData(QStringLiteral("%1 %2 %3\n")
                       .arg(which)
                       .arg(kSchemaRules)
                       .arg(pragmaValue(database, QStringLiteral("schema_version")))
                       .toUtf8());
    // The schema's files as the program carries them (compressed or not): the same text gives the same
    // bytes, and reading them so costs the start no decompression.
    const QString folder = QStringLiteral(":/schema/") + which;
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    names.sort();
    for (const QString& name : names) {
        if (!name.endsWith(QLatin1String(".sql"))) continue;
        const QResource file(folder + u'/' + name);
        digest.addData(name.toUtf8() + ' ' + QByteArray::number(int(file.compressionAlgorithm())) + '\n');
        digest.addData(QByteArrayView(file.data(), file.size()));
    }
    const QByteArray sum = digest.result();
    // Positive and never 0, the user_version of a file nobody stamped.
    return int((quint32(uchar(sum[0])) << 24 | quint32(uchar(sum[1])) << 16 | quint32(uchar(sum[2])) << 8 |
                quint32(uchar(sum[3]))) &
               0x7fffffff) |
           1;
}

bool stamped(db::Database& database, const QString& which) {
    return pragmaValue(database, QStringLiteral("user_version")) == stampOf(database, which);
}

// Leaves the stamp after apply(); a file that cannot take it now (read-only, locked by another
// program) is simply checked again at its next opening.
void stamp(db::Database& database, const QString& which) {
    if (sqlite3_db_readonly(database.handle(), "main") == 1) return;
    try {
        db::Statement st(database, QStringLiteral("PRAGMA user_version = %1").arg(stampOf(database, which)));
        st.next();
    } catch (const db::DbError&) {
    }
}

const QRegularExpression& createTablePattern() {
    static const QRegularExpression createTable(
        QStringLiteral(R"(^CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    return createTable;
}

// A file written once for several tables of the same shape names them in lines
// "-- @each name=words|name=words|..." and writes {name} where they differ: its text is taken once
// for each such line, with the words in place of the names. Any other file is taken as it stands.
QString eachInstance(const QString& text) {
    static const QRegularExpression each(QStringLiteral(R"(^--\s*@each\s+(.*)$)"),
                                         QRegularExpression::MultilineOption);
    QString out;
    for (auto it = each.globalMatch(text); it.hasNext();) {
        QString instance = text;
        for (const QString& pair : it.next().captured(1).split(u'|')) {
            const qsizetype equals = pair.indexOf(u'=');
            instance.replace(u'{' + pair.left(equals) + u'}', pair.mid(equals + 1));
        }
        out += instance + u'\n';
    }
    return out.isEmpty() ? text : out;
}

} // namespace

QStringList upgradeOwnedTables() { return {QStringLiteral("Versione"), QStringLiteral("articoli_famiglia")}; }

// How the files' text becomes statements is part of the stamp's rules (kSchemaRules).
QStringList statements(const QString& which) {
    QDir dir(QStringLiteral(":/schema/") + which);
    QStringList files = dir.entryList(QStringList() << QStringLiteral("*.sql"), QDir::Files, QDir::Name);
    QStringList out;
    static const QRegularExpression comment(QStringLiteral(R"(--[^\n]*)"));
    // Text columns without an explicit collation compare with the application's rule.
    static const QRegularExpression textType(
        QStringLiteral(R"(\b(TEXT|MEMO|VARCHAR)(\s*\(\s*\d+\s*\))?(?!\s*(\(|COLLATE)))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString text = eachInstance(QString::fromUtf8(f.readAll()));
        text.remove(comment);
        // A trigger's body holds statements of its own: its pieces are joined up to its END.
        QString trigger;
        for (QString st : text.split(u';')) {
            st = st.trimmed();
            if (!trigger.isEmpty() || st.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive)) {
                trigger += st + u';';
                if (st.compare(QLatin1String("END"), Qt::CaseInsensitive) != 0) continue;
                st = trigger.chopped(1);
                trigger.clear();
            }
            if (st.isEmpty()) continue;
            if (st.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
                st.replace(textType, QStringLiteral("\\1\\2 COLLATE ITALIAN"));
            out << st;
        }
    }
    return out;
}

void apply(db::Database& database, const QString& which, bool fresh) {
    const QRegularExpression& createTable = createTablePattern();
    static const QRegularExpression createIndex(
        QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\w+)\s+ON\s+(\[[^\]]+\]|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createView(QStringLiteral(R"(^CREATE\s+VIEW\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\w+))"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createTrigger(
        QStringLiteral(
            R"(^CREATE\s+TRIGGER\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\w+)\s.*?\sON\s+(\[[^\]]+\]|\w+))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression insertInto(QStringLiteral(R"(^INSERT\s+INTO\s+(\[[^\]]+\]|\w+))"),
                                               QRegularExpression::CaseInsensitiveOption);

    const QStringList skip = fresh ? QStringList() : upgradeOwnedTables();
    auto skipped = [&](const QString& table) { return skip.contains(table, Qt::CaseInsensitive); };

    db::Transaction tx(database);
    // What the file holds, read once: every statement below changes the schema, and asking the
    // connection would read it all again each time. Tables and views by lower-case name; saved queries
    // and triggers with the text that made them, from their name on.
    QSet<QString> present, indexes;
    QHash<QString, QString> definitions;
    for (db::Statement names(database, QStringLiteral("SELECT type, lower(name), sql FROM sqlite_master"));
         names.next();) {
        const QString type = names.value(0).toString(), name = names.value(1).toString();
        if (type == QLatin1String("table") || type == QLatin1String("view")) present.insert(name);
        if (type == QLatin1String("index")) indexes.insert(name);
        if (type == QLatin1String("view") || type == QLatin1String("trigger"))
            definitions.insert(name, afterHead(names.value(2).toString()));
    }
    const auto has = [&](const QString& table) { return present.contains(table.toLower()); };
    // A saved query or trigger whose text is the program's own stays as it is; one missing or made
    // by an older program is made again.
    const auto current = [&](const QString& name, const QString& st) {
        const auto it = definitions.constFind(name.toLower());
        return it != definitions.constEnd() && it.value() == afterHead(st);
    };
    bool changed = false;
    const auto run = [&](const QString& st) {
        database.executeScript(st);
        changed = true;
    };
    QSet<QString> created; // lower-case names of the tables created now
    for (const QString& st : statements(which)) {
        if (const QString t = tableOf(st, createTable); !t.isEmpty()) {
            if (skipped(t) || has(t)) continue;
            run(st);
            created.insert(t.toLower());
            present.insert(t.toLower());
        } else if (const auto m = createIndex.match(st); m.hasMatch()) {
            const QString t = unbracketed(m.captured(3));
            if (skipped(t) || !has(t) || indexes.contains(unbracketed(m.captured(2)).toLower())) continue;
            QString guarded = st;
            guarded.replace(QRegularExpression(QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?)"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "));
            run(guarded);
        } else if (const QString v = tableOf(st, createView); !v.isEmpty()) {
            // Saved queries hold no data: they are brought to the current definition.
            present.insert(v.toLower());
            if (current(v, st)) continue;
            run(QStringLiteral("DROP VIEW IF EXISTS [%1]").arg(v));
            run(st);
        } else if (const auto m = createTrigger.match(st); m.hasMatch()) {
            // Triggers keep what the program maintains in step with its source: like saved queries,
            // they are brought to the current definition, on every file that has their table.
            const QString t = unbracketed(m.captured(2));
            if (skipped(t) || !has(t) || current(unbracketed(m.captured(1)), st)) continue;
            run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(m.captured(1)));
            run(st);
        } else if (const QString t = tableOf(st, insertInto); !t.isEmpty()) {
            if (created.contains(t.toLower())) run(st);
        } else if (fresh) {
            run(st);
        }
    }
    tx.commit();
    if (changed) database.schemaChanged();
}

namespace {

// The tables the schema `which` makes, by lower-case name.
QSet<QString> ownTables(const QString& which) {
    static QHash<QString, QSet<QString>> known;
    if (const auto it = known.constFind(which); it != known.constEnd()) return it.value();
    QSet<QString> tables;
    for (const QString& st : statements(which))
        if (const QString t = tableOf(st, createTablePattern()); !t.isEmpty()) tables.insert(t.toLower());
    known.insert(which, tables);
    return tables;
}

// A file of the program holds at least one of the tables of its schema, whatever its version: another
// SQLite file, or one holding no table at all, is not the program's, and nothing is made in it.
bool holdsOwnTable(db::Database& database, const QString& which) {
    const QSet<QString> own = ownTables(which);
    for (db::Statement names(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
         names.next();)
        if (own.contains(names.value(0).toString().toLower())) return true;
    return false;
}

db::DatabasePtr openOrCreate(const QString& fileName, const QString& which) {
    // A new file is made whole beside its name and moved there only then: a start stopped half-way
    // leaves no file under the name that a later start would take for an old archive.
    if (db::Database::resolve(fileName).isEmpty())
        return db::Database::make(fileName, [&](db::Database& made) {
            apply(made, which, true);
            stamp(made, which);
        });
    // Checking every table, index, saved query and trigger of the schema against the file is a good
    // part of the start: a file whose schema has not changed since the last check is not checked again.
    std::optional<bool> upToDate;
    db::DatabasePtr database = db::Database::open(fileName, [&](db::Database& file) {
        upToDate = stamped(file, which);
        return *upToDate || holdsOwnTable(file, which);
    });
    if (!upToDate) upToDate = stamped(*database, which); // open already
    if (*upToDate) return database;
    apply(*database, which, false);
    stamp(*database, which);
    return database;
}

} // namespace

db::DatabasePtr openAmbrevo(const QString& fileName) { return openOrCreate(fileName, QStringLiteral("ambrevo4")); }

db::DatabasePtr openFormati(const QString& fileName) { return openOrCreate(fileName, QStringLiteral("formati")); }

} // namespace schema
