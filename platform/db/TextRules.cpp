/*
 * Gives SQLite the application's rules for text, like patterns, dates and numbers, by registering
 * a collation and a set of SQL functions on a connection. Characters pass through one lower-casing
 * step, shared by the collation and the like matcher, and the collation adds accent-free base
 * letters to order accents after letters. Like patterns are compiled to tokens, with a faster path
 * for a plain search inside a text. The same comparison and matching are offered to C++ callers,
 * so results computed in memory agree with those of SQL. Registration comes before any statement
 * that uses these names.
 */
#include "TextRules.h"

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>
#include <array>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace db {

namespace {

// Lower-case and accent-free forms of the Latin code points, computed once.
struct FoldTable {
    // Covers the code points up to U+024F, the end of Latin Extended-B; both arrays are indexed by
    // code point.
    static constexpr int Size = 0x250;
    char32_t lower[Size];
    char32_t base[Size];
    FoldTable() {
        for (int c = 0; c < Size; ++c) {
            const QChar ch(c);
            const char32_t l = ch.toLower().unicode();
            lower[c] = l;
            char32_t b = l;
            const QString d = QChar(char16_t(l)).decomposition();
            // Only a canonical decomposition counts: "é" is "e" plus an accent, so its base is
            // "e". A compatibility form such as "ª" stays a letter of its own.
            if (!d.isEmpty() && QChar(char16_t(l)).decompositionTag() == QChar::Canonical)
                b = d.at(0).toLower().unicode();
            base[c] = b;
        }
    }
};

const FoldTable& folds() {
    // Built at the first call; C++ makes the setup of a local static run once even with several
    // threads.
    static const FoldTable table;
    return table;
}

inline char32_t lowerOf(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c < char32_t(FoldTable::Size)) return folds().lower[c];
    // QChar holds 16 bits, so a code point above U+FFFF would be cut; it is returned unchanged and
    // its case counts.
    if (c > 0xFFFF) return c;
    return QChar(char16_t(c)).toLower().unicode();
}

// Expects a character already lower-cased. Past the table a letter is its own base, so an accent
// there makes a different letter and not a variant.
inline char32_t baseOf(char32_t lower) {
    if (lower < 0x80) return lower;
    if (lower < char32_t(FoldTable::Size)) return folds().base[lower];
    return lower;
}

// Decodes one UTF-8 code point; malformed bytes read as themselves.
inline char32_t decode(const unsigned char* s, int n, int& i) {
    // Always moves i on by at least one byte, which is what lets the callers' loops end. The bytes
    // C3 A9 give (0x03 << 6) | 0x29 = 0xE9, "é".
    const unsigned char c = s[i++];
    if (c < 0x80) return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    // A sequence cut off by the end of the text stops there and never reads past n.
    for (int k = 0; k < extra && i < n; ++k)
        cp = (cp << 6) | (s[i++] & 0x3F);
    return cp;
}

// Compares in two levels. The first different base letter decides, then the length; case never
// counts. The first accent difference is only remembered and settles a tie: "caffè" comes after
// "caffe" but before "caffeb", because the extra letter outweighs the accent.
int compareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb) {
    int i = 0, j = 0, secondary = 0;
    while (i < na && j < nb) {
        const char32_t la = lowerOf(decode(a, na, i));
        const char32_t lb = lowerOf(decode(b, nb, j));
        if (la == lb) continue;
        const char32_t ba = baseOf(la), bb = baseOf(lb);
        if (ba != bb) return ba < bb ? -1 : 1;
        if (secondary == 0) secondary = la < lb ? -1 : 1;
    }
    if (i < na) return 1;
    if (j < nb) return -1;
    // Zero only when the texts are equal apart from case; were accents to give zero too, a unique
    // index under this collation would refuse "però" beside "pero".
    return secondary;
}

int collate(void*, int na, const void* a, int nb, const void* b) {
    return compareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// A compiled like pattern.
struct LikeToken {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Class } kind;
    char32_t ch = 0;
    bool negate = false;
    QVector<QPair<char32_t, char32_t>> ranges;
    bool matches(char32_t c) const {
        switch (kind) {
        case Literal:
            return c == ch;
        case AnyOne:
            return true;
        case Digit:
            // Plain ASCII digits only; digits of other scripts do not match "#".
            return c >= '0' && c <= '9';
        case Class: {
            bool in = false;
            for (const auto& r : ranges)
                if (c >= r.first && c <= r.second) {
                    in = true;
                    break;
                }
            // Negation turns the outcome for the whole set, so a negated class still takes exactly
            // one character.
            return in != negate;
        }
        case AnyRun:
            return true;
        }
        return false;
    }
};

