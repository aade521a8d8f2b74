/*
 * Turns stored values into the Italian text the windows show, and typed text back into numbers.
 * Parsing, rounding and separators come from the money module; what is decided here is how null,
 * non-numeric and textual date values are treated.
 */
#include "accounts/Amounts.h"

#include "platform/money/Money.h"

#include <QDate>
#include <QDateTime>

namespace accounts {

QString formatAmount(double amount, bool inLire) {
    return money::formatAmount(amount, inLire);
}

QString formatLire(double amount) {
    return formatAmount(amount, true);
}

QString plainNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral("0");
    bool ok = false;
    const double x = value.toDouble(&ok);
    if (!ok) return value.toString();
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0,3".
    return money::italian().toString(x, 'g', 15).remove(money::italian().groupSeparator());
}

QString dateText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QDate) return money::formatDate(value.toDate());
    if (value.typeId() == QMetaType::QDateTime) return money::formatDate(value.toDateTime().date());
    const QString text = value.toString();
    // The first ten characters drop a time part: "2001-03-15 00:00:00" is read as 2001-03-15.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? money::formatDate(iso) : text;
}

std::optional<double> readAmount(const QString& text) {
    return money::parseNumber(text);
}

bool isDate(const QString& text) {
    return money::parseDate(text).has_value();
}

double proposedVat(double rate, double taxable, bool inLire) {
    if (inLire) return money::vatLire(rate * (taxable / 100));
    // A taxable of 10.01 at rate 20 gives 2.002, then 2.0069, which rounds to 2.01.
    return money::roundHalfAway(rate * (taxable / 100) + 0.0049, 2);
}

} // namespace accounts
