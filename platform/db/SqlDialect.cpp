/*
 * Turns SQL written in the dialect into text that SQLite runs, and recasts like conditions so that
 * an index can serve them. translateSql lexes the text, changes its tokens in passes whose order
 * matters, joins them again and then names the computed columns that have no alias. Searches for
 * clauses run on a masked copy of the same length, so an offset found there holds in the real
 * text. useIndexForLike is a separate step: it takes a text with "?" parameters and their values
 * and changes both together, keeping what it learnt of each text in a cache per thread. What the
 * translation cannot accept ends in refuse, which throws.
 */
#include "SqlDialect.h"

#include "Caps.h"
#include "DbError.h"
#include "SqlLexer.h"
#include "TextRules.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <functional>

namespace db {

namespace {

// findTopLevel uses this for the left edge of a keyword, so that the "from" in "valid_from" is not
// taken for a clause.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

using Kind = SqlToken::Kind;

[[noreturn]] void refuse(const QString& what) {
    throw DbError(err::SyntaxError, QStringLiteral("Errore di sintassi nell'istruzione SQL: %1").arg(what));
}

// Converts "mm/dd/yyyy[ hh:mm[:ss]]" into 'yyyy-mm-dd[ hh:mm:ss]'. The month comes first, as the
// dialect writes it, unless that gives no date ("13/05/2001" is the 13th of May).
QString dateLiteral(const QString& inner) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2})[:.](\d{2})(?:[:.](\d{2}))?)?\s*$)"));
    const auto m = re.match(inner);
    if (!m.hasMatch()) refuse(QStringLiteral("data #%1# non valida").arg(inner));
    int year = m.captured(3).toInt();
    // Two-digit years split at 30: 29 gives 2029 and 30 gives 1930.
    if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    int month = m.captured(1).toInt(), day = m.captured(2).toInt();
    // The swap happens only when month first gives no real date, so "05/06/2001" stays the 6th of
    // May. "13/05/2001" has no month 13 and becomes '2001-05-13'; when neither order works the
    // literal is refused.
    if (!QDate(year, month, day).isValid()) std::swap(month, day);
    if (!QDate(year, month, day).isValid()) refuse(QStringLiteral("data #%1# non valida").arg(inner));
    QString out = QStringLiteral("'%1-%2-%3")
                      .arg(year, 4, 10, QLatin1Char('0'))
                      .arg(month, 2, 10, QLatin1Char('0'))
                      .arg(day, 2, 10, QLatin1Char('0'));
    // A date without a time stays a bare date. With one, the hour is padded and missing seconds
    // become 00: "12/31/2001 9:05" gives '2001-12-31 09:05:00'.
    if (!m.captured(4).isEmpty())
        out += QStringLiteral(" %1:%2:%3")
                   .arg(m.captured(4).toInt(), 2, 10, QLatin1Char('0'))
                   .arg(m.captured(5))
                   .arg(m.captured(6).isEmpty() ? QStringLiteral("00") : m.captured(6));
    return out + u'\'';
}

SqlToken make(Kind kind, const QString& text) {
    SqlToken t;
    t.kind = kind;
    t.text = text;
    t.value = text;
    return t;
}

bool isSpace(const SqlToken& t) {
    return t.kind == Kind::Space;
}

// Index of the first token from i on that is not a space, or toks.size() when there is none;
// callers test for that before reading the token.
int nextSolid(const QList<SqlToken>& toks, int i) {
    while (i < toks.size() && isSpace(toks[i]))
        ++i;
    return i;
}

// The same search backwards; -1 means that nothing but spaces comes before.
int previousSolid(const QList<SqlToken>& toks, int i) {
    while (i >= 0 && isSpace(toks[i]))
        --i;
    return i;
}