// Works on whole code points, not UTF-16 halves, so that "?" stands for one character outside the
// basic plane too. The text side uses the same lowerOf, which makes matching ignore case.
QVector<char32_t> lowered(const QString& s) {
    QVector<char32_t> out;
    out.reserve(s.size());
    for (char32_t c : s.toUcs4())
        out.push_back(lowerOf(c));
    return out;
}

// Turns a pattern into tokens: "*" any run, "?" one character, "#" one digit, "[...]" one
// character of a set, anything else itself. There is no escape sign here: a special character is
// written as a set of one, "[*]".
QVector<LikeToken> compileLike(const QString& pattern) {
    const QVector<char32_t> p = lowered(pattern);
    QVector<LikeToken> tokens;
    for (int i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == '*') {
            // Neighbouring stars become one, so matchTokens and compilePattern never meet two in a
            // row.
            if (tokens.isEmpty() || tokens.last().kind != LikeToken::AnyRun)
                tokens.push_back({LikeToken::AnyRun});
        } else if (c == '?') {
            tokens.push_back({LikeToken::AnyOne});
        } else if (c == '#') {
            tokens.push_back({LikeToken::Digit});
        } else if (c == '[') {
            int close = -1;
            // A "]" right after the "[" belongs to the set: "[]a]" holds "]" and "a" and closes at
            // the last bracket.
            for (int k = i + 1; k < p.size(); ++k)
                if (p[k] == ']' && k > i + 1) {
                    close = k;
                    break;
                }
            if (close < 0) {
                // An unclosed "[" stands for itself, and what follows it is read as ordinary
                // pattern.
                tokens.push_back({LikeToken::Literal, c});
                continue;
            }
            LikeToken t{LikeToken::Class};
            int k = i + 1;
            // The "!" negates only when something follows it inside the set: "[!a]" is anything
            // but "a", while "[!]" is the exclamation mark itself.
            if (p[k] == '!' && k + 1 < close) {
                t.negate = true;
                ++k;
            }
            for (; k < close; ++k) {
                // A range needs both ends: "[a-z]" is one pair, but in "[a-]" the dash is an
                // ordinary member. Bounds compare by code point, so "à" is outside a-z.
                if (k + 2 < close && p[k + 1] == '-') {
                    t.ranges.push_back({p[k], p[k + 2]});
                    k += 2;
                } else {
                    t.ranges.push_back({p[k], p[k]});
                }
            }
            tokens.push_back(t);
            i = close;
        } else {
            tokens.push_back({LikeToken::Literal, c});
        }
    }
    return tokens;
}

// Matches UTF-8 text against a compiled pattern without allocating: "*" backtracks to the
// last star only, which is enough because every other token matches exactly one character.
bool matchTokens(const QVector<LikeToken>& tokens, const unsigned char* s, int n) {
    // t is a byte offset and p a token index; starP and starT remember the last star and where its
    // rest was last tried. With "a*bc" on "abbc", the rest "bc" is tried at offset 1, fails on the
    // second "b", is tried again at 2 and reaches the end.
    int t = 0, p = 0, starP = -1, starT = -1;
    const int np = tokens.size();
    while (t < n) {
        if (p < np && tokens[p].kind == LikeToken::AnyRun) {
            if (p + 1 == np) return true; // a closing "*" takes the rest, whatever it is
            starP = p++;
            starT = t;
            continue;
        }
        // Decodes from a copy of the offset, so a mismatch leaves t where it was.
        int next = t;
        const char32_t c = lowerOf(decode(s, n, next));
        if (p < np && tokens[p].matches(c)) {
            t = next;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            // Called only to move starT over one whole character: the star takes it in, and the
            // rest is tried from the next one.
            decode(s, n, starT);
            t = starT;
        } else {
            return false;
        }
    }
    // The text is used up; stars still left match nothing, any other token left means failure.
    while (p < np && tokens[p].kind == LikeToken::AnyRun)
        ++p;
    return p == np;
}

