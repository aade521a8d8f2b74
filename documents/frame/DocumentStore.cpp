/*
 * Writes commercial documents (header, lines, stock, customer postings) to the database, with
 * table and field names taken from the kind the store was built with. The SQL is assembled in
 * Access style from those names, while values are bound as parameters. Operations of several steps
 * open a transaction and commit at the end, so a refusal or an exception on the way leaves the
 * data as it was. ArticleLines is the other half: it turns an article into field-to-value lines,
 * in the form that appendLines() groups and inserts. Stock and customer postings open no
 * transaction themselves and are meant to run as the steps of close().
 */
#include "documents/frame/DocumentStore.h"

#include "documents/frame/DocumentKind.h"
#include "documents/frame/FrameServices.h"
#include "documents/frame/Numbering.h"
#include "documents/frame/VatSummary.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowEdit.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace docframe {

// The header and its linked rows go together: without the transaction, a failure in a later table
// would leave payments or cash book rows whose document is gone. Removing an id that is not stored
// matches no rows and is no error here.
void DocumentStore::remove(qint64 id) const {
    db::Transaction tx(m_db);
    m_db.execute(QStringLiteral("Delete * from [%1] where [%2]=?").arg(m_kind.headerTable, m_kind.idField),
                 {id});
    // These tables may key their rows by another field name than the header does, so the name
    // comes from linkedKey(), not from idField.
    for (const QString& table : m_kind.alsoDeleteFrom)
        m_db.execute(QStringLiteral("Delete * from [%1] where [%2]=?").arg(table, linkedKey()), {id});
    tx.commit();
}

// Falls back to the header's own id field when the kind names no other key. remove() and
// postCustomerEntries() both use it, so postings are deleted by the same field they were written
// with.
QString DocumentStore::linkedKey() const {
    return m_kind.alsoDeleteKey.isEmpty() ? m_kind.idField : m_kind.alsoDeleteKey;
}

// A single statement, so it needs no transaction of its own. The header stays, along with its
// closed flag, which is not checked here: a caller that must respect it asks isClosed() first.
void DocumentStore::removeLines(qint64 id) const {
    m_db.execute(QStringLiteral("Delete * from [%1] where [%2]=?").arg(m_kind.linesTable, m_kind.idField),
                 {id});
}

// Whether the stored header `id` is closed; nothing when it is not stored. A kind without a
// closed field has its documents always open.
std::optional<bool> DocumentStore::storedClosed(qint64 id) const {
    // An id of zero or less stands for a document not saved yet, so the query is spared.
    if (id <= 0) return std::nullopt;
    // The text depends on the kind alone, so it is built on the first call and kept. A kind
    // without a closed field selects the constant 0: a row still comes back for a stored header,
    // which keeps "open" apart from "not stored".
    if (m_headerClosed.isEmpty())
        m_headerClosed = db::Database::translate(
            QStringLiteral("Select %1 from [%2] where [%3]=?")
                .arg(m_kind.closedField.isEmpty() ? QStringLiteral("0") : u'[' + m_kind.closedField + u']',
                     m_kind.headerTable, m_kind.idField));
    db::Statement header(m_db, m_headerClosed);
    header.bind(0, id);
    if (!header.next()) return std::nullopt;
    // Any nonzero value counts as closed, so a flag stored as -1 works like one stored as 1.
    return header.value(0).toLongLong() != 0;
}

// A document that is not stored also answers false. Code that must tell the two cases apart uses
// linesRefusal() or storedClosed().
bool DocumentStore::isClosed(qint64 id) const {
    return storedClosed(id).value_or(false);
}

// Turns the three answers of storedClosed() into text: nothing asks the user to save first, true
// says the document is closed, false gives the empty string that appendLines() takes as
// permission.
QString DocumentStore::linesRefusal(qint64 id) const {
    const std::optional<bool> closed = storedClosed(id);
    if (!closed) return QStringLiteral("Salvare il documento prima di inserire righe !");
    return *closed ? QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !") : QString();
}

namespace {

// Lines stored by one INSERT: a run of lines that set the same fields goes in with few statements,
// each listing up to this many rows, in the lines' order.
constexpr qsizetype kRowsPerInsert = 50;
// The bound values one statement may take on any SQLite build.
constexpr qsizetype kMaxParameters = 999;

// Compares names and their order, not values. The order matters because appendLines() binds by
// position: a line accepted into a run must list its fields exactly as the run's first line does.
bool sameFields(const NewLine& a, const NewLine& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.keyBegin(), j = b.keyBegin(); i != a.keyEnd(); ++i, ++j)
        if (*i != *j) return false;
    return true;
}

} // namespace