// Expects `open` to sit on a "(". When the parenthesis is never closed it answers the last token,
// so callers still get an index inside the list.
int matchingClose(const QList<SqlToken>& toks, int open) {
    int depth = 0;
    for (int i = open; i < toks.size(); ++i) {
        if (toks[i].isSymbol(u"("))
            ++depth;
        else if (toks[i].isSymbol(u")") && --depth == 0)
            return i;
    }
    return int(toks.size()) - 1;
}

// Mirror of matchingClose, with `close` on a ")"; an unopened parenthesis gives the first token.
int matchingOpen(const QList<SqlToken>& toks, int close) {
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        if (toks[i].isSymbol(u")"))
            ++depth;
        else if (toks[i].isSymbol(u"(") && --depth == 0)
            return i;
    }
    return 0;
}

// Words that end an operand: clauses, logical operators and the like.
bool isBoundaryWord(const SqlToken& t) {
    // "mod" is not listed because it ends an operand only in some passes: operatorToFunction gets
    // it through `stops` or as the operator itself.
    static const QStringList words{
        "select", "from",   "where", "and",   "or",    "not",    "like",    "as",    "on",   "when",
        "then",   "else",   "end",   "case",  "by",    "having", "between", "in",    "is",   "distinct",
        "all",    "escape", "union", "order", "group", "limit",  "join",    "inner", "left", "right",
        "outer",  "values", "set",   "into",  "asc",   "desc",   "top",     "exists"};
    // Only bare words count, so a token of kind Name never ends an operand, even if it is spelt
    // like a clause.
    if (t.kind != Kind::Word) return false;
    for (const QString& w : words)
        if (t.text.compare(w, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Rewrites every "left OP right" into "fn(left, right)", left to right. An operand runs up to a
// parenthesis of an outer level, a comma, a boundary word or one of `stops`.
void operatorToFunction(QList<SqlToken>& toks, const std::function<bool(const SqlToken&)>& isOperator,
                        const QString& fn, const QStringList& stops) {
    // The operator itself also stops the walk, which is what makes a chain group from the left.
    // Parentheses are listed here, but both walks jump over a balanced group before asking, so
    // only one of an outer level gets this far.
    auto stopsAt = [&](const SqlToken& t) {
        if (t.kind == Kind::Symbol)
            return t.text == u"," || t.text == u";" || t.text == u"(" || t.text == u")" ||
                   stops.contains(t.text);
        return isBoundaryWord(t) || isOperator(t) ||
               (t.kind == Kind::Word && stops.contains(t.text, Qt::CaseInsensitive));
    };
    for (int k = 0; k < toks.size(); ++k) {
        if (!isOperator(toks[k])) continue;
        // Left operand: [l, k).
        int l = k;
        for (int i = previousSolid(toks, k - 1); i >= 0; i = previousSolid(toks, i - 1)) {
            if (toks[i].isSymbol(u")")) {
                i = matchingOpen(toks, i);
                l = i;
                continue;
            }
            if (stopsAt(toks[i])) break;
            l = i;
        }
        // Right operand: (k, r].
        int r = k;
        for (int i = nextSolid(toks, k + 1); i < toks.size(); i = nextSolid(toks, i + 1)) {
            if (toks[i].isSymbol(u"(")) {
                i = matchingClose(toks, i);
                r = i;
                continue;
            }
            // A unary sign opens the operand.
            if (r == k && (toks[i].isSymbol(u"-") || toks[i].isSymbol(u"+"))) {
                r = i;
                continue;
            }
            if (stopsAt(toks[i])) break;
            r = i;
        }
        if (l == k || r == k) refuse(QStringLiteral("operando mancante per \"%1\"").arg(toks[k].text));
        // The operands are copied into the call before the erase below, which removes them from
        // the list.
        QList<SqlToken> call;
        call << make(Kind::Word, fn) << make(Kind::Symbol, QStringLiteral("("));
        call << toks.mid(l, k - l) << make(Kind::Symbol, QStringLiteral(",")) << toks.mid(k + 1, r - k);
        call << make(Kind::Symbol, QStringLiteral(")"));
        toks.erase(toks.begin() + l, toks.begin() + r + 1);
        for (int i = 0; i < call.size(); ++i)
            toks.insert(l + i, call[i]);
        k = l;
    }
}

// SELECT TOP n becomes LIMIT n at the end of that select.
void topToLimit(QList<SqlToken>& toks) {
    // Each select is handled on its own, nested ones too: "(select top 1 x from t)" gets its LIMIT
    // before its own closing parenthesis, while an outer TOP goes to the end of the outer text.
    for (int k = 0; k < toks.size(); ++k) {
        if (!toks[k].isWord(u"select")) continue;
        int i = nextSolid(toks, k + 1);
        if (i < toks.size() && (toks[i].isWord(u"distinct") || toks[i].isWord(u"all")))
            i = nextSolid(toks, i + 1);
        if (i >= toks.size() || !toks[i].isWord(u"top")) continue;
        const int n = nextSolid(toks, i + 1);
        if (n >= toks.size() || toks[n].kind != Kind::Number) refuse(QStringLiteral("TOP senza numero"));
        const int after = nextSolid(toks, n + 1);
        if (after < toks.size() && toks[after].isWord(u"percent"))
            refuse(QStringLiteral("TOP ... PERCENT non è ammesso"));
        const QString count = toks[n].text;
        // TOP and its number go first, so the end searched for below is an index into the
        // shortened list.
        toks.erase(toks.begin() + i, toks.begin() + n + 1);
        // The end of this select: the parenthesis that closes its level, or the end of the text.
        int depth = 0, end = int(toks.size());
        // Depth is counted from this select, so it drops below zero only at the parenthesis that
        // encloses it. A ";" at its own level also ends it, since LIMIT must come before it.
        for (int j = k; j < toks.size(); ++j) {
            if (toks[j].isSymbol(u"("))
                ++depth;
            else if (toks[j].isSymbol(u")") && --depth < 0) {
                end = j;
                break;
            } else if (depth == 0 && toks[j].isSymbol(u";")) {
                end = j;
                break;
            }
        }
        // The spaces are part of the token because tokens are joined as they stand; without them
        // LIMIT would run into the word before it.
        toks.insert(end, make(Kind::Word, QStringLiteral(" LIMIT ") + count + u' '));
    }
}

// A comparison whose left side is an expression (it has no collation of its own) compares texts
// with the application's rule: the right side's first term gets the collation.
void collateComparisons(QList<SqlToken>& toks) {
    static const QStringList comparisons{"=", "<>", "<", ">", "<=", ">=", "!="};
    for (int k = 0; k < toks.size(); ++k) {
        if (toks[k].kind != Kind::Symbol || !comparisons.contains(toks[k].text)) continue;
        const int p = previousSolid(toks, k - 1);
        // Only a left side ending in ")" or in a text literal is handled; one that ends in a
        // column name is left to that column's own collation. So "jetleft(a, 2) = 'AB'" becomes
        // "jetleft(a, 2) = 'AB' COLLATE ITALIAN".
        if (p < 0 || !(toks[p].isSymbol(u")") || toks[p].kind == Kind::Text)) continue;
        // Signs are skipped because COLLATE is a postfix operator and has to follow a complete
        // term.
        int i = nextSolid(toks, k + 1);
        while (i < toks.size() && (toks[i].isSymbol(u"-") || toks[i].isSymbol(u"+")))
            i = nextSolid(toks, i + 1);
        // Nothing here is a term that COLLATE could follow: the right side is missing, a keyword,
        // null or a subquery's select.
        if (i >= toks.size() || isBoundaryWord(toks[i]) || toks[i].isWord(u"null") ||
            toks[i].isWord(u"select"))
            continue;
        int end = i;
        // Finds the term's last token: the closing parenthesis of a group or call, the last part
        // of a qualified name, or the token itself for a literal or parameter. Inserting any
        // earlier would split a call or a "table.field".
        if (toks[i].isSymbol(u"(")) {
            end = matchingClose(toks, i);
        } else if (toks[i].kind == Kind::Word || toks[i].kind == Kind::Name) {
            const int open = nextSolid(toks, i + 1);
            if (toks[i].kind == Kind::Word && open < toks.size() && toks[open].isSymbol(u"(")) {
                end = matchingClose(toks, open);
            } else {
                // table.field
                while (end + 2 < toks.size() && toks[end + 1].isSymbol(u".") &&
                       (toks[end + 2].kind == Kind::Word || toks[end + 2].kind == Kind::Name))
                    end += 2;
            }
        } else if (toks[i].kind == Kind::Symbol) {
            continue;
        }
        toks.insert(end + 1, make(Kind::Word, QStringLiteral(" COLLATE ITALIAN")));
    }
}

// Runs the token passes in a fixed order. The loop over single tokens comes first because it turns
// left( and right( into jetleft and jetright: "left" and "right" are boundary words, so the
// operand walks would otherwise stop before the function name and leave it outside the new call.
QString rewrite(const QString& dialectSql) {
    QList<SqlToken> toks = lexSql(dialectSql);
    for (int k = 0; k < toks.size(); ++k) {
        SqlToken& t = toks[k];
        switch (t.kind) {
        case Kind::Text:
            if (!t.closed) refuse(QStringLiteral("testo senza virgoletta di chiusura"));
            // The value is quoted afresh in SQLite's way, with inner quotes doubled: O'Brien
            // becomes 'O''Brien'.
            t.text = u'\'' + QString(t.value).replace(u'\'', QStringLiteral("''")) + u'\'';
            break;
        case Kind::Date:
            t.text = dateLiteral(t.value);
            // From here on a date is a text literal like any other, which collateComparisons
            // relies on when it looks at the left side of a comparison.
            t.kind = Kind::Text;
            break;
        case Kind::Word: {
            // A following "(" tells the functions from the keywords: "left(a, 2)" is renamed,
            // while "left join" stays as it is.
            const int next = nextSolid(toks, k + 1);
            const bool call = next < toks.size() && toks[next].isSymbol(u"(");
            if (t.isWord(u"true"))
                t.text = QStringLiteral("1");
            else if (t.isWord(u"false"))
                t.text = QStringLiteral("0");
            // Of one table's rows none is a copy of another: DISTINCTROW keeps them all.
            else if (t.isWord(u"distinctrow"))
                t.text.clear();
            else if (call && t.isWord(u"left"))
                t.text = QStringLiteral("jetleft");
            else if (call && t.isWord(u"right"))
                t.text = QStringLiteral("jetright");
            else if (call && t.isWord(u"isnull"))
                t.text = QStringLiteral("jetisnull");
            else if (t.isWord(u"delete") && next < toks.size() && toks[next].isSymbol(u"*")) {
                // SQLite takes no "*" between delete and from. The token is emptied rather than
                // removed, so the indexes of this loop stay valid.
                const int from = nextSolid(toks, next + 1);
                if (from < toks.size() && toks[from].isWord(u"from")) toks[next].text.clear();
            }
            break;
        }
        default:
            break;
        }
    }
    topToLimit(toks);
    operatorToFunction(toks, [](const SqlToken& t) { return t.isSymbol(u"\\"); }, QStringLiteral("jetintdiv"),
                       {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("&"), QStringLiteral("||"),
                        QStringLiteral("mod"), "=", "<>", "<", ">", "<=", ">=", "!="});
    operatorToFunction(toks, [](const SqlToken& t) { return t.isWord(u"mod"); }, QStringLiteral("jetmod"),
                       {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("&"), QStringLiteral("||"),
                        "=", "<>", "<", ">", "<=", ">=", "!="});
    operatorToFunction(toks, [](const SqlToken& t) { return t.isSymbol(u"&"); }, QStringLiteral("jetconcat"),
                       {"=", "<>", "<", ">", "<=", ">=", "!="});
    // Comes last because the passes above produce calls, and a comparison whose left side is now a
    // call needs the collation too.
    collateComparisons(toks);
    return joinTokens(toks);
}

// Accepts a name, bare or in brackets, optionally qualified, or a star. Unicode properties let \w
// match accented letters, so such names are not taken for computed columns.
bool isPlainColumn(const QString& item) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*((\[[^\]]*\]|[\w]+)\s*\.\s*)?(\*|\[[^\]]*\]|[\w]+)\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(item).hasMatch();
}

