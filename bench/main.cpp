// Data generator and benchmark of the operations users wait on. Run by hand:
//   ambrevo_bench all <folder>        generates what is missing, then runs every operation
//   ambrevo_bench generate <folder>   only fills the database
//   ambrevo_bench run <folder>        only runs the operations
// --scale=N multiplies every count of rows by N ("2", "1/20"; --small is 1/20, for trying operations
// out); --growth=M also times every operation on the data M times bigger, kept in <folder>/xM, and
// prints each operation's time at both sizes; with --only=TEXT only the operations whose name holds
// TEXT are timed ("--only=memory: rounds" alone runs the rounds of windows and previews that print the
// resident memory after each, AMBREVO_BENCH_ROUNDS of them). The window openings run offscreen unless
// `-platform NAME` or QT_QPA_PLATFORM says otherwise (`-platform xcb` under an X server times them as the
// user sees them). Each operation is timed against the best plain SQLite query giving the user the same
// answer on the same file, alternating the two; one line per operation "name | ms | raw ms | ratio"
// (medians), then the operations above 2 and the worst ratio. A quick operation is run as often in
// each sample, on both sides alike, as makes a sample of either last at least a millisecond, so that
// no ratio comes from the clock's resolution; a row that cannot be is marked too small to compare.
#include "app/ProgramMainWindow.h"
#include "Bench.h"
#include "Generator.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace bench {

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

namespace {

double timeOn(bool thread, const std::function<void()>& f) {
    if (thread) {
        const double start = threadMs();
        f();
        return threadMs() - start;
    }
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

double sampleMs(const std::function<void()>& f, bool thread) {
    QElapsedTimer clock;
    clock.start();
    const double start = threadMs();
    const auto spent = [&] { return thread ? threadMs() - start : clock.nsecsElapsed() / 1e6; };
    int runs = 0;
    do {
        f();
        ++runs;
    } while (spent() < kSampleMs && runs < kMaxRunsInSample);
    return spent() / runs;
}

bool Bench::wanted(const QString& name) const {
    return m_only.isEmpty() || name.contains(m_only, Qt::CaseInsensitive);
}

void Bench::compare(const QString& name, int repeats, const std::function<void()>& op,
                    const std::function<void()>& raw, const std::function<void()>& warm) {
    run(
        name, repeats, Clock::Wall, [&] { return timeOn(false, op); }, {}, raw, warm);
}

void Bench::compareWindow(const QString& name, int repeats, const std::function<void()>& open,
                          const std::function<void()>& close, const std::function<void()>& raw) {
    run(
        name, repeats, Clock::Thread, [&] { return timeOn(true, open); }, close, raw);
}

void Bench::compareTimedWindow(const QString& name, int repeats, const std::function<double()>& open,
                               const std::function<void()>& close, const std::function<void()>& raw) {
    run(name, repeats, Clock::Thread, open, close, raw);
}

void Bench::run(const QString& name, int repeats, Clock clock, const std::function<double()>& op,
                const std::function<void()>& after, const std::function<void()>& raw,
                const std::function<void()>& warm) {
    if (!wanted(name)) return;
    // A busy machine slows both sides of a pair alike: each pair is timed back to back, the side that
    // goes first alternates, and the ratio is the median of the pairs' ratios. Quick operations run
    // many pairs, so that one burst of load elsewhere moves the median little.
    constexpr qint64 kBudgetMs = 2000;
    constexpr int kMaxPairs = 301;
    std::vector<double> ours, plain, ratios;
    const auto untimed = [&] {
        if (after) after();
    };
    const auto timeRaw = [&] { return timeOn(clock == Clock::Thread, raw); };
    // Both sides run as often in a sample, so that a sample of either lasts at least kSampleMs and no
    // ratio comes from the clock's resolution; the first runs (uncounted) warm the cache. Each side is
    // then run as often as the other, so that values both draw alike (PairedDraws) stay paired.
    const auto runsFor = [](const std::function<double()>& once) {
        int n = 0;
        for (double sum = 0; sum < kSampleMs && n < kMaxRunsInSample; ++n)
            sum += once();
        return n;
    };
    const int ourRuns = runsFor([&] {
        const double ms = op();
        untimed();
        return ms;
    });
    const int plainRuns = runsFor(timeRaw);
    for (int k = ourRuns; k < plainRuns; ++k) {
        op();
        untimed();
    }
    for (int k = plainRuns; k < ourRuns; ++k)
        raw();
    const int runs = std::max(ourRuns, plainRuns);
    // Each side has drawn `runs` values so far: the warming draws catch up, then each pair's rows are
    // read before the pair.
    const auto warmPair = [&] {
        if (!warm) return;
        for (int k = 0; k < runs; ++k)
            warm();
    };
    warmPair();
    const auto sampleOurs = [&] {
        double sum = 0;
        for (int k = 0; k < runs; ++k) {
            sum += op();
            untimed();
        }
        return sum / runs;
    };
    const auto samplePlain = [&] {
        return timeOn(clock == Clock::Thread,
                      [&] {
                          for (int k = 0; k < runs; ++k)
                              raw();
                      }) /
               runs;
    };
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < repeats || (total.elapsed() < kBudgetMs && i < kMaxPairs); ++i) {
        double a = 0, b = 0;
        warmPair();
        if (i % 2 == 0) {
            a = sampleOurs();
            b = samplePlain();
        } else {
            b = samplePlain();
            a = sampleOurs();
        }
        ours.push_back(a);
        plain.push_back(b);
        ratios.push_back(a / std::max(b, 0.001));
    }
    Result r{name, median(ours), median(plain), median(ratios), clock == Clock::Thread};
    // Quicker than a sample of the most runs it makes can time: no ratio is drawn from it.
    r.tooSmall = runs >= kMaxRunsInSample && std::min(r.ms, r.raw) * runs < kSampleMs;
    printResult(r);
    m_results << r;
}

void Bench::printResult(const Result& r) {
    if (r.tooSmall)
        std::printf("%s | %.2f | %.2f | too small to compare: a sample lasts under %.0f ms\n",
                    qPrintable(r.name), r.ms, r.raw, kSampleMs);
    else
        std::printf("%s | %.2f | %.2f | %.1f\n", qPrintable(r.name), r.ms, r.raw, r.ratio);
    std::fflush(stdout);
}

void Bench::record(const QString& name, const std::vector<double>& ours, const std::vector<double>& plain) {
    if (ours.empty() || ours.size() != plain.size()) return;
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / std::max(plain[i], 0.001));
    Result r{name, median(ours), median(plain), median(ratios), false};
    // The plain side is sampled by sampleMs(); a sample of the program's side under kSampleMs would
    // give a ratio of the clock's resolution.
    r.tooSmall = *std::min_element(ours.begin(), ours.end()) < kSampleMs;
    printResult(r);
    m_results << r;
}

