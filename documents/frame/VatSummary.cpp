/*
 * Turns the sums of a document's lines per VAT rate into the summary's rows and totals, and
 * formats its amounts. readRates fetches the (rate, sum) pairs; a SummaryInput carries them to
 * compute with the currency, discounts and extras, and compute works on that input alone, without
 * the database. Amounts are rounded row by row, to whole Lire or to cents, before they are added
 * up.
 */
#include "documents/frame/VatSummary.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"

namespace docframe {

QString Summary::show(double amount, bool inLire) {
    return money::formatPattern(amount, inLire ? QStringLiteral("###,###,###,##0")
                                               : QStringLiteral("###,###,###,##0.00"));
}

Summary Summary::compute(const SummaryInput& in) {
    Summary s;
    // No rates leaves the default status NoLines, with no rows and zero totals.
    if (in.rates.isEmpty()) return s;
    if (in.rates.size() > MaxRates) {
        s.status = SummaryStatus::TooManyRates;
        return s;
    }
    s.status = SummaryStatus::Filled;
    const int decimals = in.inLire ? 0 : 2;
    // The second discount applies to what the first leaves: 10 and 5 percent give 0.9 * 0.95 =
    // 0.855, so a gross of 100.00 becomes 85.50, not 85.00.
    const double factor = (1 - in.discount1 / 100) * (1 - in.discount2 / 100);
    for (const auto& [rate, sum] : in.rates) {
        SummaryRow row;
        row.rate = rate;
        row.gross = money::roundHalfAway(sum, decimals);
        double taxable = row.gross;
        if (in.discounted)
            taxable = in.inLire ? money::discountedLire(row.gross * factor) : row.gross * factor;
        const double vat =
            in.inLire ? money::vatLire(rate * taxable / 100) : rate * taxable / 100 + in.euroVatAddend;
        row.taxable = money::roundHalfAway(taxable, decimals);
        row.vat = money::roundHalfAway(vat, decimals);
        s.rows << row;
        s.totalGross += row.gross;
        s.totalTaxable += row.taxable;
        s.totalVat += row.vat;
    }
    s.totalGross = money::roundHalfAway(s.totalGross, decimals);
    s.totalTaxable = money::roundHalfAway(s.totalTaxable, decimals);
    s.totalVat = money::roundHalfAway(s.totalVat, decimals);
    s.totalDiscount = money::roundHalfAway(s.totalGross - s.totalTaxable, decimals);
    // The extras enter after the VAT, so they change the grand total but neither the taxable nor
    // the VAT total.
    s.total = money::roundHalfAway((s.totalTaxable + s.totalVat) + (in.extrasAdded - in.extrasSubtracted),
                                   decimals);
    return s;
}

QList<std::pair<double, double>> Summary::readRates(db::Database& db, const QString& query,
                                                    qint64 documentId) {
    QList<std::pair<double, double>> rates;
    // A table or query name cannot be a bound parameter, so it is put into the text; the id is
    // bound.
    db::Statement st(
        db, db::Database::translate(
                QStringLiteral("Select [iva], [sommadiimporto] from [%1] where [id fattura]=?").arg(query)));
    st.bind(0, documentId);
    while (st.next())
        rates.append({st.value(0).toDouble(), st.value(1).toDouble()});
    return rates;
}

} // namespace docframe
