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
    // nearly always the same rows. One statement reads the year's dates in the currency, on an index
    // that holds every value read, for the months and the part of the total dated in the year; the
    // documents of the year dated before it, after it or not at all (three empty ranges as a rule)
    // come along without a month and count in the total only.
    std::array<QVariant, 12> sums;
    QVariant total;
    db::Statement months(
        database,
        QStringLiteral(
            "SELECT CAST(substr([data_documento], 6, 2) AS INTEGER), sum([Importo]), "
            "sum(CASE WHEN [anno] = ?1 THEN [Importo] END) FROM ("
            "SELECT [data_documento], [anno], [Importo] FROM [PagamentiClienti] WHERE [inlire] = ?2 AND "
            "[data_documento] >= ?3 AND [data_documento] < ?4 AND [tipo_documento] <> 'NC' UNION ALL "
            "SELECT NULL, [anno], [Importo] FROM [PagamentiClienti] WHERE [anno] = ?1 AND [inlire] = ?2 AND "
            "[data_documento] < ?3 AND [tipo_documento] <> 'NC' UNION ALL "
            "SELECT NULL, [anno], [Importo] FROM [PagamentiClienti] WHERE [anno] = ?1 AND [inlire] = ?2 AND "
            "[data_documento] >= ?4 AND [tipo_documento] <> 'NC' UNION ALL "
            "SELECT NULL, [anno], [Importo] FROM [PagamentiClienti] WHERE [anno] = ?1 AND [inlire] = ?2 AND "
            "[data_documento] IS NULL AND [tipo_documento] <> 'NC') GROUP BY 1"));
    months.bindAll({year, lire, money::isoDate(QDate(year, 1, 1)), money::isoDate(QDate(year + 1, 1, 1))});
    while (months.next()) {
        const int m = months.value(0).toInt();
        if (m >= 1 && m <= 12 && !months.isNull(0)) sums[m - 1] = months.value(1);
        if (const QVariant part = months.value(2); !part.isNull())
            total = total.isNull() ? part.toDouble() : total.toDouble() + part.toDouble();
    }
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
