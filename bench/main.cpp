// Data generator and benchmark of the operations users wait on. Run by hand:
//   ambrevo_bench generate <folder> [articles]   fills a database with a big firm's data
//   ambrevo_bench run <folder>                    prints one line per operation with its median
//   ambrevo_bench layouts <folder>                lays out a 200-line receipt by its print layout
//   ambrevo_bench accounts <folder> [rows a year]  payment registers, cash book and due dates
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "products/Repricing.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

int runLayouts(const QString& folder); // layouts.cpp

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

// 50,000 customers with Italian names in mixed case, accents and apostrophes.
void generateCustomers(db::Database& d) {
    const int have = d.scalar(QStringLiteral("select count(*) from clienti")).toInt();
    if (have >= 50000) return;
    const char* const names[] = {"Rossi", "BIANCHI", "dell'Orto", "Città Nuova", "Ferri", "ÉLITE", "Mancini",
                                 "Zanetti", "Àncora", "Lombardi", "Esposito", "Gallo", "Ricci", "Marino"};
    QRandomGenerator rng(11);
    db::Transaction tx(d);
    db::Statement st(d, QStringLiteral("INSERT INTO clienti (nominativo, citta, piva, tel, listino) VALUES (?,?,?,?,'1')"));
    for (int i = have; i < 50000; ++i) {
        st.reset();
        st.bindAll({QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(names[rng.bounded(int(std::size(names)))]),
                                                   QString::fromUtf8(names[rng.bounded(int(std::size(names)))]))
                        .arg(i),
                    QStringLiteral("MILANO"), QStringLiteral("IT%1").arg(i, 11, 10, QLatin1Char('0')),
                    QStringLiteral("02 %1").arg(rng.bounded(1000000))});
        st.exec();
    }
    tx.commit();
}

