#pragma once

#include <QString>
#include <optional>

namespace db {
class Recordset;
}

namespace contacts {

// The like pattern for a name the user typed: every character stands for itself except the
// apostrophe, which stands for any one character (the same name typed with another apostrophe or
// accent mark is still found). With `prefix` the pattern matches every name that begins so.
QString namePattern(const QString& typed, bool prefix);

// The number a text begins with ("12abc" gives 12); 0 when it begins with no digit.
qint64 leadingNumber(const QString& text);

// The message that refuses a typed date of birth, "" when it may be stored: empty, or a real
// date written d/m/yyyy with day and month of one or two digits and ten characters in all.
QString birthDateRefusal(const QString& text);

// Save's duplicate searches among the rows of `rs` other than `ownId`, read afresh.
// The name of another row holding the VAT number (equal but for letter case), none when no row does.
std::optional<QString> vatOwner(db::Recordset& rs, const QString& keyField, const QString& vat, qint64 ownId);
// Whether another row has a name equal to the typed one but for case and the apostrophes.
bool similarNameExists(db::Recordset& rs, const QString& keyField, const QString& name, qint64 ownId);

} // namespace contacts
