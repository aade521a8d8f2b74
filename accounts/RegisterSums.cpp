#include "accounts/RegisterSums.h"

#include "platform/db/Recordset.h"

namespace accounts {

namespace {

// The sum of the first row that meets the criteria, 0 without one.
double firstSum(db::Recordset& rs, const QString& column, const QString& criteria,
                const QVariantList& params = {}) {
    if (!rs.findFirst(criteria, params)) return 0;
    return rs.number(column);
}

} // namespace

RegisterTotals registerTotals(const db::DatabasePtr& database, const RegisterQueries& queries) {
    db::Recordset data2(database, queries.totals);
    db::Recordset data3(database, queries.credits);
    const QString yes = QStringLiteral("[inlire]=true");
    const QString no = QStringLiteral("[inlire]=false");
    return {.lire = firstSum(data2, queries.sumColumn, yes),
            .lireNc = firstSum(data3, queries.sumColumn, yes),
            .euro = firstSum(data2, queries.sumColumn, no),
            .euroNc = firstSum(data3, queries.sumColumn, no)};
}

std::pair<double, double> partyTotals(const db::DatabasePtr& database, const RegisterQueries& queries,
                                      qint64 party) {
    db::Recordset data4(database, queries.perParty);
    const QString key = QStringLiteral("[%1]=?").arg(queries.partyKey);
    return {firstSum(data4, queries.sumColumn, key + QStringLiteral(" and [inlire]=true"), {party}),
            firstSum(data4, queries.sumColumn, key + QStringLiteral(" and [inlire]=false"), {party})};
}

} // namespace accounts
