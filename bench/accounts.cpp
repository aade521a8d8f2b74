// The payment registers, the cash book and the upcoming due dates.
#include "Bench.h"
#include "PlainQueries.h"
#include "Screen.h"
#include "accounts/RegisterSums.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QDate>

namespace bench {

// Times account reads in pairs, the program's own route against hand-written SQL for a comparable
// result, on one database handle and on today's year and month taken once at the start. The two
// row lists go through a local helper that runs the same pair of lambdas warm and then cold, while
// the register totals and the due dates are handed straight to the warm comparison.
void accountOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const int year = QDate::currentDate().year();
    const int month = QDate::currentDate().month();
    // The lists as the windows read them, warm and on the file dropped from the page cache (" cold").
    const auto list = [&](const QString& name, const QString& sql, const QString& plainSql,
                          const QVariantList& params) {
        // The set is made inside the lambda, so each run pays for opening the query as well as for
        // reading its first 40 rows.
        const auto ours = [&] {
            db::Recordset rs(d, sql, params);
            readRows(rs, 0, 40);
        };
        const auto plain = [&] { rawScreenful(*d, plainSql, params); };
        b.compare(name, 9, ours, plain);
        compareCold(b, name + QStringLiteral(" cold"), 5, ours, plain);
    };
    list(QStringLiteral("customer payments: open on \"Da liquidare\", first screen"),
         QStringLiteral("Select * from PagamentiClienti where [da riscuotere]>0  "
                        "order by [nominativo] asc,[data_documento] desc"),
         QStringLiteral("SELECT * FROM PagamentiClienti WHERE [da riscuotere]>0 ORDER BY "
                        "nominativo, data_documento DESC"),
         {});
    b.compare(
        QStringLiteral("customer payments: Calcolo Totali"), 9,
        [&] { (void)accounts::registerTotals(d, accounts::CustomerQueries); },
        [&] { (void)plain::registerTotals(*d); });
    list(QStringLiteral("cash book: open on a month, first screen"),
         QStringLiteral("Select * from Primanota where [anno]=? and [mese]=? order by [data_reg]desc"),
         QStringLiteral("SELECT * FROM Primanota WHERE anno=? AND mese=? ORDER BY data_reg DESC"),
         {year, month});
    // The window opens the saved queries by name; plainly, each is counted without its order.
    const QString customerDue = d->viewSelect(QStringLiteral("Lescadenze"));
    const QString supplierDue = d->viewSelect(QStringLiteral("LescadenzeFor"));
    // Cuts the select at its last ORDER BY, so that one inside a subquery stays: "SELECT a FROM t
    // ORDER BY b" becomes "SELECT count(*) FROM (SELECT a FROM t )". With no ORDER BY the index is
    // -1, and left(-1) keeps the whole text.
    auto countOf = [](const QString& select) {
        return QStringLiteral("SELECT count(*) FROM (") +
               select.left(select.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive)) +
               QStringLiteral(")");
    };
    b.compare(
        QStringLiteral("upcoming due dates (scadenzepro)"), 9,
        [&] {
            // Only this first set has a field read after its count, which the single-row select on
            // the plain side matches; the second is just counted.
            db::Recordset rs(d, QStringLiteral("Lescadenze"));
            (void)rs.recordCount();
            (void)rs.field(QStringLiteral("nominativo"));
            db::Recordset rs2(d, QStringLiteral("LescadenzeFor"));
            (void)rs2.recordCount();
        },
        [&] {
            (void)d->scalar(countOf(customerDue));
            rawRows(*d, QStringLiteral("SELECT * FROM LeScadenze LIMIT 1"));
            (void)d->scalar(countOf(supplierDue));
        });
}

} // namespace bench
