#include "reports/Turnover.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"

#include <QDate>

namespace reports {

std::optional<Turnover> computeTurnover(db::Database& database, int year, bool lire) {
    // A year without a single invoice or receipt stops the computation.
    db::Statement any(database, QStringLiteral("SELECT 1 FROM [PagamentiClienti] WHERE [anno] = ? AND "
                                               "[tipo_documento] <> 'NC' LIMIT 1"));
    any.bindAll({year});
    if (!any.next()) return std::nullopt;
    // The total counts the documents of the year's number, the months those dated in the year:
    // nearly always the same rows, read apart, each on an index that holds every value read. The
    // year's dates in the currency are one range of the index on the currency and the date, read in
    // date order: grouped by date first, in that order, without sorting, then the few days by month.
    // The total is the range of the index on the year and the currency.
    std::array<QVariant, 12> sums;
    db::Statement months(
        database,
        QStringLiteral(
            "SELECT CAST(substr([giorno], 6, 2) AS INTEGER), sum([somma]) FROM ("
            "SELECT [data_documento] AS [giorno], sum([Importo]) AS [somma] FROM [PagamentiClienti] "
            "WHERE [inlire] = ?1 AND [data_documento] >= ?2 AND [data_documento] < ?3 AND "
            "[tipo_documento] <> 'NC' GROUP BY [data_documento]) GROUP BY 1"));
    months.bindAll({lire, money::isoDate(QDate(year, 1, 1)), money::isoDate(QDate(year + 1, 1, 1))});
    while (months.next()) {
        const int m = months.value(0).toInt();
        if (m >= 1 && m <= 12 && !months.isNull(0)) sums[m - 1] = months.value(1);
    }
    db::Statement yearTotal(database,
                            QStringLiteral("SELECT sum([Importo]) FROM [PagamentiClienti] WHERE "
                                           "[anno] = ? AND [inlire] = ? AND [tipo_documento] <> 'NC'"));
    yearTotal.bindAll({year, lire});
    const QVariant total = yearTotal.next() ? yearTotal.value(0) : QVariant();
    Turnover result;
    result.total = total.isNull() ? QString(lire ? QStringLiteral("0") : QStringLiteral("0,00"))
                                  : money::formatAmount(total.toDouble(), lire);
    for (int m = 0; m < 12; ++m)
        result.months[m] = sums[m].isNull() ? QString(lire ? QStringLiteral("0") : QStringLiteral("0.00"))
                                            : money::formatAmount(sums[m].toDouble(), lire);
    return result;
}

double chartValue(const QString& figure, bool lire) {
    // An empty Euro month shows "0.00", which reads as zero.
    const double value = figure == QStringLiteral("0.00") ? 0.0 : money::parseNumber(figure).value_or(0.0);
    return lire ? value / 1000.0 : value;
}

} // namespace reports
