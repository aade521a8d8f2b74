// Benchmark of the payment registers, the cash book and the upcoming due dates: each operation
// beside the plain SQLite query that gives the user the same answer on the same file.
#include "accounts/RegisterSums.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const kNames[] = {"Rossi",  "Bianchi", "Àlberti", "Verdi",  "Ferri", "Esposito",
                              "Romano", "Colombo", "Ricci",   "Marino", "Greco", "Bruno",
                              "Gallo",  "Conti",   "De Luca", "Mancini"};

QString customer(QRandomGenerator& rng, int id) {
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kNames[rng.bounded(int(std::size(kNames)))]),
             QString::fromUtf8(kNames[rng.bounded(int(std::size(kNames)))]))
        .arg(id);
}

// Register and cash-book rows, rowsPerYear a year for five years, as closing documents posts them.
void generate(db::Database& d, int rowsPerYear) {
    if (d.scalar(QStringLiteral("select count(*) from PagamentiClienti")).toInt() > 0) return;
    QRandomGenerator rng(11);
    db::Transaction tx(d);
    db::Statement pay(d, QStringLiteral("INSERT INTO [PagamentiClienti] ([id fattura], [id_paziente], "
                                        "[nominativo], [tipo_documento], [n_documento], "
                                        "[data_documento], [anno], [inlire], [Importo], [da riscuotere], "
                                        "[scade1], [cifra1], [scade2], [cifra2], [incas1]) "
                                        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    db::Statement cash(
        d, QStringLiteral("INSERT INTO [Primanota] ([id fattura], [data_reg], [data doc], [tipo], "
                          "[N_movimento], [riferimento], [credito], "
                          "[debito], [inlire], [cliente], [anno], [mese]) VALUES (?,?,?,?,?,?,?,0,?,1,?,?)"));
    const int lastYear = QDate::currentDate().year();
    int id = 0;
    for (int year = lastYear - 4; year <= lastYear; ++year) {
        for (int i = 0; i < rowsPerYear; ++i) {
            ++id;
            const QDate date = QDate(year, 1, 1).addDays(rng.bounded(365));
            const bool lire = year < 2002;
            const double total = lire ? double(rng.bounded(5000000)) : rng.bounded(500000) / 100.0;
            const QString type = rng.bounded(20) == 0 ? QStringLiteral("NC") : QStringLiteral("FT");
            const int party = 1 + int(rng.bounded(5000));
            const QString name = customer(rng, party);
            const bool open = rng.bounded(4) == 0;
            pay.reset();
            pay.bindAll({id, party, name, type, QString::number(i + 1), date, year, lire, total,
                         open ? total : 0.0, date.addDays(30), total / 2, date.addDays(60), total / 2,
                         !open});
            pay.exec();
            cash.reset();
            cash.bindAll({id, date, date, type, QString::number(i + 1), name.left(40), total, lire, year,
                          date.month()});
            cash.exec();
        }
    }
    tx.commit();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Result {
    QString name;
    double ms;
    double raw;
};

// Times an operation and its plain query alternately, so that both meet the same cache.
Result compare(const QString& name, int repeats, const std::function<void()>& op,
               const std::function<void()>& raw) {
    std::vector<double> a, b;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        a.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        raw();
        b.push_back(t.nsecsElapsed() / 1e6);
    }
    return {name, median(a), median(b)};
}

// The first screenful of a record set, as a list window shows it.
void screenful(db::Recordset& rs) {
    for (int r = 0; r < std::min(40, rs.recordCount()); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            (void)rs.valueAt(r, c);
}

// The same answer in plain SQLite: how many rows the list holds (its scroll bar) and the first 40.
void rawScreenful(db::Database& d, const QString& sql, const QVariantList& params = {}) {
    (void)d.scalar(QStringLiteral("SELECT count(*) FROM (") + sql + QStringLiteral(")"), params);
    db::Statement st(d, sql);
    st.bindAll(params);
    int rows = 0;
    while (st.next() && rows++ < 40) {
        for (int c = 0; c < st.columnCount(); ++c)
            (void)st.value(c);
    }
}

} // namespace

int runAccounts(const QString& folder, int rowsPerYear) {
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    db::DatabasePtr d = schema::openAmbrevo();
    generate(*d, rowsPerYear);
    std::printf("register rows: %d\n",
                d->scalar(QStringLiteral("select count(*) from PagamentiClienti")).toInt());
    const int year = QDate::currentDate().year();
    const int month = QDate::currentDate().month();
    std::vector<Result> results;
    results.push_back(compare(
        QStringLiteral("Pagaeci on \" Da liquidare\""), 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Select * from PagamentiClienti where [da riscuotere]>0  "
                                               "order by [nominativo] asc,[data_documento] desc"));
            screenful(rs);
        },
        [&] {
            rawScreenful(*d, QStringLiteral("SELECT * FROM PagamentiClienti WHERE [da riscuotere]>0 ORDER BY "
                                            "nominativo, data_documento DESC"));
        }));
    results.push_back(compare(
        QStringLiteral("Calcolo Totali"), 9,
        [&] { (void)accounts::registerTotals(d, accounts::CustomerQueries); },
        [&] {
            db::Statement st(
                *d, QStringLiteral(
                        "SELECT inlire, tipo_documento='NC', total([da riscuotere]) FROM PagamentiClienti "
                        "GROUP BY 1, 2"));
            while (st.next())
                (void)st.value(2);
        }));
    results.push_back(compare(
        QStringLiteral("LaPrimanota on a month"), 9,
        [&] {
            db::Recordset rs(
                d,
                QStringLiteral("Select * from Primanota where [anno]=? and [mese]=? order by [data_reg]desc"),
                {year, month});
            screenful(rs);
        },
        [&] {
            rawScreenful(
                *d, QStringLiteral("SELECT * FROM Primanota WHERE anno=? AND mese=? ORDER BY data_reg DESC"),
                {year, month});
        }));
    results.push_back(compare(
        QStringLiteral("scadenzepro"), 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Lescadenze"));
            (void)rs.recordCount();
            (void)rs.field(QStringLiteral("nominativo"));
            db::Recordset rs2(d, QStringLiteral("LescadenzeFor"));
            (void)rs2.recordCount();
        },
        [&] {
            (void)d->scalar(QStringLiteral("SELECT count(*) FROM LeScadenze"));
            rawScreenful(*d, QStringLiteral("SELECT * FROM LeScadenze LIMIT 1"));
            (void)d->scalar(QStringLiteral("SELECT count(*) FROM LescadenzeFor"));
        }));
    double worst = 0;
    QString worstName;
    for (const Result& r : results) {
        const double ratio = r.raw > 0 ? r.ms / r.raw : 0;
        std::printf("%s | %.2f | %.2f | %.2f\n", qPrintable(r.name), r.ms, r.raw, ratio);
        if (ratio > worst) {
            worst = ratio;
            worstName = r.name;
        }
    }
    std::printf("worst ratio: %.2f (%s)\n", worst, qPrintable(worstName));
    return 0;
}
