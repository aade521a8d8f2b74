#pragma once

#include "documents/frame/LineTarget.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <optional>

namespace db {
class Database;
class Recordset;
} // namespace db

namespace docframe {

struct DocumentKind;

// A new document made from a stored one of the same kind: the header's values besides number,
// year and date, and the line fields copied as they stand.
struct DocumentCopy {
    QVariantHash header;    // header field -> value
    QStringList lineFields; // copied from each line of the source, in the source's order
    int year = 0;           // the copy's year, where its number must be free
    QDate date;
};
struct CopyOutcome {
    bool numberTaken = false; // the counter's next number is already used in the year: nothing written
    qint64 number = 0;
    qint64 id = -1; // the new header's id
    int lines = 0;  // lines copied
};

// The writes of a document that touch several rows, each all or nothing.
class DocumentStore {
public:
    DocumentStore(db::Database& db, const DocumentKind& kind) : m_db(db), m_kind(kind) {}

    // The header, with the rows of the kind's other tables keyed by its id (payments, cash book).
    // The lines stay.
    void remove(qint64 id) const;
    void removeLines(qint64 id) const;
    // The stored header is closed.
    bool isClosed(qint64 id) const;
    // Why no line can be appended to the document: "" when it is stored and open, else the message.
    QString linesRefusal(qint64 id) const;
    // Appends lines to a saved, open document in one transaction; "" or the refusal. The copied
    // lines, when they name a source table, follow `lines` in the same transaction.
    QString appendLines(qint64 id, const QList<NewLine>& lines, const CopiedLines& copied = {}) const;
    // Unloads the stock of every line that refers to an article: esistenza falls and scarico rises
    // by the line's quantity; lines of articles no longer there are skipped.
    void unloadStock(qint64 id) const;
    // Marks the document closed, then runs the kind's steps (stock, summary, postings), all in one
    // transaction: a failure anywhere leaves everything as it was and is thrown.
    void close(qint64 id, const std::function<void()>& steps) const;
    // The postings of a closed customer document of a kind with a summary, read from its stored
    // header (run them after the summary is stored): an open item in `PagamentiClienti` and a row
    // of the cash book `Primanota`, both keyed by the document's id. `code` is the document's type
    // there ("FT", "NC", "RF"); with `dueDates` the open item carries the header's four due dates
    // and amounts (`ladata0`..`ladata3`, `lacifra0`..`lacifra3`).
    void postCustomerEntries(qint64 id, const QString& code, bool dueDates) const;
    // Copies the stored document `sourceId` into a new one numbered from the counter (read afresh)
    // plus one, unless that number is taken in the copy's year. Header (appended through `headers`,
    // whose current row stays), counter and lines are one transaction: a failure leaves everything
    // as it was and is thrown.
    CopyOutcome copy(qint64 sourceId, const DocumentCopy& copy, db::Recordset& headers) const;

private:
    // The statement that inserts a run of lines setting the same fields, and the kinds of its
    // values, one per field; kept per list of fields and number of rows.
    struct LinesInsert {
        QString sql;
        QList<db::FieldKind> kinds;
    };
    const LinesInsert& linesInsert(const NewLine& shape, qsizetype rows) const;
    std::optional<bool> storedClosed(qint64 id) const;
    // The field that keys the rows of the kind's other tables (payments, cash book) to a header.
    QString linkedKey() const;

    db::Database& m_db;
    const DocumentKind& m_kind;
    mutable QHash<QString, LinesInsert> m_inserts;
    mutable QString m_headerClosed; // the statement storedClosed() runs
};

// The lines an article gives a document: its own line and, for a composite, one per component.
// Which lines table they go to: the receipt's adds the prices with VAT; the supplier order's has
// neither `rifarticolo` nor `sconto`.
enum class LinesTable { Standard, Receipt, SupplierOrder };
struct ArticleLineOptions {
    QString priceList; // "1" to "5"; any other text writes no price
    bool inLire = false;
    bool exempt = false; // rate 0
    double quantity = 1;
    LinesTable table = LinesTable::Standard;
    bool unpriced = false;      // prezzo and importo 0 whatever the list
    bool componentRate = false; // component lines carry the composite's rate (0 when exempt)
    bool amountToCents = false; // a Euro amount quantity x price is rounded to cents
};
class ArticleLines {
public:
    // The first article, in code order, whose code begins with the text (taken literally); -1 when none.
    static qint64 findByCode(db::Database& db, const QString& codePrefix);
    // The lines of the article, none for an article no longer there. Lines that cannot be built
    // (a receipt line, not exempt, of an article whose rate is not a number) give no line and, when
    // `refused` is given, the message there.
    static QList<NewLine> linesFor(db::Database& db, qint64 articleId, const ArticleLineOptions& options,
                                   QString* refused = nullptr);
};

} // namespace docframe
