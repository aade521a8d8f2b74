/*
 * Cuts an SQL text into tokens in one pass from left to right. The first character of a token
 * picks its kind and a scan from there finds its end, so a keyword inside quotes or brackets is
 * never seen as a word. Each character lands in exactly one token's text, blanks included; joining
 * the tokens therefore gives the input back, and a caller may change some of them and rebuild the
 * rest as written.
 */
#include "SqlLexer.h"

#include <QRegularExpression>

namespace db {

namespace {

bool wordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool looksLikeDate(const QString& inner) {
    // Checks the shape only: 99/99/2024 passes. The year may stand first or last, and the time may
    // lack its seconds.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*\d{1,4}[/\-.]\d{1,2}[/\-.]\d{1,4}(\s+\d{1,2}[:.]\d{2}([:.]\d{2})?)?\s*$)"));
    return re.match(inner).hasMatch();
}

} // namespace

QList<SqlToken> lexSql(const QString& s, const SqlLexOptions& options) {
    QList<SqlToken> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        SqlToken t;
        t.position = i;
        int j = i + 1;
        if (c.isSpace()) {
            t.kind = SqlToken::Kind::Space;
            while (j < n && s.at(j).isSpace())
                ++j;
        } else if (c == u'\'' || c == u'"') {
            t.kind = SqlToken::Kind::Text;
            t.closed = false;
            for (; j < n; ++j) {
                if (s.at(j) != c) {
                    t.value += s.at(j);
                    continue;
                }
                // A doubled quote is one quote of the value, so 'l''ora' reads as l'ora; a single
                // one ends the literal.
                if (j + 1 < n && s.at(j + 1) == c) {
                    t.value += c;
                    ++j;
                    continue;
                }
                t.closed = true;
                ++j;
                break;
            }
        } else if (c == u'[') {
            t.kind = SqlToken::Kind::Name;
            const int close = int(s.indexOf(u']', i + 1));
            t.closed = close >= 0;
            // Without a closing bracket the token takes the rest of the text and is marked not
            // closed.
            j = close < 0 ? n : close + 1;
            t.value = s.mid(i + 1, (close < 0 ? n : close) - i - 1);
        } else if (c == u'{' && options.braces) {
            t.kind = SqlToken::Kind::Field;
            const int close = int(s.indexOf(u'}', i + 1));
            t.closed = close >= 0;
            j = close < 0 ? n : close + 1;
            t.value = s.mid(i + 1, (close < 0 ? n : close) - i - 1);
        } else if (c == u'#' && options.dates && s.indexOf(u'#', i + 1) > i &&
                   looksLikeDate(s.mid(i + 1, s.indexOf(u'#', i + 1) - i - 1))) {
            // A lone "#" never gets here: the search then gives -1, which is not above i, and the
            // sign falls through to a symbol.
            const int close = int(s.indexOf(u'#', i + 1));
            t.kind = SqlToken::Kind::Date;
            t.value = s.mid(i + 1, close - i - 1);
            j = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            t.kind = SqlToken::Kind::Number;
            // Starts again at the first character, which may be the point of ".5".
            j = i;
            while (j < n && s.at(j).isDigit())
                ++j;
            if (j < n && s.at(j) == u'.') {
                ++j;
                while (j < n && s.at(j).isDigit())
                    ++j;
            }
            // The exponent counts only with a digit behind it: "1e-3" is read whole here, "1e-x"
            // is not.
            if (j + 1 < n && (s.at(j) == u'e' || s.at(j) == u'E') &&
                (s.at(j + 1).isDigit() ||
                 ((s.at(j + 1) == u'+' || s.at(j + 1) == u'-') && j + 2 < n && s.at(j + 2).isDigit()))) {
                j += 2;
                while (j < n && s.at(j).isDigit())
                    ++j;
            }
            // "12abc" is one word-like run in SQLite's eyes: keep letters glued to the number.
            while (j < n && wordChar(s.at(j)))
                ++j;
        } else if (wordStart(c)) {
            t.kind = SqlToken::Kind::Word;
            while (j < n && wordChar(s.at(j)))
                ++j;
        } else if (c == u'?') {
            t.kind = SqlToken::Kind::Parameter;
        } else {
            t.kind = SqlToken::Kind::Symbol;
            const QString two = s.mid(i, 2);
            if (two == u"<>" || two == u"<=" || two == u">=" || two == u"||" || two == u"!=" || two == u"==")
                j = i + 2;
        }
        t.text = s.mid(i, j - i);
        if (t.kind == SqlToken::Kind::Word || t.kind == SqlToken::Kind::Number ||
            t.kind == SqlToken::Kind::Symbol)
            t.value = t.text;
        out << t;
        i = j;
    }
    return out;
}

QString joinTokens(const QList<SqlToken>& tokens) {
    QString out;
    for (const SqlToken& t : tokens)
        out += t.text;
    return out;
}

} // namespace db
