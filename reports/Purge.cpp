/*
 * Deletes the chosen kinds of records dated in a range and brings the per-article totals of
 * invoices and receipts up to date, all in one transaction. The lists drive it: an option number
 * picks the rows of purgeStatements() to run, and is also the position of its name in
 * purgeOptionNames(). purge() notes the years concerned, deletes, rebuilds the totals of those
 * years and commits last, so an error thrown on the way never reaches the commit. Closing the
 * windows listed by purgeWindows() is left to the caller.
 */
#include "reports/Purge.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace reports {

const QList<PurgeStatement>& purgeStatements() {
    // Options 1 and 2 delete from three tables: their own header table, then the PagamentiClienti
    // and Primanota rows of their kind, FT or RF. Options 7 and 9 take those last two tables
    // without looking at the kind. The rows run in this order, so with 1 and 7 both ticked the
    // later one finds only what the earlier left.
    static const QList<PurgeStatement> statements = {
        {.option = 0, .table = QStringLiteral("ddt"), .dateField = QStringLiteral("data_fattura")},
        {.option = 1, .table = QStringLiteral("fattura"), .dateField = QStringLiteral("data_fattura")},
        {.option = 1,
         .table = QStringLiteral("PagamentiClienti"),
         .dateField = QStringLiteral("data_documento"),
         .kindField = QStringLiteral("tipo_documento"),
         .kind = QStringLiteral("FT")},
        {.option = 1,
         .table = QStringLiteral("Primanota"),
         .dateField = QStringLiteral("data_reg"),
         .kindField = QStringLiteral("tipo"),
         .kind = QStringLiteral("FT")},
        {.option = 2, .table = QStringLiteral("ricevuta"), .dateField = QStringLiteral("data_fattura")},
        {.option = 2,
         .table = QStringLiteral("PagamentiClienti"),
         .dateField = QStringLiteral("data_documento"),
         .kindField = QStringLiteral("tipo_documento"),
         .kind = QStringLiteral("RF")},
        {.option = 2,
         .table = QStringLiteral("Primanota"),
         .dateField = QStringLiteral("data_reg"),
         .kindField = QStringLiteral("tipo"),
         .kind = QStringLiteral("RF")},
        {.option = 4, .table = QStringLiteral("preventivi"), .dateField = QStringLiteral("data_fattura")},
        {.option = 5, .table = QStringLiteral("ordcli"), .dateField = QStringLiteral("data_fattura")},
        {.option = 6, .table = QStringLiteral("ordifor"), .dateField = QStringLiteral("data_fattura")},
        {.option = 7, .table = QStringLiteral("PagamentiClienti"), .dateField = QStringLiteral("data_documento")},
        {.option = 8, .table = QStringLiteral("PagamentiFornitori"), .dateField = QStringLiteral("data")},
        {.option = 9, .table = QStringLiteral("Primanota"), .dateField = QStringLiteral("data doc")},
        {.option = 10, .table = QStringLiteral("bollette"), .dateField = QStringLiteral("data")},
        {.option = 11, .table = QStringLiteral("movimenti"), .dateField = QStringLiteral("data")},
    };
    return statements;
}

// The position is the option number, so Fattura is 1 and Movimenti C/C is 11; only a name added at
// the end leaves the numbers in the statements as they are.
const QStringList& purgeOptionNames() {
    static const QStringList names = {QStringLiteral("Bolla / DdT"),
                                      QStringLiteral("Fattura"),
                                      QStringLiteral("Ricevuta Fiscale"),
                                      QStringLiteral("Nota di Credito"),
                                      QStringLiteral("Preventivo"),
                                      QStringLiteral("Ordine da Cliente"),
                                      QStringLiteral("Ordine a Fornitore"),
                                      QStringLiteral("Pagamenti Clienti"),
                                      QStringLiteral("Pagamenti Fornitori"),
                                      QStringLiteral("Prima Nota"),
                                      QStringLiteral("Bollette"),
                                      QStringLiteral("Movimenti C/C")};
    return names;
}

const QStringList& purgeWindows() {
    static const QStringList windows = {
        QStringLiteral("DDdT"),        QStringLiteral("DFattura"),   QStringLiteral("DRicevuta"),
        QStringLiteral("DPreventivo"), QStringLiteral("DOrdiCli"),   QStringLiteral("DOrdiFor"),
        QStringLiteral("Pagaeli"),     QStringLiteral("Pagaeci"),    QStringLiteral("LaPrimanota"),
        QStringLiteral("LeBollette"),  QStringLiteral("Vedicontocorrente")};
    return windows;
}

namespace {

// The per-article totals the program keeps of a kind of document the purge deletes: the option
// that deletes it, its header table and the totals.
struct KeptTotals {
    int option;
    QString header;
    QString totals;
};

const QList<KeptTotals>& keptTotals() {
    // Static, because purge() keeps pointers to these entries in its list of years.
    static const QList<KeptTotals> kept = {{.option = 1,
                                            .header = QStringLiteral("fattura"),
                                            .totals = QStringLiteral("totali_articolo_fattura")},
                                           {.option = 2,
                                            .header = QStringLiteral("ricevuta"),
                                            .totals = QStringLiteral("totali_articolo_ricevuta")}};
    return kept;
}

} // namespace

