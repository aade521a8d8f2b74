/*
 * Writes invoice and receipt lines and headers to a database, then checks the stored per-article
 * totals against a GROUP BY run over the same lines. Each test starts from the database that init
 * opens and fills, makes its own writes, and most end in compareWithLines, which reads the totals
 * through two views. The expected figures are therefore mostly computed from the lines at that
 * moment, not written into the tests. The data-driven tests write inside a transaction and compare
 * only after it has ended, so a rollback is checked the same way as a commit. The remaining tests
 * cover the listing order of one year and the rebuilding of totals in a file that lacks them.
 */
#include "Scratch.h"

#include "documents/frame/DocumentStore.h"
#include "documents/invoice/InvoiceKind.h"
#include "documents/receipt/ReceiptKind.h"
#include "reports/Purge.h"
#include "reports/StatArticolo.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"

#include <QDate>
#include <QTest>
#include <memory>

// The per-article totals the program keeps for the statistics: after any write they show what a
// fresh grouping of the lines shows.
class TestArticleTotals : public QObject {
    Q_OBJECT

    std::unique_ptr<Scratch> m_scratch;
    // Declared after m_scratch so that it is destroyed first: members go in reverse order, and the
    // database must not outlive the scratch it was opened under.
    db::DatabasePtr m_db;

    // Invoices 1-4 and receipts 1-2 with their lines: several lines of one article with different
    // codes and descriptions, a line without a quantity, lines without an article, a credit note,
    // two currencies and two years.
    void fixture() {
        m_db->executeScript(QStringLiteral(
            "INSERT INTO fattura ([id fattura], fattura_n, anno_fattura, data_fattura, tipofattura, inlire) "
            "VALUES "
            "(1, 1, 2003, '2003-02-01', 'Fattura', 0), (2, 2, 2003, '2003-03-01', 'Fattura', 1), "
            "(3, 3, 2003, '2003-04-01', 'Nota di Credito', 0), (4, 1, 2004, '2004-01-10', NULL, 0);"
            "INSERT INTO fattura_voci ([id fattura], codice, articolo, rifarticolo, [qtà], importo) VALUES "
            "(1, 'b1', 'Vite', 1, 2, 10.5), (1, 'A2', 'vite lunga', 1, 1, 0.1), (1, 'C3', 'Dado', 2, NULL, "
            "3), "
            "(1, 'T', 'testo', 0, 1, 1), (1, NULL, 'nota', NULL, 1, 1), (1, 'b1', 'Vite', 1, 0.2, 0.2), "
            "(2, 'A2', 'Vite', 1, 3, 1000), (2, 'C3', 'Dado', 2, 1, 2000), (3, 'A0', 'Reso', 1, 1, 5), "
            "(4, 'C3', 'Dado', 2, 2, 0.3);"
            "INSERT INTO ricevuta ([id fattura], fattura_n, anno_fattura, data_fattura, inlire) VALUES "
            "(1, 1, 2003, '2003-05-01', 0), (2, 1, 2004, '2004-05-01', 1);"
            "INSERT INTO ricevuta_voci ([id fattura], codice, articolo, rifarticolo, [qtà], importoconiva) "
            "VALUES "
            "(1, 'A2', 'Vite', 1, 2, 12.2), (1, 'D4', 'Chiave', 3, 1, 7), (1, 'e4', 'chiave a T', 3, 1, "
            "NULL), "
            "(2, 'D4', 'Chiave', 3, 5, 5000);"));
    }

