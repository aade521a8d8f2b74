/*
 * Copies the lines of a chosen source document into the open one, under a reference line that
 * names the source. insertInto runs the checks, asks the user and then takes one of two paths: a
 * plain copy described by copiedLines, or, for targets with VAT-inclusive prices, lines built one
 * by one in importedLines. The database passed in is only read here; the writing goes through the
 * LineTarget's appendLines.
 */
#include "documents/import/ImportWriter.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/money/Money.h"
#include "platform/ui/Messages.h"

namespace imports {

namespace {

// The order matters: importedLines selects these columns in this order and reads quantity, VAT
// rate and price by position, as 3, 4 and 5. A new field belongs at the end, or those numbers must
// change too.
const QStringList CopiedFields{
    QStringLiteral("codice"), QStringLiteral("articolo"), QStringLiteral("unità"),
    QStringLiteral("qtà"),    QStringLiteral("iva"),      QStringLiteral("prezzo"),
    QStringLiteral("sconto"), QStringLiteral("importo"),  QStringLiteral("rifarticolo"),
};

// The VAT-inclusive sum rounded up by the currency: Int(x + 0.99) in Lire, x + 0.0049 to cents in Euro.
double roundedUp(double gross, bool inLire) {
    // In Euro 12.201 becomes 12.2059 and so 12.21, while an exact 12.20 becomes 12.2049 and stays
    // 12.20. In Lire 1000.5 becomes 1001.49 and so 1001, and 1000 stays 1000.
    return inLire ? money::jetInt(gross + 0.99) : money::roundHalfAway(gross + 0.0049, 2);
}

} // namespace

// A line of text only, with zero quantity and amounts, so it adds nothing to the document's
// totals. With VAT it also carries the two VAT-inclusive fields, as the lines that follow it do.
docframe::NewLine referenceLine(const SourceKind& source, const SourceChoice& choice, bool withVat) {
    const QString text = source.reference + choice.number + QStringLiteral(" del ") + choice.date;
    docframe::NewLine line{
        {QStringLiteral("codice"), QString()}, {QStringLiteral("articolo"), text},
        {QStringLiteral("unità"), QString()},  {QStringLiteral("qtà"), 0.0},
        {QStringLiteral("iva"), 0.0},          {QStringLiteral("prezzo"), 0.0},
        {QStringLiteral("sconto"), 0},         {QStringLiteral("importo"), 0.0},
    };
    if (withVat) {
        line.insert(QStringLiteral("prezzoconiva"), 0.0);
        line.insert(QStringLiteral("importoconiva"), 0.0);
    }
    return line;
}

docframe::CopiedLines copiedLines(const SourceKind& source, const SourceChoice& choice) {
    return {.table = source.linesTable, .id = choice.id, .fields = CopiedFields};
}

namespace {

qint64 lineCount(db::Database& db, const SourceKind& source, qint64 id) {
    return db
        .scalar(QStringLiteral("Select count(*) from [%1] where [id fattura]=?").arg(source.linesTable), {id})
        .toLongLong();
}

} // namespace

// This text is both the entry shown in List1 and the key compared to detect a repeat, so both uses
// must keep going through this function.
QString insertedKey(const SourceChoice& choice) {
    return QStringLiteral("n° ") + choice.number + QStringLiteral(" del ") + choice.date;
}

double receiptPriceWithVat(double p, double v, bool inLire) {
    return roundedUp(p + (v * p) / 100, inLire);
}

// Rounds once, on the whole line, not on the unit price. In Euro, price 1.01 at 22 percent for 3
// pieces gives 3.6966 and so 3.70, whereas the rounded unit price 1.24 times 3 would give 3.72.
double receiptAmountWithVat(double p, double v, double q, bool inLire) {
    return roundedUp((p * q) + (v * (p * q)) / 100, inLire);
}

QList<docframe::NewLine> importedLines(db::Database& db, const SourceKind& source, const SourceChoice& choice,
                                       bool withVat, bool targetInLire) {
    QList<docframe::NewLine> lines{referenceLine(source, choice, withVat)};
    QStringList columns;
    for (const QString& f : CopiedFields)
        columns << QLatin1Char('[') + f + QLatin1Char(']');
    // Every copied line has the same fields: each is a copy of this one with the values filled in,
    // field by field in the map's order (the column each comes from, -1 for the values with VAT).
    docframe::NewLine shape;
    for (const QString& f : CopiedFields)
        shape.insert(f, QVariant());
    if (withVat) {
        shape.insert(QStringLiteral("prezzoconiva"), QVariant());
        shape.insert(QStringLiteral("importoconiva"), QVariant());
    }
    QList<qsizetype> sourceColumn;
    for (auto key = shape.keyBegin(); key != shape.keyEnd(); ++key)
        sourceColumn << CopiedFields.indexOf(*key);
    // Ordering by the line id keeps the source's lines in sequence below the reference line.
    db::Statement st(db, QStringLiteral("Select %1 from [%2] where [id fattura]=? order by [id voce]")
                             .arg(columns.join(QLatin1Char(',')), source.linesTable));
    st.bind(0, choice.id);
    while (st.next()) {
        docframe::NewLine line = shape;
        auto column = sourceColumn.cbegin();
        // Field and column advance together in the loop header, so the continue statements below
        // keep them paired.
        for (auto field = line.begin(); field != line.end(); ++field, ++column) {
            if (*column >= 0) {
                *field = st.value(int(*column));
                continue;
            }
            // A line without a price (a composite's component) gets no price with VAT either.
            if (st.value(5).isNull()) {
                *field = QVariant();
                continue;
            }
            const double p = st.value(5).toDouble();
            const double v = st.value(4).toDouble();
            *field = field.key() == u"prezzoconiva"
                         ? receiptPriceWithVat(p, v, targetInLire)
                         : receiptAmountWithVat(p, v, st.value(3).toDouble(), targetInLire);
        }
        lines << line;
    }
    return lines;
}

// Each check that fails shows its message and returns with nothing written and the inserted list
// unchanged. The question comes last, so the user is not asked about an import already known to be
// impossible.
Outcome insertInto(db::Database& db, const SourceKind& source, const TargetKind& target,
                   const std::optional<SourceChoice>& choice, QStringList& inserted,
                   docframe::LineTarget& document) {
    if (!choice) {
        ui::Messages::refuse(source.noDocument);
        return Outcome::Refused;
    }
    if (lineCount(db, source, choice->id) == 0) {
        ui::Messages::refuse(source.noLines);
        return Outcome::Refused;
    }
    const QString key = insertedKey(*choice);
    if (inserted.contains(key)) {
        ui::Messages::refuse(source.already);
        return Outcome::Refused;
    }
    // Amounts are copied without conversion, so both documents must be in the same currency; the
    // rounding in importedLines also relies on it.
    if (choice->inLire != document.inLire()) {
        ui::Messages::refuse(QStringLiteral("Documenti in valute diverse ! Impossibile il caricamento."));
        return Outcome::Refused;
    }
    // A new document not yet saved, or a closed one, takes no lines: said before the question.
    if (const QString refused = document.linesRefusal(); !refused.isEmpty()) {
        ui::Messages::refuse(refused);
        return Outcome::Refused;
    }
    if (!ui::Messages::ask(target.question)) return Outcome::Declined;
    // Lines without prices with VAT are copied as they stand by the database itself.
    const QString failed =
        target.withVat
            ? document.appendLines(importedLines(db, source, *choice, true, document.inLire()))
            : document.appendLines({referenceLine(source, *choice, false)}, copiedLines(source, *choice));
    if (!failed.isEmpty()) {
        ui::Messages::refuse(failed);
        return Outcome::Refused;
    }
    // Recorded only after appendLines reported no failure, so a failed import can be tried again.
    // The caller reads this entry as the last of the list.
    inserted << key;
    return Outcome::Inserted;
}

} // namespace imports