// Builds the multi-row INSERT for one shape of line, or returns the one kept from before. The
// reference points into the hash, where a later insertion may move it, so appendLines() asks again
// for each run instead of holding it.
const DocumentStore::LinesInsert& DocumentStore::linesInsert(const NewLine& shape, qsizetype rows) const {
    // The key is the row count followed by the field names, one per line. Runs of 50 and of 7
    // lines with the same fields are therefore two statements, since their numbers of placeholders
    // differ.
    QString key = QString::number(rows);
    for (auto field = shape.keyBegin(); field != shape.keyEnd(); ++field)
        key += u'\n' + *field;
    if (const auto kept = m_inserts.constFind(key); kept != m_inserts.constEnd()) return kept.value();
    // Checking the names against the table gives a missing table or field its own error before any
    // SQL is run, and supplies the column kinds that appendLines() needs to convert text.
    const db::TableInfo* table = m_db.tableInfo(m_kind.linesTable);
    if (!table) throw db::DbError(db::err::MissingTable, m_kind.linesTable);
    LinesInsert made;
    QStringList names;
    const auto addField = [&](const QString& field) {
        const int column = table->indexOf(field);
        if (column < 0) throw db::DbError(db::err::FieldNotFound, field);
        names << QStringLiteral("[%1]").arg(table->columns[column].name);
        made.kinds << table->columns[column].kind;
    };
    for (auto field = shape.keyBegin(); field != shape.keyEnd(); ++field)
        addField(*field);
    // When the lines do not name the document's id, it becomes the last column. appendLines()
    // relies on this place when it binds the id after the other values of a row.
    if (!shape.contains(m_kind.idField)) addField(m_kind.idField);
    const QString row = QLatin1Char('(') +
                        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    made.sql = db::Database::translate(QStringLiteral("Insert into [%1] (%2) values %3")
                                           .arg(m_kind.linesTable, names.join(QLatin1Char(',')),
                                                QStringList(rows, row).join(QLatin1Char(','))));
    return m_inserts.insert(key, made).value();
}

// Splits the lines into runs of equal fields, inserts each run with one statement, then adds the
// copied rows. Database errors come back as text instead of being thrown, so a caller has to look
// at the result; other exceptions pass through.
QString DocumentStore::appendLines(qint64 id, const QList<NewLine>& lines, const CopiedLines& copied) const {
    try {
        db::Transaction tx(m_db);
        // Returning here leaves the transaction uncommitted, with nothing written yet.
        if (const QString refused = linesRefusal(id); !refused.isEmpty()) return refused;
        for (qsizetype first = 0; first < lines.size();) {
            const NewLine& shape = lines[first];
            // The fields of the run, the document's id among them whether the lines name it or not.
            const bool namesId = shape.contains(m_kind.idField);
            const qsizetype fields = shape.size() + (namesId ? 0 : 1);
            // Keeps rows times fields within the parameter limit. With 9 fields 999 / 9 = 111, cut
            // to 50 rows; with 25 fields 999 / 25 = 39 rows. The lower bound of 1 keeps the loop
            // moving even if one line had more fields than the limit.
            const qsizetype rows = std::clamp<qsizetype>(kMaxParameters / fields, 1, kRowsPerInsert);
            qsizetype end = first + 1;
            // A run ends at the first line with other fields, even if a later one matches again:
            // joining them would change the order in which the lines are stored.
            while (end < lines.size() && end - first < rows && sameFields(lines[end], shape))
                ++end;
            const LinesInsert& statement = linesInsert(shape, end - first);
            const QList<db::FieldKind>& kinds = statement.kinds;
            db::Statement insert(m_db, statement.sql);
            // Counts on through the rows of the statement, while i starts again at each line to
            // index the kinds. With 9 fields, the second row begins at parameter 9.
            int parameter = 0;
            for (qsizetype l = first; l < end; ++l) {
                int i = 0;
                for (auto it = lines[l].cbegin(); it != lines[l].cend(); ++it, ++i) {
                    // Whatever id the line carries is replaced by that of the target document,
                    // bound at the field's own place so that the positions after it still fit.
                    if (namesId && it.key() == m_kind.idField) {
                        insert.bind(parameter++, id);
                        continue;
                    }
                    const QVariant& value = it.value();
                    // Text meant for a numeric column is converted first, so that it is not stored
                    // as text. Text that is no number throws, and the whole call is undone,
                    // including runs already inserted.
                    if (value.typeId() == QMetaType::QString &&
                        (kinds[i] == db::FieldKind::Real || kinds[i] == db::FieldKind::Integer)) {
                        const std::optional<QVariant> number = db::values::numberText(value.toString());
                        if (!number)
                            throw db::DbError(db::err::TypeMismatch,
                                              QStringLiteral("Numero improponibile !"));
                        insert.bind(parameter++, *number);
                        continue;
                    }
                    insert.bind(parameter++, value);
                }
                if (!namesId) insert.bind(parameter++, id);
            }
            insert.exec();
            first = end;
        }
        if (!copied.table.isEmpty() && !copied.fields.isEmpty()) {
            // One statement copies them all, the source's rows read where they are stored.
            QStringList fields;
            for (const QString& f : copied.fields)
                fields << QStringLiteral("[%1]").arg(f);
            const QString list = fields.join(QLatin1Char(','));
            // The same field list names the target and the source columns, so the fields must
            // exist under the same names in both tables. The first parameter is the new owner's
            // id, the second picks the source rows.
            m_db.execute(
                QStringLiteral("Insert into [%1] ([%2],%3) Select ?,%3 from [%4] where [%5]=? order by [%6]")
                    .arg(m_kind.linesTable, m_kind.idField, list, copied.table, copied.keyField,
                         copied.orderField),
                {id, copied.id});
        }
        tx.commit();
    } catch (const db::DbError& e) {
        return e.text();
    }
    return {};
}