void Bench::addWindowResult(const QString& name, double ms, double wallMs) {
    std::printf("%s | %.2f | wall %.2f\n", qPrintable(name), ms, wallMs);
    std::fflush(stdout);
    m_results << Result{name, ms, 0, 0, true};
}

void Bench::addResult(const QString& name, double ms, double raw, double ratio) {
    std::printf("%s | %.2f | %.2f | %.1f\n", qPrintable(name), ms, raw, ratio);
    std::fflush(stdout);
    m_results << Result{name, ms, raw, ratio, false};
}

void Bench::holdToOwnAim(const QString& name, double limitMs, const QString& why) {
    for (Result& r : m_results)
        if (r.name == name) {
            r.ownAim = true;
            r.ownLimitMs = limitMs;
            r.why = why;
        }
}

void Bench::recordWaits(const QString& name, std::vector<Wait> runs) {
    if (runs.empty()) return;
    const auto middle = [&](double Wait::*part) {
        std::vector<double> v;
        for (const Wait& w : runs)
            v.push_back(w.*part);
        return median(v);
    };
    std::printf("%s: the whole operation | %.2f ms\n", qPrintable(name), middle(&Wait::whole));
    addResult(name, middle(&Wait::longest), 0, 0);
    holdToOwnAim(name, kWaitMs);
}

