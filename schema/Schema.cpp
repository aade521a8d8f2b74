#include "Schema.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace schema {

namespace {

QString tableOf(const QString& statement, const QRegularExpression& re) {
    const auto m = re.match(statement);
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    if (name.startsWith(u'[')) name = name.mid(1, name.size() - 2);
    return name;
}

db::DatabasePtr openOrCreate(const QString& fileName, const QString& which) {
    const bool fresh = db::Database::resolve(fileName).isEmpty();
    db::DatabasePtr database = fresh ? db::Database::create(fileName) : db::Database::open(fileName);
    try {
        apply(*database, which, fresh);
    } catch (const db::DbError&) {
        // A new file left half-made (a full disk) is removed: the next start creates it whole.
        if (fresh) db::Database::discardCreated(std::move(database));
        throw;
    }
    return database;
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
    static const QRegularExpression createTable(QStringLiteral(R"(^CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\[[^\]]+\]|\w+))"),
                                                QRegularExpression::CaseInsensitiveOption);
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
    // The tables and views the file holds, by lower-case name, read once: every statement below
    // changes the schema, and asking the connection would read it all again each time.
    QSet<QString> present;
    for (db::Statement names(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
         names.next();)
        present.insert(names.value(0).toString().toLower());
    const auto has = [&](const QString& table) { return present.contains(table.toLower()); };
    QSet<QString> created; // lower-case names of the tables created now
    for (const QString& st : statements(which)) {
        if (const QString t = tableOf(st, createTable); !t.isEmpty()) {
            if (skipped(t) || has(t)) continue;
            database.executeScript(st);
            created.insert(t.toLower());
            present.insert(t.toLower());
        } else if (const auto m = createIndex.match(st); m.hasMatch()) {
            QString t = m.captured(3);
            if (t.startsWith(u'[')) t = t.mid(1, t.size() - 2);
            if (skipped(t) || !has(t)) continue;
            QString guarded = st;
            guarded.replace(QRegularExpression(QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?)"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "));
            database.executeScript(guarded);
        } else if (const QString v = tableOf(st, createView); !v.isEmpty()) {
            // Saved queries hold no data: they are always brought to the current definition.
            database.executeScript(QStringLiteral("DROP VIEW IF EXISTS [%1]").arg(v));
            database.executeScript(st);
            present.insert(v.toLower());
        } else if (const auto m = createTrigger.match(st); m.hasMatch()) {
            // Triggers keep what the program maintains in step with its source: like saved queries,
            // they are always brought to the current definition, on every file that has their table.
            QString t = m.captured(2);
            if (t.startsWith(u'[')) t = t.mid(1, t.size() - 2);
            if (skipped(t) || !has(t)) continue;
            database.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(m.captured(1)));
            database.executeScript(st);
        } else if (const QString t = tableOf(st, insertInto); !t.isEmpty()) {
            if (created.contains(t.toLower())) database.executeScript(st);
        } else if (fresh) {
            database.executeScript(st);
        }
    }
    tx.commit();
    database.schemaChanged();
}

db::DatabasePtr openAmbrevo(const QString& fileName) { return openOrCreate(fileName, QStringLiteral("ambrevo4")); }

db::DatabasePtr openFormati(const QString& fileName) { return openOrCreate(fileName, QStringLiteral("formati")); }

} // namespace schema