// Runs without a transaction of its own, so it belongs inside close(). Nothing marks a line as
// already unloaded: a second call would take the quantities off again.
void DocumentStore::unloadStock(qint64 id) const {
    db::Statement lines(m_db,
                        db::Database::translate(
                            QStringLiteral("Select [rifarticolo], [qtà] from [%1] where [%2]=? order by [%3]")
                                .arg(m_kind.linesTable, m_kind.idField, m_kind.lineIdField)));
    lines.bind(0, id);
    // The lines are read to the end before the first update, so no open query on them overlaps the
    // writes.
    QList<std::pair<qint64, double>> moves;
    while (lines.next()) {
        const qint64 article = lines.value(0).toLongLong();
        // A Null or zero reference marks a line of free text, which moves no stock.
        if (article != 0) moves.append({article, lines.value(1).toDouble()});
    }
    for (const auto& [article, qty] : moves) {
        // The stock is read again for each move, so several lines of one article add up: from 10
        // pieces, lines of 2 and 3 leave 8 and then 5.
        db::Statement found(
            m_db, db::Database::translate(
                      QStringLiteral("Select [esistenza], [scarico] from [articoli] where [id articolo]=?")));
        found.bind(0, article);
        if (!found.next()) continue;
        const double stock = found.value(0).toDouble();
        const double unloaded = found.value(1).toDouble();
        // Rounding to 3 decimals keeps binary fractions from piling up over many movements: 0.3 -
        // 0.1 is stored as 0.2, not as 0.19999999999999998.
        m_db.execute(
            QStringLiteral("Update [articoli] set [esistenza]=?, [scarico]=? where [id articolo]=?"),
            {money::roundHalfAway(stock - qty, 3), money::roundHalfAway(unloaded + qty, 3), article});
    }
}

// The flag is set before the steps run, so they already see the document as closed, and
// appendLines() called from one of them would refuse. The kind must have a closed field, since its
// name goes straight into the UPDATE.
void DocumentStore::close(qint64 id, const std::function<void()>& steps) const {
    db::Transaction tx(m_db);
    m_db.execute(QStringLiteral("Update [%1] set [%2]=true where [%3]=?")
                     .arg(m_kind.headerTable, m_kind.closedField, m_kind.idField),
                 {id});
    if (steps) steps();
    tx.commit();
}

