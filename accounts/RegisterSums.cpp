#include "accounts/RegisterSums.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <optional>

namespace accounts {

namespace {

// The sums in lire and in euro of the saved query `view`: of the first of its rows in lire
// ([inlire] true) and of the first in euro ([inlire] false), 0 without one. The query is read once
// for both.
std::pair<double, double> firstSums(db::Database& database, const QString& view, const QString& column,
                                    const QString& criteria = {}, const QVariantList& params = {}) {
    QString sql = QStringLiteral("Select [inlire], [%1] from [%2]").arg(column, view);
    if (!criteria.isEmpty()) sql += QStringLiteral(" where ") + criteria;
    db::Statement rows(database, db::Database::translate(sql));
    rows.bindAll(params);
    std::optional<double> lire, euro;
    while ((!lire || !euro) && rows.next()) {
        // As the dialect's [inlire]=true and [inlire]=false compare: with the numbers 1 and 0.
        const QVariant inLire = rows.value(0);
        if (inLire.isNull() || inLire.typeId() == QMetaType::QString ||
            inLire.typeId() == QMetaType::QByteArray)
            continue;
        const double flag = inLire.toDouble();
        if (flag != 1 && flag != 0) continue;
        std::optional<double>& sum = flag == 1 ? lire : euro;
        if (!sum) sum = rows.value(1).toDouble();
    }
    return {lire.value_or(0), euro.value_or(0)};
}

} // namespace

RegisterTotals registerTotals(db::Database& database, const RegisterQueries& queries) {
    const auto [lire, euro] = firstSums(database, queries.totals, queries.sumColumn);
    const auto [lireNc, euroNc] = firstSums(database, queries.credits, queries.sumColumn);
    return {.lire = lire, .lireNc = lireNc, .euro = euro, .euroNc = euroNc};
}

RegisterTotals registerTotals(const db::DatabasePtr& database, const RegisterQueries& queries) {
    return registerTotals(*database, queries);
}

std::pair<double, double> partyTotals(db::Database& database, const RegisterQueries& queries, qint64 party) {
    return firstSums(database, queries.perParty, queries.sumColumn,
                     QStringLiteral("[%1]=?").arg(queries.partyKey), {party});
}

} // namespace accounts
