/*
 * Converts values both ways between what SQLite stores and what the program handles, steered by
 * the kind, width and range in a Column. forStore() is the strict way in: it gives a value fit for
 * binding or throws a DbError. forRead() is the lenient way out: text it cannot parse as a date or
 * a Boolean comes back unchanged. fromRow() reads common storage types directly and leaves the
 * others to forRead(). An Integer column needs setIntegerRange() before forStore(), because the
 * default range of 0 to 0 refuses whatever does not round to zero.
 */
#include "FieldValues.h"

#include "Statement.h"
#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace db::values {

namespace {

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// [[noreturn]] tells the compiler that the Date and Boolean cases of forStore() end at this call
// instead of running into the next case.
[[noreturn]] void typeMismatch(const QString& field, const QVariant& v) {
    throw DbError(err::TypeMismatch,
                  QStringLiteral("Errore di conversione del tipo di dati: il valore \"%1\" "
                                 "non è valido per il campo '%2'.")
                      .arg(v.toString(), field));
}

[[noreturn]] void overflow(const QString& field, const QVariant& v) {
    throw DbError(
        err::NumericOverflow,
        QStringLiteral("Overflow del campo numerico: il valore \"%1\" non è valido per il campo '%2'.")
            .arg(v.toString(), field));
}

// The date of a stored "yyyy-mm-dd", invalid for any other text.
QDate isoDate(const QString& s) {
    // Checking the length first keeps the fixed offsets below inside the text.
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-') return {};
    int parts[3] = {0, 0, 0};
    // With these offsets "2024-03-15" gives 2024, 3 and 15.
    const int from[3] = {0, 5, 8}, length[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = from[p]; i < from[p] + length[p]; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    // An impossible day such as 2023-02-30 passes the digit test and gives an invalid QDate here.
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

void setIntegerRange(Column& c, const QString& declType) {
    // The type is looked for anywhere in the declaration, in either letter case; one that matches
    // neither branch, plain INTEGER included, gets the 32-bit range.
    const QString t = declType.toUpper();
    if (t.contains(QLatin1String("BYTE")) || t.contains(QLatin1String("TINYINT"))) {
        c.lowest = 0;
        c.highest = 255;
    } else if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("SHORT"))) {
        c.lowest = -32768;
        c.highest = 32767;
    } else {
        c.lowest = -2147483648.0;
        c.highest = 2147483647.0;
    }
}

std::optional<bool> booleanText(const QString& text) {
    const QString s = text.trimmed().toLower();
    static const QStringList yes{QStringLiteral("true"), QStringLiteral("vero"), QStringLiteral("sì"),
                                 QStringLiteral("si"),   QStringLiteral("-1"),   QStringLiteral("1"),
                                 QStringLiteral("on"),   QStringLiteral("yes")};
    // QString() also matches blank text once trimmed, since Qt compares null and empty strings as
    // equal.
    static const QStringList no{
        QString(),           QStringLiteral("false"), QStringLiteral("falso"), QStringLiteral("no"),
        QStringLiteral("0"), QStringLiteral("off")};
    if (yes.contains(s)) return true;
    if (no.contains(s)) return false;
    return std::nullopt;
}

std::optional<QVariant> numberText(const QString& text) {
    const QString s = text.trimmed();
    // A Null inside the optional means "nothing typed" and nullopt means "not a number";
    // forStore() stores the first and raises an error for the second.
    if (s.isEmpty()) return QVariant();
    const auto parsed = money::parseNumber(s);
    if (!parsed) return std::nullopt;
    return QVariant(*parsed);
}

QVariant forRead(const Column& c, QVariant v) {
    if (isNullValue(v)) return QVariant();
    switch (c.kind) {
    case FieldKind::Date: {
        if (v.typeId() != QMetaType::QString) return v;
        const QString s = v.toString();
        // Ten characters can only be a plain date; other lengths must match the full pattern with
        // seconds, so "2024-03-15 08:30" stays text.
        if (s.size() == 10) {
            const QDate d = isoDate(s);
            return d.isValid() ? QVariant(d) : v;
        }
        const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : v;
    }
    case FieldKind::Boolean:
        if (v.typeId() == QMetaType::QString) {
            const auto b = booleanText(v.toString());
            return b ? QVariant(*b) : v;
        }
        // Any nonzero number is True, so -1 and 1 read alike.
        return QVariant(v.toLongLong() != 0);
    case FieldKind::Integer:
        // Halves go away from zero: a stored 2.5 reads as 3.
        if (v.typeId() == QMetaType::Double) return QVariant(qlonglong(std::llround(v.toDouble())));
        return v;
    case FieldKind::Real:
        // A whole number may be stored as an integer, yet a Real field still hands out a double.
        if (v.typeId() == QMetaType::LongLong) return QVariant(v.toDouble());
        return v;
    case FieldKind::Text:
    case FieldKind::Memo:
        if (v.typeId() != QMetaType::QString) return QVariant(v.toString());
        return v;
    default:
        return v;
    }
}

QVariant forStore(const Column& c, const QVariant& v) {
    if (isNullValue(v)) return QVariant();
    const int type = v.typeId();
    const bool isText = type == QMetaType::QString;
    switch (c.kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        QString s;
        if (type == QMetaType::Double || type == QMetaType::Float)
            s = money::numberText(v.toDouble());
        else if (type == QMetaType::QDate)
            s = money::formatDate(v.toDate());
        else
            s = v.toString();
        // The length is measured after conversion, in UTF-16 units, and a text that is too long is
        // refused, not cut.
        if (c.width > 0 && s.size() > c.width)
            throw DbError(
                err::FieldTooSmall,
                QStringLiteral("Il campo '%1' è troppo piccolo per i dati che si è tentato di inserire.")
                    .arg(c.name));
        return s;
    }
    case FieldKind::Integer:
    case FieldKind::Real: {
        double x = 0;
        if (isText) {
            const std::optional<QVariant> number = numberText(v.toString());
            if (!number) typeMismatch(c.name, v);
            // Blank text empties a number field; it does not become 0.
            if (isNullValue(*number)) return QVariant();
            x = number->toDouble();
        } else if (type == QMetaType::Bool) {
            x = v.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            x = v.toDouble(&ok);
            if (!ok) typeMismatch(c.name, v);
        }
        // This must come before the range test: NaN compares false with both limits and would slip
        // through to the integer cast, and a Real field has no other check against infinity.
        if (!std::isfinite(x)) overflow(c.name, v);
        if (c.kind == FieldKind::Integer) {
            // Rounded half to even, as the engine does; a value outside the field's range is refused.
            const double n = std::nearbyint(x);
            // The limits apply to the rounded value: in a Byte field 255.4 becomes 255 and is
            // kept, while 255.5 becomes 256 and overflows.
            if (n < c.lowest || n > c.highest) overflow(c.name, v);
            return QVariant(qlonglong(n));
        }
        return QVariant(x);
    }
    case FieldKind::Date: {
        if (type == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
        if (type == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            // Midnight is dropped, so such a value is stored in ten characters and forRead() gives
            // it back as a QDate, not a QDateTime.
            return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return QVariant();
        // The format typed by users is tried first, then ISO text; the length test below refuses
        // text that continues after the ISO date, such as a time.
        if (const auto d = money::parseDate(s)) return d->toString(Qt::ISODate);
        const QDate iso = QDate::fromString(s, Qt::ISODate);
        if (s.size() == 10 && iso.isValid()) return s;
        typeMismatch(c.name, v);
    }
    case FieldKind::Boolean: {
        // True is stored as 1 whatever nonzero number came in, -1 included.
        if (!isText) return QVariant(v.toDouble() != 0 || (type == QMetaType::Bool && v.toBool()) ? 1 : 0);
        if (const auto b = booleanText(v.toString())) return *b ? 1 : 0;
        typeMismatch(c.name, v);
    }
    default:
        return v;
    }
}

// The stored kinds a field mostly holds are built straight from the row; the rest go through forRead().
QVariant fromRow(const Column& c, const Statement& st, int i) {
    sqlite3_stmt* row = st.handle();
    // The type is asked for before the value is fetched, because SQLite leaves it undefined once a
    // fetch has converted the column.
    switch (sqlite3_column_type(row, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        if (c.kind == FieldKind::Integer || c.kind == FieldKind::Any)
            return QVariant(qlonglong(sqlite3_column_int64(row, i)));
        if (c.kind == FieldKind::Real) return QVariant(double(sqlite3_column_int64(row, i)));
        if (c.kind == FieldKind::Boolean) return QVariant(sqlite3_column_int64(row, i) != 0);
        break;
    case SQLITE_FLOAT:
        if (c.kind == FieldKind::Real || c.kind == FieldKind::Any)
            return QVariant(sqlite3_column_double(row, i));
        break;
    case SQLITE_TEXT:
        // Text in Date, Boolean and number fields is left out here because forRead() decides how
        // to interpret it.
        if (c.kind == FieldKind::Text || c.kind == FieldKind::Memo || c.kind == FieldKind::Any) {
            // Passing the byte count keeps text with an embedded NUL whole; empty text takes the
            // general path below.
            const int bytes = sqlite3_column_bytes(row, i);
            if (bytes > 0)
                return QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, i)), bytes));
        }
        break;
    default:
        break;
    }
    return forRead(c, st.value(i));
}

} // namespace db::values
