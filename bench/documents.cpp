// The operations every document editor shares, run for each kind over its own tables through the
// frame's own store and summary.
#include "Bench.h"
#include "documents/frame/DocumentKind.h"
#include "documents/frame/DocumentStore.h"
#include "documents/frame/VatSummary.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>
#include <algorithm>
#include <memory>

namespace bench {

namespace {

void execRaw(db::Database& d, const QString& sql, qint64 id) {
    db::Statement st(d, sql);
    st.bindAll({id});
    st.exec();
}

void openYearOnLast(Bench& b, const docframe::DocumentKind& k, const QString& label, int year) {
    const db::DatabasePtr d = b.database();
    b.compare(
        label + QStringLiteral(" window: open a year on the last"), 9,
        [&] {
            db::Recordset rs(d,
                             QStringLiteral("Select * from [%1] where [%2] =? order by [%3]")
                                 .arg(k.headerTable, k.yearField, k.numberField),
                             {year});
            // As the editor: the year's last document shown when the year has any.
            if (rs.isEmpty()) return;
            rs.moveLast();
            for (const QString& f : rs.fieldNames())
                (void)rs.field(f);
        },
        [&] {
            rawRows(*d,
                    QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ? ORDER BY [%3] DESC LIMIT 1")
                        .arg(k.headerTable, k.yearField, k.numberField),
                    {year});
        });
    // A run takes 10 to 30 microseconds. Measured: the set made, asked whether it holds a
    // row and moved to its last takes 1.2 times the plain query; the rest is each field of the row
    // looked up by its name, as the editor binds them, where the plain side reads its columns by place.
    b.holdToOwnAim(label + QStringLiteral(" window: open a year on the last"), kWindowMs,
                   QStringLiteral("the set and its last row take 1.2 times the query; the rest is each "
                                  "field looked up by its name, as the editor binds them"));
}

void linesOfOne(Bench& b, const docframe::DocumentKind& k, const QString& label) {
    const db::DatabasePtr d = b.database();
    const int documents = d->scalar(QStringLiteral("select count(*) from [%1]").arg(k.headerTable)).toInt();
    PairedDraws draws(7);
    const auto plainLines = [&](QRandomGenerator& rng) {
        rawRows(*d,
                QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ? ORDER BY [%3]")
                    .arg(k.linesTable, k.idField, k.lineIdField),
                {1 + rng.bounded(std::max(documents, 1))});
    };
    b.compare(
        label + QStringLiteral(": lines of one document"), 21,
        [&] {
            const qint64 id = 1 + draws.ours().bounded(std::max(documents, 1));
            db::Recordset lines(d,
                                QStringLiteral("Select * from [%1] where [%2]=? order by [%3]")
                                    .arg(k.linesTable, k.idField, k.lineIdField),
                                {id});
            readRows(lines, 0, lines.recordCount());
        },
        [&] { plainLines(draws.plain()); }, [&] { plainLines(draws.warm()); });
    // Measured: the set made and counted alone takes 1.4 to 1.5 times the plain query that reads every
    // row; reading the cells from the rows it keeps adds the rest.
    b.holdToOwnAim(label + QStringLiteral(": lines of one document"), kWindowMs,
                   QStringLiteral("the set counts its rows before reading them (1.4-1.5 times the query "
                                  "alone), then hands each cell from the rows it keeps"));
}

void vatSummary(Bench& b, const docframe::DocumentKind& k, const QString& label, qint64 id) {
    const db::DatabasePtr d = b.database();
    b.compare(
        label + QStringLiteral(": VAT summary of a 200-line document"), 21,
        [&] {
            docframe::SummaryInput in;
            in.rates = docframe::Summary::readRates(*d, k.summary->query, id);
            (void)docframe::Summary::compute(in);
        },
        [&] {
            rawRows(*d,
                    QStringLiteral(
                        "SELECT iva, sum(importo) FROM [%1] WHERE [%2] = ? AND iva IS NOT NULL GROUP BY "
                        "iva ORDER BY iva")
                        .arg(k.linesTable, k.idField),
                    {id});
        });
}

void addByCode(Bench& b, const docframe::DocumentKind& k, const QString& label, qint64 id) {
    const db::DatabasePtr d = b.database();
    const int articles = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    const docframe::DocumentStore store(*d, k);
    PairedDraws draws(11);
    const auto codeOf = [&](QRandomGenerator& rng) {
        return QStringLiteral("A%1").arg(rng.bounded(std::max(articles, 1)), 7, 10, QLatin1Char('0'));
    };
    // The line a plain query builds from the article, with the prices with VAT where the kind keeps them.
    const QString rawLine =
        k.vatInclusive
            ? QStringLiteral(
                  "INSERT INTO [%1] ([%2], codice, articolo, [unità], [qtà], iva, prezzo, importo, "
                  "prezzoconiva, importoconiva, rifarticolo) SELECT ?, codice, descrizione, unita, 1, iva, "
                  "euro1, euro1, round(euro1 * (100 + iva) / 100, 2), round(euro1 * (100 + iva) / 100, 2), "
                  "[id articolo] FROM articoli WHERE [id articolo] = ?")
            : QStringLiteral(
                  "INSERT INTO [%1] ([%2], codice, articolo, [unità], [qtà], iva, prezzo, importo, "
                  "rifarticolo) SELECT ?, codice, descrizione, unita, 1, iva, euro1, euro1, [id articolo] "
                  "FROM articoli WHERE [id articolo] = ?");
    const auto plainLine = [&](QRandomGenerator& rng) {
        db::Transaction tx(*d);
        db::Statement find(*d, QStringLiteral("SELECT [id articolo] FROM articoli WHERE codice >= ? ORDER BY "
                                              "codice LIMIT 1"));
        find.bindAll({codeOf(rng)});
        find.next();
        db::Statement insert(*d, rawLine.arg(k.linesTable, k.idField));
        insert.bindAll({id, find.value(0)});
        insert.exec();
        tx.rollback();
    };
    b.compare(
        label + QStringLiteral(": add by code on %1 articles (rolled back)").arg(articles), 21,
        [&] {
            db::Transaction outer(*d);
            const qint64 article = docframe::ArticleLines::findByCode(*d, codeOf(draws.ours()));
            const auto lines = docframe::ArticleLines::linesFor(
                *d, article,
                {.priceList = QStringLiteral("1"),
                 .table = k.vatInclusive ? docframe::LinesTable::Receipt : docframe::LinesTable::Standard});
            (void)store.appendLines(id, lines);
            outer.rollback();
        },
        [&] { plainLine(draws.plain()); }, [&] { plainLine(draws.warm()); });
    // Measured: finding the article and building its line take under the plain side's whole time; the
    // store's append reads the document's header first (a closed or unsaved document is refused) and
    // inserts inside a savepoint of its own, which the plain insert does not.
    b.holdToOwnAim(label + QStringLiteral(": add by code on %1 articles (rolled back)").arg(articles),
                   kWindowMs,
                   QStringLiteral("the store reads the header first to refuse a closed or unsaved document, "
                                  "and inserts in a savepoint of its own"));
}

// The postings a closing writes, plainly: the register row and the cash-book row from the header and
// the lines' rates, as the editor writes them (`dueDates`: the register row carries the header's four
// due dates). ?1 is the document.
QStringList rawPostings(const docframe::DocumentKind& k, const QString& postingKey, bool dueDates) {
    const QString kindCode = k.headerTable == u"fattura" ? QStringLiteral("'FT'") : QStringLiteral("'RF'");
    const QString rates = QStringLiteral(
        "WITH r AS (SELECT iva, total(importo) AS impo, round(total(importo) * iva / 100, 2) AS v, "
        "row_number() OVER (ORDER BY iva) AS n FROM [%1] WHERE [%2] = ?1 AND iva IS NOT NULL GROUP BY iva) ")
                              .arg(k.linesTable, k.idField);
    QString dueColumns, dueValues;
    if (dueDates)
        for (int i = 0; i < 4; ++i) {
            dueColumns += QStringLiteral(", scade%1, cifra%1").arg(i + 1);
            dueValues += QStringLiteral(", h.ladata%1, ifnull(h.lacifra%1, 0)").arg(i);
        }
    QString rateColumns, rateValues;
    for (int i = 1; i <= 5; ++i) {
        rateColumns += QStringLiteral(", aliquota%1, impo%1, iva%1").arg(i);
        rateValues += QStringLiteral(", max(CASE WHEN r.n = %1 THEN r.iva END), max(CASE WHEN r.n = %1 THEN "
                                     "r.impo END), max(CASE WHEN r.n = %1 THEN r.v END)")
                          .arg(i);
    }
    return {rates + QStringLiteral("INSERT INTO PagamentiClienti ([%1], id_paziente, nominativo, tipo_documento, "
                                   "n_documento, data_documento, anno, inlire, Importo, [da riscuotere]%2) "
                                   "SELECT h.[%3], h.id_paziente, h.nominativo, %4, h.fattura_n, h.data_fattura, "
                                   "h.anno_fattura, h.inlire, t.s, t.s%5 FROM [%6] AS h, (SELECT total(impo + v) "
                                   "AS s FROM r) AS t WHERE h.[%3] = ?1")
                        .arg(postingKey, dueColumns, k.idField, kindCode, dueValues, k.headerTable),
            rates + QStringLiteral("INSERT INTO Primanota ([%1], cliente, tipo, N_movimento, [data doc], data_reg, "
                                   "anno, mese, inlire, riferimento, credito%2) SELECT h.[%3], 1, %4, h.fattura_n, "
                                   "h.data_fattura, date('now'), h.anno_fattura, 12, h.inlire, substr(h.nominativo, "
                                   "1, 40), total(r.impo + r.v)%5 FROM [%6] AS h, r WHERE h.[%3] = ?1")
                        .arg(postingKey, rateColumns, k.idField, kindCode, rateValues, k.headerTable)};
}

// Closing the document `id` (the year's last, the one the editor opens on `year`): with postings, through
// the editor's own command on the window, answering its question; otherwise through the store as
// the editor calls it. Rolled back each time.
void closing(Bench& b, const docframe::DocumentKind& k, const QString& label, int year, qint64 id,
             const QString& postingKey, bool dueDates) {
    const db::DatabasePtr d = b.database();
    const docframe::DocumentStore store(*d, k);
    const QString total = k.summary ? k.summary->totalField : QString();
    QString what = QStringLiteral("stock");
    if (k.summary) what += QStringLiteral(", summary");
    if (!postingKey.isEmpty()) what += QStringLiteral(" and the editor's postings");
    const QString name = label + QStringLiteral(" closing: %1 of a 200-line document (rolled back)").arg(what);
    if (!b.wanted(name)) return;
    std::unique_ptr<EditorWindow> window;
    if (!postingKey.isEmpty()) window = std::make_unique<EditorWindow>(k.windowClass, year);
    b.compare(
        name, 9,
        [&] {
            db::Transaction outer(*d);
            if (window) {
                window->closeShown();
            } else {
                store.close(id, [&] {
                    store.unloadStock(id);
                    if (k.summary) {
                        docframe::SummaryInput in;
                        in.rates = docframe::Summary::readRates(*d, k.summary->query, id);
                        d->execute(QStringLiteral("Update [%1] set [%2]=? where [%3]=?")
                                       .arg(k.headerTable, total, k.idField),
                                   {docframe::Summary::compute(in).total, id});
                    }
                });
            }
            outer.rollback();
        },
        [&] {
            db::Transaction tx(*d);
            execRaw(*d,
                    QStringLiteral(
                        "UPDATE articoli SET scarico = round(scarico + m.q, 3), esistenza = "
                        "round(esistenza - m.q, 3) FROM (SELECT rifarticolo AS a, total([qtà]) AS q FROM "
                        "[%1] WHERE [%2] = ?1 AND rifarticolo <> 0 GROUP BY rifarticolo) AS m WHERE "
                        "[id articolo] = m.a")
                        .arg(k.linesTable, k.idField),
                    id);
            execRaw(*d,
                    QStringLiteral("UPDATE [%1] SET [%2] = 1 WHERE [%3] = ?1")
                        .arg(k.headerTable, k.closedField, k.idField),
                    id);
            if (k.summary)
                execRaw(*d,
                        QStringLiteral(
                            "UPDATE [%1] SET [%2] = (SELECT total(importo) * 1.2 FROM [%3] WHERE [%4] = "
                            "?1) WHERE [%4] = ?1")
                            .arg(k.headerTable, total, k.linesTable, k.idField),
                        id);
            if (!postingKey.isEmpty())
                for (const QString& sql : rawPostings(k, postingKey, dueDates))
                    execRaw(*d, sql, id);
            tx.rollback();
        });
}

} // namespace

qint64 lastOfYear(db::Database& d, const docframe::DocumentKind& k, int year) {
    return d
        .scalar(QStringLiteral(
                    "select [%1] from [%2] where [%3]=? and [%4]=(select max([%4]) from [%2] where [%3]=?)")
                    .arg(k.idField, k.headerTable, k.yearField, k.numberField),
                {year, year})
        .toLongLong();
}

void editorOperations(Bench& b, const docframe::DocumentKind& kind, const QString& label, int year,
                      const EditorOperations& which) {
    openYearOnLast(b, kind, label, year);
    linesOfOne(b, kind, label);
    const qint64 big = lastOfYear(b.d(), kind, year);
    if (which.addByCode) addByCode(b, kind, label, big);
    if (which.summary) vatSummary(b, kind, label, big);
    if (which.closing) closing(b, kind, label, year, big, which.postingKey, which.dueDates);
}

} // namespace bench
