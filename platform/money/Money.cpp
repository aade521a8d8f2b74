#include "platform/money/Money.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace money {

namespace {

constexpr QChar decimalComma = u',';
constexpr QChar thousandsDot = u'.';
// Significant digits a double is taken at before decimal rounding.
constexpr int significantDigits = 15;
// Beyond this a double has no decimals left to round; keeps the digit strings bounded.
constexpr int maxDecimals = 340;

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// |x| rounded half away from zero to `decimals` places, written as the integer
// |x| * 10^decimals in decimal digits, and whether the rounded value is negative.
struct RoundedDecimal {
    bool negative = false;
    QString digits;
};

// |x| * 10^decimals rounded half away from zero, worked out without decimal digits for the usual
// case: the scaled value lies clearly away from a half, so that taking x at 15 significant digits
// first cannot move it across one. Its error from the decimal value of x is below 0.5 in the 15th
// digit plus one binary rounding, i.e. below 1e-14 of the scaled value; beyond that margin from a
// half both ways round alike. Nothing when the digit rule must decide.
constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

std::optional<double> scaledFarFromHalf(double x, int decimals) {
    if (decimals < 0 || decimals >= int(std::size(powersOfTen))) return std::nullopt;
    const double scaled = std::fabs(x) * powersOfTen[decimals];
    if (!(scaled < 1e13)) return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= scaled * 1e-14) return std::nullopt;
    return fraction > 0.5 ? whole + 1 : whole;
}

RoundedDecimal roundDecimal(double x, int decimals) {
    if (const auto whole = scaledFarFromHalf(x, decimals))
        return {x < 0 && *whole != 0, QString::number(qint64(*whole))};
    // "d.dddddddddddddde+XX": the 15 significant digits of the decimal value of x.
    const QString scientific = QString::number(std::fabs(x), 'e', significantDigits - 1);
    const qsizetype ePos = scientific.indexOf(u'e');
    const QString mantissa = scientific.left(1) + scientific.mid(2, ePos - 2);
    const int exponent = scientific.mid(ePos + 1).toInt();

    // Digits of the mantissa that stay: the first has weight 10^exponent, the last kept
    // one 10^-decimals.
    const int keep = exponent + decimals + 1;
    QString digits;
    if (keep <= 0) {
        digits = (keep == 0 && mantissa.at(0) >= u'5') ? QStringLiteral("1") : QStringLiteral("0");
    } else if (keep >= mantissa.size()) {
        digits = mantissa + QString(keep - mantissa.size(), u'0');
    } else {
        digits = mantissa.left(keep);
        if (mantissa.at(keep) >= u'5') {
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits.at(i) == u'9') {
                digits[i] = u'0';
                --i;
            }
            if (i >= 0)
                digits[i] = QChar(digits.at(i).unicode() + 1);
            else
                digits.prepend(u'1');
        }
    }
    qsizetype firstSignificant = 0;
    while (firstSignificant < digits.size() - 1 && digits.at(firstSignificant) == u'0')
        ++firstSignificant;
    digits = digits.mid(firstSignificant);
    return {x < 0 && digits != QStringLiteral("0"), digits};
}

// The rounded value in Italian: at least `minIntegerDigits` integer digits (a zero
// integer part is left out when that is 0), then the comma and exactly `decimals` digits.
QString italianText(double x, int decimals, bool grouping, int minIntegerDigits) {
    decimals = std::clamp(decimals, 0, maxDecimals);
    const RoundedDecimal rounded = roundDecimal(x, decimals);
    // The digits with zeros before them up to `decimals` + 1 digits; the last `decimals` are the
    // fraction, the others the integer part. Written in one pass, without intermediate strings.
    const QString& digits = rounded.digits;
    const qsizetype padded = std::max<qsizetype>(digits.size(), decimals + 1);
    const qsizetype lead = padded - digits.size();
    const auto digitAt = [&](qsizetype i) { return i < lead ? QChar(u'0') : digits.at(i - lead); };
    const qsizetype integerDigits = padded - decimals;
    const bool zeroInteger = integerDigits == 1 && digitAt(0) == u'0';
    const qsizetype shown = zeroInteger && minIntegerDigits == 0 ? 0 : integerDigits;
    const qsizetype zeros = std::max<qsizetype>(0, minIntegerDigits - shown);
    const qsizetype n = zeros + shown;

    QString text;
    text.reserve(n + n / 3 + decimals + 2);
    if (rounded.negative) text += u'-';
    for (qsizetype i = 0; i < n; ++i) {
        if (grouping && i > 0 && (n - i) % 3 == 0) text += thousandsDot;
        text += i < zeros ? QChar(u'0') : digitAt(i - zeros);
    }
    if (decimals > 0) {
        text += decimalComma;
        for (qsizetype i = integerDigits; i < padded; ++i)
            text += digitAt(i);
    }
    return text;
}

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

} // namespace

double jetInt(double x) {
    return std::floor(x);
}

double fix(double x) {
    return std::trunc(x);
}

double vatLire(double x) {
    return jetInt(x + 0.99);
}

double discountedLire(double x) {
    return jetInt(x + 0.5);
}

double truncated(double x) {
    return jetInt(x);
}

double priceWithVat(double net, double rate, bool inLire) {
    if (inLire) return net + vatLire(net / 100 * rate);
    return roundHalfAway(net + (net / 100 * rate + 0.0049), 2);
}

