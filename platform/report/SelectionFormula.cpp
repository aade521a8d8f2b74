/*
 * Turns a selection formula into an SQL condition with its literal values kept apart as
 * parameters. The text is first cut into tokens, then a recursive descent parser goes through them
 * once, each level returning the SQL of what it read: or, and, not, comparison, operand. Field
 * references become SQL through the caller's resolver, and literals become "?" with the value
 * added to a list shared by all levels. Whatever the grammar does not accept ends in a ReportError
 * that gives its position in the formula.
 */
#include "SelectionFormula.h"

#include "ReportError.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/TextRules.h"

#include <QDate>
#include <QList>

namespace report {

namespace {

enum class Tok { Field, Number, Text, Word, Op, LParen, RParen, Comma, End };

struct Token {
    Tok kind = Tok::End;
    QString text;   // word (lower case), operator, literal text, or the table of a field
    QString field;  // the field of a {table.field}
    QVariant value; // a number
    int position = 0;
};

// Takes a position counted from 0 and shows it counted from 1. `what` is filled in last, so a "%1"
// quoted from the formula stays as written.
[[noreturn]] void formulaError(const QString& what, int position) {
    throw ReportError(
        err::FormulaError,
        QStringLiteral("Errore nella formula di selezione (posizione %1): %2").arg(position + 1).arg(what));
}

QList<Token> tokenize(const QString& s) {
    using Kind = db::SqlToken::Kind;
    QList<Token> out;
    for (const db::SqlToken& lexed : db::lexSql(s, {.braces = true, .dates = false})) {
        Token t;
        t.position = lexed.position;
        switch (lexed.kind) {
        case Kind::Space:
            continue;
        case Kind::Field: {
            if (!lexed.closed)
                formulaError(QStringLiteral("manca la parentesi graffa di chiusura"), t.position);
            const QString inside = lexed.value;
            // Only the first dot separates: {a.b.c} is field "b.c" of table "a".
            const int dot = int(inside.indexOf(u'.'));
            if (dot < 0)
                formulaError(QStringLiteral("il campo {%1} non indica la tabella").arg(inside), t.position);
            t.kind = Tok::Field;
            t.text = inside.left(dot).trimmed();
            t.field = inside.mid(dot + 1).trimmed();
            if (t.text.isEmpty() || t.field.isEmpty())
                formulaError(QStringLiteral("campo {%1} incompleto").arg(inside), t.position);
            break;
        }
        case Kind::Text:
            if (!lexed.closed) formulaError(QStringLiteral("testo senza virgoletta di chiusura"), t.position);
            t.kind = Tok::Text;
            t.text = lexed.value;
            break;
        case Kind::Number: {
            bool ok = false;
            t.kind = Tok::Number;
            if (lexed.text.contains(u'.') || lexed.text.contains(u'e', Qt::CaseInsensitive)) {
                t.value = lexed.text.toDouble(&ok);
            } else {
                t.value = lexed.text.toLongLong(&ok);
                // A whole number too large for 64 bits, such as 9223372036854775808, is kept as a
                // double instead of being refused.
                if (!ok) t.value = lexed.text.toDouble(&ok);
            }
            if (!ok) formulaError(QStringLiteral("numero %1 non valido").arg(lexed.text), t.position);
            break;
        }
        case Kind::Word:
            t.kind = Tok::Word;
            t.text = lexed.text.toLower();
            break;
        case Kind::Symbol:
            if (lexed.text == u"(" || lexed.text == u")" || lexed.text == u",") {
                t.kind = lexed.text == u"(" ? Tok::LParen : lexed.text == u")" ? Tok::RParen : Tok::Comma;
                t.text = lexed.text;
                break;
            }
            if (lexed.text == u"=" || lexed.text == u"<" || lexed.text == u">" || lexed.text == u"<>" ||
                lexed.text == u"<=" || lexed.text == u">=" || lexed.text == u"-") {
                t.kind = Tok::Op;
                t.text = lexed.text;
                break;
            }
            formulaError(QStringLiteral("carattere \"%1\" non ammesso").arg(lexed.text.left(1)), t.position);
        default:
            formulaError(QStringLiteral("carattere \"%1\" non ammesso").arg(lexed.text.left(1)), t.position);
        }
        out << t;
    }
    // The end marker lets peek() work after the last real token. operand() is the one place that
    // takes a token without looking first, and it throws on this one, so m_pos never passes the
    // end of the list.
    Token end;
    end.position = int(s.size());
    out << end;
    return out;
}

// Crystal-style like patterns know only * and ?; the database's matcher also reads # and [...],
// which are made literal here.
QString likePattern(const QString& pattern) {
    return db::likeEscape(pattern, u"#[");
}

class Parser {
public:
    Parser(const QList<Token>& tokens, const FieldResolver& resolve) : m_tokens(tokens), m_resolve(resolve) {}

    SqlCondition run() {
        SqlCondition c;
        // Parsing fills m_params, so they are copied into the result only afterwards.
        c.sql = orExpression();
        if (peek().kind != Tok::End)
            formulaError(QStringLiteral("testo inatteso dopo la condizione"), peek().position);
        c.params = m_params;
        return c;
    }

private:
    const Token& peek() const { return m_tokens.at(m_pos); }
    Token take() { return m_tokens.at(m_pos++); }
    bool isWord(const char* word) const {
        return peek().kind == Tok::Word && peek().text == QLatin1String(word);
    }

    void expect(Tok kind, const QString& what) {
        if (peek().kind != kind) formulaError(QStringLiteral("manca %1").arg(what), peek().position);
        ++m_pos;
    }