// A compiled like pattern; "*text*", the search for a word, is matched as a search for the text
// in the lower-cased value.
struct CompiledLike {
    QVector<LikeToken> tokens;
    bool contains = false;
    QByteArray inner; // the text between the stars, lower-cased, in UTF-8
};

CompiledLike compilePattern(const QString& pattern) {
    CompiledLike c;
    c.tokens = compileLike(pattern);
    const QVector<LikeToken>& t = c.tokens;
    // Three tokens at least, a star at each end and something between: a lone "*" stays with the
    // token matcher.
    c.contains = t.size() >= 3 && t.first().kind == LikeToken::AnyRun && t.last().kind == LikeToken::AnyRun;
    QVector<char32_t> inner;
    // The first token that is not a literal clears the flag and ends the loop: "*casa*" becomes a
    // search for "casa", "*ca?a*" does not.
    for (int i = 1; c.contains && i + 1 < t.size(); ++i) {
        c.contains = t[i].kind == LikeToken::Literal;
        inner.push_back(t[i].ch);
    }
    if (c.contains) c.inner = QString::fromUcs4(inner.constData(), inner.size()).toUtf8();
    return c;
}

// Writes c in UTF-8 at `out`; returns the end.
char* putUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

bool matchLike(const CompiledLike& like, const unsigned char* s, int n) {
    if (!like.contains) return matchTokens(like.tokens, s, n);
    // Lower-cased character by character as the pattern was, so equal characters have equal bytes.
    static const std::array<char32_t, 128> ascii = [] {
        std::array<char32_t, 128> lower{};
        for (char32_t c = 0; c < 128; ++c)
            lower[c] = lowerOf(c);
        return lower;
    }();
    // Four bytes for each input byte are enough, as a decoded character uses up at least one byte
    // and putUtf8 writes at most four. Texts up to 256 bytes stay on the stack.
    QVarLengthArray<char, 1024> folded(qsizetype(n) * 4);
    char* out = folded.data();
    for (int t = 0; t < n;) {
        if (s[t] < 0x80)
            out = putUtf8(out, ascii[s[t++]]);
        else
            out = putUtf8(out, lowerOf(decode(s, n, t)));
    }
    // Comparing bytes finds whole characters only, because in UTF-8 the first byte of a character
    // never looks like a following one.
    return memmem(folded.constData(), size_t(out - folded.constData()), like.inner.constData(),
                  size_t(like.inner.size()));
}

QString argText(sqlite3_value* v) {
    // Asks for the length explicitly, so a zero inside the text does not end it. A Null gives an
    // empty string: functions that must tell the two apart test the type first.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// SQLite calls it for "x like y" with the pattern first and the text second. A Null on either side
// gives Null, which a where clause does not select.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 3) {
        // like ... ESCAPE 'c': the character after c stands for itself.
        const QString escape = argText(argv[2]);
        if (escape.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE richiede un solo carattere", -1);
            return;
        }
        const QString pattern = argText(argv[0]);
        QString literal;
        for (int i = 0; i < pattern.size(); ++i) {
            // Rewrites the escape into the set form: with "\" as the escape sign, "50\*" becomes
            // "50[*]". Wildcards without the sign keep their meaning, and a sign at the very end
            // stands for itself.
            if (pattern[i] == escape[0] && i + 1 < pattern.size()) {
                literal += likeEscape(pattern.mid(++i, 1), u"*?#[");
                continue;
            }
            literal += pattern[i];
        }
        sqlite3_result_int(ctx, likeMatch(literal, argText(argv[1])) ? 1 : 0);
        return;
    }
    // The compiled pattern stays attached to the first argument, so a constant pattern is compiled
    // once for many rows. SQLite drops it when the argument may change.
    auto* compiled = static_cast<CompiledLike*>(sqlite3_get_auxdata(ctx, 0));
    if (!compiled) {
        compiled = new CompiledLike(compilePattern(argText(argv[0])));
        sqlite3_set_auxdata(ctx, 0, compiled, [](void* p) { delete static_cast<CompiledLike*>(p); });
        // Read back and not reused, since SQLite owns the object from the call above and may
        // already have deleted it.
        compiled = static_cast<CompiledLike*>(sqlite3_get_auxdata(ctx, 0));
        if (!compiled) {
            // SQLite may drop the auxiliary data at once; match without caching then.
            sqlite3_result_int(ctx, likeMatch(argText(argv[0]), argText(argv[1])) ? 1 : 0);
            return;
        }
    }
    // The value's bytes as stored: no copy to end them with a zero.
    const auto* text = static_cast<const unsigned char*>(sqlite3_value_blob(argv[1]));
    sqlite3_result_int(ctx, matchLike(*compiled, text, sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

// Date parts of a stored date ("yyyy-mm-dd" with an optional time).
QDate dateArg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return {};
    const QString s = argText(v);
    // The first ten characters are the date: "2024-03-05 10:30:00" is read as 2024-03-05.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid()) {
        // Second chance for dates not in ISO form. If this fails too, the date returned is invalid
        // and each caller decides what that means.
        if (auto parsed = money::parseDate(s.left(10))) d = *parsed;
    }
    return d;
}

