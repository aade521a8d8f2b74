#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Numbers and dates as the payments, cash-book, account and bill windows show and read them.
namespace accounts {

// "###,###,###,##0" for Lire, "###,###,###,##0.00" for Euro, Italian separators.
QString formatAmount(double amount, bool inLire);
// "###,###,###,##0": bank movements and bills, whole Lire.
QString formatLire(double amount);
// A stored amount as a plain number text: decimal comma, no thousands separators ("1250,5").
QString plainNumber(const QVariant& value);
// A stored date as "dd/mm/yyyy"; empty for Null.
QString dateText(const QVariant& value);
// A typed amount read the Italian way ("1.250.000", "250,10"); empty text is not a number.
std::optional<double> readAmount(const QString& text);
// A typed date "dd/mm/yyyy" is valid.
bool isDate(const QString& text);

// VAT proposed from a rate and a taxable amount: in Lire rounded up to the lira
// (Int(R × (T / 100) + 0.99)), in Euro to the cent after adding 0,0049.
double proposedVat(double rate, double taxable, bool inLire);

} // namespace accounts