    // Values are matched to the "?" marks by order alone, so calls must follow the order of the
    // SQL text. Two calls inside one + expression could run in either order: read the left side
    // into a variable first, as comparison() does.
    QString param(const QVariant& v) {
        m_params << v;
        return QStringLiteral("?");
    }

    // "a or b and c" is written without added brackets, since AND binds tighter than OR in SQL
    // too; brackets in the formula are kept by operand().
    QString orExpression() {
        QString sql = andExpression();
        while (isWord("or")) {
            ++m_pos;
            sql += QStringLiteral(" OR ") + andExpression();
        }
        return sql;
    }

    QString andExpression() {
        QString sql = notExpression();
        while (isWord("and")) {
            ++m_pos;
            sql += QStringLiteral(" AND ") + notExpression();
        }
        return sql;
    }

    // Binds tighter than "and": "not {t.x} = 1 and {t.y} = 2" negates only the first comparison,
    // and the added brackets hold it together in the SQL.
    QString notExpression() {
        if (isWord("not")) {
            ++m_pos;
            return QStringLiteral("NOT (") + notExpression() + u')';
        }
        return comparison();
    }

    QString comparison() {
        const Token first = peek();
        const QString left = operand();
        // A minus is no comparison, and there is no subtraction: in "{t.x} - 3" it is left unread
        // and the caller reports it. The same happens to the second "=" of a chain.
        if (peek().kind == Tok::Op && peek().text != u"-") {
            const QString op = take().text;
            return left + u' ' + op + u' ' + operand();
        }
        if (isWord("like")) {
            ++m_pos;
            // Only a pattern written out in the formula is rewritten; one taken from a field goes
            // through operand() unchanged.
            if (peek().kind == Tok::Text)
                return left + QStringLiteral(" LIKE ") + param(likePattern(take().text));
            return left + QStringLiteral(" LIKE ") + operand();
        }
        // A field, a bracketed expression or a word may stand without a comparison; Month({t.d})
        // depends on this, as its argument is parsed by orExpression(). A number or text alone is
        // refused.
        if (first.kind != Tok::Field && first.kind != Tok::LParen && first.kind != Tok::Word)
            formulaError(QStringLiteral("manca un confronto"), peek().position);
        return left;
    }

    QString operand() {
        const Token t = take();
        switch (t.kind) {
        case Tok::Field:
            return m_resolve(t.text, t.field);
        case Tok::Number:
            return param(t.value);
        case Tok::Text:
            return param(t.text);
        case Tok::LParen: {
            const QString inner = orExpression();
            expect(Tok::RParen, QStringLiteral("la parentesi di chiusura"));
            return u'(' + inner + u')';
        }
        case Tok::Op:
            // The sign goes into the bound value, and the number keeps its type: -3 is bound as an
            // integer, -2.5 as a double. A minus before anything else is an error.
            if (t.text == u"-" && peek().kind == Tok::Number) {
                const QVariant v = take().value;
                return param(v.typeId() == QMetaType::Double ? QVariant(-v.toDouble())
                                                             : QVariant(-v.toLongLong()));
            }
            break;
        case Tok::Word:
            if (t.text == u"true") return param(1);
            if (t.text == u"false") return param(0);
            if (t.text == u"month" || t.text == u"year" || t.text == u"day") {
                expect(Tok::LParen, QStringLiteral("la parentesi dopo %1").arg(t.text));
                const QString inner = orExpression();
                expect(Tok::RParen, QStringLiteral("la parentesi di chiusura"));
                const QString name = t.text == u"month"  ? QStringLiteral("Month")
                                     : t.text == u"year" ? QStringLiteral("Year")
                                                         : QStringLiteral("Day");
                return name + u'(' + inner + u')';
            }
            if (t.text == u"date") return dateLiteral();
            break;
        default:
            break;
        }
        formulaError(t.kind == Tok::End
                         ? QStringLiteral("la formula è incompleta")
                         : QStringLiteral("\"%1\" non atteso").arg(t.kind == Tok::Field ? t.field : t.text),
                     t.position);
    }

    // Date(year, month, day): the date in the stored form, compared as text.
    QString dateLiteral() {
        // Kept for the invalid date error, raised when the parser is already past the closing
        // bracket.
        const int at = peek().position;
        expect(Tok::LParen, QStringLiteral("la parentesi dopo date"));
        int parts[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            if (k > 0) expect(Tok::Comma, QStringLiteral("la virgola"));
            if (peek().kind != Tok::Number)
                formulaError(QStringLiteral("Date vuole anno, mese e giorno"), peek().position);
            parts[k] = take().value.toInt();
        }
        expect(Tok::RParen, QStringLiteral("la parentesi di chiusura"));
        const QDate d(parts[0], parts[1], parts[2]);
        if (!d.isValid()) formulaError(QStringLiteral("data non valida"), at);
        // With zeros filled in, text order is date order: Date(2024, 3, 5) gives 2024-03-05, which
        // sorts before 2024-10-01.
        return param(d.toString(QStringLiteral("yyyy-MM-dd")));
    }

    QList<Token> m_tokens;
    // A reference to the caller's resolver, which must outlive the parser; toSql() uses the parser
    // within a single expression.
    const FieldResolver& m_resolve;
    QVariantList m_params;
    int m_pos = 0;
};

} // namespace

SqlCondition SelectionFormula::toSql(const QString& formula, const FieldResolver& resolveField) {
    // A blank formula means no condition; the parser would reject it as incomplete.
    if (formula.trimmed().isEmpty()) return {};
    return Parser(tokenize(formula), resolveField).run();
}

} // namespace report
