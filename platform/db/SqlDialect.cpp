#include "SqlDialect.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Converts "#mm/dd/yyyy[ hh:mm[:ss]]#" into 'yyyy-mm-dd[ hh:mm:ss]'; empty when it is no date.
QString dateLiteral(const QString& inner) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(inner);
    if (!m.hasMatch()) return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    QString out = QStringLiteral("'%1-%2-%3")
                      .arg(year, 4, 10, QLatin1Char('0'))
                      .arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0'))
                      .arg(m.captured(2).toInt(), 2, 10, QLatin1Char('0'));
    if (!m.captured(4).isEmpty())
        out += QStringLiteral(" %1:%2:%3")
                   .arg(m.captured(4).toInt(), 2, 10, QLatin1Char('0'))
                   .arg(m.captured(5))
                   .arg(m.captured(6).isEmpty() ? QStringLiteral("00") : m.captured(6));
    return out + u'\'';
}

// Splits text into code runs and protected runs (string literals and bracketed names), so the
// rewriting below never touches what stands inside quotes or brackets.
struct Piece {
    QString text;
    bool code;
};

QList<Piece> split(const QString& sql) {
    QList<Piece> pieces;
    QString code;
    auto flush = [&] {
        if (!code.isEmpty()) pieces.push_back({code, true});
        code.clear();
    };
    for (int i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            flush();
            QString lit(u'\'');
            int j = i + 1;
            for (; j < sql.size(); ++j) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        lit += c == u'\'' ? QStringLiteral("''") : QStringLiteral("\"");
                        ++j;
                        continue;
                    }
                    break;
                }
                if (c == u'"' && sql[j] == u'\'')
                    lit += QStringLiteral("''");
                else
                    lit += sql[j];
            }
            lit += u'\'';
            pieces.push_back({lit, false});
            i = j + 1;
        } else if (c == u'[') {
            flush();
            int j = sql.indexOf(u']', i + 1);
            if (j < 0) j = sql.size() - 1;
            pieces.push_back({sql.mid(i, j - i + 1), false});
            i = j + 1;
        } else if (c == u'#') {
            const int j = sql.indexOf(u'#', i + 1);
            const QString lit = j > i ? dateLiteral(sql.mid(i + 1, j - i - 1)) : QString();
            if (lit.isEmpty()) {
                code += c;
                ++i;
            } else {
                flush();
                pieces.push_back({lit, false});
                i = j + 1;
            }
        } else {
            code += c;
            ++i;
        }
    }
    flush();
    return pieces;
}

QString rewriteCode(QString code) {
    static const QRegularExpression deleteStar(QStringLiteral(R"(\bdelete\s+\*\s+from\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trueWord(QStringLiteral(R"(\btrue\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression falseWord(QStringLiteral(R"(\bfalse\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression modWord(QStringLiteral(R"(\bmod\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression distinctRow(QStringLiteral(R"(\bdistinctrow\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    code.replace(deleteStar, QStringLiteral("DELETE FROM"));
    code.replace(trueWord, QStringLiteral("1"));
    code.replace(falseWord, QStringLiteral("0"));
    code.replace(modWord, QStringLiteral("%"));
    code.replace(distinctRow, QStringLiteral("DISTINCT"));
    code.replace(u'&', QStringLiteral("||"));
    return code;
}

bool isPlainColumn(const QString& item) {
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*((\[[^\]]*\]|[\w]+)\s*\.\s*)?(\*|\[[^\]]*\]|[\w]+)\s*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re.match(item).hasMatch();
}

bool hasAlias(const QString& maskedItem) {
    static const QRegularExpression re(QStringLiteral(R"(\bas\s+(\[[^\]]*\]|\w+)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(maskedItem).hasMatch();
}

// Names the unnamed computed columns of the outer select list.
QString nameComputedColumns(const QString& sql, const QString& masked) {
    static const QRegularExpression selectWord(QStringLiteral(R"(select\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fromWord(QStringLiteral(R"(from\b)"), QRegularExpression::CaseInsensitiveOption);
    const int select = findTopLevel(masked, selectWord, 0);
    if (select < 0) return sql;
    int listStart = select + 6;
    static const QRegularExpression quantifier(QStringLiteral(R"(^\s+(distinct|all)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto q = quantifier.match(masked.mid(listStart));
    if (q.hasMatch()) listStart += q.capturedLength();
    int listEnd = findTopLevel(masked, fromWord, listStart);
    if (listEnd < 0) listEnd = masked.size();

    QList<QPair<int, int>> items; // [start, end) in the text
    int depth = 0, start = listStart;
    for (int i = listStart; i < listEnd; ++i) {
        const QChar c = masked[i];
        if (c == u'(') ++depth;
        else if (c == u')') --depth;
        else if (c == u',' && depth == 0) {
            items.push_back({start, i});
            start = i + 1;
        }
    }
    items.push_back({start, listEnd});

    QString out = sql;
    int counter = 1000 + int(items.size()) - 1;
    for (int k = int(items.size()) - 1; k >= 0; --k, --counter) {
        const auto [s, e] = items[k];
        const QString item = sql.mid(s, e - s);
        if (item.trimmed().isEmpty() || isPlainColumn(item) || hasAlias(masked.mid(s, e - s))) continue;
        int end = e;
        while (end > s && out[end - 1].isSpace()) --end;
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

QString maskQuoted(const QString& sql) {
    QString out = sql;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        int end = i;
        if (c == u'\'' || c == u'"') {
            end = i + 1;
            while (end < out.size()) {
                if (out[end] == c) {
                    if (end + 1 < out.size() && out[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
        } else if (c == u'[') {
            end = out.indexOf(u']', i);
            if (end < 0) end = out.size() - 1;
        } else {
            continue;
        }
        for (int k = i; k <= end && k < out.size(); ++k) out[k] = u'x';
        i = end;
    }
    return out;
}

int findTopLevel(const QString& masked, const QRegularExpression& keyword, int from) {
    int depth = 0;
    for (int i = from; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (c == u'(') ++depth;
        else if (c == u')') --depth;
        else if (depth == 0 && (i == 0 || !isWordChar(masked[i - 1])) &&
                 keyword.match(masked, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                     .hasMatch())
            return i;
    }
    return -1;
}

QString translateSql(const QString& dialectSql) {
    const QList<Piece> pieces = split(dialectSql);
    QString sql, masked;
    for (const Piece& p : pieces) {
        if (p.code) {
            const QString code = rewriteCode(p.text);
            sql += code;
            masked += code;
        } else {
            sql += p.text;
            masked += QString(p.text.size(), u'x');
        }
    }
    return nameComputedColumns(sql, masked);
}

} // namespace db
