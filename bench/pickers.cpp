// The line pickers: the article picker opened on the articles by code, its searches by code, by
// description and by a word of the description; the composite picker opened with the first
// composite's components, and a composite with its components added to a delivery note.
#include "Bench.h"
#include "Generator.h"
#include "documents/ddt/DeliveryNoteKind.h"
#include "documents/frame/DocumentKind.h"
#include "documents/frame/DocumentStore.h"
#include "documents/pickers/PickerLines.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>
#include <algorithm>

namespace bench {

namespace {

// Shared by the row that opens the picker and by the list that the code search walks, so both
// stand on the same rows in the same order; the raw queries repeat its filter as articolocomposto
// = 0.
const QString kSingleByCode =
    QStringLiteral("Select * from articoli where [articolocomposto]=false order by [codice]");

} // namespace

// The rows run one after another, each compare() finishing before it returns, which is why the
// lambdas may capture locals by reference. What is prepared between the rows runs even when --only
// leaves the row out.
void pickerOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    const int articles = d->scalar(QStringLiteral("select count(*) from articoli")).toInt();
    // Both sides of a row run equally often, so the nth code one side draws is the nth of the
    // other; an extra draw on one side would break that pairing.
    PairedDraws draws(13);
    const auto codeOf = [&](QRandomGenerator& rng) {
        // Pads the number to seven digits: 42 gives "A0000042". The limit is at least 1 because
        // bounded() needs a positive one, so an empty table still yields "A0000000".
        return QStringLiteral("A%1").arg(rng.bounded(std::max(articles, 1)), 7, 10, QLatin1Char('0'));
    };