void Bench::printWorst() const {
    if (m_results.isEmpty()) return;
    // Every row over 2 is named. A window's opening builds its widgets, which no query does: it is
    // held to kWindowMs instead; a row held to an aim of its own says which and why.
    std::printf("above 2:\n");
    const Result* worst = nullptr;
    for (const Result& r : m_results) {
        if (r.ratio > 2.0 && !r.tooSmall) {
            std::printf("  %s | %.1f", qPrintable(r.name), r.ratio);
            if (r.ownAim) {
                std::printf(" (held to %s%s)",
                            r.ownLimitMs > 0 ? qPrintable(QStringLiteral("%1 ms").arg(r.ownLimitMs))
                                             : "no aim, its time printed",
                            r.why.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + r.why));
            } else if (r.window) {
                std::printf(
                    " (a window's opening, held to %.0f ms: it builds its widgets, which no query does)",
                    kWindowMs);
            }
            std::printf("\n");
        }
        if (r.window || r.ownAim || r.tooSmall) continue;
        if (!worst || r.ratio > worst->ratio) worst = &r;
    }
    if (worst) std::printf("worst ratio: %.1f (%s)\n", worst->ratio, qPrintable(worst->name));
    std::printf("too small to compare (a sample of one side lasts under %.0f ms):\n", kSampleMs);
    for (const Result& r : m_results)
        if (r.tooSmall) std::printf("  %s | %.2f ms\n", qPrintable(r.name), r.ms);
    std::printf("window openings:\n");
    for (const Result& r : m_results)
        if (r.window && !r.ownAim) std::printf("  %s | %.1f ms%s\n", qPrintable(r.name), r.ms, r.ms > kWindowMs ? " (over)" : "");
    std::printf("above %.0f ms:\n", kWindowMs);
    for (const Result& r : m_results)
        if (!r.ownAim && r.ms > kWindowMs) std::printf("  %s | %.1f ms\n", qPrintable(r.name), r.ms);
    std::printf("aims of their own:\n");
    for (const Result& r : m_results) {
        if (!r.ownAim) continue;
        std::printf("  %s | %.1f ms", qPrintable(r.name), r.ms);
        if (r.ownLimitMs > 0) std::printf(" (aim %.0f ms%s)", r.ownLimitMs, r.ms > r.ownLimitMs ? ", over" : "");
        std::printf("\n");
    }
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

namespace {

// What shows a screenful of a query's rows: the count of all of them, then the first 40.
std::pair<QString, QString> screenfulQueries(const QString& sql) {
    // The count needs no order: counting an ordered subquery would sort every row first.
    const qsizetype order = sql.lastIndexOf(QLatin1String(" ORDER BY "), -1, Qt::CaseInsensitive);
    return {QStringLiteral("SELECT count(*) FROM (") + (order < 0 ? sql : sql.left(order)) + QStringLiteral(")"),
            sql + QStringLiteral(" LIMIT 40")};
}

} // namespace

void rawScreenful(db::Database& d, const QString& sql, const QVariantList& params) {
    const auto [countSql, pageSql] = screenfulQueries(sql);
    db::Statement count(d, countSql);
    count.bindAll(params);
    (void)count.next();
    (void)rawRows(d, pageSql, params);
}

PlainConnection::PlainConnection(const db::Database& database) {
    // Without SQLite's lock around each call, as the program's own connections.
    sqlite3_open_v2(database.path().toUtf8().constData(), &m_handle,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // The program's page cache and memory map: a plain query is not timed slower for want of them.
    sqlite3_exec(m_handle, "PRAGMA cache_size=-65536; PRAGMA mmap_size=268435456; PRAGMA temp_store=MEMORY",
                 nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(
        m_handle, "ITALIAN", SQLITE_UTF8, nullptr,
        [](void*, int na, const void* a, int nb, const void* b) {
            return db::compareText(QString::fromUtf8(static_cast<const char*>(a), na),
                                   QString::fromUtf8(static_cast<const char*>(b), nb));
        },
        nullptr);
}

PlainConnection::~PlainConnection() {
    sqlite3_close_v2(m_handle);
}

int PlainConnection::rows(const QString& sql) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(m_handle));
        return 0;
    }
    int n = 0;
    // Every value read as the program's statements read it.
    for (; sqlite3_step(st) == SQLITE_ROW; ++n)
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                (void)QVariant(qlonglong(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                (void)QVariant(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                (void)QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                 sqlite3_column_bytes(st, c)));
                break;
            default:
                break;
            }
        }
    sqlite3_finalize(st);
    return n;
}

void PlainConnection::screenful(const QString& sql) const {
    const auto [countSql, pageSql] = screenfulQueries(sql);
    (void)rows(countSql);
    (void)rows(pageSql);
}

std::function<void()> fastest(const QList<std::function<void()>>& forms) {
    std::function<void()> best;
    double bestMs = 0;
    for (const std::function<void()>& form : forms) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            form();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        if (!best || median(times) < bestMs) {
            best = form;
            bestMs = median(times);
        }
    }
    return best;
}

