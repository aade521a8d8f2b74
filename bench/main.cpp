// Data generator and benchmark of the operations users wait on. Run by hand:
//   ambrevo_bench all <folder>        generates what is missing, then runs every operation
//   ambrevo_bench generate <folder>   only fills the database
//   ambrevo_bench run <folder>        only runs the operations
//   ambrevo_bench layouts <folder>    lays out a 200-line receipt by its print layout
//   ambrevo_bench accounts <folder> [rows a year]  payment registers, cash book and due dates
// Each operation is timed against the best plain SQLite query giving the user the same answer on the
// same file, alternating the two; one line per operation "name | ms | raw ms | ratio" (medians), then
// the worst ratio.
#include "Generator.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Result {
    QString name;
    double ms = 0, raw = 0;
    double ratio() const { return ms / std::max(raw, 0.001); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times the program's way and the raw query alternately; prints and returns the medians.
Result compare(const QString& name, int repeats, const std::function<void()>& op,
               const std::function<void()>& raw) {
    std::vector<double> ours, plain;
    op(); // warm both once
    raw();
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        ours.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        raw();
        plain.push_back(t.nsecsElapsed() / 1e6);
    }
    Result r{name, median(ours), median(plain)};
    std::printf("%s | %.2f | %.2f | %.1f\n", qPrintable(r.name), r.ms, r.raw, r.ratio());
    std::fflush(stdout);
    return r;
}

// Steps a raw query to the end, reading every column of every row.
int rawRows(db::Database& d, const QString& sql, const QVariantList& params = {}) {
    db::Statement st(d, sql);
    st.bindAll(params);
    int n = 0;
    while (st.next()) {
        for (int c = 0; c < st.columnCount(); ++c)
            (void)st.value(c);
        ++n;
    }
    return n;
}