void datePart(sqlite3_context* ctx, sqlite3_value* v, int part) {
    const QDate d = dateArg(v);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Part 0 is the year, 1 the month, any other the day.
    sqlite3_result_int(ctx, part == 0 ? d.year() : part == 1 ? d.month() : d.day());
}

// Clears ok for a Null and for text that is no number; the zero returned then is no result, so
// callers look at ok first.
double numberArg(sqlite3_value* v, bool* ok = nullptr) {
    if (ok) *ok = true;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        if (ok) *ok = false;
        return 0;
    default: {
        if (auto n = money::parseNumber(argText(v))) return *n;
        if (ok) *ok = false;
        return 0;
    }
    }
}

// A value as text, numbers the one way the program writes them.
QString valueText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return money::numberText(sqlite3_value_double(v));
    default:
        return argText(v);
    }
}

void resultNumber(sqlite3_context* ctx, double x) {
    // A whole result goes back as an INTEGER. The limit lies just below 2^53 (about 9.007e15), up
    // to which a double holds every whole number exactly.
    if (std::floor(x) == x && std::fabs(x) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(x));
    else
        sqlite3_result_double(ctx, x);
}

// Deterministic promises the same result for the same arguments; SQLite may then compute a
// constant call once and accept the function in an index. A function that reads the clock or other
// state must not be registered this way.
template <typename F> void reg(sqlite3* h, const char* name, int n, F f) {
    sqlite3_create_function_v2(h, name, n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f, nullptr, nullptr,
                               nullptr);
}

// Without the promise SQLite may not reuse an earlier result.
void regVolatile(sqlite3* h, const char* name, int n, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
    sqlite3_create_function_v2(h, name, n, SQLITE_UTF8, nullptr, f, nullptr, nullptr, nullptr);
}

} // namespace

// The same order as the ITALIAN collation, so a list sorted in memory agrees with "order by" under
// it.
int compareText(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                       reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size()));
}

// Case is ignored but accents count: "CITTÀ" equals "città", not "citta".
bool sameText(const QString& a, const QString& b) {
    return compareText(a, b) == 0;
}

// Tells whether a prefix has only characters without accented variants, so that the collation and
// like agree on it. For like, "a" and "à" are different letters, while the collation sorts them
// together and lets the accent break ties. "b12" passes; "ba" fails because of its "a".
bool likePrefixIsExact(const QString& prefix) {
    // The lower-case letters that share each base letter (a: a, à, á, ...), counted once.
    static const QHash<char32_t, int> sharing = [] {
        QHash<char32_t, int> count;
        QSet<char32_t> seen;
        for (int c = 0; c < FoldTable::Size; ++c) {
            const char32_t l = folds().lower[c];
            // Capital and small letter share one lower-case form, which must be counted once or
            // "b" would seem shared.
            if (seen.contains(l)) continue;
            seen.insert(l);
            ++count[baseOf(l)];
        }
        return count;
    }();
    for (char32_t c : prefix.toUcs4()) {
        // Characters outside the table have no count and are taken as alone, in line with baseOf,
        // which gives them back unchanged.
        const char32_t l = lowerOf(c);
        if (baseOf(l) != l || sharing.value(l, 1) > 1) return false;
    }
    return true;
}

