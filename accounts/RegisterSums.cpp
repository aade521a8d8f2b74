#include "accounts/RegisterSums.h"

namespace accounts {

namespace {

// The sum of the first row of the saved query `view` that meets the criteria, 0 without one.
double firstSum(db::Database& database, const QString& view, const QString& column, const QString& criteria,
                const QVariantList& params = {}) {
    return database
        .scalar(QStringLiteral("Select [%1] from [%2] where %3").arg(column, view, criteria), params)
        .toDouble();
}

} // namespace

RegisterTotals registerTotals(db::Database& database, const RegisterQueries& queries) {
    const QString yes = QStringLiteral("[inlire]=true");
    const QString no = QStringLiteral("[inlire]=false");
    return {.lire = firstSum(database, queries.totals, queries.sumColumn, yes),
            .lireNc = firstSum(database, queries.credits, queries.sumColumn, yes),
            .euro = firstSum(database, queries.totals, queries.sumColumn, no),
            .euroNc = firstSum(database, queries.credits, queries.sumColumn, no)};
}

RegisterTotals registerTotals(const db::DatabasePtr& database, const RegisterQueries& queries) {
    return registerTotals(*database, queries);
}

std::pair<double, double> partyTotals(db::Database& database, const RegisterQueries& queries, qint64 party) {
    const QString key = QStringLiteral("[%1]=?").arg(queries.partyKey);
    return {firstSum(database, queries.perParty, queries.sumColumn,
                     key + QStringLiteral(" and [inlire]=true"), {party}),
            firstSum(database, queries.perParty, queries.sumColumn,
                     key + QStringLiteral(" and [inlire]=false"), {party})};
}

} // namespace accounts