// Reads the header in one query and addresses its values by position, so the order of the fields
// list and the indices below must change together. The kind must have a summary: the pointer is
// followed unchecked.
void DocumentStore::postCustomerEntries(qint64 id, const QString& code, bool dueDates) const {
    const SummaryConfig& summary = *m_kind.summary;
    QStringList fields{m_kind.numberField,        m_kind.dateField,      m_kind.yearField,
                       m_kind.headerPartyIdField, m_kind.partyNameField, m_kind.currencyField,
                       summary.totalField};
    // Three columns per rate, in the order rate, taxable amount, VAT. They start at index 7, after
    // the seven fields above, and the cash book row takes them over in this same order.
    for (int k = 1; k <= Summary::MaxRates; ++k)
        fields << QStringLiteral("a%1").arg(k) << summary.taxableFieldPrefix + QString::number(k)
               << QStringLiteral("iva%1").arg(k);
    if (dueDates)
        for (int i = 0; i < 4; ++i)
            fields << QStringLiteral("ladata%1").arg(i) << QStringLiteral("lacifra%1").arg(i);
    QStringList columns;
    for (const QString& f : fields)
        columns << u'[' + f + u']';
    db::Statement header(m_db, db::Database::translate(QStringLiteral("Select %1 from [%2] where [%3]=?")
                                                           .arg(columns.join(QStringLiteral(", ")),
                                                                m_kind.headerTable, m_kind.idField)));
    header.bind(0, id);
    if (!header.next())
        throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));

    const QString number = QString::number(header.value(0).toLongLong());
    // Only the first ten characters are parsed, so a stored time part is dropped:
    // "2024-03-05T00:00:00" is read as 2024-03-05.
    const QString date = money::isoDate(QDate::fromString(header.value(1).toString().left(10), Qt::ISODate));
    const int year = header.value(2).toInt();
    const qint64 party = header.value(3).toLongLong();
    const QString name = header.value(4).toString();
    const int lire = header.value(5).toLongLong() != 0 ? 1 : 0;
    const double total = header.value(6).toDouble();
    const QString key = linkedKey();

    // The total goes in twice, as the amount of the item and as what is still to be collected, so
    // a new item starts wholly unpaid.
    QVariantList pay{id, party, name, code, number, date, year, lire, total, total};
    QString dueColumns;
    if (dueDates) {
        // The due dates follow the rates: with 5 rates they begin at 7 + 15 = 22, date and amount
        // in turn. The header counts them from 0 and the open item from 1, so `ladata0` goes to
        // `scade1`. A date that cannot be parsed is stored as Null, its amount all the same.
        const int first = 7 + 3 * Summary::MaxRates;
        for (int i = 0; i < 4; ++i) {
            const auto due = money::parseDate(header.value(first + 2 * i).toString());
            pay << (due ? QVariant(money::isoDate(*due)) : QVariant());
            pay << header.value(first + 2 * i + 1).toDouble();
            dueColumns += QStringLiteral(", [scade%1], [cifra%1]").arg(i + 1);
        }
    }
    m_db.execute(QStringLiteral("Insert into [PagamentiClienti] ([%1], [id_paziente], [nominativo], "
                                "[tipo_documento], [n_documento], [data_documento], [anno], [inlire], "
                                "[Importo], [da riscuotere]%2) values (%3)")
                     .arg(key, dueColumns, QStringList(pay.size(), QStringLiteral("?")).join(u',')),
                 pay);

    const QDate today = docframe::today();
    QVariantList cash{
        id, 1, code, number, date, money::isoDate(today), year, today.month(), lire, name.left(40), total};
    // Eleven values come before these, and the SQL below spells out five groups of rate, taxable
    // amount and VAT. Summary::MaxRates must therefore stay 5 unless the columns and placeholders
    // change too.
    for (int k = 0; k < 3 * Summary::MaxRates; ++k)
        cash << header.value(7 + k).toDouble();
    m_db.execute(
        QStringLiteral(
            "Insert into [Primanota] ([%1], [cliente], [tipo], [N_movimento], [data doc], "
            "[data_reg], [anno], [mese], [inlire], [riferimento], [credito], "
            "[aliquota1], [impo1], [iva1], [aliquota2], [impo2], [iva2], [aliquota3], [impo3], [iva3], "
            "[aliquota4], [impo4], [iva4], [aliquota5], [impo5], [iva5]) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(key),
        cash);
}