int generate(const QString& folder, int articles) {
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    db::DatabasePtr d = schema::openAmbrevo();
    generateCustomers(*d);
    QRandomGenerator rng(42);
    QElapsedTimer t;
    t.start();
    db::Transaction tx(*d);
    db::Statement st(*d, QStringLiteral("INSERT INTO [articoli] ([codice],[descrizione],[unita],[iva],[costo],"
                                        "[costoeuro],[pre1],[euro1],[ric1],[esistenza],[categoria],[fornitore],"
                                        "[articolocomposto]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const int first = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    for (int i = first; i < first + articles; ++i) {
        const double costEuro = 0.5 + rng.bounded(50000) / 100.0;
        const double cost = std::round(costEuro * 1936.27);
        st.reset();
        st.bindAll({QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')), description(rng), QStringLiteral("PZ"), 20.0,
                    cost, costEuro, std::round(cost * 1.3), std::round(costEuro * 130) / 100, 30,
                    double(rng.bounded(500)), QStringLiteral("CATEGORIA %1").arg(rng.bounded(40)),
                    QStringLiteral("FORNITORE %1").arg(rng.bounded(300)), rng.bounded(50) == 0});
        st.exec();
    }
    tx.commit();
    std::printf("generated %d articles in %lld ms\n", articles, qint64(t.elapsed()));
    return 0;
}

double median(int repeats, const std::function<void()>& op) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        op();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void measure(const char* name, int repeats, const std::function<void()>& op) {
    std::printf("%-55s median %8.2f ms  (n=%d)\n", name, median(repeats, op), repeats);
}

// An operation of a window beside the plain SQLite query that gives the user the same answer.
void compare(const char* name, int repeats, const std::function<void()>& op, const std::function<void()>& raw) {
    const double ms = median(repeats, op);
    const double rawMs = median(repeats, raw);
    std::printf("%-55s | %8.2f | %8.2f | %6.2f\n", name, ms, rawMs, rawMs > 0 ? ms / rawMs : 0.0);
}

// The product list: opening it on all articles by code, the searches and a repricing of one list.
void productOperations(const db::DatabasePtr& d, int count) {
    QRandomGenerator rng(11);
    const QString byCode = QStringLiteral("Select * from articoli order by [codice]");
    std::printf("%-55s | %8s | %8s | %6s\n", "operation", "ms", "raw ms", "ratio");
    compare("product list: open by code, first screenful", 9,
            [&] {
                db::Recordset rs(d, byCode);
                for (int r = 0; r < std::min(40, rs.recordCount()); ++r)
                    for (int c = 0; c < rs.fieldCount(); ++c) (void)rs.valueAt(r, c);
            },
            [&] {
                db::Statement st(*d, QStringLiteral("SELECT * FROM articoli ORDER BY codice LIMIT 40"));
                while (st.next()) (void)st.value(1);
            });
    db::Recordset list(d, byCode);
    compare("product list: search by code prefix", 21,
            [&] {
                list.findFirst(QStringLiteral("[codice] like ?"),
                               {QStringLiteral("A%1*").arg(rng.bounded(count / 10), 6, 10, QLatin1Char('0'))});
            },
            [&] {
                db::Statement st(*d, QStringLiteral("SELECT [id articolo] FROM articoli WHERE codice >= ? "
                                                    "ORDER BY codice LIMIT 1"));
                st.bind(0, QStringLiteral("A%1").arg(rng.bounded(count / 10), 6, 10, QLatin1Char('0')));
                (void)st.next();
            });
    compare("product list: search a word of the description", 9,
            [&] {
                db::Recordset found(d, QStringLiteral("Select * from articoli where [descrizione] like ? order by [codice]"),
                                    {QStringLiteral("*GUARNIZIONE*")});
                (void)found.field(QStringLiteral("codice"));
            },
            [&] {
                db::Statement st(*d, QStringLiteral("SELECT [id articolo] FROM articoli WHERE instr(upper(descrizione), "
                                                    "'GUARNIZIONE') > 0 ORDER BY codice"));
                while (st.next()) {
                }
            });
    compare("markup repricing of one list", 3, [&] { products::repriceList(*d, 2, 35); },
            [&] {
                db::Transaction tx(*d);
                d->executeScript(QStringLiteral("UPDATE articoli SET ric2 = 35, pre2 = CAST(costo / 100.0 * 35 + costo "
                                                "AS INTEGER), euro2 = round(costoeuro / 100.0 * 35 + costoeuro, 2), "
                                                "man2 = 0; UPDATE Numerazioni SET ricarico1 = 35;"));
                tx.commit();
            });
}

// The customer list: opened on every customer by name, then narrowed to one letter, with the plain
// SQLite queries that give the same rows.
void runCustomers(const db::DatabasePtr& d) {
    measure("customer list: open by name and show the first screen", 9, [&] {
        db::Recordset rs(d, QStringLiteral("Select * from clienti order by [nominativo]"));
        for (int r = 0; r < std::min(40, rs.recordCount()); ++r) (void)rs.valueAt(r, 1);
    });
    measure("  raw: select ids by name, first screen", 9, [&] {
        db::Recordset rs(d, QStringLiteral("select [id cliente], nominativo from clienti order by nominativo"));
        (void)rs.recordCount();
    });
    measure("customer list: letter M and its count", 9, [&] {
        db::Recordset rs(d, QStringLiteral("Select * from CLienti where [Nominativo] like ?"), {QStringLiteral("M*")});
        (void)rs.recordCount();
        for (int r = 0; r < std::min(40, rs.recordCount()); ++r) (void)rs.valueAt(r, 1);
    });
    measure("  raw: count of names like 'M*'", 9, [&] {
        (void)d->scalar(QStringLiteral("select count(*) from clienti where nominativo like ?"), {QStringLiteral("M*")});
    });
}

int run(const QString& folder) {
    QDir::setCurrent(folder);
    db::DatabasePtr d = db::Database::open(schema::kAmbrevoFile);
    runCustomers(d);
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
    productOperations(d, count);
    return 0;
}

} // namespace

int runAccounts(const QString& folder, int rowsPerYear);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("generate"))
        return generate(args[2], args.size() >= 4 ? args[3].toInt() : 100000);
    if (args.size() >= 3 && args[1] == QLatin1String("run")) return run(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("layouts")) return runLayouts(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("accounts"))
        return runAccounts(args[2], args.size() >= 4 ? args[3].toInt() : 20000);
    std::fprintf(stderr, "usage: ambrevo_bench generate <folder> [articles] | run <folder> | layouts <folder> | "
                         "accounts <folder> [rows]\n");
    return 2;
}
