#include "SourcePlan.h"

#include "Caps.h"
#include "Database.h"
#include "SqlDialect.h"
#include "SqlLexer.h"
#include "Statement.h"

#include <QRegularExpression>
#include <optional>

namespace db {

namespace {

QString bracket(const QString& name) {
    return u'[' + name + u']';
}

QRegularExpression keyword(const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
}

// The parts of "select list from table [where ...] [order by ...] [limit ...]" over one table, with
// no grouping, aggregate, join or parameter in the list, as the SQLite text gives them; `table` is
// empty when the text is not of that form. It depends on the text alone: each text is split once.
struct OneTableSelect {
    QString table, list, where, order, limit;
};

OneTableSelect splitOneTableSelect(const QString& sql) {
    OneTableSelect shape;
    const QString m = maskQuoted(sql);
    static const QRegularExpression selectRe = keyword(R"(select\s+)");
    static const QRegularExpression fromRe = keyword(R"(from\b)");
    static const QRegularExpression tailRe = keyword(R"((where|order\s+by|limit)\b)");
    static const QRegularExpression complexRe =
        keyword(R"(\b(group\s+by|having|union|join|distinct|intersect|except)\b)");
    static const QRegularExpression aggregateRe =
        keyword(R"(\b(count|sum|min|max|avg|first|last|total|group_concat)\s*\()");
    static const QRegularExpression tableRe(QStringLiteral(R"(^\s*(\[[^\]]+\]|[\w]+)\s*$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const int select = findTopLevel(m, selectRe);
    const int from = findTopLevel(m, fromRe);
    if (select != 0 || from <= 0 || complexRe.match(m).hasMatch()) return shape;
    const QString listMasked = m.mid(6, from - 6);
    if (aggregateRe.match(listMasked).hasMatch() || listMasked.contains(u'?')) return shape;
    int tail = findTopLevel(m, tailRe, from + 4);
    if (tail < 0) tail = sql.size();
    const auto tm = tableRe.match(sql.mid(from + 4, tail - from - 4));
    if (!tm.hasMatch()) return shape;
    shape.table = tm.captured(1);
    if (shape.table.startsWith(u'[')) shape.table = shape.table.mid(1, shape.table.size() - 2);
    shape.list = sql.mid(6, from - 6).trimmed();
    static const QRegularExpression whereRe = keyword(R"(where\b)");
    static const QRegularExpression orderRe = keyword(R"(order\s+by\b)");
    static const QRegularExpression limitRe = keyword(R"(limit\b)");
    const int where = findTopLevel(m, whereRe, tail);
    const int order = findTopLevel(m, orderRe, tail);
    const int limit = findTopLevel(m, limitRe, tail);
    const int whereEnd = order >= 0 ? order : limit >= 0 ? limit : int(sql.size());
    if (where >= 0) shape.where = sql.mid(where + 5, whereEnd - where - 5).trimmed();
    if (order >= 0) shape.order = sql.mid(order, (limit >= 0 ? limit : int(sql.size())) - order).trimmed();
    if (limit >= 0) shape.limit = sql.mid(limit);
    return shape;
}

// Whether a select list is "*" or names columns of `table` only, each as it is called there.
bool namesOwnColumns(const QString& list, const TableInfo& table) {
    if (list == u"*") return true;
    static const QRegularExpression column(QStringLiteral(R"(^\s*\[([^\]]+)\]\s*$|^\s*(\w+)\s*$)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& item : list.split(u',')) {
        const auto m = column.match(item);
        if (!m.hasMatch() || table.indexOf(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)) < 0)
            return false;
    }
    return true;
}

// The terms of "ORDER BY a, b DESC, t.rowid": each expression with whether it is descending.
QList<OrderTerm> splitOrderTerms(const QString& order) {
    QList<SqlToken> toks = lexSql(order);
    QList<OrderTerm> terms;
    QList<SqlToken> term;
    int depth = 0;
    auto flush = [&] {
        while (!term.isEmpty() && term.last().kind == SqlToken::Kind::Space)
            term.removeLast();
        if (term.isEmpty()) return;
        bool descending = false;
        if (term.last().isWord(u"desc")) {
            term.removeLast();
            descending = true;
        } else if (term.last().isWord(u"asc")) {
            term.removeLast();
        }
        terms.push_back({joinTokens(term).trimmed(), descending});
        term.clear();
    };
    int start = 0;
    while (start < toks.size() && !toks[start].isWord(u"by"))
        ++start;
    for (int i = start + 1; i < toks.size(); ++i) {
        if (toks[i].isSymbol(u"(")) ++depth;
        if (toks[i].isSymbol(u")")) --depth;
        if (depth == 0 && toks[i].isSymbol(u",")) {
            flush();
            continue;
        }
        term << toks[i];
    }
    flush();
    return terms;
}

// "ORDER BY a, b DESC, t.rowid" read backwards: "ORDER BY a DESC, b, t.rowid DESC".
QString reversedOrder(const QList<OrderTerm>& order) {
    QStringList terms;
    for (const OrderTerm& t : order)
        terms << (t.descending ? t.expression : t.expression + QStringLiteral(" DESC"));
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Whether SQLite sorts the rows of the query to give its order (no index gives it).
bool sortsToOrder(Database& d, const QString& sql) {
    Statement plan(d, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (plan.next())
        if (const QString step = plan.value(plan.columnCount() - 1).toString();
            step.contains(QLatin1String("TEMP B-TREE FOR")) && step.contains(QLatin1String("ORDER BY")))
            return true;
    return false;
}

// The order in which SQLite reads the rows of `ids` (the ids of one table under a condition): the
// key columns of the one index its plan reads, "" when it reads the table itself in id order, and
// nothing when the plan reads several indexes or an index on expressions.
std::optional<QString> orderOfPlan(Database& d, const QString& ids, const QString& table) {
    Statement plan(d, QStringLiteral("EXPLAIN QUERY PLAN ") + ids);
    static const QRegularExpression usingIndex(
        QStringLiteral(R"(^(?:SEARCH|SCAN) \S+ USING (?:COVERING )?INDEX (\S+))"));
    QString index;
    int steps = 0;
    while (plan.next()) {
        const QString step = plan.value(plan.columnCount() - 1).toString();
        if (!step.startsWith(QLatin1String("SEARCH ")) && !step.startsWith(QLatin1String("SCAN "))) return {};
        ++steps;
        if (const auto m = usingIndex.match(step); m.hasMatch())
            index = m.captured(1);
        else if (step.contains(QLatin1String(" INDEX ")))
            return {};
    }
    if (steps != 1) return {};
    if (index.isEmpty()) return QString();
    Statement columns(
        d, QStringLiteral("SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key"));
    columns.bind(0, index);
    QStringList terms;
    while (columns.next()) {
        if (columns.int64(0) < 0) return {};
        terms << QStringLiteral("%1.%2 COLLATE %3%4")
                     .arg(table, bracket(columns.value(1).toString()), columns.value(3).toString(),
                          columns.int64(2) ? QStringLiteral(" DESC") : QString());
    }
    if (terms.isEmpty()) return {};
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

} // namespace

// Field name as spelt and case-folded -> column; the first of two equal names wins.
QHash<QString, int> indexOfNames(const QStringList& names) {
    QHash<QString, int> folded;
    folded.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        if (const QString key = names[i].toCaseFolded(); !folded.contains(key)) folded.insert(key, i);
    QHash<QString, int> index = folded;
    for (const QString& name : names)
        if (!index.contains(name)) index.insert(name, folded.value(name.toCaseFolded()));
    return index;
}

std::shared_ptr<const SourcePlan> planSource(Database& d, const QString& source) {
    auto plan = std::make_shared<SourcePlan>();
    const QString text = source.trimmed();
    static const QRegularExpression sqlStart(QStringLiteral(R"(^(select|with|\()\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString limit;
    QString select; // a select that may read one table
    if (!sqlStart.match(text).hasMatch()) {
        // A table or saved-query name.
        const TableInfo* info = d.tableInfo(text);
        if (!info)
            throw DbError(err::MissingTable,
                          QStringLiteral("Impossibile trovare la tabella o la query '%1'.").arg(text));
        if (!info->isView) {
            plan->keyset = true;
            plan->table = info->name;
            plan->selectList = QStringLiteral("*");
        } else {
            // A saved query over one table is read like its select, a page at a time; it still
            // cannot be written.
            plan->sql = QStringLiteral("SELECT * FROM %1").arg(bracket(info->name));
            plan->readOnly = true;
            select = d.viewSelect(info->name);
        }
    } else {
        plan->sql = Database::translate(text);
        select = plan->sql;
    }
    if (!select.isEmpty()) {
        OneTableSelect shape = splitOneTableSelect(select);
        const TableInfo* info = shape.table.isEmpty() ? nullptr : d.tableInfo(shape.table);
        if (info && info->isView && shape.list == u"*" && shape.limit.isEmpty()) {
            // Every column of a saved query over one table, picked by a condition of its own: read
            // like the saved query's select with both conditions, so that its first screen and its
            // count come from the table's indexes instead of a copy of every row. The saved query's
            // columns are the table's own, so both conditions name the same fields; its order
            // settles the rows the select's order leaves equal, as it did inside the saved query.
            const OneTableSelect inner = splitOneTableSelect(d.viewSelect(info->name));
            const TableInfo* base = inner.table.isEmpty() ? nullptr : d.tableInfo(inner.table);
            if (base && !base->isView && inner.limit.isEmpty() && namesOwnColumns(inner.list, *base)) {
                const auto both = [](const QString& a, const QString& b) {
                    return a.isEmpty() || b.isEmpty() ? a + b
                                                      : u'(' + a + QStringLiteral(") AND (") + b + u')';
                };
                static const QRegularExpression orderBy(QStringLiteral(R"(^order\s+by\s+)"),
                                                        QRegularExpression::CaseInsensitiveOption);
                QString order = shape.order;
                if (!inner.order.isEmpty())
                    order = order.isEmpty()
                                ? inner.order
                                : order + QStringLiteral(", ") + QString(inner.order).remove(orderBy);
                shape = {.table = inner.table,
                         .list = inner.list,
                         .where = both(inner.where, shape.where),
                         .order = order};
                info = base;
                plan->readOnly = true;
            }
        }
        if (info && !info->isView) {
            plan->keyset = true;
            plan->table = info->name;
            plan->selectList = shape.list;
            // The condition and the order, apart: a search adds its criteria to the condition and
            // keeps the order. Rows of equal order keys follow the order they were added in.
            plan->keyWhere = shape.where;
            // A source with a LIMIT has its ids read all at once: the rows the limit keeps. So has
            // one with a condition and no order of its own whose rows SQLite finds through several
            // indexes, in SQLite's own order for the condition.
            plan->keysAtOnce = !shape.limit.isEmpty() || (shape.order.isEmpty() && !shape.where.isEmpty());
            plan->keyOrder = shape.order;
            limit = shape.limit;
        }
    }

    if (plan->keyset) {
        SourcePlan& p = *plan;
        const QString table = bracket(p.table);
        const QString rowid = table + QStringLiteral(".rowid");
        // The plan SQLite makes for a statement, its "like" conditions asked about as a search by a
        // typed beginning makes them.
        const auto asTyped = [](QString sql) {
            QVariantList sample(caps::kPlannedLikeParameters, QStringLiteral("a*"));
            useIndexForLike(sql, sample);
            return sql;
        };
        const QString from = QStringLiteral(" FROM ") + table +
                             (p.keyWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.keyWhere);
        const QString ids = QStringLiteral("SELECT ") + rowid + from;
        if (p.keysAtOnce && limit.isEmpty()) {
            // A condition without an order lists its rows in the order of the index that finds
            // them (by id when none does), so the set is read a screenful at a time like any other.
            if (const std::optional<QString> order = orderOfPlan(d, asTyped(ids), table)) {
                p.keysAtOnce = false;
                p.keyOrder = *order;
            }
        }
        p.keyOrder = p.keyOrder.isEmpty() ? QStringLiteral("ORDER BY ") + rowid
                                          : p.keyOrder + QStringLiteral(", ") + rowid;
        p.orderTerms = splitOrderTerms(p.keyOrder);
        p.reverseOrder = reversedOrder(p.orderTerms);
        p.orderIsRowid = p.keyOrder == QStringLiteral("ORDER BY ") + rowid;
        p.keySql = p.keysAtOnce && limit.isEmpty()
                       ? ids
                       : ids + u' ' + p.keyOrder + (limit.isEmpty() ? QString() : u' ' + limit);
        p.firstPage = ids + u' ' + p.keyOrder + QStringLiteral(" LIMIT %1").arg(caps::kFirstPage);
        p.count = QStringLiteral("SELECT count(*)") + from;
        const QString page = QStringLiteral(" LIMIT ? OFFSET ?");
        p.idsPage[0] = ids + u' ' + p.keyOrder + page;
        p.idsPage[1] = ids + u' ' + p.reverseOrder + page;
        const QString rows = QStringLiteral("SELECT %1, %2").arg(rowid, p.selectList) + from;
        for (int i = 0; i < 2; ++i)
            p.rowsPage[i] = rows + u' ' + (i == 0 ? p.keyOrder : p.reverseOrder) + page;
        p.sorted = sortsToOrder(d, asTyped(p.rowsPage[0]));
        if (p.sorted) {
            // No index gives the source's order: the rows of a page are picked by their ids first, so
            // that SQLite sorts ids, not whole rows; the page's few rows are put in order again.
            const QString list = p.selectList == u"*" ? table + QStringLiteral(".*") : p.selectList;
            const QString keys = QStringLiteral("SELECT ") + rowid + QStringLiteral(" AS _rs_key") + from;
            for (int i = 0; i < 2; ++i)
                p.rowsPage[i] =
                    QStringLiteral("SELECT k._rs_key, %1 FROM (%2 %3%4) AS k CROSS JOIN %5 ON %6 = "
                                   "k._rs_key %3")
                        .arg(list, keys, i == 0 ? p.keyOrder : p.reverseOrder, page, table, rowid);
        }
        p.fetchRow = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.selectList, table, rowid);
        QStringList marks;
        for (int i = 0; i < caps::kRowBlock; ++i)
            marks << QStringLiteral("?");
        p.fetchBlock = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                           .arg(rowid, p.selectList, table, marks.join(u','));
        // The statement that reads one row by id tells the columns.
        const TableInfo* info = d.tableInfo(p.table);
        const Statement probe(d, p.fetchRow);
        QStringList names;
        for (int i = 0; i < probe.columnCount(); ++i) {
            Column c;
            c.name = probe.columnName(i);
            const QString decl = probe.columnDeclType(i);
            c.kind = kindOfDeclaredType(decl);
            values::setIntegerRange(c, decl);
            const int tc = decl.isEmpty() ? -1 : info->indexOf(c.name);
            if (tc >= 0) {
                c.tableColumn = tc;
                c.width = info->columns[tc].width;
            }
            p.columns.push_back(c);
            names << c.name;
        }
        p.fieldIndex = indexOfNames(names);
    }
    return plan;
}

std::shared_ptr<const SourcePlan> keptPlan(Database& d, const QString& source) {
    if (std::shared_ptr<const SourcePlan> kept = d.sourcePlan(source)) return kept;
    std::shared_ptr<const SourcePlan> plan = planSource(d, source);
    d.keepSourcePlan(source, plan);
    return plan;
}

} // namespace db