    b.compare(
        "article picker: open by code, first screen", 9,
        [&] {
            db::Recordset rs(d, kSingleByCode);
            readRows(rs, 0, 40);
        },
        [&] {
            rawScreenful(*d,
                         QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 0 ORDER BY codice"));
        });
    // Opened once and outside the timing: the search below is timed on a list already open,
    // without the cost of its query.
    db::Recordset list(d, kSingleByCode);
    // Used for the plain side and for the warming alike, so the rows of the coming codes have been
    // read before either side is timed and the one going first does not pay for it.
    const auto screenFromCode = [&](QRandomGenerator& rng) {
        rawRows(*d,
                QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 0 AND codice >= ? ORDER BY codice "
                               "LIMIT 40"),
                {codeOf(rng)});
    };
    b.compare(
        "article picker: search by code", 21,
        [&] {
            // The star is the wildcard here, not the % of plain SQL: "A0000042*" looks for codes
            // beginning with A0000042.
            list.findFirst(QStringLiteral("[codice] like ?"), {codeOf(draws.ours()) + QLatin1Char('*')});
            // The list then shows a screenful from the article found.
            readRows(list, list.absolutePosition(), 40);
        },
        [&] { screenFromCode(draws.plain()); }, [&] { screenFromCode(draws.warm()); });
    b.compare(
        "article picker: search by description, on the list by description", 9,
        [&] {
            // Unlike the search by code, the list is opened again in each run, so its opening is
            // part of the time; the plain side counts the rows for that reason.
            db::Recordset rs(d,
                             QStringLiteral("Select * from articoli where [articolocomposto]=false order by "
                                            "[descrizione]"));
            rs.findFirst(QStringLiteral("[descrizione] like ?"), {QStringLiteral("guarnizione r*")});
            readRows(rs, rs.absolutePosition(), 40);
        },
        [&] {
            (void)d->scalar(QStringLiteral("SELECT count(*) FROM articoli WHERE articolocomposto = 0"));
            // A range start replaces the prefix search: the first description not sorting before
            // the prefix is where the matches begin, and the 40 rows follow in order.
            rawRows(*d, QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 0 AND descrizione >= "
                                       "'guarnizione r' ORDER BY descrizione LIMIT 40"));
        });
    b.compare(
        "article picker: description contains, first screen", 9,
        [&] {
            db::Recordset rs(d,
                             QStringLiteral("Select * from articoli where [descrizione] like ? and "
                                            "[articolocomposto]=false order by [codice]"),
                             {QStringLiteral("*caffè ottone*")});
            // The argument below is evaluated before compare() starts: it times its two query
            // forms and hands over the quicker. Its extra condition goes before ORDER BY, hence
            // the leading AND.
            readRows(rs, 0, 40);
        },
        wordSearch(*d, QStringLiteral(" AND articolocomposto = 0")));

    // The lowest code among the composites is the first row of the list by code, so the plain side
    // reads the components of the same composite as the picker.
    const qint64 composite =
        d->scalar(
             QStringLiteral("select [id articolo] from articoli where [articolocomposto]=true and [codice]="
                            "(select min([codice]) from articoli where [articolocomposto]=true)"))
            .toLongLong();
    b.compare(
        "composite picker: open by code with the first one's components", 9,
        [&] {
            db::Recordset rs(
                d, QStringLiteral("Select * from articoli where [articolocomposto]=true order by [codice]"));
            readRows(rs, 0, 40);
            db::Recordset parts(
                d, QStringLiteral("Select * from articoli_famiglia where [id articolo]=? order by [ID Suo]"),
                {rs.field(QStringLiteral("id articolo"))});
            // All the components are read, not a screenful, so the plain query has no LIMIT
            // either.
            readRows(parts, 0, parts.recordCount());
        },
        [&] {
            rawScreenful(
                *d, QStringLiteral("SELECT * FROM articoli WHERE articolocomposto = 1 ORDER BY codice"));
            rawRows(
                *d,
                QStringLiteral("SELECT * FROM articoli_famiglia WHERE [ID Articolo] = ? ORDER BY [ID Suo]"),
                {composite});
        });

    const docframe::DocumentKind& note = ddt::deliveryNoteKind();
    const docframe::DocumentStore store(*d, note);
    // Chosen once, outside the timing; both sides add their lines to this same note.
    const qint64 target = lastOfYear(*d, note, currentYear());
    b.compare(
        "composite picker: confirm a composite into a delivery note (rolled back)", 21,
        [&] {
            // Undone at the end of each run, as on the plain side: otherwise the note would grow
            // with every run and later samples would be taken on a longer one.
            db::Transaction outer(*d);
            const pickers::PickedLines picked = pickers::pickedLines(*d, composite,
                                                                     {.kind = note.windowClass,
                                                                      .priceList = QStringLiteral("1"),
                                                                      .currency = QStringLiteral("Euro"),
                                                                      .composite = true});
            (void)store.appendLines(target, picked.lines);
            outer.rollback();
        },
        [&] {
            db::Transaction tx(*d);
            // First the composite's own line, then one line per component. The quantity is 1, so
            // euro1 serves as both price and amount; component lines are given no price. The
            // numbered ?1 and ?2 let one list of values serve both statements.
            for (const char* sql : {"INSERT INTO ddt_voci ([id fattura], codice, articolo, [unità], [qtà], "
                                    "iva, prezzo, importo, "
                                    "rifarticolo) SELECT ?1, codice, descrizione, unita, 1, iva, euro1, "
                                    "euro1, [id articolo] FROM "
                                    "articoli WHERE [id articolo] = ?2",
                                    "INSERT INTO ddt_voci ([id fattura], codice, articolo, [unità], [qtà], "
                                    "rifarticolo) SELECT ?1, "
                                    "Codice, Descrizione, [Unità], [Qtà], Rifarticolo FROM articoli_famiglia "
                                    "WHERE [ID Articolo] = ?2 "
                                    "ORDER BY [ID Suo]"}) {
                // The column names hold accented letters, so the text has to be decoded as UTF-8.
                db::Statement st(*d, QString::fromUtf8(sql));
                st.bindAll({target, composite});
                st.exec();
            }
            tx.rollback();
        });
}

} // namespace bench
