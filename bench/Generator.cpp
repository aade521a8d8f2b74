/*
 * Fills the bench's database table by table, adding rows to what is already there. generate() runs
 * the steps in a fixed order, and the inserting ones first look at what their table holds and add
 * only what is missing or skip entirely. Parties, articles and numbered documents resume after the
 * rows present, while components and register rows are written only when none exist. Later steps
 * refer to customers, suppliers and articles by ids drawn from 1 up to the wanted count, so those
 * tables have to be filled first. One random generator passes through nearly all the steps, so a
 * step that is skipped changes what the following ones draw.
 */
#include "Generator.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace bench {

namespace {

const char* const kWords[] = {
    "Vite",       "bullone",      "DADO",      "rosetta",  "Tubo",    "raccordo", "Valvola", "guarnizione",
    "CAVO",       "interruttore", "Presa",     "lampada",  "Filtro",  "pompa",    "MOTORE",  "cinghia",
    "Cuscinetto", "molla",        "staffa",    "Pannello", "zincato", "INOX",     "ottone",  "rame",
    "già tarato", "Perché",       "più lungo", "Città",    "ÈLITE",   "caffè",    "però",    "Qualità",
    "virtù",      "Forlì",        "àncora",    "Ù-bullone"};
const char* const kNames[] = {
    "Rossi",   "Bianchi",   "Verdi",      "Esposito",   "Russo",      "Colombo",  "Ricci",
    "Marino",  "Greco",     "Bruno",      "Gallo",      "Conti",      "De Luca",  "Mancini",
    "Costa",   "Giordano",  "Rizzo",      "Lombardi",   "Moretti",    "Barbieri", "Fontana",
    "Santoro", "Mariani",   "Rinaldi",    "Caruso",     "Ferrara",    "Galli",    "Martini",
    "Leone",   "Longo",     "Gentile",    "Martinelli", "Vitale",     "Lombardo", "Serra",
    "Coppola", "De Santis", "D'Angelo",   "Marchetti",  "Parisi",     "Villa",    "Conte",
    "Ferraro", "Ferri",     "Fabbri",     "Bianco",     "Marini",     "Grasso",   "Valentini",
    "Messina", "Sala",      "De Angelis", "Gatti",      "Pellegrini", "Palumbo",  "Sanna",
    "Farina",  "Rizzi",     "Monti",      "Cattaneo",   "Morelli",    "Amato",    "Silvestri",
    "Mazza",   "Testa",     "Grassi",     "Pellegrino", "Carbone",    "Giuliani", "Benedetti",
    "Barone",  "Rossetti",  "Caputo",     "Montanari",  "Guerra",     "Palmieri", "Bernardi",
    "Martino", "Fiore",     "Niccolò",    "Nicolò",     "Zàccaro",    "Sànchez",  "Lucà"};
const char* const kCities[] = {
    "Forlì",  "Cesena", "Bologna", "Milano", "Roma",    "Napoli",  "Cantù",   "Città di Castello",
    "Torino", "Genova", "Firenze", "Bari",   "Palermo", "Catania", "Venezia", "Verona"};

// The array is taken by reference so that N is its real length: the draw runs from 0 to N - 1 and
// follows the list when entries are added. Adding one also changes what later draws give, as every
// pick depends on the length.
template <size_t N> QString pick(QRandomGenerator& rng, const char* const (&list)[N]) {
    return QString::fromUtf8(list[rng.bounded(int(N))]);
}

// Two to four words, as bounded(3) gives 0, 1 or 2, and a number from 0 to 999. The same word may
// come up twice.
QString description(QRandomGenerator& rng) {
    QStringList words;
    const int n = 2 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i)
        words << pick(rng, kWords);
    words << QString::number(rng.bounded(1000));
    return words.join(u' ');
}

// The table's name is put into the text because SQLite binds values only, not identifiers; the
// callers pass fixed names.
int count(db::Database& d, const QString& table) {
    return d.scalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt();
}