double roundHalfAway(double x, int decimals) {
    if (!std::isfinite(x)) return x;
    // The whole number divided by an exact power of ten is the nearest double, as the decimal
    // text read back would be.
    if (const auto whole = scaledFarFromHalf(x, decimals)) {
        if (*whole == 0) return 0.0;
        const double magnitude = *whole / powersOfTen[decimals];
        return x < 0 ? -magnitude : magnitude;
    }
    decimals = std::clamp(decimals, -maxDecimals, maxDecimals);
    const RoundedDecimal rounded = roundDecimal(x, decimals);
    // digits * 10^-decimals, read back as the nearest double.
    const double magnitude = QString(rounded.digits + u'e' + QString::number(-decimals)).toDouble();
    if (magnitude == 0) return 0.0;
    return rounded.negative ? -magnitude : magnitude;
}

QString formatNumber(double x, int decimals, bool grouping) {
    if (!std::isfinite(x)) return italian().toString(x);
    return italianText(x, decimals, grouping, 1);
}

QString formatAmount(double amount, bool inLire) {
    return formatPattern(amount,
                         inLire ? QStringLiteral("###,###,###,##0") : QStringLiteral("###,###,###,##0.00"));
}

QString formatPattern(double x, const QString& pattern) {
    if (!std::isfinite(x)) return italian().toString(x);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (isPlaceholder(pattern.at(i))) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return italianText(x, 0, false, 1);
    // A pattern such as ".00" starts with its decimal point.
    if (first > 0 && pattern.at(first - 1) == u'.') --first;

    // The body (first..last) read in place: integer digits before its point, decimals after it.
    qsizetype point = -1;
    for (qsizetype i = first; i <= last && point < 0; ++i)
        if (pattern.at(i) == u'.') point = i;
    const qsizetype integerEnd = point < 0 ? last + 1 : point;
    int minIntegerDigits = 0;
    bool grouping = false;
    for (qsizetype i = first; i < integerEnd; ++i) {
        if (pattern.at(i) == u'0') ++minIntegerDigits;
        if (pattern.at(i) == u',') grouping = true;
    }
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i <= last; ++i)
            if (isPlaceholder(pattern.at(i))) ++decimals;

    const QString number = italianText(x, decimals, grouping, minIntegerDigits);
    const bool negative = number.startsWith(u'-');
    if (first == 0 && last == pattern.size() - 1) return number;
    QString text;
    text.reserve(pattern.size() + number.size());
    if (negative) text += u'-';
    text += QStringView(pattern).left(first);
    text += QStringView(number).mid(negative ? 1 : 0);
    text += QStringView(pattern).mid(last + 1);
    return text;
}

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }

    QString integerRaw;
    while (i < n && (isAsciiDigit(t.at(i)) || t.at(i) == thousandsDot))
        integerRaw += t.at(i++);

    bool hasComma = false;
    QString fraction;
    if (i < n && t.at(i) == decimalComma) {
        hasComma = true;
        ++i;
        while (i < n && isAsciiDigit(t.at(i)))
            fraction += t.at(i++);
        if (fraction.isEmpty()) return std::nullopt;
    }
    if (i != n || (integerRaw.isEmpty() && !hasComma)) return std::nullopt;

    QString integerDigits;
    if (integerRaw.contains(thousandsDot)) {
        const QStringList groups = integerRaw.split(thousandsDot);
        if (groups.first().isEmpty() || groups.first().size() > 3) return std::nullopt;
        for (qsizetype g = 1; g < groups.size(); ++g) {
            if (groups.at(g).size() != 3) return std::nullopt;
        }
        integerDigits = groups.join(QString());
    } else {
        integerDigits = integerRaw;
    }

    QString plain = integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits;
    if (hasComma) plain += u'.' + fraction;
    bool ok = false;
    const double magnitude = plain.toDouble(&ok);
    if (!ok || !std::isfinite(magnitude)) return std::nullopt;
    if (magnitude == 0) return 0.0;
    return negative ? -magnitude : magnitude;
}

bool isNumber(const QString& text) {
    return parseNumber(text).has_value();
}

std::optional<QDate> parseDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 10 || t.at(2) != u'/' || t.at(5) != u'/') return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i != 2 && i != 5 && !isAsciiDigit(t.at(i))) return std::nullopt;
    }
    const QDate date(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString jetDateLiteral(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("'#'MM/dd/yyyy'#'")) : QString();
}

QString isoDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString formatTime(const QTime& time) {
    return time.isValid() ? time.toString(QStringLiteral("hh.mm")) : QString();
}

const QLocale& italian() {
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

std::optional<double> lireToEuro(double lire, double rate) {
    if (rate == 0) return std::nullopt;
    return lire / rate;
}

std::optional<double> euroToLire(double euro, double rate) {
    if (rate == 0) return std::nullopt;
    return euro * rate;
}

double leadingNumber(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    QString digits;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) digits += s[i++];
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit())
            digits += s[i];
        else if (s[i] == u'.' && !point) {
            point = true;
            digits += s[i];
        } else if (s[i] != u' ')
            break;
    }
    return digits.toDouble();
}

std::optional<qint64> parseWholeNumber(const QString& text) {
    const QString s = text.trimmed();
    if (s.isEmpty() || s.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace money

namespace money {

QString numberText(double x) {
    if (x == 0) return QStringLiteral("0"); // also -0
    return italian().toString(x, 'g', 15).remove(italian().groupSeparator());
}

QString dateTimeText(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return {};
    const QTime t = dateTime.time();
    if (t == QTime(0, 0)) return formatDate(dateTime.date());
    return formatDate(dateTime.date()) + u' ' + t.toString(QStringLiteral("HH.mm.ss"));
}

} // namespace money
