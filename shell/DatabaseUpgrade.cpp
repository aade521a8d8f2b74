#include "shell/DatabaseUpgrade.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QRegularExpression>
#include <QSet>
#include <array>

namespace shell {

namespace {

const QString kComponents = QStringLiteral("articoli_famiglia");
const QString kLeftoverCopy = QStringLiteral("Articoli_famiglia2");
const QString kVersion = QStringLiteral("Versione");

// The fields of a component row in the order they are copied, and what an empty one becomes.
struct FieldRule {
    QString name;
    QVariant whenEmpty;
};
const std::array<FieldRule, 7>& fieldRules() {
    static const std::array<FieldRule, 7> rules{{
        {QStringLiteral("ID Suo"), QVariant()}, // an empty id gets a new one from the counter
        {QStringLiteral("ID Articolo"), qint64(0)},
        {QStringLiteral("Codice"), QString()},
        {QStringLiteral("Descrizione"), QString()},
        {QStringLiteral("Unità"), QString()},
        {QStringLiteral("Qtà"), 0.0},
        {QStringLiteral("Rifarticolo"), 0.0},
    }};
    return rules;
}

QString bracketed(const QString& name) {
    return u'[' + name + u']';
}

// The CREATE TABLE statement the schema files hold for a table, so that an upgraded file and a new
// one have the same definition.
QString schemaDefinition(const QString& table) {
    const QRegularExpression create(
        QStringLiteral(R"(^CREATE\s+TABLE\s+\[?%1\]?\s*\()").arg(QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : schema::statements(QStringLiteral("ambrevo4")))
        if (create.match(statement).hasMatch()) return statement;
    throw db::DbError(db::err::MissingTable,
                      QStringLiteral("Definizione della tabella '%1' non trovata.").arg(table));
}

qint64 rowCount(db::Database& database, const QString& table) {
    return database.scalar(QStringLiteral("select count(*) from %1").arg(bracketed(table))).toLongLong();
}

} // namespace

struct DatabaseUpgrade::Component {
    QVariant id;
    std::array<QVariant, 6> values; // ID Articolo, Codice, Descrizione, Unità, Qtà, Rifarticolo
};

QString DatabaseUpgrade::currentVersion() {
    return QStringLiteral("4.1.4");
}

std::optional<QString> DatabaseUpgrade::storedVersion(db::Database& database) {
    QVariant numero;
    try {
        numero = database.scalar(QStringLiteral("select [numero] from [Versione]"));
    } catch (const db::DbError& e) {
        if (e.number() == db::err::MissingTable) return std::nullopt;
        throw;
    }
    const QString text = numero.toString();
    return numero.isNull() || !numero.isValid() ? QStringLiteral("0") : text;
}

bool DatabaseUpgrade::needed(db::Database& database) {
    const std::optional<QString> version = storedVersion(database);
    return !version || *version != currentVersion();
}

DatabaseUpgrade::DatabaseUpgrade(db::Database& database) : m_db(database) {}

void DatabaseUpgrade::setObserver(std::function<void(Step)> observer) {
    m_observer = std::move(observer);
}

void DatabaseUpgrade::notify(Step step) const {
    if (m_observer) m_observer(step);
}

void DatabaseUpgrade::run() {
    // Tables created or dropped inside a transaction that is then rolled back must not stay in the
    // connection's idea of the schema.
    struct SchemaReload {
        db::Database& database;
        ~SchemaReload() { database.schemaChanged(); }
    } reload{m_db};

    db::Transaction transaction(m_db);
    const QString source = componentSource();
    const std::vector<Component> rows = source.isEmpty() ? std::vector<Component>() : readComponents(source);
    notify(Step::ComponentsRead);

    QStringList present;
    for (const QString& table : {kComponents, kLeftoverCopy})
        if (const db::TableInfo* info = m_db.tableInfo(table)) present << info->name;
    const qint64 lastIssued = lastIssuedId(present);
    for (const QString& table : present)
        m_db.executeScript(QStringLiteral("DROP TABLE %1").arg(bracketed(table)));
    notify(Step::OldTablesDropped);

    writeComponents(rows, lastIssued);
    notify(Step::ComponentsWritten);

    recordVersion();
    notify(Step::VersionRecorded);
    transaction.commit();
}

// The table that holds every component: the components table itself, or the copy an interrupted
// earlier run left behind when that one holds more rows. "" when there is neither.
QString DatabaseUpgrade::componentSource() {
    const db::TableInfo* components = m_db.tableInfo(kComponents);
    const db::TableInfo* copy = m_db.tableInfo(kLeftoverCopy);
    if (!copy) return components ? components->name : QString();
    const QString copyName = copy->name;
    if (!components) return copyName;
    const QString componentsName = components->name;
    return rowCount(m_db, copyName) > rowCount(m_db, componentsName) ? copyName : componentsName;
}

std::vector<DatabaseUpgrade::Component> DatabaseUpgrade::readComponents(const QString& table) {
    const db::TableInfo* info = m_db.tableInfo(table);
    QStringList columns;
    for (const FieldRule& rule : fieldRules()) {
        const int at = info ? info->indexOf(rule.name) : -1;
        // A field the old layout did not have reads as empty.
        columns << (at < 0 ? QStringLiteral("NULL") : bracketed(info->columns.at(at).name));
    }
    db::Statement select(m_db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(columns.join(QStringLiteral(", ")), bracketed(table)));
    std::vector<Component> rows;
    while (select.next()) {
        Component row;
        row.id = select.value(0);
        for (int i = 0; i < 6; ++i) {
            const QVariant value = select.value(i + 1);
            row.values[i] = value.isNull() || !value.isValid() ? fieldRules()[i + 1].whenEmpty : value;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The highest component id ever issued in the given tables, so that the rebuilt counter never hands
// out the id of a component deleted before the upgrade.
qint64 DatabaseUpgrade::lastIssuedId(const QStringList& tables) {
    qint64 last = 0;
    const bool counters =
        m_db.scalar(QStringLiteral("select count(*) from sqlite_master where name='sqlite_sequence'"))
            .toInt() > 0;
    for (const QString& table : tables) {
        if (counters) {
            db::Statement seq(
                m_db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"));
            seq.bind(0, table);
            while (seq.next())
                last = std::max(last, seq.int64(0));
        }
        const db::TableInfo* info = m_db.tableInfo(table);
        const int at = info ? info->indexOf(QStringLiteral("ID Suo")) : -1;
        if (at < 0) continue;
        db::Statement max(m_db, QStringLiteral("SELECT max(CAST(%1 AS INTEGER)) FROM %2")
                                    .arg(bracketed(info->columns.at(at).name), bracketed(table)));
        if (max.next() && !max.isNull(0)) last = std::max(last, max.int64(0));
    }
    return last;
}

void DatabaseUpgrade::writeComponents(const std::vector<Component>& rows, qint64 lastIssued) {
    m_db.executeScript(schemaDefinition(kComponents));
    if (lastIssued > 0) {
        db::Statement counter(m_db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        counter.bind(0, kComponents).bind(1, lastIssued);
        counter.exec();
    }

    QStringList names;
    for (const FieldRule& rule : fieldRules())
        names << bracketed(rule.name);
    db::Statement insert(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                   .arg(bracketed(kComponents), names.join(QStringLiteral(", "))));
    auto store = [&insert](const QVariant& id, const Component& row) {
        insert.reset();
        insert.bind(0, id);
        for (int i = 0; i < 6; ++i)
            insert.bind(i + 1, row.values[i]);
        insert.exec();
    };

    // Every component keeps its id; one without an id, or repeating an id already kept, takes a new
    // one after all the kept ids.
    QSet<qint64> kept;
    std::vector<const Component*> renumbered;
    for (const Component& row : rows) {
        bool ok = false;
        const qint64 id = row.id.isNull() ? 0 : row.id.toLongLong(&ok);
        if (!ok || kept.contains(id)) {
            renumbered.push_back(&row);
            continue;
        }
        kept.insert(id);
        store(id, row);
    }
    for (const Component* row : renumbered)
        store(QVariant(), *row);
}

void DatabaseUpgrade::recordVersion() {
    if (!m_db.hasTable(kVersion)) m_db.executeScript(schemaDefinition(kVersion));
    // The version is the first row's; a table without a row gets one.
    db::Statement update(m_db, QStringLiteral("UPDATE [Versione] SET [numero] = ? "
                                              "WHERE rowid = (SELECT min(rowid) FROM [Versione])"));
    update.bind(0, currentVersion());
    if (update.exec() > 0) return;
    db::Statement insert(m_db, QStringLiteral("INSERT INTO [Versione] ([numero]) VALUES (?)"));
    insert.bind(0, currentVersion());
    insert.exec();
}

} // namespace shell