// How many documents of a kind `year` holds when a full year holds `full`.
int documentsInYear(int full, int year) {
    // With full = 20000 a year in between gets 2000; with full = 5 the division gives 0 and the
    // year still gets one document.
    return year == currentYear() || year == purgeYear() ? full : std::max(1, full / 10);
}

// The date of the `n`-th (from 1) of `count` documents of `year`, spread evenly over the year, the
// current one up to today.
QDate documentDate(int year, int n, int count) {
    const QDate first(year, 1, 1);
    const int days = year == currentYear() ? QDate::currentDate().dayOfYear() : first.daysInYear();
    // The product is taken in 64 bits before the division, which drops the fraction. With 20000
    // documents in 365 days, n = 1 gives offset 0, the first of January, and n = 20000 gives 19999
    // * 365 / 20000 = 364, the last of December. As n never exceeds count, the offset stays below
    // days and the date inside the year.
    return first.addDays(qint64(n - 1) * days / count);
}

// Calls `add(year, n, wanted)` for each document of `table` missing in each of documentYears(), the
// year holding `wanted` when a full year holds `full`; each year's in one transaction.
void addMissingDocuments(db::Database& d, const QString& table, int full,
                         const std::function<void(int year, int n, int wanted)>& add) {
    for (const int year : documentYears()) {
        // The count stands for the highest number present: the numbers of a year are taken to run
        // from 1 without gaps, so the next missing one is have + 1.
        const int have =
            d.scalar(QStringLiteral("select count(*) from [%1] where [anno_fattura] = ?").arg(table), {year})
                .toInt();
        const int wanted = documentsInYear(full, year);
        // A year that has enough is left as it is, even with more than wanted: nothing is deleted
        // when the sizes shrink. When they grow, the older documents keep the dates worked out for
        // the smaller count.
        if (have >= wanted) continue;
        // Without a transaction around them SQLite would commit every insert by itself, with a
        // write to the disk each time.
        db::Transaction tx(d);
        for (int n = have + 1; n <= wanted; ++n)
            add(year, n, wanted);
        tx.commit();
    }
}

// The customers or the suppliers: a name, an address in one of the cities, a VAT number from
// `vatBase` and a phone number; `extraColumn` gets one of `extraValues`.
struct PartyTable {
    // namePattern takes two drawn names as %1 and %2 and the row's index as %3. extraValues needs
    // at least one entry, because a value is always read from it.
    QString table, namePattern, province, phonePrefix, extraColumn;
    QStringList extraValues;
    qint64 vatBase = 0;
};

// Adds rows from the present count up to `wanted`. The index i goes into the name and is added to
// vatBase, so both differ from row to row even when the same names are drawn: index 5 on a base of
// 10000000000 gives 10000000005.
void parties(db::Database& d, QRandomGenerator& rng, int wanted, const PartyTable& p) {
    const int have = count(d, p.table);
    if (have >= wanted) return;
    db::Transaction tx(d);
    db::Statement st(
        d, QStringLiteral("INSERT INTO [%1] ([nominativo],[indirizzo],[citta],[cap],[pr],[piva],[tel],[%2]) "
                          "VALUES (?,?,?,?,?,?,?,?)")
               .arg(p.table, p.extraColumn));
    for (int i = have; i < wanted; ++i) {
        st.reset();
        // The two-argument arg() fills %1 and %2, and the next arg() fills the lowest marker left,
        // %3. The upper bound of bounded() is excluded, so the postal code runs from 10000 to
        // 99998 and always has five digits. A single extra value is used without a draw.
        st.bindAll({p.namePattern.arg(pick(rng, kNames), pick(rng, kNames)).arg(i),
                    QStringLiteral("Via %1, %2").arg(pick(rng, kNames)).arg(rng.bounded(200)),
                    pick(rng, kCities), QStringLiteral("%1").arg(rng.bounded(10000, 99999)), p.province,
                    QStringLiteral("%1").arg(p.vatBase + i),
                    p.phonePrefix + QString::number(rng.bounded(999999)),
                    p.extraValues.size() == 1 ? p.extraValues[0]
                                              : p.extraValues[rng.bounded(int(p.extraValues.size()))]});
        st.exec();
    }
    tx.commit();
}