std::function<void()> wordSearch(db::Database& d, const QString& also) {
    const auto plain = std::make_shared<PlainConnection>(d);
    const QString like =
        QStringLiteral("SELECT * FROM articoli WHERE descrizione LIKE '%caffè ottone%'%1 ORDER BY codice").arg(also);
    const QString instr =
        QStringLiteral("SELECT * FROM articoli WHERE instr(lower(descrizione), 'caffè ottone') > 0%1 ORDER BY codice")
            .arg(also);
    return fastest({[plain, like] { plain->screenful(like); }, [&d, instr] { rawScreenful(d, instr); }});
}

void readRows(const db::Recordset& rs, int first, int count) {
    for (int r = first; r < first + count && r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            (void)rs.valueAt(r, c);
}

Wait longestWait(const std::function<void()>& run) {
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer clock;
    double last = 0, longest = 0;
    const auto seen = [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        longest = std::max(longest, now - last);
        last = now;
    };
    QObject::connect(&tick, &QTimer::timeout, seen);
    clock.start();
    tick.start();
    run();
    seen();
    return {.longest = longest, .whole = last};
}

} // namespace bench

namespace {

// A scale given as a number or a fraction ("2", "0.05", "1/20"); 0 when it is neither.
double parseScale(const QString& text) {
    const qsizetype slash = text.indexOf(u'/');
    bool ok = false, ok2 = true;
    double value = slash < 0 ? text.toDouble(&ok) : text.left(slash).toDouble(&ok) / text.mid(slash + 1).toDouble(&ok2);
    return ok && ok2 && value > 0 && std::isfinite(value) ? value : 0;
}

// Every operation on the data in the working folder, printed as it is timed; their results.
QList<bench::Result> runAll(const QString& only) {
    db::DatabasePtr d = schema::openAmbrevo();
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
    bench::startupOperation(b);
    bench::windowOperations(b);
    bench::asideListOperations(b);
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
    bench::labelOperations(b);
    bench::reportOperations(b);
    bench::reportFileOperations(b);
    bench::roundsOperation(b);
    b.printWorst();
    return b.results();
}

// Works in `folder` on data of that scale: generates what is missing unless only running.
void useFolder(const QString& folder, const QString& command, double scale) {
    db::Database::closeAll();
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    if (command != u"run") bench::generate(*schema::openAmbrevo(), bench::Sizes::scaled(scale));
}

} // namespace

int main(int argc, char** argv) {
    // The windows are built and painted offscreen, as the tests do, unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows timed look as in the program: its locale, texts, icon theme and window icon.
    app::applyProgramLook(app);
    // The offscreen platform says so each time a window is shown: not the bench's output.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints"))) previous(type, context, text);
    });
    const QStringList args = app.arguments();
    bool badOption = false;
    double scale = 1, growth = 0;
    QString only;
    for (const QString& a : args.mid(3)) {
        if (a == u"--small")
            scale = 1.0 / 20;
        else if (a.startsWith(u"--scale="))
            badOption |= (scale = parseScale(a.mid(8))) == 0;
        else if (a.startsWith(u"--growth="))
            badOption |= (growth = parseScale(a.mid(9))) == 0;
        else if (a.startsWith(u"--only="))
            only = a.mid(7);
        else
            badOption = true;
    }
    if (args.size() < 3 || badOption || (args[1] != u"all" && args[1] != u"generate" && args[1] != u"run")) {
        std::fprintf(stderr, "usage: ambrevo_bench all|generate|run <folder> [--scale=N] [--growth=M] "
                             "[--only=TEXT]\n");
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath();
    // The data of the bigger size lives in a folder of its own inside the given one.
    const QString grownFolder = folder + QStringLiteral("/x") + QString::number(growth);
    useFolder(folder, args[1], scale);
    if (growth > 0) useFolder(grownFolder, args[1], scale * growth);
    if (args[1] == u"generate") return 0;

    if (growth > 0) QDir::setCurrent(folder);
    const QList<bench::Result> first = runAll(only);
    if (growth <= 0) return 0;
    db::Database::closeAll();
    QDir::setCurrent(grownFolder);
    std::printf("\nat %g times the size:\n", growth);
    const QList<bench::Result> grown = runAll(only);
    std::printf("\ngrowth: operation | ms | ms at %g times | times\n", growth);
    for (const bench::Result& r : first)
        for (const bench::Result& g : grown)
            if (g.name == r.name)
                std::printf("%s | %.2f | %.2f | %.1f\n", qPrintable(r.name), r.ms, g.ms, g.ms / std::max(r.ms, 0.001));
    return 0;
}
