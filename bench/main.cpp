// Data generator and benchmark of the operations users wait on. Run by hand:
//   ambrevo_bench generate <folder> [articles]   fills a database with a big firm's data
//   ambrevo_bench run <folder>                    prints one line per operation with its median
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

void generateInvoices(db::Database& d);
void runInvoices(db::DatabasePtr d, const std::function<void(const char*, int, const std::function<void()>&)>& measure);

namespace {

const char* const kWords[] = {"VITE", "BULLONE", "DADO", "ROSETTA", "TUBO", "RACCORDO", "VALVOLA", "GUARNIZIONE",
                              "CAVO", "INTERRUTTORE", "PRESA", "LAMPADA", "FILTRO", "POMPA", "MOTORE", "CINGHIA",
                              "CUSCINETTO", "MOLLA", "STAFFA", "PANNELLO", "ZINCATO", "INOX", "OTTONE", "RAME"};

QString description(QRandomGenerator& rng) {
    QStringList words;
    const int n = 2 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i) words << QString::fromLatin1(kWords[rng.bounded(int(std::size(kWords)))]);
    words << QString::number(rng.bounded(1000));
    return words.join(u' ');
}

// The articles table, as far as the benchmark needs it, where the schema has none yet.
void ensureArticles(db::Database& d) {
    if (d.hasTable(QStringLiteral("articoli"))) return;
    d.executeScript(QStringLiteral(
        "CREATE TABLE [articoli] ([id articolo] INTEGER PRIMARY KEY AUTOINCREMENT, [codice] TEXT(18) COLLATE ITALIAN,"
        " [descrizione] TEXT(250) COLLATE ITALIAN, [unità] TEXT(3) COLLATE ITALIAN, [iva] TEXT(5) COLLATE ITALIAN,"
        " [prezzo1] REAL, [prezzo2] REAL, [costo] REAL, [giacenza] REAL, [categoria] TEXT(30) COLLATE ITALIAN,"
        " [articolocomposto] BOOLEAN, [datacarico] DATETIME);"
        "CREATE UNIQUE INDEX [ux_articoli_codice] ON [articoli]([codice]);"));
}

int generate(const QString& folder, int articles) {
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    db::DatabasePtr d = schema::openAmbrevo();
    ensureArticles(*d);
    QRandomGenerator rng(42);
    QElapsedTimer t;
    t.start();
    db::Transaction tx(*d);
    db::Statement st(*d, QStringLiteral("INSERT INTO [articoli] ([codice],[descrizione],[unita],[iva],[pre1],"
                                        "[pre2],[costo],[esistenza],[categoria],[articolocomposto])"
                                        " VALUES (?,?,?,?,?,?,?,?,?,?)"));
    const int first = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    for (int i = first; i < first + articles; ++i) {
        const double cost = 0.5 + rng.bounded(50000) / 100.0;
        st.reset();
        st.bindAll({QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')), description(rng), QStringLiteral("PZ"),
                    20, cost * 1.3, cost * 1.2, cost, double(rng.bounded(500)),
                    QStringLiteral("CATEGORIA %1").arg(rng.bounded(40)), false});
        st.exec();
    }
    tx.commit();
    generateInvoices(*d);
    std::printf("generated %d articles in %lld ms\n", articles, qint64(t.elapsed()));
    return 0;
}

void measure(const char* name, int repeats, const std::function<void()>& op) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-55s median %8.2f ms  (n=%d)\n", name, times[times.size() / 2], repeats);
}

int run(const QString& folder) {
    QDir::setCurrent(folder);
    db::DatabasePtr d = db::Database::open(schema::kAmbrevoFile);
    const int count = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    std::printf("articles: %d\n", count);
    QRandomGenerator rng(7);
    measure("open the articles record set and move to the last row", 9, [&] {
        db::Recordset rs(d, QStringLiteral("articoli"));
        rs.moveLast();
        (void)rs.field(QStringLiteral("descrizione"));
    });
    measure("open the articles ordered by code", 9, [&] {
        db::Recordset rs(d, QStringLiteral("select * from articoli order by [codice]"));
        (void)rs.field(QStringLiteral("codice"));
    });
    db::Recordset rs(d, QStringLiteral("articoli"));
    measure("FindFirst by code", 21, [&] {
        const QString code = QStringLiteral("A%1").arg(rng.bounded(count), 7, 10, QLatin1Char('0'));
        rs.findFirst(QStringLiteral("[codice] like ?"), {code});
    });
    measure("FindFirst by code prefix", 21, [&] {
        rs.findFirst(QStringLiteral("[codice] like ?"), {QStringLiteral("A00%1*").arg(rng.bounded(100), 2, 10, QLatin1Char('0'))});
    });
    measure("search by description (like '*word*')", 9, [&] {
        db::Recordset found(d, QStringLiteral("select * from articoli where [descrizione] like ?"),
                            {QStringLiteral("*GUARNIZIONE ZINC*")});
        (void)found.recordCount();
    });
    measure("count by description (like '*word*') in SQL", 9, [&] {
        (void)d->scalar(QStringLiteral("select count(*) from articoli where [descrizione] like ?"),
                        {QStringLiteral("*GUARNIZIONE ZINC*")});
    });
    measure("count all rows", 9, [&] { (void)d->scalar(QStringLiteral("select count(*) from articoli")); });
    measure("scan all descriptions (length)", 9, [&] {
        (void)d->scalar(QStringLiteral("select sum(length([descrizione])) from articoli"));
    });
    measure("read a screenful (40 rows) at the end of the set", 21, [&] {
        db::Recordset page(d, QStringLiteral("articoli"));
        for (int r = page.recordCount() - 40; r < page.recordCount(); ++r)
            for (int c = 0; c < page.fieldCount(); ++c) (void)page.valueAt(r, c);
    });
    runInvoices(d, measure);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("generate"))
        return generate(args[2], args.size() >= 4 ? args[3].toInt() : 100000);
    if (args.size() >= 3 && args[1] == QLatin1String("run")) return run(args[2]);
    std::fprintf(stderr, "usage: ambrevo_bench generate <folder> [articles] | run <folder>\n");
    return 2;
}
