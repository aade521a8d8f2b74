#include "documents/frame/DocumentStore.h"

#include "documents/frame/DocumentKind.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRules.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace docframe {

void DocumentStore::remove(qint64 id) const {
    db::Transaction tx(m_db);
    m_db.execute(QStringLiteral("Delete * from [%1] where [%2]=?").arg(m_kind.headerTable, m_kind.idField),
                 {id});
    for (const QString& table : m_kind.alsoDeleteFrom)
        m_db.execute(QStringLiteral("Delete * from [%1] where [%2]=?")
                         .arg(table, m_kind.alsoDeleteKey.isEmpty() ? m_kind.idField : m_kind.alsoDeleteKey),
                     {id});
    tx.commit();
}

void DocumentStore::removeLines(qint64 id) const {
    m_db.execute(QStringLiteral("Delete * from [%1] where [%2]=?").arg(m_kind.linesTable, m_kind.idField),
                 {id});
}

bool DocumentStore::exists(qint64 id) const {
    return m_db.scalar(QStringLiteral("Select count(*) from [%1] where [%2]=?")
                           .arg(m_kind.headerTable, m_kind.idField),
                       {id})
               .toLongLong() > 0;
}

bool DocumentStore::isClosed(qint64 id) const {
    if (m_kind.closedField.isEmpty()) return false;
    return m_db.scalar(QStringLiteral("Select [%1] from [%2] where [%3]=?")
                           .arg(m_kind.closedField, m_kind.headerTable, m_kind.idField),
                       {id})
               .toLongLong() != 0;
}