// Compiles the pattern at every call; a loop over many texts pays for it each time.
bool likeMatch(const QString& pattern, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return matchLike(compilePattern(pattern), reinterpret_cast<const unsigned char*>(utf8.constData()),
                       int(utf8.size()));
}

// Puts each special character in a set of one: "a*b" becomes "a[*]b" when "*" is among them.
QString likeEscape(const QString& text, QStringView special) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (special.contains(c)) {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

QString likeLiteral(const QString& text) {
    // "]" needs no brackets, since it has a meaning only after an open "[".
    return likeEscape(text, u"*?#[");
}

void registerTextRules(sqlite3* h) {
    // An index built under this collation is stored in its order: a change to compareUtf8 or the
    // fold tables calls for rebuilding such indexes.
    sqlite3_create_collation_v2(h, "ITALIAN", SQLITE_UTF8, nullptr, collate, nullptr);
    // SQLite runs its like operator through the functions of this name, the three-argument one for
    // ESCAPE, so registering them changes the operator itself.
    reg(h, "like", 2, likeFunction);
    reg(h, "like", 3, likeFunction);
    reg(h, "year", 1, [](sqlite3_context* c, int, sqlite3_value** v) { datePart(c, v[0], 0); });
    reg(h, "month", 1, [](sqlite3_context* c, int, sqlite3_value** v) { datePart(c, v[0], 1); });
    reg(h, "day", 1, [](sqlite3_context* c, int, sqlite3_value** v) { datePart(c, v[0], 2); });
    reg(h, "int", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        resultNumber(c, money::jetInt(x));
    });
    reg(h, "fix", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        resultNumber(c, money::fix(x));
    });
    reg(h, "nz", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        // The default is the number 0, even when the argument is a text column.
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_int(c, 0);
        sqlite3_result_value(c, v[0]);
    });
    reg(h, "nz", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        // Hands the chosen value on as it is, with its type.
        sqlite3_result_value(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? v[1] : v[0]);
    });
    reg(h, "val", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        resultNumber(c, money::leadingNumber(argText(v[0])));
    });
    reg(h, "cdbl", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        // Stays a REAL even when whole, unlike resultNumber: in SQLite 3.0 / 2 is 1.5, while 3 / 2
        // is 1.
        sqlite3_result_double(c, x);
    });
    reg(h, "clng", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        // Rounds a half to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives
        // 4.
        sqlite3_result_int64(c, sqlite3_int64(std::nearbyint(x)));
    });
    reg(h, "cstr", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        resultText(c, valueText(v[0]));
    });
    // "a & b": texts joined, Null read as the empty text; Null only when both are Null.
    reg(h, "jetconcat", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL && sqlite3_value_type(v[1]) == SQLITE_NULL)
            return sqlite3_result_null(c);
        resultText(c, valueText(v[0]) + valueText(v[1]));
    });
    // "a mod b" and "a \ b" round their operands to whole numbers first (half to even).
    reg(h, "jetmod", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool okA, okB;
        const double a = numberArg(v[0], &okA), b = numberArg(v[1], &okB);
        if (!okA || !okB) return sqlite3_result_null(c);
        const double ia = std::nearbyint(a), ib = std::nearbyint(b);
        // Tested after rounding: a divisor of 0.4 counts as zero.
        if (ib == 0) return sqlite3_result_error(c, "Divisione per zero", -1);
        // The remainder takes the sign of the first operand: 19 mod 6.7 is 19 mod 7 = 5, and -7
        // mod 3 is -1.
        sqlite3_result_int64(c, sqlite3_int64(std::fmod(ia, ib)));
    });
    reg(h, "jetintdiv", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool okA, okB;
        const double a = numberArg(v[0], &okA), b = numberArg(v[1], &okB);
        if (!okA || !okB) return sqlite3_result_null(c);
        const double ia = std::nearbyint(a), ib = std::nearbyint(b);
        if (ib == 0) return sqlite3_result_error(c, "Divisione per zero", -1);
        sqlite3_result_int64(c, sqlite3_int64(std::trunc(ia / ib)));
    });
    reg(h, "jetisnull", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        sqlite3_result_int(c, sqlite3_value_type(v[0]) == SQLITE_NULL ? 1 : 0);
    });
    // Str: the number with a point for decimals and a leading blank for the sign of a positive one.
    reg(h, "str", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        // Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 is written 0.3.
        const QString digits = QString::number(x, 'g', 15);
        resultText(c, x < 0 ? digits : u' ' + digits);
    });
    reg(h, "ccur", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        sqlite3_result_double(c, money::roundHalfAway(x, 4));
    });
    reg(h, "cint", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return sqlite3_result_null(c);
        const double n = std::nearbyint(x);
        // The limits of a 16-bit integer apply to the rounded number: 32767.4 passes as 32767,
        // 32767.5 becomes 32768 and is an error.
        if (n < -32768 || n > 32767) return sqlite3_result_error(c, "Overflow", -1);
        sqlite3_result_int(c, int(n));
    });
    reg(h, "jetleft", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        // A negative count is taken as zero and gives an empty text.
        resultText(c, valueText(v[0]).left(qMax(0, sqlite3_value_int(v[1]))));
    });
    reg(h, "jetright", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        resultText(c, valueText(v[0]).right(qMax(0, sqlite3_value_int(v[1]))));
    });
    reg(h, "left", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        // Here a negative count gives the whole text, as QString::left does, and a real is written
        // SQLite's way and not through valueText.
        resultText(c, argText(v[0]).left(sqlite3_value_int(v[1])));
    });
    reg(h, "right", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        resultText(c, argText(v[0]).right(sqlite3_value_int(v[1])));
    });
    reg(h, "mid", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        // Positions count from 1, and a start below that is read as 1: mid("fattura", 4) is
        // "tura".
        resultText(c, argText(v[0]).mid(qMax(0, sqlite3_value_int(v[1]) - 1)));
    });
    reg(h, "mid", 3, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        resultText(c, argText(v[0]).mid(qMax(0, sqlite3_value_int(v[1]) - 1), sqlite3_value_int(v[2])));
    });
    reg(h, "len", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        // Counts UTF-16 units, the same units that left, right and mid cut by; a character above
        // U+FFFF counts as two.
        sqlite3_result_int(c, int(argText(v[0]).size()));
    });
    reg(h, "ucase", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        // Converts accented letters too, "à" to "À", where SQLite's built-in upper handles ASCII
        // alone.
        resultText(c, argText(v[0]).toUpper());
    });
    reg(h, "lcase", 1, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        resultText(c, argText(v[0]).toLower());
    });
    // Starts from the first of January, so adding months never meets a shorter month: (2024, 14,
    // 1) gives 2025-02-01, and (2024, 3, 0) gives 2024-02-29.
    reg(h, "dateserial", 3, [](sqlite3_context* c, int, sqlite3_value** v) {
        // Out-of-range months and days roll over, as the dialect's function does.
        const QDate d = QDate(sqlite3_value_int(v[0]), 1, 1)
                            .addMonths(sqlite3_value_int(v[1]) - 1)
                            .addDays(sqlite3_value_int(v[2]) - 1);
        resultText(c, d.toString(Qt::ISODate));
    });
    regVolatile(h, "now", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        resultText(c, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
    regVolatile(h, "date", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        // Local time. Only the call without arguments is replaced; date with arguments remains
        // SQLite's own.
        resultText(c, QDate::currentDate().toString(Qt::ISODate));
    });
    reg(h, "format", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
        const QString pattern = argText(v[1]);
        const QString lower = pattern.toLower();
        // One d, y or m anywhere in the pattern makes it a date pattern; otherwise the value is
        // formatted as a number. A value that cannot be read as the chosen kind comes back as its
        // own text.
        if (lower.contains(u'd') || lower.contains(u'y') || lower.contains(u'm')) {
            const QDate d = dateArg(v[0]);
            if (!d.isValid()) return resultText(c, argText(v[0]));
            // Qt reads "mm" as minutes and "MM" as the month, so "dd/mm/yyyy" must become
            // "dd/MM/yyyy".
            QString qt = lower;
            qt.replace(QStringLiteral("mmmm"), QStringLiteral("MMMM"))
                .replace(QStringLiteral("mm"), QStringLiteral("MM"));
            return resultText(c, money::italian().toString(d, qt));
        }
        bool ok;
        const double x = numberArg(v[0], &ok);
        if (!ok) return resultText(c, argText(v[0]));
        resultText(c, money::formatPattern(x, pattern));
    });
}

} // namespace db
