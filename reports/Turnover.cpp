#include "reports/Turnover.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"

#include <QDate>

namespace reports {

std::optional<Turnover> computeTurnover(db::Database& database, int year, bool lire) {
    // A year without a single invoice or receipt stops the computation; otherwise its total in the
    // currency asked. Both read the year's range of the index on [anno] and [inlire].
    db::Statement any(database, QStringLiteral("SELECT 1 FROM [PagamentiClienti] WHERE [anno] = ? AND "
                                               "[tipo_documento] <> 'NC' LIMIT 1"));
    any.bindAll({year});
    if (!any.next()) return std::nullopt;
    db::Statement totals(database,
                         QStringLiteral("SELECT sum([Importo]) FROM [PagamentiClienti] WHERE [anno] = ? "
                                        "AND [inlire] = ? AND [tipo_documento] <> 'NC'"));
    totals.bindAll({year, lire});
    const QVariant total = totals.next() ? totals.value(0) : QVariant();
    Turnover result;
    result.total = total.isNull() ? QString(lire ? QStringLiteral("0") : QStringLiteral("0,00"))
                                  : money::formatAmount(total.toDouble(), lire);
    // The twelve sums in one pass over the year: from its first day to before the first of the
    // next, so the last day of every month counts whole.
    std::array<QVariant, 12> sums;
    db::Statement months(
        database, QStringLiteral("SELECT CAST(substr([data_documento], 6, 2) AS INTEGER), sum([Importo]) "
                                 "FROM [PagamentiClienti] WHERE [tipo_documento] <> 'NC' AND [inlire] = ? "
                                 "AND [data_documento] >= ? AND [data_documento] < ? GROUP BY 1"));
    months.bindAll({lire, money::isoDate(QDate(year, 1, 1)), money::isoDate(QDate(year + 1, 1, 1))});
    while (months.next()) {
        const int m = months.value(0).toInt();
        if (m >= 1 && m <= 12) sums[m - 1] = months.value(1);
    }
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
