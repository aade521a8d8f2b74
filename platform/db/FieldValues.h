#pragma once

#include "Database.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {

class Statement;

// A field of a record set: what its values are converted by.
struct Column {
    QString name;
    FieldKind kind = FieldKind::Any;
    int width = 0;                  // longest text it stores, 0 when not limited
    int tableColumn = -1;           // index in the base table's columns, -1 when not writable
    double lowest = 0, highest = 0; // the range of an integer field
};

// The conversions between what a field stores and what a window reads and writes: text written into
// a number field is read the Italian way ("12,5" is 12.5, "" is Null), "dd/mm/yyyy" into a date field
// likewise, and a value a field cannot hold raises the engine's error and is never stored.
namespace values {

// The range an integer field holds by its declared type: Byte, Integer (16 bits), Long (32 bits).
void setIntegerRange(Column& c, const QString& declType);
// The texts a Boolean field reads as True or False (the empty text is False); nullopt for others.
std::optional<bool> booleanText(const QString& text);
// A number typed as text: Null for blank text, nullopt for text that is not a number.
std::optional<QVariant> numberText(const QString& text);
// The value as the field reads it once stored.
QVariant forRead(const Column& c, QVariant v); // v by value: moved out when kept as it is
// The value as the field stores it; raises 3421 (not of the field's kind), 3349 (out of its range)
// or 3163 (too long for it).
QVariant forStore(const Column& c, const QVariant& v);
// Column `i` of the statement's row as the field reads it.
QVariant fromRow(const Column& c, const Statement& st, int i);

} // namespace values
} // namespace db
