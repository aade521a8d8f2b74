// The plain SQLite side of the bench's statistics, repricing and purge: the fastest plain form that
// gives the user the program's answer. Kept apart from the timing so that the tests can check, on
// their own rows, that each gives the program's rows or totals.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "reports/Purge.h"

#include <QString>
#include <QVariantList>
#include <array>

namespace bench::plain {

// The customer register's four totals: what is still owed of invoices and receipts and of credit
// notes, in Lire and in Euro.
struct RegisterTotals {
    double lire = 0, lireNc = 0, euro = 0, euroNc = 0;
};

// Three entries of the register in four are settled (0) and add nothing to a total: the fastest
// plain form reads only the others, as the twelve ranges below and above 0 of each kind and currency
// of the index on (tipo_documento, inlire, da riscuotere), one statement each, and adds the sums.
// The register's currency is 0 or 1, as the program writes it.
inline RegisterTotals registerTotals(db::Database& d) {
    RegisterTotals t;
    for (const char* kind : {"FT", "NC", "RF"})
        for (const int lire : {0, 1})
            for (const char* sign : {"<", ">"}) {
                db::Statement st(
                    d, QStringLiteral("SELECT total([da riscuotere]) FROM PagamentiClienti WHERE "
                                      "tipo_documento = '%1' AND inlire = %2 AND [da riscuotere] %3 0")
                           .arg(QLatin1String(kind))
                           .arg(lire)
                           .arg(QLatin1String(sign)));
                if (!st.next()) continue;
                const bool credit = qstrcmp(kind, "NC") == 0;
                double& sum = lire != 0 ? (credit ? t.lireNc : t.lire) : (credit ? t.euroNc : t.euro);
                sum += st.value(0).toDouble();
            }
    return t;
}

// The turnover of a year in one currency: the twelve months (Null for a month without rows) and
// the year's total (Null without rows).
struct Turnover {
    std::array<QVariant, 12> months;
    QVariant total;
};

// The months count the documents dated in the year, the total those of the year's number. Each
// month is one range of the index on (inlire, data_documento, ...), which holds every value read,
// summed in one statement; the total is one range of the index on (anno, inlire, ...), which holds
// every value read as well.
inline Turnover turnover(db::Database& d, int year, bool lire) {
    Turnover t;
    db::Statement month(
        d,
        QStringLiteral("SELECT sum(Importo) FROM PagamentiClienti WHERE inlire = ? AND data_documento >= ? "
                       "AND data_documento < ? AND tipo_documento <> 'NC'"));
    for (int m = 1; m <= 12; ++m) {
        month.reset();
        month.bindAll({lire, QStringLiteral("%1-%2-01").arg(year).arg(m, 2, 10, QLatin1Char('0')),
                       m == 12 ? QStringLiteral("%1-01-01").arg(year + 1)
                               : QStringLiteral("%1-%2-01").arg(year).arg(m + 1, 2, 10, QLatin1Char('0'))});
        if (month.next()) t.months[m - 1] = month.value(0);
    }
    db::Statement total(
        d, QStringLiteral("SELECT sum(Importo) FROM PagamentiClienti WHERE anno = ? AND inlire = ? "
                          "AND tipo_documento <> 'NC'"));
    total.bindAll({year, lire});
    if (total.next()) t.total = total.value(0);
    return t;
}

// A list's repricing with the markup `markup`: the Lire price truncated, the Euro price rounded half
// up to the cent, the manual flag cleared, the markup kept as the list's default. The prices are
// SQLite's own arithmetic, the cheapest exact form on the costs the bench's articles carry (positive,
// Lire whole and Euro to the cent): the cost times (100 + markup) / 100 taken whole, and the Euro cost
// times (100 + markup) plus a half, taken whole, in cents; round() per row is slower and gives the
// same values.
inline QString repricing(int list, int markup) {
    return QStringLiteral("UPDATE articoli SET ric%1 = %2, pre%1 = CAST(costo * %3 AS INTEGER), "
                          "euro%1 = CAST(costoeuro * %4 + 0.5 AS INTEGER) / 100.0, man%1 = 0; "
                          "UPDATE Numerazioni SET ricarico%5 = %2;")
        .arg(list)
        .arg(markup)
        .arg(QString::number((100 + markup) / 100.0, 'g', 17))
        .arg(100 + markup)
        .arg(list - 1);
}

// The purge of every kind of row dated in `year`, as the program's statements delete them, and the
// per-article totals of the years of the deleted invoices and receipts worked out afresh from the
// lines left (a table left with no other year emptied whole); committed.
inline void purgeYear(db::Database& d, int year) {
    const QVariantList range = {QStringLiteral("%1-01-01").arg(year),
                                QStringLiteral("%1-01-01").arg(year + 1)};
    db::Transaction tx(d);
    QList<std::pair<QString, QVariantList>> years;
    for (const QString& kind : {QStringLiteral("fattura"), QStringLiteral("ricevuta")}) {
        db::Statement st(
            d, QStringLiteral(
                   "SELECT DISTINCT anno_fattura FROM %1 WHERE data_fattura >= ? AND data_fattura < ?")
                   .arg(kind));
        st.bindAll(range);
        QVariantList found;
        while (st.next())
            found << st.value(0);
        if (!found.isEmpty()) years.push_back({QStringLiteral("totali_articolo_") + kind, found});
    }
    d.execute(QStringLiteral("INSERT INTO totali_articolo_sospesi VALUES (1)"));
    for (const reports::PurgeStatement& s : reports::purgeStatements()) {
        QString sql =
            QStringLiteral("DELETE FROM [%1] WHERE [%2] >= ? AND [%2] < ?").arg(s.table, s.dateField);
        QVariantList params = range;
        if (!s.kind.isEmpty()) {
            sql += QStringLiteral(" AND [%1] = ?").arg(s.kindField);
            params << s.kind;
        }
        db::Statement st(d, sql);
        st.bindAll(params);
        st.exec();
    }
    for (const auto& [totals, concerned] : years) {
        qint64 inYears = 0;
        for (const QVariant& y : concerned)
            inYears +=
                d.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Anno_fattura IS ?").arg(totals), {y})
                    .toLongLong();
        if (inYears == d.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(totals)).toLongLong())
            d.execute(QStringLiteral("DELETE FROM %1").arg(totals));
        else
            for (const QVariant& y : concerned)
                d.execute(QStringLiteral("DELETE FROM %1 WHERE Anno_fattura IS ?").arg(totals), {y});
        for (const QVariant& y : concerned)
            d.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %1_dalle_righe WHERE Anno_fattura IS ?")
                          .arg(totals),
                      {y});
    }
    d.execute(QStringLiteral("DELETE FROM totali_articolo_sospesi"));
    tx.commit();
}

} // namespace bench::plain
