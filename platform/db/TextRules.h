#pragma once

#include <QString>

struct sqlite3;

namespace db {

// How the application compares text: equal whatever the letter case (accented capitals too),
// an accented letter distinct from its base letter, and sorted with accented letters beside
// their base letters. One rule for the SQL collation, the like matcher and the record sets.
int compareText(const QString& a, const QString& b);
bool sameText(const QString& a, const QString& b);

// The like matcher of the application's SQL: "*" any run of characters, "?" any one character,
// "#" one digit, "[abc]", "[a-z]" and "[!abc]" classes; letter case is ignored; an unbalanced "["
// is an ordinary character; "%" and "_" are ordinary characters.
bool likeMatch(const QString& pattern, const QString& text);

// Whether the texts that sort from `prefix` up to `prefix` followed by the highest character are
// exactly those that begin with it, letter case aside: true when none of its letters has accented
// forms that sort beside it ("M", "5 "), false otherwise ("a", "è").
bool likePrefixIsExact(const QString& prefix);

// The pattern that matches exactly `text`: every character that would be a wildcard is made
// literal ("50%*" stays "50%[*]"). Duplicate checks use it for what the user typed.
QString likeLiteral(const QString& text);
// The text with each of `special` made literal by brackets ("#" becomes "[#]").
QString likeEscape(const QString& text, QStringView special);

// Registers the collation "ITALIAN", the like operator and the SQL functions of the dialect
// (Year, Month, Day, Int, Fix, Nz, Val, CDbl, CLng, CStr, Left, Right, Mid, Len, UCase, LCase,
// Now, Date, DateSerial, Format) on a connection.
void registerTextRules(sqlite3* handle);

} // namespace db