    // The rows of the totals, or of a fresh grouping of the lines, in one order (by default the
    // group's: article, currency, year).
    QList<QVariantList> rows(const QString& sql, const QString& order = QStringLiteral("1, 6, 7")) {
        // The order is given as column positions, so the query must keep its column order.
        // Article, currency and year together identify one group, so the default order has no ties
        // and the same row index means the same group in both lists.
        db::Statement st(*m_db, sql + QStringLiteral(" ORDER BY ") + order);
        QList<QVariantList> out;
        while (st.next()) {
            QVariantList row;
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.value(c);
            out << row;
        }
        return out;
    }
    // Builds the reference query. Its seven columns must stay in the order of the column list in
    // compareWithLines, since the values are compared by position. The inner join leaves out lines
    // whose header is gone, and rifarticolo <> 0 drops NULL articles as well as 0, because a
    // comparison with NULL is not true.
    static QString grouping(const QString& lines, const QString& header, const QString& amount,
                            bool invoices) {
        // IFNULL keeps invoices with no type, such as invoice 4: NULL <> 'Nota di Credito' would
        // give NULL and lose their lines. Receipts get no such condition.
        return QStringLiteral(
                   "SELECT v.rifarticolo, MIN(v.codice), MIN(v.articolo), SUM(v.[qtà]), SUM(v.%3), "
                   "h.inlire, h.anno_fattura FROM %1 v JOIN %2 h ON h.[id fattura] = v.[id fattura] "
                   "WHERE v.rifarticolo <> 0 %4 GROUP BY v.rifarticolo, h.inlire, h.anno_fattura")
            .arg(lines, header, amount,
                 invoices ? QStringLiteral("AND IFNULL(h.tipofattura, '') <> 'Nota di Credito'") : QString());
    }
    // NULL equals only NULL, so a total of 0 does not pass for the NULL that SUM gives when no
    // line of the group has a value.
    static bool same(const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) return a == b;
        // Sums kept by adding and subtracting doubles can differ in the last digits from a fresh
        // SUM. The tolerance is 1e-9 up to 1 and grows with the value beyond that: for 5000 it is
        // 0.000005.
        return qAbs(a.toDouble() - b.toDouble()) <= 1e-9 * qMax(1.0, qAbs(a.toDouble()));
    }
    // A failed check returns from this method only; the calling test goes on with its next line,
    // though it is already marked as failed.
    void compareWithLines() {
        const QString columns =
            QStringLiteral("SELECT Rifarticolo, PrimoDicodice, PrimoDiarticolo, SommaDiqtà, "
                           "SommaDiimporto, InLire, Anno_fattura FROM ");
        for (const auto& [view, fresh] :
             {std::pair{QStringLiteral("PerProdottoFat"),
                        grouping(QStringLiteral("fattura_voci"), QStringLiteral("fattura"),
                                 QStringLiteral("importo"), true)},
              std::pair{QStringLiteral("PerProdottoric"),
                        grouping(QStringLiteral("ricevuta_voci"), QStringLiteral("ricevuta"),
                                 QStringLiteral("importoconiva"), false)}}) {
            const QList<QVariantList> kept = rows(columns + view);
            const QList<QVariantList> grouped = rows(fresh);
            // Must come before the loops, which index grouped by the size of kept. It also catches
            // a group left behind after its last line has gone.
            QCOMPARE(kept.size(), grouped.size());
            for (int r = 0; r < kept.size(); ++r)
                for (int c = 0; c < kept[r].size(); ++c)
                    QVERIFY2(same(kept[r][c], grouped[r][c]),
                             qPrintable(QStringLiteral("%1 row %2 column %3: %4, lines give %5")
                                            .arg(view)
                                            .arg(r)
                                            .arg(c)
                                            .arg(kept[r][c].toString(), grouped[r][c].toString())));
        }
    }