QString DocumentStore::appendLines(qint64 id, const QList<NewLine>& lines) const {
    try {
        db::Transaction tx(m_db);
        if (id <= 0 || !exists(id)) return QStringLiteral("Salvare il documento prima di inserire righe !");
        if (isClosed(id)) return QStringLiteral("Documento chiuso ! Nessuna modifica sarà memorizzata !");
        const db::TableInfo* table = m_db.tableInfo(m_kind.linesTable);
        if (!table) throw db::DbError(db::err::MissingTable, m_kind.linesTable);
        for (NewLine line : lines) {
            line.insert(m_kind.idField, id);
            QStringList names;
            QStringList marks;
            QVariantList values;
            for (auto it = line.cbegin(); it != line.cend(); ++it) {
                const int column = table->indexOf(it.key());
                if (column < 0) throw db::DbError(db::err::FieldNotFound, it.key());
                QVariant value = it.value();
                const db::FieldKind kind = table->columns[column].kind;
                if (value.typeId() == QMetaType::QString &&
                    (kind == db::FieldKind::Real || kind == db::FieldKind::Integer)) {
                    const QString text = value.toString().trimmed();
                    if (text.isEmpty()) {
                        value = QVariant();
                    } else {
                        const auto number = money::parseNumber(text);
                        if (!number)
                            throw db::DbError(db::err::TypeMismatch,
                                              QStringLiteral("Numero improponibile !"));
                        value = *number;
                    }
                }
                names << QStringLiteral("[%1]").arg(table->columns[column].name);
                marks << QStringLiteral("?");
                values << value;
            }
            m_db.execute(
                QStringLiteral("Insert into [%1] (%2) values (%3)")
                    .arg(m_kind.linesTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
        }
        tx.commit();
    } catch (const db::DbError& e) {
        return e.text();
    }
    return {};
}

void DocumentStore::unloadStock(qint64 id) const {
    db::Statement lines(m_db,
                        db::Database::translate(
                            QStringLiteral("Select [rifarticolo], [qtà] from [%1] where [%2]=? order by [%3]")
                                .arg(m_kind.linesTable, m_kind.idField, m_kind.lineIdField)));
    lines.bind(0, id);
    QList<std::pair<qint64, double>> moves;
    while (lines.next()) {
        const qint64 article = lines.value(0).toLongLong();
        if (article != 0) moves.append({article, lines.value(1).toDouble()});
    }
    for (const auto& [article, qty] : moves) {
        db::Statement found(
            m_db, db::Database::translate(
                      QStringLiteral("Select [esistenza], [scarico] from [articoli] where [id articolo]=?")));
        found.bind(0, article);
        if (!found.next()) continue;
        const double stock = found.value(0).toDouble();
        const double unloaded = found.value(1).toDouble();
        m_db.execute(
            QStringLiteral("Update [articoli] set [esistenza]=?, [scarico]=? where [id articolo]=?"),
            {money::roundHalfAway(stock - qty, 3), money::roundHalfAway(unloaded + qty, 3), article});
    }
}

void DocumentStore::close(qint64 id, const std::function<void()>& steps) const {
    db::Transaction tx(m_db);
    m_db.execute(QStringLiteral("Update [%1] set [%2]=true where [%3]=?")
                     .arg(m_kind.headerTable, m_kind.closedField, m_kind.idField),
                 {id});
    if (steps) steps();
    tx.commit();
}

qint64 ArticleLines::findByCode(db::Database& db, const QString& codePrefix) {
    const QVariant id = db.scalar(
        QStringLiteral("Select [id articolo] from [articoli] where [codice] like ? order by [codice]"),
        {db::likeLiteral(codePrefix) + QLatin1Char('*')});
    return id.isValid() ? id.toLongLong() : -1;
}

QList<NewLine> ArticleLines::linesFor(db::Database& db, qint64 articleId, const ArticleLineOptions& o) {
    QList<NewLine> lines;
    db::Statement article(
        db, db::Database::translate(QStringLiteral("Select * from [articoli] where [id articolo]=?")));
    article.bind(0, articleId);
    if (!article.next()) return lines;
    QHash<QString, QVariant> a;
    for (int i = 0; i < article.columnCount(); ++i)
        a.insert(article.columnName(i).toLower(), article.value(i));

    NewLine line;
    line.insert(QStringLiteral("codice"), a.value(QStringLiteral("codice")).toString());
    line.insert(QStringLiteral("articolo"), a.value(QStringLiteral("descrizione")).toString());
    line.insert(QStringLiteral("unità"), a.value(QStringLiteral("unita")).toString());
    line.insert(QStringLiteral("rifarticolo"), articleId);
    line.insert(QStringLiteral("iva"), o.exempt ? 0.0 : a.value(QStringLiteral("iva")).toDouble());
    line.insert(QStringLiteral("qtà"), o.quantity);
    static const QStringList lists{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5")};
    if (lists.contains(o.priceList)) {
        const double price =
            a.value((o.inLire ? QStringLiteral("pre") : QStringLiteral("euro")) + o.priceList).toDouble();
        line.insert(QStringLiteral("prezzo"), price);
        line.insert(QStringLiteral("importo"), price * o.quantity);
        if (o.withVat) {
            const double rate = o.exempt ? 0.0 : a.value(QStringLiteral("iva")).toDouble();
            const double gross = money::priceWithVat(price, rate, o.inLire);
            line.insert(QStringLiteral("prezzoconiva"), gross);
            line.insert(QStringLiteral("importoconiva"), gross * o.quantity);
        }
    }
    line.insert(QStringLiteral("sconto"), 0);
    lines << line;

    if (a.value(QStringLiteral("articolocomposto")).toLongLong() == 0) return lines;
    db::Statement parts(db,
                        db::Database::translate(QStringLiteral(
                            "Select [Descrizione], [Unità], [Qtà], [Rifarticolo] from [articoli_famiglia] "
                            "where [id articolo]=? order by [ID Suo]")));
    parts.bind(0, articleId);
    while (parts.next()) {
        NewLine part;
        part.insert(QStringLiteral("articolo"), parts.value(0).toString());
        part.insert(QStringLiteral("unità"), parts.value(1).toString());
        part.insert(QStringLiteral("qtà"), parts.value(2).toDouble() * o.quantity);
        part.insert(QStringLiteral("rifarticolo"), parts.value(3).toLongLong());
        lines << part;
    }
    return lines;
}

} // namespace docframe
