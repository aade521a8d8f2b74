#include "Generator.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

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

template <size_t N> QString pick(QRandomGenerator& rng, const char* const (&list)[N]) {
    return QString::fromUtf8(list[rng.bounded(int(N))]);
}

QString description(QRandomGenerator& rng) {
    QStringList words;
    const int n = 2 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i)
        words << pick(rng, kWords);
    words << QString::number(rng.bounded(1000));
    return words.join(u' ');
}

int count(db::Database& d, const QString& table) {
    return d.scalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt();
}

void ensureTables(db::Database& d) {
    // Provisional shapes: only the fields the measured operations read.
    d.executeScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS [clienti] ([id cliente] INTEGER PRIMARY KEY AUTOINCREMENT,"
        " [nominativo] TEXT(50) COLLATE ITALIAN, [indirizzo] TEXT(50) COLLATE ITALIAN, [citta] TEXT(30) "
        "COLLATE ITALIAN, [cap] TEXT(5) COLLATE ITALIAN, [pr] TEXT(2) COLLATE ITALIAN,"
        " [piva] TEXT(11) COLLATE ITALIAN, [telefono] TEXT(20) COLLATE ITALIAN, [fido] REAL);"
        "CREATE TABLE IF NOT EXISTS [articoli] ([id articolo] INTEGER PRIMARY KEY AUTOINCREMENT, [codice] "
        "TEXT(18) COLLATE ITALIAN,"
        " [descrizione] TEXT(250) COLLATE ITALIAN, [unità] TEXT(3) COLLATE ITALIAN, [iva] TEXT(5) COLLATE "
        "ITALIAN, [prezzo1] REAL, [prezzo2] REAL, [costo] REAL,"
        " [esistenza] REAL, [categoria] TEXT(30) COLLATE ITALIAN, [articolocomposto] BOOLEAN, [datacarico] "
        "DATETIME);"
        "CREATE TABLE IF NOT EXISTS [fattura] ([id fattura] INTEGER PRIMARY KEY AUTOINCREMENT, [fattura_n] "
        "INTEGER,"
        " [anno_fattura] INTEGER, [data_fattura] DATETIME, [id cliente] INTEGER, [nominativo] TEXT(50) "
        "COLLATE ITALIAN,"
        " [imponibile] REAL, [iva] REAL, [totale] REAL);"
        "CREATE TABLE IF NOT EXISTS [fattura_voci] ([id voce] INTEGER PRIMARY KEY AUTOINCREMENT, [id "
        "fattura] INTEGER,"
        " [rifarticolo] INTEGER, [codice] TEXT(18) COLLATE ITALIAN, [descrizione] TEXT(250) COLLATE ITALIAN, "
        "[quantita] REAL, [prezzo] REAL,"
        " [sconto] REAL, [importo] REAL, [aliquota] TEXT(5) COLLATE ITALIAN);"));
}

void ensureIndexes(db::Database& d) {
    // Lists sorted or searched by a text have an index on it under the Italian collation.
    d.executeScript(QStringLiteral(
        "CREATE UNIQUE INDEX IF NOT EXISTS [ux_articoli_codice] ON [articoli]([codice]);"
        "CREATE INDEX IF NOT EXISTS [ix_articoli_descrizione] ON [articoli]([descrizione]);"
        "CREATE INDEX IF NOT EXISTS [ix_clienti_nominativo] ON [clienti]([nominativo]);"
        "CREATE INDEX IF NOT EXISTS [ix_fattura_anno] ON [fattura]([anno_fattura], [fattura_n]);"
        "CREATE INDEX IF NOT EXISTS [ix_fattura_voci_fattura] ON [fattura_voci]([id fattura]);"
        "ANALYZE;"));
}

} // namespace

