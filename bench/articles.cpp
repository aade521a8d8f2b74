// The articles: the product list by code, the searches by code and description, and a repricing.
#include "Bench.h"
#include "PlainQueries.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "products/Repricing.h"
#include "products/xricarico.h"

#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>

namespace bench {

void articleOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const int articles = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    PairedDraws exact(7), prefix(17);
    const auto randomCode = [&](QRandomGenerator& rng, int digits) {
        return QStringLiteral("A%1").arg(rng.bounded(articles), 7, 10, QLatin1Char('0')).left(1 + digits);
    };

    b.compare(
        "articles: open on the last row", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("articoli"));
            rs.moveLast();
            (void)rs.field(QStringLiteral("descrizione"));
        },
        [&] { rawRows(*d, QStringLiteral("SELECT * FROM articoli ORDER BY rowid DESC LIMIT 1")); });
    b.compare(
        "product list: open by code, first screen", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Select * from articoli order by [codice]"));
            readRows(rs, 0, 40);
        },
        [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM articoli ORDER BY codice")); });
    b.compare(
        "articles by description: first screen", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("select * from articoli order by [descrizione]"));
            readRows(rs, 0, 40);
        },
        [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM articoli ORDER BY descrizione")); });
    // The first article in the table's order whose code begins with the one drawn.
    const auto firstByCode = [&](QRandomGenerator& rng) {
        const QString code = randomCode(rng, 7);
        rawRows(*d, QStringLiteral("SELECT * FROM articoli WHERE codice >= ? AND codice < ? ORDER BY rowid LIMIT 1"),
                {code, code + QString::fromUcs4(U"\U0010FFFF")});
    };
    b.compare(
        "articles: FindFirst by code on a fresh set", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("articoli"));
            rs.findFirst(QStringLiteral("[codice] like ?"), {randomCode(exact.ours(), 7) + QLatin1Char('*')});
            (void)rs.field(QStringLiteral("descrizione"));
        },
        [&] { firstByCode(exact.plain()); }, [&] { firstByCode(exact.warm()); });
    db::Recordset list(d, QStringLiteral("Select * from articoli order by [codice]"));
    const auto firstFromPrefix = [&](QRandomGenerator& rng) {
        rawRows(*d, QStringLiteral("SELECT * FROM articoli WHERE codice >= ? ORDER BY codice LIMIT 1"),
                {randomCode(rng, 5)});
    };
    b.compare(
        "product list: search by code prefix", 21,
        [&] {
            list.findFirst(QStringLiteral("[codice] like ?"), {randomCode(prefix.ours(), 5) + QLatin1Char('*')});
            (void)list.field(QStringLiteral("descrizione"));
        },
        [&] { firstFromPrefix(prefix.plain()); }, [&] { firstFromPrefix(prefix.warm()); });
    b.compare(
        "articles: search by description prefix, first screen", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("select * from articoli where [descrizione] like ? order by [descrizione]"),
                             {QStringLiteral("guarnizione r*")});
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(*d,
                         QStringLiteral("SELECT * FROM articoli WHERE descrizione >= 'guarnizione r' AND "
                                        "descrizione < 'guarnizione s' ORDER BY descrizione"));
        });
    b.compare(
        "product list: search a word of the description, first screen", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Select * from articoli where [descrizione] like ? order by [codice]"),
                             {QStringLiteral("*caffè ottone*")});
            readRows(rs, 0, 40);
        },
        wordSearch(*d, QString()));
    // Each row's description is matched by the program's own "like" (the Italian text rules: letter
    // case folded for accented letters too), a function call per row; SQLite's own LIKE and instr() on
    // the plain side fold ASCII letters only. Over the whole table (a word inside the text has no
    // index) the calls weigh as much as reading the rows.
    b.holdToOwnAim(QStringLiteral("product list: search a word of the description, first screen"), kWindowMs,
                   QStringLiteral("the program's like folds accented letters, a function call per row; "
                                  "SQLite's LIKE folds ASCII only"));
    b.compare(
        "markup repricing of one list", 3, [&] { products::repriceList(*d, 2, 35); },
        [&] {
            db::Transaction tx(*d);
            d->executeScript(plain::repricing(2, 35));
            tx.commit();
        });
    // The same from its window, confirmed as the user does: the longest the program leaves the user
    // waiting while it reprices, beside the whole confirmation's time.
    const QString windowName = QStringLiteral("markup repricing of one list from its window: longest wait");
    if (b.wanted(windowName)) {
        ui::Messages::startScript();
        std::vector<Wait> runs;
        for (int i = 0; i < 5; ++i) {
            products::xricarico dialog;
            dialog.Label2->setText(QStringLiteral("2"));
            dialog.Text1->setText(QString::number(30 + i));
            dialog.show();
            ui::Messages::queueAnswer(ui::Answer::Yes);
            runs.push_back(longestWait([&] { dialog.confirm(); }));
        }
        ui::Messages::stopScript();
        b.recordWaits(windowName, runs);
    }
}

} // namespace bench