// The number is drawn and checked inside the transaction that uses it. If it is taken, the
// function returns before any write, with the refused number in the outcome and the id still -1.
CopyOutcome DocumentStore::copy(qint64 sourceId, const DocumentCopy& copy, db::Recordset& headers) const {
    CopyOutcome outcome;
    const Numbering numbering(m_db, m_kind);
    db::Transaction tx(m_db);
    outcome.number = numbering.next();
    if (numbering.taken(outcome.number, copy.year)) {
        outcome.numberTaken = true;
        return outcome;
    }
    {
        db::RowEdit row(headers, db::RowEdit::Kind::AddNew);
        for (auto it = copy.header.cbegin(); it != copy.header.cend(); ++it)
            row->setField(it.key(), it.value());
        // Set after the copied header values, so number, year and date win even if copy.header
        // names these fields.
        row->setField(m_kind.numberField, outcome.number);
        row->setField(m_kind.yearField, copy.year);
        row->setField(m_kind.dateField, copy.date);
        row.commit();
    }
    // The id exists only once the new row is committed, and the lines need it as their key.
    outcome.id = headers.lastModified();
    // The counter moves in the same transaction as the header, so a failed copy does not use up a
    // number.
    numbering.store(outcome.number);
    if (!copy.lineFields.isEmpty()) {
        QStringList fields;
        for (const QString& f : copy.lineFields)
            fields << QStringLiteral("[%1]").arg(f);
        const QString list = fields.join(QLatin1Char(','));
        // Source and target are the same table; the bound ids tell old lines from new. Reading in
        // line id order keeps the copied lines in the sequence of the source.
        outcome.lines = m_db.execute(QStringLiteral("Insert into [%1] ([%2],%3) Select ?,%3 from [%1] "
                                                    "where [%2]=? order by [%4]")
                                         .arg(m_kind.linesTable, m_kind.idField, list, m_kind.lineIdField),
                                     {outcome.id, sourceId});
    }
    tx.commit();
    return outcome;
}

qint64 ArticleLines::findByCode(db::Database& db, const QString& codePrefix) {
    // The prefix becomes a range of the code index: no scan of the articles up to the match.
    QString sql = db::Database::translate(
        QStringLiteral("Select [id articolo] from [articoli] where [codice] like ? order by [codice]"));
    // The user's text is made literal first, so the added `*` is the sole wildcard of the pattern.
    QVariantList params{db::likeLiteral(codePrefix) + QLatin1Char('*')};
    // May rewrite both the SQL and its parameters, so the statement is prepared and bound after
    // this call, with the whole list.
    db::useIndexForLike(sql, params);
    db::Statement st(db, sql);
    st.bindAll(params);
    return st.next() ? st.int64(0) : -1;
}

namespace {

// A rate as a number: a stored number, or a text read the Italian way; none for Null or other text.
std::optional<double> rateOf(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    if (value.typeId() == QMetaType::QString) return money::parseNumber(value.toString());
    bool ok = false;
    const double rate = value.toDouble(&ok);
    return ok ? std::optional<double>(rate) : std::nullopt;
}

} // namespace

