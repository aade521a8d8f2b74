// Data generator and benchmark of the operations users wait on. Run by hand:
//   ambrevo_bench all <folder>        generates what is missing, then runs every operation
//   ambrevo_bench generate <folder>   only fills the database
//   ambrevo_bench run <folder>        only runs the operations
// With --small every count of rows is a twentieth, for trying operations out; with --only=TEXT only
// the operations whose name holds TEXT are timed.
// Each operation is timed against the best plain SQLite query giving the user the same answer on the
// same file, alternating the two; one line per operation "name | ms | raw ms | ratio" (medians), then
// the operations above 2 and the worst ratio.
#include "Bench.h"
#include "Generator.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

void Bench::compare(const QString& name, int repeats, const std::function<void()>& op,
                    const std::function<void()>& raw) {
    if (!m_only.isEmpty() && !name.contains(m_only, Qt::CaseInsensitive)) return;
    // A busy machine slows both sides of a pair alike: each pair is timed back to back, the side that
    // goes first alternates, and the ratio is the median of the pairs' ratios. Quick operations run
    // many pairs, so that one burst of load elsewhere moves the median little.
    constexpr qint64 kBudgetMs = 2000;
    constexpr int kMaxPairs = 301;
    std::vector<double> ours, plain, ratios;
    op();
    raw();
    QElapsedTimer total;
    total.start();
    auto time = [](const std::function<void()>& f) {
        QElapsedTimer t;
        t.start();
        f();
        return t.nsecsElapsed() / 1e6;
    };
    for (int i = 0; i < repeats || (total.elapsed() < kBudgetMs && i < kMaxPairs); ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = time(op);
            b = time(raw);
        } else {
            b = time(raw);
            a = time(op);
        }
        ours.push_back(a);
        plain.push_back(b);
        ratios.push_back(a / std::max(b, 0.001));
    }
    const Result r{name, median(ours), median(plain), median(ratios)};
    std::printf("%s | %.2f | %.2f | %.1f\n", qPrintable(r.name), r.ms, r.raw, r.ratio);
    std::fflush(stdout);
    m_results << r;
}

void Bench::printWorst() const {
    if (m_results.isEmpty()) return;
    std::printf("above 2:\n");
    for (const Result& r : m_results)
        if (r.ratio > 2.0) std::printf("  %s | %.1f\n", qPrintable(r.name), r.ratio);
    const auto worst = std::max_element(m_results.begin(), m_results.end(),
                                        [](const Result& a, const Result& b) { return a.ratio < b.ratio; });
    std::printf("worst ratio: %.1f (%s)\n", worst->ratio, qPrintable(worst->name));
}

int rawRows(db::Database& d, const QString& sql, const QVariantList& params) {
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

void rawScreenful(db::Database& d, const QString& sql, const QVariantList& params) {
    // The count needs no order: counting an ordered subquery would sort every row first.
    const qsizetype order = sql.lastIndexOf(QLatin1String(" ORDER BY "), -1, Qt::CaseInsensitive);
    db::Statement count(d, QStringLiteral("SELECT count(*) FROM (") + (order < 0 ? sql : sql.left(order)) +
                               QStringLiteral(")"));
    count.bindAll(params);
    (void)count.next();
    db::Statement st(d, sql + QStringLiteral(" LIMIT 40"));
    st.bindAll(params);
    while (st.next()) {
        for (int c = 0; c < st.columnCount(); ++c)
            (void)st.value(c);
    }
}

void readRows(const db::Recordset& rs, int first, int count) {
    for (int r = first; r < first + count && r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            (void)rs.valueAt(r, c);
}

} // namespace bench

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool small = false, badOption = false;
    QString only;
    for (const QString& a : args.mid(3)) {
        if (a == u"--small")
            small = true;
        else if (a.startsWith(u"--only="))
            only = a.mid(7);
        else
            badOption = true;
    }
    if (args.size() < 3 || badOption || (args[1] != u"all" && args[1] != u"generate" && args[1] != u"run")) {
        std::fprintf(stderr, "usage: ambrevo_bench all|generate|run <folder> [--small] [--only=TEXT]\n");
        return 2;
    }
    QDir().mkpath(args[2]);
    QDir::setCurrent(args[2]);
    db::DatabasePtr d = schema::openAmbrevo();
    if (args[1] != u"run") bench::generate(*d, small ? bench::Sizes::small() : bench::Sizes{});
    if (args[1] == u"generate") return 0;

    std::printf("customers %d, articles %d, invoices %d, invoice lines %d\n",
                d->scalar(QStringLiteral("select count(*) from clienti")).toInt(),
                d->scalar(QStringLiteral("select count(*) from articoli")).toInt(),
                d->scalar(QStringLiteral("select count(*) from fattura")).toInt(),
                d->scalar(QStringLiteral("select count(*) from fattura_voci")).toInt());
    const std::pair<const char*, const char*> documents[] = {{"ddt", "ddt_voci"},
                                                             {"ricevuta", "ricevuta_voci"},
                                                             {"preventivi", "preventi_voci"},
                                                             {"ordcli", "ordcli_voci"},
                                                             {"ordifor", "ordifor_voci"}};
    for (const auto& [header, lines] : documents)
        std::printf("%s %d, lines %d\n", header,
                    d->scalar(QStringLiteral("select count(*) from [%1]").arg(header)).toInt(),
                    d->scalar(QStringLiteral("select count(*) from [%1]").arg(lines)).toInt());
    std::printf("operation | ms | raw ms | ratio\n");
    bench::Bench b(d);
    b.setOnly(only);
    bench::customerOperations(b);
    bench::articleOperations(b);
    bench::invoiceOperations(b);
    bench::accountOperations(b);
    bench::receiptOperations(b);
    bench::pickerOperations(b);
    bench::deliveryNoteOperations(b);
    bench::quoteOperations(b);
    bench::orderOperations(b);
    bench::copyOperations(b);
    bench::importOperations(b);
    bench::cardOperations(b);
    bench::statisticsOperations(b);
    bench::stockOperations(b);
    b.printWorst();
    return 0;
}