private slots:
    void init() {
        m_scratch = std::make_unique<Scratch>();
        m_db = schema::openAmbrevo();
        fixture();
    }
    void cleanup() {
        // Reverse of init: the database handle is released before the scratch goes.
        m_db.reset();
        m_scratch.reset();
    }

    void totalsFollowEveryWrite_data() {
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("rolledBack");
        QTest::addColumn<QDate>("purgedTo"); // the purge of invoices and receipts from 1/1/2003 to this day
        QTest::newRow("as filled") << QStringList{} << false << QDate();
        // 'a1' sorts after 'A2' while 'Bullone' sorts before 'Vite', so the first line changes the
        // group's description but not its code. The third makes a group for article 6 in which
        // everything except the key is NULL.
        QTest::newRow("insert lines") << QStringList{"INSERT INTO fattura_voci ([id fattura], codice, "
                                                     "articolo, rifarticolo, [qtà], importo) VALUES "
                                                     "(1, 'a1', 'Bullone', 1, 4, 1.1), (4, 'E5', 'Molla', 5, "
                                                     "1, 2), (2, NULL, NULL, 6, NULL, NULL)",
                                                     "INSERT INTO ricevuta_voci ([id fattura], codice, "
                                                     "articolo, rifarticolo, [qtà], importoconiva) VALUES "
                                                     "(2, 'C3', 'Dado', 2, 1, 1000)"}
                                      << false << QDate();
        // GROUP BY puts NULL keys in one group, whereas = never matches them. The two lines of
        // article 9 on invoice 4, whose inlire is now NULL, must therefore share one total with
        // quantity 1 and amount 1.
        QTest::newRow("insert lines into documents without year or currency")
            << QStringList{"UPDATE ricevuta SET anno_fattura = NULL WHERE [id fattura] = 1",
                           "UPDATE fattura SET inlire = NULL WHERE [id fattura] = 4",
                           "INSERT INTO ricevuta_voci ([id fattura], codice, articolo, rifarticolo, [qtà], "
                           "importoconiva) VALUES (1, 'A0', 'Ago', 1, 1, 1), (1, 'D4', 'Chiave', 3, NULL, 2)",
                           "INSERT INTO fattura_voci ([id fattura], codice, articolo, rifarticolo, [qtà], importo) "
                           "VALUES (4, 'B0', 'Bullone', 2, 1, 1), (4, 'C3', 'Dado', 9, 1, 1), "
                           "(4, 'c3', 'dado', 9, NULL, NULL)"}
            << false << QDate();
        QTest::newRow("quantity and amount")
            << QStringList{"UPDATE fattura_voci SET [qtà] = 9, importo = 0.7 WHERE [id voce] = 1",
                           "UPDATE fattura_voci SET [qtà] = NULL WHERE [id voce] IN (6, 8)",
                           "UPDATE fattura_voci SET [qtà] = 5 WHERE [id voce] = 3",
                           "UPDATE ricevuta_voci SET importoconiva = 3.3, [qtà] = 0 WHERE [id voce] = 1"}
            << false << QDate();
        QTest::newRow("article")
            << QStringList{"UPDATE fattura_voci SET rifarticolo = 2 WHERE [id voce] = 2",
                           "UPDATE fattura_voci SET rifarticolo = 0 WHERE [id voce] = 10",
                           "UPDATE fattura_voci SET rifarticolo = 7 WHERE [id voce] = 4",
                           "UPDATE ricevuta_voci SET rifarticolo = NULL WHERE [id voce] = 2"}
            << false << QDate();
        QTest::newRow("code and description")
            << QStringList{"UPDATE fattura_voci SET codice = 'z9', articolo = 'Zeta' WHERE [id voce] = 2",
                           "UPDATE fattura_voci SET codice = NULL WHERE [id voce] = 3",
                           "UPDATE ricevuta_voci SET codice = 'A1', articolo = 'Ago' WHERE [id voce] = 3"}
            << false << QDate();
        QTest::newRow("line to another document")
            << QStringList{"UPDATE fattura_voci SET [id fattura] = 4 WHERE [id voce] = 1",
                           "UPDATE fattura_voci SET [id fattura] = 1 WHERE [id voce] = 9"}
            << false << QDate();
        QTest::newRow("delete lines") << QStringList{"DELETE FROM fattura_voci WHERE [id voce] IN (2, 7)",
                                                     "DELETE FROM fattura_voci WHERE [id voce] = 10",
                                                     "DELETE FROM ricevuta_voci WHERE [id voce] = 2"}
                                      << false << QDate();
        QTest::newRow("year") << QStringList{"UPDATE fattura SET anno_fattura = 2004 WHERE [id fattura] = 1",
                                             "UPDATE ricevuta SET anno_fattura = NULL WHERE [id fattura] = 1"}
                              << false << QDate();
        // Invoice 1 joins the inlire group of invoice 2: article 1 goes to quantity 3.2 + 3 = 6.2
        // and amount 10.8 + 1000 = 1010.8, and its old group must disappear.
        QTest::newRow("currency") << QStringList{"UPDATE fattura SET inlire = 1 WHERE [id fattura] IN (1, 4)",
                                                 "UPDATE ricevuta SET inlire = 0 WHERE [id fattura] = 2"}
                                  << false << QDate();
        // Invoice 2 is the only invoice with inlire 1, so both of its groups must vanish.
        QTest::newRow("to credit note")
            << QStringList{"UPDATE fattura SET tipofattura = 'Nota di Credito' WHERE [id fattura] = 2"}
            << false << QDate();
        QTest::newRow("from credit note")
            << QStringList{"UPDATE fattura SET tipofattura = 'Fattura' WHERE [id fattura] = 3"} << false
            << QDate();
        // Every header is updated with its own year and currency, so no line may be counted twice
        // or dropped.
        QTest::newRow("header written unchanged")
            << QStringList{"UPDATE fattura SET anno_fattura = anno_fattura, inlire = inlire, stampata = 1"}
            << false << QDate();
        // The invoice loses its lines before its header, the receipt its header before its lines.
        // In the second order the lines are already out of the totals when they are deleted, and
        // must not be subtracted again.
        QTest::newRow("delete a document with its lines")
            << QStringList{"DELETE FROM fattura_voci WHERE [id fattura] = 1",
                           "DELETE FROM fattura WHERE [id fattura] = 1",
                           "DELETE FROM ricevuta WHERE [id fattura] = 1",
                           "DELETE FROM ricevuta_voci WHERE [id fattura] = 1"}
            << false << QDate();
        QTest::newRow("header of orphan lines")
            << QStringList{"DELETE FROM fattura WHERE [id fattura] = 2",
                           "INSERT INTO fattura ([id fattura], anno_fattura, inlire) VALUES (2, 2005, 0)"}
            << false << QDate();
        QTest::newRow("rolled back") << QStringList{"INSERT INTO fattura_voci ([id fattura], codice, "
                                                    "articolo, rifarticolo, [qtà], importo) VALUES "
                                                    "(1, '0', 'Primo', 1, 1, 1)",
                                                    "DELETE FROM fattura_voci WHERE [id voce] = 3",
                                                    "UPDATE fattura SET anno_fattura = 2009",
                                                    "DELETE FROM ricevuta"}
                                     << true << QDate();
        QTest::newRow("purge of a year") << QStringList{} << false << QDate(2003, 12, 31);
        // The last day falls between invoice 2 (1 March) and invoice 3 (1 April), so the range
        // covers only some of the documents of 2003.
        QTest::newRow("purge of part of a year") << QStringList{} << false << QDate(2003, 3, 15);
        // Invoice 5 has a year but no date. If the range leaves it in place, its lines still count
        // in 2003, and clearing that year's totals as a whole would lose them.
        QTest::newRow("purge beside an undated document")
            << QStringList{"INSERT INTO fattura ([id fattura], fattura_n, anno_fattura, tipofattura, inlire) "
                           "VALUES (5, 5, 2003, 'Fattura', 0)",
                           "INSERT INTO fattura_voci ([id fattura], codice, articolo, rifarticolo, [qtà], "
                           "importo) VALUES (5, 'Z1', 'Zappa', 1, 1, 1), (5, 'C3', 'Dado', 2, 4, 4)"}
            << false << QDate(2003, 12, 31);
        QTest::newRow("purge of every year beside undated documents")
            << QStringList{"INSERT INTO fattura ([id fattura], fattura_n, anno_fattura, tipofattura, inlire) "
                           "VALUES (5, 5, 2003, 'Fattura', 0)",
                           "INSERT INTO fattura_voci ([id fattura], codice, articolo, rifarticolo, [qtà], "
                           "importo) VALUES (5, 'Z1', 'Zappa', 1, 1, 1), (5, 'C3', 'Dado', 2, 4, 4)",
                           "INSERT INTO ricevuta ([id fattura], fattura_n, anno_fattura, inlire) "
                           "VALUES (3, 3, 2004, 1)",
                           "INSERT INTO ricevuta_voci ([id fattura], codice, articolo, rifarticolo, [qtà], "
                           "importoconiva) VALUES (3, 'D4', 'Chiave', 3, 2, 9)"}
            << false << QDate(2004, 12, 31);
        // Invoice 2 now has year 2004 but keeps its date in March 2003, so year and date disagree.
        // The range ends on the very date of invoice 1.
        QTest::newRow("purge after other writes")
            << QStringList{"UPDATE fattura SET anno_fattura = 2004 WHERE [id fattura] = 2",
                           "DELETE FROM fattura_voci WHERE [id voce] = 10"}
            << false << QDate(2003, 2, 1);
    }
    void totalsFollowEveryWrite() {
        QFETCH(QStringList, writes);
        QFETCH(bool, rolledBack);
        QFETCH(QDate, purgedTo);
        {
            // The block ends the transaction before the comparison. Without a commit, leaving it
            // must undo the lines and the totals together.
            db::Transaction transaction(*m_db);
            for (const QString& sql : writes)
                m_db->execute(sql);
            // Runs after the writes and in the same transaction, so the purge meets the data they
            // left. Rows with a null date skip it.
            if (purgedTo.isValid()) reports::purge(*m_db, {1, 2}, QDate(2003, 1, 1), purgedTo);
            if (!rolledBack) transaction.commit();
        }
        compareWithLines();
    }

    // Lines appended to a document as a run (an import, a copy, the picker's lines) reach the totals
    // as if they had come one by one, the document's kind and year included.
    void appendedRunsReachTheTotals_data() {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<qint64>("document");
        QTest::addColumn<bool>("copied"); // the lines of invoice 1 follow those below
        QTest::addColumn<bool>("rolledBack");
        // The header decides where a run counts: invoice 1 has inlire 0, invoice 2 has inlire 1,
        // the lines given to credit note 3 must not count at all, and those given to invoice 4 are
        // rolled back.
        QTest::newRow("invoice") << false << qint64(1) << false << false;
        QTest::newRow("invoice of another year and currency") << false << qint64(2) << true << false;
        QTest::newRow("credit note") << false << qint64(3) << true << false;
        QTest::newRow("receipt") << true << qint64(2) << false << false;
        QTest::newRow("rolled back") << false << qint64(4) << true << true;
    }
    void appendedRunsReachTheTotals() {
        QFETCH(bool, receipt);
        QFETCH(qint64, document);
        QFETCH(bool, copied);
        QFETCH(bool, rolledBack);
        // Receipts total a different amount column from invoices, so the field name in each new
        // line has to follow the kind of document.
        const QString amount = receipt ? QStringLiteral("importoconiva") : QStringLiteral("importo");
        const auto line = [&](const QVariant& code, const QVariant& text, qint64 article, const QVariant& qty,
                              const QVariant& value) {
            return docframe::NewLine{{QStringLiteral("codice"), code},
                                     {QStringLiteral("articolo"), text},
                                     {QStringLiteral("rifarticolo"), article},
                                     {QStringLiteral("qtà"), qty},
                                     {amount, value}};
        };
        // A code before the group's first, one after it, the first again, a new article, a line without
        // an article and one without quantity or code.
        const QList<docframe::NewLine> lines = {line(QStringLiteral("0"), QStringLiteral("Ago"), 1, 2, 3),
                                                line(QStringLiteral("zz"), QStringLiteral("zeta"), 1, 1, 1),
                                                line(QStringLiteral("C3"), QStringLiteral("Dado"), 2, 5, 0.5),
                                                line(QStringLiteral("N1"), QStringLiteral("Nuovo"), 8, 1, 9),
                                                line(QStringLiteral("T"), QStringLiteral("testo"), 0, 1, 1),
                                                line(QVariant(), QStringLiteral("Vite"), 3, QVariant(), 2)};
        // Stays empty unless the row asks for the copy. With it, article 1 on invoice 2 adds the
        // new lines (quantity 3, amount 4) and those of invoice 1 (3.2 and 10.8) to its own 3 and
        // 1000, reaching 9.2 and 1014.8 under inlire 1.
        docframe::CopiedLines copy;
        if (copied && !receipt)
            copy = {.table = QStringLiteral("fattura_voci"),
                    .id = 1,
                    .fields = {QStringLiteral("codice"), QStringLiteral("articolo"), QStringLiteral("rifarticolo"),
                               QStringLiteral("qtà"), QStringLiteral("importo")}};
        {
            db::Transaction transaction(*m_db);
            const docframe::DocumentStore store(*m_db, receipt ? receipt::receiptKind() : invoice::invoiceKind());
            QCOMPARE(store.appendLines(document, lines, copy), QString());
            if (!rolledBack) transaction.commit();
        }
        compareWithLines();
        // Single lines written afterwards still move the totals line by line.
        m_db->execute(QStringLiteral("DELETE FROM fattura_voci WHERE [id voce] = 1"));
        // 'A0' comes before the 'A2' that receipt 1 has for article 1, so this single line must
        // change the code as well as the sums.
        m_db->execute(QStringLiteral("INSERT INTO ricevuta_voci ([id fattura], codice, articolo, rifarticolo, "
                                     "[qtà], importoconiva) VALUES (1, 'A0', 'Ago', 1, 1, 1)"));
        compareWithLines();
    }

    // The statistics window lists a year in the order the grouped lines had: codes byte for byte,
    // capitals first, whatever the article numbers.
    void yearListedInCodeOrder() {
        // The article numbers run against the code order: listed by article, these four would come
        // out as A9, b0, B2, a1.
        m_db->executeScript(QStringLiteral(
            "INSERT INTO fattura_voci ([id fattura], codice, articolo, rifarticolo, [qtà], importo) VALUES "
            "(1, 'a1', 'x', 9, 1, 1), (1, 'B2', 'x', 8, 1, 1), (1, 'b0', 'x', 7, 1, 1), (1, 'A9', 'x', 6, 1, "
            "1)"));
        QStringList grouped;
        // HAVING completes the GROUP BY that ends the reference query, keeping only 2003. Position
        // 2 is the lowest code; articles 1 and 2 each appear once per currency, and the order
        // within such a pair does not matter because only codes are compared.
        for (const QVariantList& row :
             rows(QStringLiteral("SELECT * FROM (") +
                      grouping(QStringLiteral("fattura_voci"), QStringLiteral("fattura"),
                               QStringLiteral("importo"), true) +
                      QStringLiteral(" HAVING h.anno_fattura = 2003)"),
                  QStringLiteral("2")))
            grouped << row[1].toString();
        db::Recordset list(m_db, reports::articleYearSource(QStringLiteral("totali_articolo_fattura")),
                           {2003});
        QStringList listed;
        for (list.moveFirst(); !list.eof(); list.moveNext())
            listed << list.text(QStringLiteral("PrimoDicodice"));
        QCOMPARE(listed, grouped);
        // Fixes the order itself, so the test does not rest only on two queries agreeing with each
        // other.
        QCOMPARE(listed, (QStringList{"A2", "A2", "A9", "B2", "C3", "C3", "a1", "b0"}));
    }

    // A file written before the totals existed gets them, from its lines, when it is opened.
    void existingFileGetsItsTotals() {
        QStringList triggers;
        {
            // The names are collected and the statement closed before anything is dropped, so no
            // read of sqlite_master is open while the schema changes.
            db::Statement st(*m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
            while (st.next())
                triggers << st.value(0).toString();
        }
        for (const QString& name : triggers)
            m_db->executeScript(QStringLiteral("DROP TRIGGER [%1]").arg(name));
        // Runs after the triggers are gone, so nothing follows the delete and the update. The
        // totals made on reopening must reflect the lines as they now stand: article 1 in 2003
        // with inlire 0 has code 'b1', quantity 2.2 and amount 10.7.
        m_db->executeScript(
            QStringLiteral("DROP VIEW PerProdottoFat; DROP VIEW PerProdottoric;"
                           "DROP TABLE totali_articolo_fattura; DROP TABLE totali_articolo_ricevuta;"
                           "DELETE FROM fattura_voci WHERE [id voce] = 2;"
                           "UPDATE fattura SET inlire = 1 WHERE [id fattura] = 4;"));
        m_db.reset();
        // The handle is released and the connections closed first, so that openAmbrevo has to open
        // the file afresh.
        db::Database::closeAll();
        m_db = schema::openAmbrevo();
        compareWithLines();
        m_db->execute(QStringLiteral("DELETE FROM fattura_voci WHERE [id voce] = 1"));
        compareWithLines();
    }
};

QTEST_MAIN(TestArticleTotals)
#include "tst_articletotals.moc"