void generate(db::Database& d, const Sizes& sizes) {
    ensureTables(d);
    QRandomGenerator rng(42);
    QElapsedTimer timer;
    timer.start();
    if (count(d, "clienti") < sizes.customers) {
        db::Transaction tx(d);
        db::Statement st(
            d, QStringLiteral("INSERT INTO [clienti] ([nominativo],[indirizzo],[citta],[cap],[pr],[piva],"
                              "[telefono],[fido]) VALUES (?,?,?,?,?,?,?,?)"));
        for (int i = count(d, "clienti"); i < sizes.customers; ++i) {
            st.reset();
            st.bindAll({QStringLiteral("%1 %2 %3").arg(pick(rng, kNames), pick(rng, kNames)).arg(i),
                        QStringLiteral("Via %1, %2").arg(pick(rng, kNames)).arg(rng.bounded(200)),
                        pick(rng, kCities), QStringLiteral("%1").arg(rng.bounded(10000, 99999)),
                        QStringLiteral("FC"), QStringLiteral("%1").arg(10000000000LL + i),
                        QStringLiteral("0543 %1").arg(rng.bounded(999999)),
                        double(rng.bounded(100000)) / 10});
            st.exec();
        }
        tx.commit();
    }
    if (count(d, "articoli") < sizes.articles) {
        db::Transaction tx(d);
        db::Statement st(
            d, QStringLiteral("INSERT INTO [articoli] ([codice],[descrizione],[unità],[iva],[prezzo1],"
                              "[prezzo2],[costo],[esistenza],[categoria],[articolocomposto],[datacarico])"
                              " VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        for (int i = count(d, "articoli"); i < sizes.articles; ++i) {
            const double cost = 0.5 + rng.bounded(50000) / 100.0;
            st.reset();
            st.bindAll({QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')), description(rng),
                        QStringLiteral("PZ"), QStringLiteral("20"), cost * 1.3, cost * 1.2, cost,
                        double(rng.bounded(500)), QStringLiteral("CATEGORIA %1").arg(rng.bounded(40)), false,
                        QDate(1998, 1, 1).addDays(rng.bounded(3600))});
            st.exec();
        }
        tx.commit();
    }
    if (count(d, "fattura") < sizes.invoices) {
        db::Transaction tx(d);
        db::Statement head(d,
                           QStringLiteral("INSERT INTO [fattura] ([fattura_n],[anno_fattura],[data_fattura],"
                                          "[id cliente],[nominativo]) VALUES (?,?,?,?,?)"));
        db::Statement line(d,
                           QStringLiteral("INSERT INTO [fattura_voci] ([id fattura],[rifarticolo],[codice],"
                                          "[descrizione],[quantita],[prezzo],[sconto],[importo],[aliquota])"
                                          " VALUES (?,?,?,?,?,?,?,?,?)"));
        const QList<QString> rates{QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("4"),
                                   QStringLiteral("20"), QStringLiteral("ES")};
        for (int i = count(d, "fattura"); i < sizes.invoices; ++i) {
            head.reset();
            head.bindAll({i + 1, 2001, QDate(2001, 1, 1).addDays(i * 365 / sizes.invoices),
                          1 + rng.bounded(sizes.customers), QStringLiteral("Cliente %1").arg(i)});
            head.exec();
            const qint64 id = d.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
            for (int l = 0; l < sizes.linesPerInvoice; ++l) {
                const int article = rng.bounded(sizes.articles);
                const double qty = 1 + rng.bounded(20), price = 0.5 + rng.bounded(50000) / 100.0;
                line.reset();
                line.bindAll({id, article + 1, QStringLiteral("A%1").arg(article, 7, 10, QLatin1Char('0')),
                              description(rng), qty, price, 0.0, qty * price,
                              rates[rng.bounded(rates.size())]});
                line.exec();
            }
        }
        tx.commit();
    }
    ensureIndexes(d);
    d.schemaChanged();
    std::printf("data ready in %lld ms\n", qint64(timer.elapsed()));
}

} // namespace bench