// Takes the masked item, so an "as" inside a quoted text is not mistaken for an alias.
bool hasAlias(const QString& maskedItem) {
    static const QRegularExpression re(QStringLiteral(R"(\bas\s+(\[[^\]]*\]|\w+)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(maskedItem).hasMatch();
}

// Names the unnamed computed columns of the outer select list.
QString nameComputedColumns(const QString& sql, const QString& masked) {
    // `masked` must be the masked form of this same `sql`, since items are measured on one and cut
    // from the other.
    static const QRegularExpression selectWord(QStringLiteral(R"(select\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fromWord(QStringLiteral(R"(from\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const int select = findTopLevel(masked, selectWord, 0);
    if (select < 0) return sql;
    int listStart = select + 6;
    static const QRegularExpression quantifier(QStringLiteral(R"(^\s+(distinct|all)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    // A quantifier is skipped so that it does not become part of the first item, where "distinct
    // a" would look like an expression in need of a name.
    const auto q = quantifier.match(masked.mid(listStart));
    if (q.hasMatch()) listStart += q.capturedLength();
    int listEnd = findTopLevel(masked, fromWord, listStart);
    if (listEnd < 0) listEnd = masked.size();

    QList<QPair<int, int>> items; // [start, end) in the text
    int depth = 0, start = listStart;
    for (int i = listStart; i < listEnd; ++i) {
        const QChar c = masked[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            // Commas inside parentheses separate arguments, not columns, so only those at depth 0
            // close an item.
            items.push_back({start, i});
            start = i + 1;
        }
    }
    items.push_back({start, listEnd});

    QString out = sql;
    int counter = 1000 + int(items.size()) - 1;
    // Going from the last item to the first keeps the earlier offsets valid while text is
    // inserted. The numbers given here are provisional and follow the position: in "a, b+1, c*2"
    // the computed items get 1001 and 1002, and the pass below makes them 1000 and 1001.
    for (int k = int(items.size()) - 1; k >= 0; --k, --counter) {
        const auto [s, e] = items[k];
        const QString item = sql.mid(s, e - s);
        if (item.trimmed().isEmpty() || isPlainColumn(item) || hasAlias(masked.mid(s, e - s))) continue;
        // Steps back over trailing blanks so that the alias follows the expression directly and
        // the space before "from" is kept.
        int end = e;
        while (end > s && out[end - 1].isSpace())
            --end;
        out.insert(end, QStringLiteral(" AS Expr%1").arg(counter));
    }
    // Jet numbers only the unnamed columns, in order: renumber them from 1000.
    static const QRegularExpression placeholder(QStringLiteral(R"( AS Expr(\d{4}))"));
    int next = 1000;
    QString renumbered;
    int last = 0;
    auto it = placeholder.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        renumbered += out.mid(last, m.capturedStart() - last);
        renumbered += QStringLiteral(" AS Expr%1").arg(next++);
        last = m.capturedEnd();
    }
    renumbered += out.mid(last);
    return renumbered;
}

} // namespace

// Replaces each quoted token with as many "x" as it has characters: "f('a)b', c)" becomes
// "f(xxxxx, c)". Commas, parentheses and keywords inside quotes can then no longer mislead a
// search, and every offset stays the same.
QString maskQuoted(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    for (const SqlToken& t : lexSql(sql)) {
        const bool quoted = t.kind == SqlToken::Kind::Text || t.kind == SqlToken::Kind::Name ||
                            t.kind == SqlToken::Kind::Date || t.kind == SqlToken::Kind::Field;
        out += quoted ? QString(t.text.size(), u'x') : t.text;
    }
    return out;
}

// Offset of the first match of `keyword` outside parentheses, or -1. Depth is counted from `from`,
// so that offset must itself lie at the level to be searched, and the text must be masked first.
int findTopLevel(const QString& masked, const QRegularExpression& keyword, int from) {
    int depth = 0;
    for (int i = from; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (i == 0 || !isWordChar(masked[i - 1])) &&
                 keyword
                     .match(masked, i, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch())
            return i;
    }
    return -1;
}

namespace {

// The length of a like pattern's literal beginning, before its first wildcard.
int likeCut(const QString& pattern) {
    int cut = 0;
    while (cut < pattern.size() && !QStringView(u"*?#[").contains(pattern[cut]))
        ++cut;
    return cut;
}

// How a "like ?" with a typed pattern is run: as written ('n'), as an equality ('e'), as a range of
// the column's index alone ('r'), or as that range with the like kept ('l').
char likeForm(const QString& pattern, int cut) {
    // This test comes before the one for 'n', so an empty pattern, whose cut is also 0, is an
    // equality. Otherwise "Rossi" gives 'e', "*ssi" gives 'n' and "R?ssi" gives 'l'.
    if (cut == pattern.size()) return 'e';
    if (cut == 0) return 'n';
    // "prefix*" where the range holds only texts beginning with the prefix: the range alone. A prefix
    // that reads as a number is compared with a number column as that number (SQLite's affinity), so
    // its range there is every number from it up: the like is kept to tell the numbers that start
    // with it.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    const QString prefix = pattern.left(cut);
    // The first wildcard is the last character here, so a single "*" is the only one in the
    // pattern. "Ro*" gives 'r' if likePrefixIsExact agrees, while "12*" keeps its like and gives
    // 'l'.
    if (cut == pattern.size() - 1 && pattern[cut] == u'*' && likePrefixIsExact(prefix) &&
        !number.match(prefix).hasMatch())
        return 'r';
    return 'l';
}

// What a text's "?" parameters are, worked out once per text: windows run the same few texts again
// and again. `rewritten` keeps the text run for each combination of forms its likes take.
struct LikePlan {
    QList<SqlToken> tokens;
    QVector<int> parameters;  // token of each "?"
    QVector<bool> plainLike;  // "column like ?" without ESCAPE
    // The key holds one form letter per parameter, in order: "nr" leaves the first as written and
    // turns the second into a range.
    QHash<QByteArray, QString> rewritten;
};

// The returned reference points into this thread's cache, and a later call may move or clear the
// entries, so it must not be kept across calls.
LikePlan& likePlanOf(const QString& sql) {
    thread_local QHash<QString, LikePlan> cache;
    if (const auto it = cache.find(sql); it != cache.end()) return it.value();
    // At the limit the whole cache is dropped, which needs no record of which texts were used
    // last.
    if (cache.size() >= caps::kKeptLikePlans) cache.clear();
    LikePlan plan;
    plan.tokens = lexSql(sql);
    const QList<SqlToken>& toks = plan.tokens;
    for (int k = 0; k < toks.size(); ++k) {
        if (toks[k].kind != Kind::Parameter) continue;
        const int like = previousSolid(toks, k - 1);
        const int column = like >= 0 ? previousSolid(toks, like - 1) : -1;
        const int after = nextSolid(toks, k + 1);
        plan.parameters << k;
        // The token before "like" must be a name. In "name not like ?" it is the boundary word
        // "not", and in "f(name) like ?" a parenthesis, so both are left as written.
        plan.plainLike << (like >= 0 && toks[like].isWord(u"like") && column >= 0 &&
                           (toks[column].kind == Kind::Name ||
                            (toks[column].kind == Kind::Word && !isBoundaryWord(toks[column]))) &&
                           (after >= toks.size() || !toks[after].isWord(u"escape")));
    }
    return cache.insert(sql, plan).value();
}

// The text with each like written in the form `forms` gives it.
QString rewriteLikes(const LikePlan& plan, const QByteArray& forms) {
    // Works on a copy and only changes or empties texts, never adding or removing tokens, because
    // `parameters` holds indexes into this list.
    QList<SqlToken> toks = plan.tokens;
    for (int p = 0; p < plan.parameters.size(); ++p) {
        const char form = forms[p];
        if (form == 'n') continue;
        const int k = plan.parameters[p];
        const int like = previousSolid(toks, k - 1);
        const int column = previousSolid(toks, like - 1);
        if (form == 'e') {
            toks[like].text = QStringLiteral("COLLATE ITALIAN =");
            continue;
        }
        // The column as written, with its table when qualified.
        int first = column;
        while (first >= 2 && toks[first - 1].isSymbol(u".") &&
               (toks[first - 2].kind == Kind::Word || toks[first - 2].kind == Kind::Name))
            first -= 2;
        const QString name = joinTokens(toks.mid(first, column - first + 1));
        if (form == 'r') {
            // The outer parentheses keep the pair together when a NOT stands before it or an OR
            // beside it. Everything up to the "?" is emptied, since this one token now carries the
            // whole condition.
            toks[first].text = QStringLiteral("(%1 COLLATE ITALIAN >= ? AND %1 COLLATE ITALIAN < ?)").arg(name);
            for (int t = first + 1; t <= k; ++t)
                toks[t].text.clear();
            continue;
        }
        // The original like stays as a third condition, closed by the parenthesis added to its
        // "?". Its pattern is therefore bound after the two bounds, the order in which
        // useIndexForLike lists them.
        toks[first].text =
            QStringLiteral("(%1 COLLATE ITALIAN >= ? AND %1 COLLATE ITALIAN < ? AND ").arg(name) + toks[first].text;
        toks[k].text = QStringLiteral("?)");
    }
    return joinTokens(toks);
}

} // namespace

void useIndexForLike(QString& sql, QVariantList& params) {
    // A cheap test that spares texts without any like the lexing and the cache lookup.
    if (!sql.contains(QLatin1String("like"), Qt::CaseInsensitive)) return;
    LikePlan& plan = likePlanOf(sql);
    QByteArray forms(plan.parameters.size(), 'n');
    QVariantList out;
    bool changed = false;
    for (int p = 0; p < plan.parameters.size(); ++p) {
        const QVariant value = params.value(p);
        // Only a text value can be read as a pattern; a number or a null leaves its like as
        // written.
        if (plan.plainLike[p] && value.typeId() == QMetaType::QString) {
            const QString pattern = value.toString();
            const int cut = likeCut(pattern);
            forms[p] = likeForm(pattern, cut);
            changed = changed || forms[p] != 'n';
            if (forms[p] == 'r' || forms[p] == 'l') {
                const QString prefix = pattern.left(cut);
                // The range runs from the prefix up to the prefix followed by the highest code
                // point. For "Ro*" the two bounds replace the pattern; in form 'l' the pattern is
                // added after them.
                out << prefix << QString(prefix + QString::fromUcs4(U"\U0010FFFF"));
                if (forms[p] == 'r') continue;
            }
        }
        out << value;
    }
    // With every form 'n' the text and the parameters are left exactly as they came.
    if (!changed) return;
    // Values beyond the text's last "?" are carried over unchanged.
    for (qsizetype p = plan.parameters.size(); p < params.size(); ++p)
        out << params[p];
    auto it = plan.rewritten.find(forms);
    if (it == plan.rewritten.end()) it = plan.rewritten.insert(forms, rewriteLikes(plan, forms));
    sql = it.value();
    params = out;
}

QString translateSql(const QString& dialectSql) {
    // Columns are named after the rewriting, and the mask is made from the rewritten text, because
    // the offsets have to fit that text and not the dialect's.
    const QString sql = rewrite(dialectSql);
    return nameComputedColumns(sql, maskQuoted(sql));
}

} // namespace db