// Returns the article's own line first, then the components of a composite. Nothing is written:
// the lines hold no document id, which appendLines() adds. An empty list with `refused` untouched
// means that the article was not found.
QList<NewLine> ArticleLines::linesFor(db::Database& db, qint64 articleId, const ArticleLineOptions& o,
                                      QString* refused) {
    QList<NewLine> lines;
    // The fields a line takes from its article.
    db::Statement article(
        db, db::Database::translate(QStringLiteral(
                "Select [codice], [descrizione], [unita], [iva], [articolocomposto], [pre1], [pre2], [pre3], "
                "[pre4], [pre5], [euro1], [euro2], [euro3], [euro4], [euro5] from [articoli] "
                "where [id articolo]=?")));
    article.bind(0, articleId);
    if (!article.next()) return lines;
    // The article's fields by their place in the list read above.
    enum { Code, Description, Unit, Vat, Composite, LirePrice1, EuroPrice1 = LirePrice1 + 5 };

    const bool supplierOrder = o.table == LinesTable::SupplierOrder;
    const bool exempt = o.exempt && !supplierOrder;
    const QVariant rate = exempt ? QVariant(0.0) : article.value(Vat);
    std::optional<double> rateNumber = rateOf(rate);
    // Only a receipt computes prices with VAT, so only there does an unreadable rate stop the
    // line. This check is also what makes the later use of *rateNumber valid; other tables store
    // the rate as it was read.
    if (o.table == LinesTable::Receipt && !rateNumber) {
        if (refused)
            *refused = QStringLiteral("Aliquota IVA dell'articolo ") + article.value(Code).toString() +
                       QStringLiteral(" non valida ! Impossibile inserire la riga nella Ricevuta.");
        return lines;
    }

    NewLine line;
    line.insert(QStringLiteral("codice"), article.value(Code).toString());
    line.insert(QStringLiteral("articolo"), article.value(Description).toString());
    line.insert(QStringLiteral("unità"), article.value(Unit).toString());
    if (!supplierOrder) line.insert(QStringLiteral("rifarticolo"), articleId);
    line.insert(QStringLiteral("iva"), rate);
    line.insert(QStringLiteral("qtà"), o.quantity);
    static const QStringList lists{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5")};
    // A line without a price (no list "1" to "5", or an empty list price) stores every price field
    // empty (Null), never the table's 0: the grid and the printout show no price it was never given.
    const QStringList priceFields =
        o.table == LinesTable::Receipt
            ? QStringList{QStringLiteral("prezzo"), QStringLiteral("importo"), QStringLiteral("prezzoconiva"),
                          QStringLiteral("importoconiva")}
            : QStringList{QStringLiteral("prezzo"), QStringLiteral("importo")};
    for (const QString& field : priceFields)
        line.insert(field, QVariant());
    // Overwrites the Nulls just set with zeros and takes precedence over the price list. On a
    // receipt the two fields with VAT stay Null.
    if (o.unpriced) {
        line.insert(QStringLiteral("prezzo"), 0.0);
        line.insert(QStringLiteral("importo"), 0.0);
    } else if (lists.contains(o.priceList)) {
        // List "3" in Euro gives 10 + 3 - 1 = 12, the place of `euro3`. The test against the known
        // lists guarantees that toInt() yields 1 to 5.
        const QVariant stored = article.value((o.inLire ? LirePrice1 : EuroPrice1) + o.priceList.toInt() - 1);
        if (!stored.isNull()) {
            const double price = stored.toDouble();
            double amount = price * o.quantity;
            // Applies to Euro alone: 1.234 x 3 = 3.702 becomes 3.70. Lire amounts are left as
            // multiplied.
            if (!o.inLire && o.amountToCents) amount = money::roundHalfAway(amount, 2);
            line.insert(QStringLiteral("prezzo"), price);
            line.insert(QStringLiteral("importo"), amount);
            if (o.table == LinesTable::Receipt) {
                const double withVat = money::priceWithVat(price, *rateNumber, o.inLire);
                // Built from the unit price with VAT, not by adding VAT to `importo`, so the
                // printed unit price times the quantity gives this amount.
                const double amountWithVat = withVat * o.quantity;
                line.insert(QStringLiteral("prezzoconiva"), withVat);
                line.insert(QStringLiteral("importoconiva"),
                            o.inLire ? amountWithVat : money::roundHalfAway(amountWithVat, 2));
            }
        }
    }
    if (!supplierOrder) line.insert(QStringLiteral("sconto"), 0);
    lines << line;

    // Any nonzero flag marks a composite.
    if (article.value(Composite).toLongLong() == 0) return lines;
    db::Statement parts(db,
                        db::Database::translate(QStringLiteral(
                            "Select [Descrizione], [Unità], [Qtà], [Rifarticolo] from [articoli_famiglia] "
                            "where [id articolo]=? order by [ID Suo]")));
    parts.bind(0, articleId);
    while (parts.next()) {
        // Component lines set no `codice`, so their fields differ from those of the article's
        // line: appendLines() inserts that line by itself and the components as a run of their
        // own.
        NewLine part;
        part.insert(QStringLiteral("articolo"), parts.value(0).toString());
        part.insert(QStringLiteral("unità"), parts.value(1).toString());
        // The stored quantity is per set: 2 pieces in each of 3 sets make 6.
        part.insert(QStringLiteral("qtà"), parts.value(2).toDouble() * o.quantity);
        // With this reference unloadStock() takes the component off stock as well as the
        // composite. A Null reference becomes 0, which it skips.
        if (!supplierOrder) part.insert(QStringLiteral("rifarticolo"), parts.value(3).toLongLong());
        // A component line carries no rate of its own (the composite's line bears the VAT): it is
        // written as Null, never the table's 0, so that it forms no row of the VAT summary.
        part.insert(QStringLiteral("iva"), o.componentRate ? rate : QVariant());
        // Nor a price, discount or amount: the price of the set stands on the composite's line, and
        // the grid and the printout show the component as text, not as a line of 0.
        for (const QString& field : priceFields)
            part.insert(field, QVariant());
        if (!supplierOrder) part.insert(QStringLiteral("sconto"), QVariant());
        lines << part;
    }
    return lines;
}

} // namespace docframe
