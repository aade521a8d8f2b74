#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Database;
}

namespace reports {

// The customer turnover of a year month by month, in one currency, from the customer payments
// register. Credit notes count in no month.
struct Turnover {
    std::array<QString, 12> months; // the figures as shown: "0" (Lire) or "0.00" (Euro) for an empty month
    QString total;                  // the year's total as shown
};

// The year's figures, or nothing when the year has no row in the yearly totals at all.
std::optional<Turnover> computeTurnover(db::Database& database, int year, bool lire);

// The value a chart bar takes from a figure box: the shown number read back, thousands of Lire for
// the Lire figures.
double chartValue(const QString& figure, bool lire);

} // namespace reports