// Article i gets the code "A" and i in seven digits, starting at A0000000. In a table filled from
// empty its id is i + 1, a pairing that invoices() relies on when it writes an article's code and
// id into a line.
void articles(db::Database& d, QRandomGenerator& rng, const Sizes& sizes) {
    const int have = count(d, QStringLiteral("articoli"));
    if (have >= sizes.articles) return;
    db::Transaction tx(d);
    db::Statement st(d,
                     QStringLiteral("INSERT INTO [articoli] ([codice],[descrizione],[unita],[iva],[costo],"
                                    "[costoeuro],[pre1],[euro1],[ric1],[esistenza],[categoria],[fornitore],"
                                    "[articolocomposto]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = have; i < sizes.articles; ++i) {
        // From 0.50 to 500.49 Euro, in whole cents.
        const double costEuro = 0.5 + rng.bounded(50000) / 100.0;
        // 1936.27 is the fixed number of Lire to a Euro. A cost of 10.00 Euro becomes 19363 Lire,
        // rounded to a whole number.
        const double cost = std::round(costEuro * 1936.27);
        st.reset();
        // Both prices of list 1 are the cost plus the 30 per cent written in [ric1], Lire rounded
        // to the unit and Euro to the cent: 10.00 Euro gives 25172 Lire and 13.00 Euro.
        // Multiplying by 130 gives the price in cents, which are rounded and then divided by 100.
        // About one article in fifty is marked as composite.
        st.bindAll({QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')), description(rng),
                    QStringLiteral("PZ"), 20.0, cost, costEuro, std::round(cost * 1.3),
                    std::round(costEuro * 130) / 100, 30, double(rng.bounded(500)),
                    QStringLiteral("CATEGORIA %1").arg(rng.bounded(40)),
                    QStringLiteral("FORNITORE %1").arg(rng.bounded(300)), rng.bounded(50) == 0});
        st.exec();
    }
    tx.commit();
}

// The components of every composite article: three to six other articles each, with quantities.
void components(db::Database& d, QRandomGenerator& rng, const Sizes& sizes) {
    // All or nothing: a single row present skips the step, so composite articles added by a later
    // run with larger sizes get no components.
    if (count(d, QStringLiteral("articoli_famiglia")) > 0) return;
    QList<qint64> composites;
    db::Statement list(d,
                       QStringLiteral("SELECT [id articolo] FROM [articoli] WHERE [articolocomposto] <> 0"));
    while (list.next())
        composites << list.value(0).toLongLong();
    // One quantity for each possible position: the loop below makes at most six components, so
    // raising that number needs more entries here.
    const double quantities[] = {1, 2, 0.25, 3, 0.5, 4};
    db::Transaction tx(d);
    // Code, description and unit are copied from the article with id ?3 by the statement itself;
    // an id without an article would insert nothing.
    db::Statement st(
        d, QStringLiteral("INSERT INTO [articoli_famiglia] ([ID Articolo],[Codice],[Descrizione],[Unità],"
                          "[Qtà],[Rifarticolo]) SELECT ?1,[codice],[descrizione],[unita],?2,[id articolo] "
                          "FROM [articoli] WHERE [id articolo] = ?3"));
    for (const qint64 composite : composites) {
        // Three to six, as bounded(4) gives 0 to 3. The quantity follows the position: the first
        // component has 1, the second 2, the third 0.25.
        const int n = 3 + int(rng.bounded(4));
        for (int i = 0; i < n; ++i) {
            st.reset();
            st.bindAll({composite, quantities[i], 1 + rng.bounded(sizes.articles)});
            st.exec();
        }
    }
    tx.commit();
}

// Both statements are prepared once and reused by the callback for every year. Name, descriptions
// and prices are drawn here and not read from the customer or the articles, unlike in documents().
void invoices(db::Database& d, QRandomGenerator& rng, const Sizes& sizes) {
    db::Statement head(
        d, QStringLiteral("INSERT INTO [fattura] ([fattura_n],[anno_fattura],[data_fattura],"
                          "[tipofattura],[id_paziente],[nominativo],[listino],[sconto],[sconto2]) "
                          "VALUES (?,?,?,?,?,?,'1',0,0)"));
    db::Statement line(d,
                       QStringLiteral("INSERT INTO [fattura_voci] ([id fattura],[codice],[articolo],[unità],"
                                      "[qtà],[iva],[prezzo],[sconto],[importo],[rifarticolo])"
                                      " VALUES (?,?,?,'PZ',?,?,?,0,?,?)"));
    const double rates[] = {4, 10, 20, 20, 0};
    addMissingDocuments(d, QStringLiteral("fattura"), sizes.invoices, [&](int year, int n, int wanted) {
        // SQLite refuses new bindings on a statement that has run until it is reset.
        head.reset();
        head.bindAll({n, year, documentDate(year, n, wanted).toString(Qt::ISODate),
                      QStringLiteral("Fattura Immediata"), 1 + rng.bounded(sizes.customers),
                      QStringLiteral("%1 %2 %3").arg(pick(rng, kNames), pick(rng, kNames)).arg(n)});
        head.exec();
        // Read before any line goes in, since each line's insert on this connection would replace
        // the value. It links the lines to their header.
        const qint64 id = d.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
        // Only the year's last number gets the big count, so the largest invoice of a year is the
        // one numbered `wanted`.
        const int lines = n == wanted ? kBigInvoiceLines : sizes.linesPerInvoice;
        for (int l = 0; l < lines; ++l) {
            const int article = rng.bounded(sizes.articles);
            const double qty = 1 + rng.bounded(20), price = 0.5 + rng.bounded(50000) / 100.0;
            line.reset();
            // The index drawn is from 0 and the id from 1: article 41 is written as code A0000041
            // with id 42. The rates go round every five lines, two of them at 20.
            line.bindAll({id, QStringLiteral("A%1").arg(article, 7, 10, QLatin1Char('0')), description(rng),
                          qty, rates[l % 5], price, qty * price, article + 1});
            line.exec();
        }
    });
}

// The shape of one kind of document in the schema: its tables and the columns that differ.
struct DocumentTables {
    // The defaults describe a customer document that is never closed, has discounts and carries
    // prices without VAT; a caller names only what differs.
    QString header, lines;
    bool supplier =
        false; // the party is a supplier ([id fornitore]); no price list, lines without article link
    bool closable = false;     // the header has the closed flag [stampata]
    bool discounts = true;     // the header has the two discounts [sconto], [sconto2]
    bool vatInclusive = false; // lines also carry [prezzoconiva], [importoconiva]
};

// The years of one kind of document for the generated parties and articles: the header copies the
// party's data, each line an article's code, description and price of list 1; each year's last
// document has kBigDocumentLines lines. Closable documents before a year's last twentieth are closed.
void documents(db::Database& d, QRandomGenerator& rng, const Sizes& sizes, const DocumentTables& t) {
    const QString partyTable = t.supplier ? QStringLiteral("fornitori") : QStringLiteral("clienti");
    const QString partyId = t.supplier ? QStringLiteral("id fornitore") : QStringLiteral("id cliente");
    // The header's column for a customer has another name than the key of the customers' table,
    // while for suppliers the two are the same.
    const QString headerParty = t.supplier ? QStringLiteral("id fornitore") : QStringLiteral("id_paziente");
    // ?1 number, ?2 year, ?3 date, ?4 party, ?5 closed, ?6 discount
    QString headCols = QStringLiteral("[fattura_n],[anno_fattura],[data_fattura],[inlire],[%1],[nominativo],"
                                      "[indirizzo],[citta],[cap],[pr],[piva]")
                           .arg(headerParty);
    // Column list and value list grow side by side: whatever is appended to one needs its
    // counterpart at the same place in the other, or values land in the wrong columns. Names in
    // brackets are read from the party's row, so a header is inserted only if the party exists.
    QString headValues =
        QStringLiteral("?1,?2,?3,0,[%1],[nominativo],[indirizzo],[citta],[cap],[pr],[piva]").arg(partyId);
    if (!t.supplier) {
        headCols += QStringLiteral(",[listino]");
        headValues += QStringLiteral(",'1'");
    }
    if (t.closable) {
        headCols += QStringLiteral(",[stampata]");
        headValues += QStringLiteral(",?5");
    }
    if (t.discounts) {
        headCols += QStringLiteral(",[sconto],[sconto2]");
        headValues += QStringLiteral(",?6,0");
    }
    // `?5 IS ?5` is true for every value, Null included, and only makes the parameter exist. A
    // supplier order has neither closed flag nor discounts, so without these two conditions its
    // statement would end at ?4 and SQLite would reject the fifth and sixth binding.
    db::Statement head(
        d, QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [%4] WHERE [%5] = ?4 AND ?5 IS ?5 "
                          "AND ?6 IS ?6") // every kind binds the same six values
               .arg(t.header, headCols, headValues, partyTable, partyId));
    // ?1 document, ?2 quantity, ?3 VAT rate, ?4 article
    QString lineCols =
        QStringLiteral("[id fattura],[codice],[articolo],[unità],[qtà],[iva],[prezzo],[importo]");
    QString lineValues =
        QStringLiteral("?1,[codice],[descrizione],[unita],?2,?3,[euro1],round(?2 * [euro1], 2)");
    if (!t.supplier) {
        lineCols += QStringLiteral(",[sconto],[rifarticolo]");
        lineValues += QStringLiteral(",0,[id articolo]");
    }
    // The line's amount is rounded once from the full product and not from the rounded unit price.
    // At 0.65 and 4 per cent the unit price becomes 0.68, and three pieces come to 2.03, not 2.04.
    if (t.vatInclusive) {
        lineCols += QStringLiteral(",[prezzoconiva],[importoconiva]");
        lineValues +=
            QStringLiteral(",round([euro1] * (100 + ?3) / 100, 2),round(?2 * [euro1] * (100 + ?3) / 100, 2)");
    }
    db::Statement line(
        d, QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [articoli] WHERE [id articolo] = ?4")
               .arg(t.lines, lineCols, lineValues));
    const double rates[] = {4, 10, 20, 20, 0};
    // The party's id is drawn from 1 to this count, so it must match the number of rows parties()
    // was asked for.
    const int partyCount = t.supplier ? sizes.suppliers : sizes.customers;
    addMissingDocuments(d, t.header, sizes.documents, [&](int year, int n, int wanted) {
        head.reset();
        // Of 20000 documents the first 19000 are closed and the last 1000 open. Below 20 documents
        // the division gives 0 and all are marked closed. The flag is bound for every kind but
        // stored only for closable ones, as is the discount of 5, drawn for one document in four,
        // where the header has discounts.
        head.bindAll({n, year, documentDate(year, n, wanted).toString(Qt::ISODate),
                      1 + rng.bounded(partyCount), n <= wanted - wanted / 20, rng.bounded(4) == 0 ? 5 : 0});
        head.exec();
        const qint64 id = d.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
        const int lines = n == wanted ? kBigDocumentLines : sizes.linesPerDocument;
        for (int l = 0; l < lines; ++l) {
            line.reset();
            // Only quantity, rate and article id are bound; the statement works out prices and
            // amounts from the article's row.
            line.bindAll({id, 1 + rng.bounded(20), rates[l % 5], 1 + rng.bounded(sizes.articles)});
            line.exec();
        }
    });
}

