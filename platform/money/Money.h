#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

// The one place of the application for money arithmetic and for the Italian way of
// writing and reading numbers and dates. Nothing here depends on the machine's locale.
namespace money {

// Int(): the largest integer not above x, also for negatives (jetInt(-2.5) == -3).
double jetInt(double x);
// Fix(): drops the fraction, rounding toward zero (fix(-2.5) == -2).
double fix(double x);

// Named rounding rules of the documents.
// VAT in Lire is rounded up: Int(x + 0.99).
double vatLire(double x);
// Discounted amounts in Lire go to the nearest lira: Int(x + 0.5).
double discountedLire(double x);
// Plain truncation where a document takes Int(x).
double truncated(double x);
// The price of one unit with VAT, from its net price and the rate in percent, the VAT of the unit
// rounded up: in Lire P + Int(P / 100 * R + 0.99); in Euro P + (P / 100 * R + 0.0049) brought to
// cents. A VAT that passes a whole unit by less than a hundredth of it stays at that unit.
double priceWithVat(double net, double rate, bool inLire);

// Rounds half away from zero on the decimal value of x taken at 15 significant digits,
// so 1.005 gives 1.01 and 11.625 gives 11.63 although their binary values lie just below
// the half. Negative decimals round to tens, hundreds, ... Never returns -0.
double roundHalfAway(double x, int decimals);

// Italian text: comma decimals, dot thousands ("1.234,50"), rounded as roundHalfAway.
// A value that rounds to zero shows without sign ("0,00", never "-0,00").
// Negative decimals count as 0.
QString formatNumber(double x, int decimals, bool grouping = true);

// The one text of a number wherever a value is turned into text without a format of its own
// (record-set text, grid cells, CStr in SQL): up to 15 significant digits, comma decimals, no
// thousands dots ("1234,5", "0,1", "-3"), as the regional number form without grouping.
QString numberText(double x);
// A stored date and time as the user reads it: "dd/mm/yyyy hh.nn.ss"; only the date when the time is
// midnight.
QString dateTimeText(const QDateTime& dateTime);

// Formats with a Basic-style pattern such as "#,##0.00", "0.000" or "###0". A ',' among
// the integer placeholders asks for thousands grouping, '.' is the decimal point, and
// every '0' or '#' after it is one decimal shown. The count of '0' before the point is
// the minimum number of integer digits (none: a zero integer part is left out, as in
// ",50"). Text before the first and after the last placeholder is copied as it stands.
// The result is Italian, rounded as formatNumber.
QString formatPattern(double x, const QString& pattern);
// An amount as the lists show it by its record's currency: whole Lire "###,###,###,##0", Euro
// "###,###,###,##0.00".
QString formatAmount(double amount, bool inLire);

// Reads an Italian number strictly. Surrounding blanks are ignored; then an optional
// sign, the integer digits (either without dots, or in dot-separated groups of three
// after a first group of one to three digits), and optionally a comma followed by at
// least one digit. The integer digits may be left out before a comma (",5" is 0.5).
// Anything else is refused: "", ",", "-", "12,", "1,,5", "1.5", "1.23,4", "12a".
std::optional<double> parseNumber(const QString& text);
bool isNumber(const QString& text);

// The number a text begins with, as Basic's Val reads it: leading blanks skipped, an optional sign,
// digits with a point as the decimal separator (blanks between digits ignored); 0 when the text
// begins with no number. "10,5" gives 10, "12.5 pt" 12.5.
double leadingNumber(const QString& text);

// A whole number as typed in a search box: blanks around it ignored, then ASCII digits only, at
// most 18 of them. None for anything else: "", "1.5", "1,5", "3abc", "-2", "1 2".
std::optional<qint64> parseWholeNumber(const QString& text);

// Reads "dd/mm/yyyy" strictly (exactly two, two and four digits; surrounding blanks
// ignored) and refuses days that do not exist ("31/02/2001").
std::optional<QDate> parseDate(const QString& text);
// "dd/MM/yyyy"; empty text for a null or invalid date.
QString formatDate(const QDate& date);
// The date as an SQL literal of the Jet dialect, "#MM/dd/yyyy#"; empty for a null date.
QString jetDateLiteral(const QDate& date);
// "yyyy-MM-dd", the form dates are stored in; empty for a null date.
QString isoDate(const QDate& date);
// "hh.mm"; empty for a null or invalid time.
QString formatTime(const QTime& time);

// The Italian locale, for whatever else needs one (month names, validators).
const QLocale& italian();

// Lire <-> Euro at the given rate of Lire per Euro, without rounding: the caller rounds
// by its own rule. A rate of 0 is refused (nullopt) and the caller shows its message.
std::optional<double> lireToEuro(double lire, double rate);
std::optional<double> euroToLire(double euro, double rate);

} // namespace money