void readRows(const db::Recordset& rs, int first, int count) {
    for (int r = first; r < first + count && r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            (void)rs.valueAt(r, c);
}

int run() {
    db::DatabasePtr d = db::Database::open(schema::kAmbrevoFile);
    const int articles = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    const int customers = d->scalar(QStringLiteral("select count(*) from clienti")).toInt();
    const int invoices = d->scalar(QStringLiteral("select count(*) from fattura")).toInt();
    std::printf("articles %d, customers %d, invoices %d\n", articles, customers, invoices);
    std::printf("operation | ms | raw ms | ratio\n");
    QRandomGenerator rng(7);
    QList<Result> results;
    const int n = 9;

    results << compare(
        "articles: open on the last row", n,
        [&] {
            db::Recordset rs(d, QStringLiteral("articoli"));
            rs.moveLast();
            (void)rs.field(QStringLiteral("descrizione"));
        },
        [&] { rawRows(*d, QStringLiteral("SELECT * FROM articoli ORDER BY rowid DESC LIMIT 1")); });
    results << compare(
        "articles by description: first screen", n,
        [&] {
            db::Recordset rs(d, QStringLiteral("select * from articoli order by [descrizione]"));
            readRows(rs, 0, 40);
        },
        [&] { rawRows(*d, QStringLiteral("SELECT * FROM articoli ORDER BY descrizione LIMIT 40")); });
    results << compare(
        "customers by name: open on the last row", n,
        [&] {
            db::Recordset rs(d, QStringLiteral("select * from clienti order by [nominativo]"));
            rs.moveLast();
            (void)rs.field(QStringLiteral("nominativo"));
        },
        [&] { rawRows(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo DESC LIMIT 1")); });
    QString code;
    results << compare(
        "articles: FindFirst by code on a fresh set", n,
        [&] {
            code = QStringLiteral("A%1").arg(rng.bounded(articles), 7, 10, QLatin1Char('0'));
            db::Recordset rs(d, QStringLiteral("articoli"));
            rs.findFirst(QStringLiteral("[codice] like ?"), {code});
            (void)rs.field(QStringLiteral("descrizione"));
        },
        [&] { rawRows(*d, QStringLiteral("SELECT * FROM articoli WHERE codice = ? LIMIT 1"), {code}); });
    results << compare(
        "articles: search by description prefix, first screen", n,
        [&] {
            db::Recordset rs(
                d, QStringLiteral("select * from articoli where [descrizione] like ? order by [descrizione]"),
                {QStringLiteral("guarnizione r*")});
            readRows(rs, 0, 40);
        },
        [&] {
            rawRows(*d,
                    QStringLiteral("SELECT * FROM articoli WHERE descrizione >= ? AND descrizione < ? "
                                   "ORDER BY descrizione LIMIT 40"),
                    {QStringLiteral("guarnizione r"), QStringLiteral("guarnizione s")});
        });
    results << compare(
        "articles: search by a word in the description, count", n,
        [&] {
            db::Recordset rs(d, QStringLiteral("select * from articoli where [descrizione] like ?"),
                             {QStringLiteral("*caffè ottone*")});
            (void)rs.recordCount();
        },
        [&] {
            rawRows(*d,
                    QStringLiteral("SELECT count(*) FROM articoli WHERE instr(lower(descrizione), ?) > 0"),
                    {QStringLiteral("caffè ottone")});
        });
    qint64 invoice = 0;
    results << compare(
        "invoice: lines and VAT summary of one document", 21,
        [&] {
            invoice = 1 + rng.bounded(std::max(invoices, 1));
            db::Recordset lines(d, QStringLiteral("select * from fattura_voci where [id fattura]=?"),
                                {invoice});
            readRows(lines, 0, lines.recordCount());
            db::Recordset vat(
                d,
                QStringLiteral("select [aliquota], sum([importo]) from fattura_voci where [id fattura]=? "
                               "group by [aliquota]"),
                {invoice});
            readRows(vat, 0, vat.recordCount());
        },
        [&] {
            rawRows(*d, QStringLiteral("SELECT * FROM fattura_voci WHERE [id fattura]=?"), {invoice});
            rawRows(*d,
                    QStringLiteral(
                        "SELECT aliquota, sum(importo) FROM fattura_voci WHERE [id fattura]=? GROUP BY "
                        "aliquota"),
                    {invoice});
        });
    results << compare(
        "statistics: one year's sales by month", 5,
        [&] {
            db::Recordset rs(d,
                             QStringLiteral("select Month([data_fattura]), count(*) from fattura where "
                                            "[anno_fattura]=? group by Month([data_fattura])"),
                             {2001});
            readRows(rs, 0, rs.recordCount());
        },
        [&] {
            rawRows(*d,
                    QStringLiteral(
                        "SELECT substr(data_fattura, 6, 2), count(*) FROM fattura WHERE anno_fattura=? "
                        "GROUP BY substr(data_fattura, 6, 2)"),
                    {2001});
        });

    const auto worst = std::max_element(results.begin(), results.end(), [](const Result& a, const Result& b) {
        return a.ratio() < b.ratio();
    });
    std::printf("worst ratio: %.1f (%s)\n", worst->ratio(), qPrintable(worst->name));
    return 0;
}

} // namespace

int runLayouts(const QString& folder);
int runAccounts(const QString& folder, int rowsPerYear);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == u"layouts") return runLayouts(args[2]);
    if (args.size() >= 3 && args[1] == u"accounts") return runAccounts(args[2], args.size() >= 4 ? args[3].toInt() : 20000);
    if (args.size() < 3 || (args[1] != u"all" && args[1] != u"generate" && args[1] != u"run")) {
        std::fprintf(stderr, "usage: ambrevo_bench all|generate|run <folder>\n");
        return 2;
    }
    QDir().mkpath(args[2]);
    QDir::setCurrent(args[2]);
    if (args[1] != u"run") bench::generate(*schema::openAmbrevo(), {});
    if (args[1] == u"generate") return 0;
    return run();
}