// Register and cash-book rows, as closing documents posts them: `perYear` rows in each of the
// years, ids from `firstId` on, in Lire before 2002.
void postPayments(db::Database& d, QRandomGenerator& rng, const Sizes& sizes, const QList<int>& years,
                  int perYear, int firstId) {
    db::Transaction tx(d);
    db::Statement pay(d, QStringLiteral("INSERT INTO [PagamentiClienti] ([id fattura], [id_paziente], "
                                        "[nominativo], [tipo_documento], [n_documento], "
                                        "[data_documento], [anno], [inlire], [Importo], [da riscuotere], "
                                        "[scade1], [cifra1], [scade2], [cifra2], [incas1]) "
                                        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    db::Statement cash(
        d, QStringLiteral("INSERT INTO [Primanota] ([id fattura], [data_reg], [data doc], [tipo], "
                          "[N_movimento], [riferimento], [credito], [debito], [inlire], "
                          "[cliente], [anno], [mese]) VALUES (?,?,?,?,?,?,?,0,?,1,?,?)"));
    // One below the first id, as the loop increments before use. The numbering does not restart
    // with the year: with 20000 rows a year from id 1, the second year begins at 20001. A register
    // row and its cash-book row share the id.
    int id = firstId - 1;
    for (const int year : years) {
        for (int i = 0; i < perYear; ++i) {
            ++id;
            const QDate first(year, 1, 1);
            const QDate date =
                first.addDays(rng.bounded(year == currentYear() ? QDate::currentDate().dayOfYear() : 365));
            const bool lire = year < 2002;
            // Lire are whole, up to 4999999; Euro have cents, up to 4999.99.
            const double total = lire ? double(rng.bounded(5000000)) : rng.bounded(500000) / 100.0;
            const QString type = rng.bounded(20) == 0 ? QStringLiteral("NC") : QStringLiteral("FT");
            const int party = 1 + int(rng.bounded(sizes.customers));
            const QString name =
                QStringLiteral("%1 %2 %3").arg(pick(rng, kNames), pick(rng, kNames)).arg(party);
            // One row in four is still owed in full; the others have 0 left and the collected flag
            // set. Either way the total is split into two halves due after 30 and 60 days.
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

// Five years of the register, from the purged year to the current one, each a full year's.
void payments(db::Database& d, QRandomGenerator& rng, const Sizes& sizes) {
    // Any row stops this step, those in Lire included, so it has to run before lirePayments(). The
    // empty table is also what lets the ids start from 1.
    if (count(d, QStringLiteral("PagamentiClienti")) > 0) return;
    postPayments(d, rng, sizes, documentYears(), sizes.paymentsPerYear, 1);
}

// The register's last year in Lire, kLireYear, with a quarter of a year's rows. Drawn from a
// generator of its own, so that adding them to older data leaves every other row as it was.
void lirePayments(db::Database& d, const Sizes& sizes) {
    // Looks only for rows in Lire, so a register that has just its Euro years still receives them.
    if (d.scalar(QStringLiteral("SELECT count(*) FROM [PagamentiClienti] WHERE [inlire] <> 0")).toInt() > 0)
        return;
    QRandomGenerator rng(kLireYear);
    // ifnull turns the Null that max() gives on an empty register into 0. After five years of
    // 20000 rows the highest id is 100000, so the 5000 rows in Lire take 100001 to 105000 and meet
    // none already used.
    const int first =
        d.scalar(QStringLiteral("SELECT ifnull(max([id fattura]), 0) FROM [PagamentiClienti]")).toInt();
    postPayments(d, rng, sizes, {kLireYear}, std::max(1, sizes.paymentsPerYear / 4), first + 1);
}

// Each document counter at the highest number of its kind in the current year, the year a new
// document is numbered in: New in every document window gives the next free number.
void counters(db::Database& d) {
    // Pairs each counter's column in [Numerazioni] with the table it numbers. A kind without
    // documents this year gets 0.
    const struct {
        const char *counter, *table;
    } kinds[] = {{"FT", "fattura"},    {"BO", "ddt"},    {"RF", "ricevuta"},
                 {"PR", "preventivi"}, {"OC", "ordcli"}, {"OR", "ordifor"}};
    db::Transaction tx(d);
    for (const auto& k : kinds)
        d.execute(
            QStringLiteral("UPDATE [Numerazioni] SET [%1] = (SELECT ifnull(max([fattura_n]), 0) FROM [%2] "
                           "WHERE [anno_fattura] = ?)")
                .arg(QLatin1String(k.counter), QLatin1String(k.table)),
            {currentYear()});
    tx.commit();
}

} // namespace

int currentYear() {
    return QDate::currentDate().year();
}

int purgeYear() {
    // Four years back makes five with the current one, both ends counted in documentYears().
    return currentYear() - 4;
}

QList<int> documentYears() {
    QList<int> years;
    // Oldest first, so on an empty database the ids of documents and register rows rise with the
    // years.
    for (int y = purgeYear(); y <= currentYear(); ++y)
        years << y;
    return years;
}

Sizes Sizes::scaled(double factor) {
    const Sizes full;
    // Rounds to the nearest and never goes below 1: a factor of 0.01 gives 20 suppliers, 0.0001
    // gives 0.2, raised to 1. Zero or a negative factor also gives 1, so the draws from 1 to a
    // count always have a range.
    const auto times = [factor](int n) { return std::max(1, int(std::lround(n * factor))); };
    // Designated initialisers must keep the order in which Sizes declares its fields, and a field
    // left out here would silently take its full default.
    return {.customers = times(full.customers),
            .articles = times(full.articles),
            .invoices = times(full.invoices),
            .linesPerInvoice = full.linesPerInvoice,
            .paymentsPerYear = times(full.paymentsPerYear),
            .suppliers = times(full.suppliers),
            .documents = times(full.documents),
            .linesPerDocument = full.linesPerDocument};
}

void generate(db::Database& d, const Sizes& sizes) {
    // A constant seed, so that runs do not start from a random state. Moving a step or adding a
    // draw changes the values of all the steps after it.
    QRandomGenerator rng(42);
    QElapsedTimer timer;
    timer.start();
    parties(d, rng, sizes.customers,
            {.table = "clienti",
             .namePattern = "%1 %2 %3",
             .province = "FC",
             .phonePrefix = "0543 ",
             .extraColumn = "listino",
             .extraValues = {"1"},
             .vatBase = 10000000000LL});
    articles(d, rng, sizes);
    components(d, rng, sizes);
    invoices(d, rng, sizes);
    payments(d, rng, sizes);
    lirePayments(d, sizes);
    // Needed before the supplier orders below, whose headers copy a supplier's row.
    parties(d, rng, sizes.suppliers,
            {.table = "fornitori",
             .namePattern = "Ditta %1 & %2 S.r.l. %3",
             .province = "BO",
             .phonePrefix = "051 ",
             .extraColumn = "pagamento",
             .extraValues = {"Rimessa diretta", "R.B. 30 gg. f.m.", "R.B. 60/90 gg.", "Bonifico a 30 giorni"},
             .vatBase = 20000000000LL});
    documents(d, rng, sizes, {.header = "ddt", .lines = "ddt_voci", .closable = true, .discounts = false});
    documents(d, rng, sizes,
              {.header = "ricevuta", .lines = "ricevuta_voci", .closable = true, .vatInclusive = true});
    documents(d, rng, sizes, {.header = "preventivi", .lines = "preventi_voci"});
    documents(d, rng, sizes, {.header = "ordcli", .lines = "ordcli_voci"});
    documents(d, rng, sizes,
              {.header = "ordifor", .lines = "ordifor_voci", .supplier = true, .discounts = false});
    // After all the documents, because it reads the highest number of each kind.
    counters(d);
    // SQLite's planner statistics are gathered once the tables are full, so they describe the
    // final sizes.
    d.execute(QStringLiteral("ANALYZE"));
    d.schemaChanged();
    std::printf("data ready in %lld ms\n", qint64(timer.elapsed()));
}

} // namespace bench
