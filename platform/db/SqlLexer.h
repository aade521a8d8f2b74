#pragma once

#include <QList>
#include <QString>

namespace db {

// The one reader of SQL texts, criteria and selection formulas: it cuts a text into tokens so that
// the dialect translator, the record set's analysis of its source, the report query and the
// selection formula never take a word inside quotes or brackets for SQL.

struct SqlToken {
    enum class Kind {
        Space,     // blanks and line ends
        Word,      // a name or keyword without brackets: select, nominativo, Expr1000
        Name,      // a bracketed name: [id cliente]; value() is the name without brackets
        Text,      // 'text' or "text"; value() is the text with doubled quotes made single
        Number,    // 12, 12.5, .5, 1e3
        Date,      // #mm/dd/yyyy# (with an optional time); value() is what stands between the signs
        Field,     // {table.field} of a selection formula (only when asked for)
        Parameter, // ?
        Symbol,    // an operator or punctuation: ( ) , . ; = <> <= >= < > + - * / \ & || ! %
    };
    Kind kind = Kind::Symbol;
    QString text;  // as written
    QString value; // see the kinds
    int position = 0;
    bool closed = true; // false for a quote, bracket, brace or date sign that is never closed

    bool isWord(QStringView word) const {
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol) const { return kind == Kind::Symbol && text == symbol; }
};

struct SqlLexOptions {
    bool braces = false; // {table.field} is a Field token (selection formulas)
    bool dates = true;   // #...# is a Date token when what stands inside looks like a date
};

QList<SqlToken> lexSql(const QString& text, const SqlLexOptions& options = {});

// The text of a run of tokens as written.
QString joinTokens(const QList<SqlToken>& tokens);

} // namespace db
