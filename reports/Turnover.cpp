#include "reports/Turnover.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <QDate>

namespace reports {

std::optional<Turnover> computeTurnover(db::Database& database, int year, bool lire) {
    const QString yearText = QString::number(year);
    if (database.scalar(QStringLiteral("Select count(*) from query2 where [anno] like ?"), {yearText})
            .toInt() == 0)
        return std::nullopt;
    Turnover result;
    const QVariant total = database.scalar(
        QStringLiteral("Select [sommadiimporto] from query2 where [anno] like ? and [inlire]=?"),
        {yearText, lire});
    result.total = total.isNull() ? QString(lire ? QStringLiteral("0") : QStringLiteral("0,00"))
                                  : money::formatAmount(total.toDouble(), lire);
    for (int m = 1; m <= 12; ++m) {
        // Both ends of the month count whole: from its first day to before the first of the next.
        const QDate first(year, m, 1);
        const QVariant sum = database.scalar(
            QStringLiteral(
                "Select sum([importo]) from pagamenticlienti where [tipo_documento]<>'NC' and [inlire]=? "
                "and [data_documento]>=? and [data_documento]<?"),
            {lire, money::isoDate(first), money::isoDate(first.addMonths(1))});
        result.months[m - 1] = sum.isNull() ? QString(lire ? QStringLiteral("0") : QStringLiteral("0.00"))
                                            : money::formatAmount(sum.toDouble(), lire);
    }
    return result;
}

double chartValue(const QString& figure, bool lire) {
    // An empty Euro month shows "0.00", which reads as zero.
    const double value = figure == QStringLiteral("0.00") ? 0.0 : money::parseNumber(figure).value_or(0.0);
    return lire ? value / 1000.0 : value;
}

} // namespace reports
