#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace accounts {

// The four sums a register's totals come from: documents and credit notes, in Lire and in Euro.
struct RegisterTotals {
    double lire = 0;
    double lireNc = 0;
    double euro = 0;
    double euroNc = 0;
};

// The sums of a payments register's saved queries.
struct RegisterQueries {
    QString totals;    // grouped by `inlire`: documents other than credit notes
    QString credits;   // grouped by `inlire`: credit notes
    QString perParty;  // grouped by party and `inlire`
    QString partyKey;  // the party's key field of perParty
    QString sumColumn; // the column holding the sum
};

inline const RegisterQueries CustomerQueries{.totals = QStringLiteral("pagaclitot"),
                                             .credits = QStringLiteral("CliNC"),
                                             .perParty = QStringLiteral("Singlepaga"),
                                             .partyKey = QStringLiteral("id_paziente"),
                                             .sumColumn = QStringLiteral("Sommadida riscuotere")};
inline const RegisterQueries SupplierQueries{.totals = QStringLiteral("PagaForTot"),
                                             .credits = QStringLiteral("ForNC"),
                                             .perParty = QStringLiteral("SaldaSingle"),
                                             .partyKey = QStringLiteral("id fornitore"),
                                             .sumColumn = QStringLiteral("Sommadida pagare")};

// The whole register's sums per currency; a currency without rows counts 0. Over any connection to
// the file (a read aside's included).
RegisterTotals registerTotals(db::Database& database, const RegisterQueries& queries);
RegisterTotals registerTotals(const db::DatabasePtr& database, const RegisterQueries& queries);
// What one party still has to pay: first Lire, then Euro; a missing row counts 0.
std::pair<double, double> partyTotals(db::Database& database, const RegisterQueries& queries, qint64 party);

} // namespace accounts
