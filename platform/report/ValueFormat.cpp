/*
 * Turns stored values into the text a report prints. The table overload of text() collects a row's
 * fields and passes each through the single-value overload, which picks date, number or plain text
 * from the format. Numbers are read by number() and written by numberText(). Nothing is kept
 * between calls.
 */
#include "ValueFormat.h"

#include "platform/money/Money.h"

#include <QDate>

namespace report {

bool ValueFormat::isDateFormat(const QString& format) {
    return format.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0;
}

// Any format that is neither empty nor "date" counts as a number format, so a misspelt one is used
// as a pattern.
bool ValueFormat::isNumberFormat(const QString& format) {
    return !format.isEmpty() && !isDateFormat(format);
}

std::optional<double> ValueFormat::number(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    // The plain notation with a decimal point is tried first, so "1.234" reads as 1.234, not as a
    // thousand; money::parseNumber() sees only what this rejects.
    const double plain = text.toDouble(&ok);
    if (ok) return plain;
    return money::parseNumber(text);
}

QString ValueFormat::text(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (isDateFormat(format)) {
        const QString stored = value.toString();
        // The first ten characters hold the date, so a time after it is ignored. Text that is no
        // valid date prints as stored.
        const QDate date = QDate::fromString(stored.left(10), Qt::ISODate);
        return date.isValid() ? money::formatDate(date) : stored;
    }
    if (isNumberFormat(format)) {
        if (const auto n = number(value)) return numberText(*n, format);
        return value.toString();
    }
    if (value.typeId() == QMetaType::Double) return money::formatNumber(value.toDouble(), 2);
    return value.toString();
}

QString ValueFormat::numberText(double x, const QString& format) {
    if (format.compare(QLatin1String("number"), Qt::CaseInsensitive) == 0) return money::numberText(x);
    // A '#' decimal place is written only where it is significant: with "#,##0.00###" the price 2,5
    // prints 2,50 and the stored 0,12345 prints whole.
    const qsizetype point = format.indexOf(u'.');
    if (point < 0) return money::formatPattern(x, format);
    qsizetype end = point + 1;
    while (end < format.size() && (format.at(end) == u'0' || format.at(end) == u'#'))
        ++end;
    const QString places = format.mid(point + 1, end - point - 1);
    const int most = int(places.size());
    int least = 0;
    while (least < most && places.at(least) == u'0')
        ++least;
    if (least == most) return money::formatPattern(x, format);
    const double full = money::roundHalfAway(x, most);
    // Finds the fewest places that lose nothing against the value rounded to `most`. With
    // "#,##0.00###", 0.125 rounds to 0.13 at two places and matches at three, so the pattern
    // becomes "#,##0.000". With "0.##", 3 needs no places and the point goes too.
    int shown = least;
    while (shown < most && money::roundHalfAway(x, shown) != full)
        ++shown;
    const QString pattern =
        format.left(point) + (shown > 0 ? u'.' + QString(shown, u'0') : QString()) + format.mid(end);
    return money::formatPattern(x, pattern);
}

QString ValueFormat::text(const ReportTable& table, int row, const ValueDef& value) {
    // A null or unreadable flag counts as 0. When the flag is set, number formats lose their
    // decimals, while date and empty formats stay as they are.
    const bool lire =
        !value.lireField.isEmpty() && number(table.value(row, value.lireField)).value_or(0) != 0;
    QStringList parts;
    for (qsizetype i = 0; i < value.fields.size(); ++i) {
        QString format = value.formatOf(i);
        if (lire && isNumberFormat(format)) format = QStringLiteral("#,##0");
        const QString part = text(table.value(row, value.fields.at(i)), format).trimmed();
        // Blank parts are skipped before joining, so no separator is left doubled or dangling.
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(value.separator);
}

} // namespace report