void purge(db::Database& database, const QSet<int>& options, const QDate& from, const QDate& to,
           const PurgeStep& step) {
    // Dates may carry a time of day: the range ends before the day after the second date, so the
    // last day counts whole.
    const QVariantList bounds = {money::isoDate(from), money::isoDate(to.addDays(1))};
    db::Transaction transaction(database);
    // The totals are not kept document by document while the purge deletes: the years of the
    // documents it deletes are worked out afresh from the lines left, before the commit.
    QList<std::pair<const KeptTotals*, QVariantList>> years;
    for (const KeptTotals& kept : keptTotals()) {
        if (!options.contains(kept.option)) continue;
        // The years have to be read before the deletions, since they come from the very headers
        // that are about to go.
        db::Statement st(database,
                         QStringLiteral("SELECT DISTINCT [anno_fattura] FROM [%1] WHERE [data_fattura] >= ? "
                                        "AND [data_fattura] < ?")
                             .arg(kept.header));
        st.bindAll(bounds);
        QVariantList found;
        while (st.next())
            found << st.value(0);
        // A kind with no document in the range is left out, so its totals are not touched.
        if (!found.isEmpty()) years.push_back({&kept, found});
    }
    // The row stands while the documents go and the totals are rebuilt, and is taken out again
    // before the commit, within the same transaction.
    database.execute(QStringLiteral("INSERT INTO [totali_articolo_sospesi] VALUES (1)"));
    QList<const PurgeStatement*> ticked;
    for (const PurgeStatement& s : purgeStatements())
        if (options.contains(s.option)) ticked << &s;
    // With options 0 and 1 ticked and invoices found, there are 1 + 3 deletions and one
    // recalculation, so the total is 5: the deletions report 0 to 3, the recalculation 4 and the
    // closing message 5.
    const int total = int(ticked.size()) + (years.isEmpty() ? 0 : 1);
    const auto tell = [&](const QString& text, int done) {
        if (step) step(text, done, total);
    };
    for (int i = 0; i < ticked.size(); ++i) {
        const PurgeStatement& s = *ticked[i];
        tell(
            QStringLiteral("Eliminazione: %1 (archivio %2)").arg(purgeOptionNames().value(s.option), s.table),
            i);
        // Table and field names cannot be bound as parameters, so they go into the text, in
        // brackets because one of them, data doc, holds a space. The dates and the kind are bound,
        // in the order of their question marks.
        QString sql =
            QStringLiteral("DELETE FROM [%1] WHERE [%2] >= ? AND [%2] < ?").arg(s.table, s.dateField);
        QVariantList params = bounds;
        if (!s.kind.isEmpty()) {
            sql += QStringLiteral(" AND [%1] = ?").arg(s.kindField);
            params << s.kind;
        }
        try {
            database.execute(sql, params);
        } catch (const db::DbError& e) {
            // Keeps the error number and puts the table in front of the text, so the message tells
            // which deletion failed.
            throw db::DbError(e.number(), QStringLiteral("%1: %2").arg(s.table, e.text()));
        }
    }
    if (!years.isEmpty()) tell(QStringLiteral("Ricalcolo dei totali per articolo"), int(ticked.size()));
    for (const auto& [kept, concerned] : years) {
        // When the table holds no other year it is emptied in one step, which frees its pages instead
        // of deleting row by row through every index; otherwise the years' rows go by the year index.
        qint64 inYears = 0;
        // IS instead of = lets a null year find its rows too. The years are distinct, so no row is
        // counted twice.
        for (const QVariant& year : concerned)
            inYears += database
                           .scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [Anno_fattura] IS ?")
                                       .arg(kept->totals),
                                   {year})
                           .toLongLong();
        // If the years hold 200 and 100 rows of 300, nothing else is in the table and it can be
        // emptied; with 350 rows in it, only those 300 are deleted. An empty table also matches, 0
        // with 0.
        if (inYears ==
            database.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(kept->totals)).toLongLong()) {
            database.execute(QStringLiteral("DELETE FROM [%1]").arg(kept->totals));
        } else {
            for (const QVariant& year : concerned)
                database.execute(
                    QStringLiteral("DELETE FROM [%1] WHERE [Anno_fattura] IS ?").arg(kept->totals), {year});
        }
        // Runs after the old rows of these years are gone, or they would stand beside the new
        // ones. SELECT * needs the source ending in _dalle_righe to have its columns in the order
        // of the totals table.
        for (const QVariant& year : concerned)
            database.execute(
                QStringLiteral("INSERT INTO [%1] SELECT * FROM [%1_dalle_righe] WHERE [Anno_fattura] IS ?")
                    .arg(kept->totals),
                {year});
    }
    database.execute(QStringLiteral("DELETE FROM [totali_articolo_sospesi]"));
    tell(QStringLiteral("Registrazione delle modifiche nell'archivio"), total);
    transaction.commit();
}

} // namespace reports
