#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace docframe {

enum class SummaryStatus { Filled, NoLines, TooManyRates };

struct SummaryRow {
    double rate = 0;
    double gross = 0;   // as shown: whole Lire or cents
    double taxable = 0; // as shown
    double vat = 0;     // as shown
};

struct SummaryInput {
    QList<std::pair<double, double>> rates; // (rate, sum of the line amounts), in the query's order
    bool inLire = false;
    bool discounted = false; // the header's discount flag
    double discount1 = 0;    // percent
    double discount2 = 0;
    double euroVatAddend = 0;
    double extrasAdded = 0;      // added to the total
    double extrasSubtracted = 0; // subtracted from it
};

// The VAT summary by rate, at most five rates, every total summed from the values as shown.
struct Summary {
    SummaryStatus status = SummaryStatus::NoLines;
    QList<SummaryRow> rows;
    double totalGross = 0;
    double totalDiscount = 0;
    double totalTaxable = 0;
    double totalVat = 0;
    double total = 0;

    static constexpr int MaxRates = 5;
    static Summary compute(const SummaryInput& input);
    // The rows of a saved summary query for one document.
    static QList<std::pair<double, double>> readRates(db::Database& db, const QString& query,
                                                      qint64 documentId);
    // Shows an amount as the summary does: "###,###,###,##0" (Lire) or "###,###,###,##0.00" (Euro).
    static QString show(double amount, bool inLire);
};

} // namespace docframe
