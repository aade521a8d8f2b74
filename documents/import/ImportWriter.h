#pragma once

#include "documents/frame/LineTarget.h"
#include "documents/import/ImportKinds.h"

#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace imports {

// The source document chosen in a dialog's list, its number and date as the list shows them.
struct SourceChoice {
    qint64 id = 0;
    QString number;
    QString date;        // "dd/mm/yyyy"
    bool inLire = false; // a document without a currency flag is in Euro
};

// The key a dialog lists an inserted document by: "n° 7 del 28/11/2003".
QString insertedKey(const SourceChoice& choice);

// The values with VAT of a line copied into a receipt, from its net price p, its rate v (per cent)
// and its quantity q, the VAT rounded up: in Lire to the next lira, in Euro to the next cent (a
// remainder from a hundredth of a cent). The amount is computed from p x q, not from the price
// with VAT, and the discount does not enter.
double receiptPriceWithVat(double p, double v, bool inLire);
double receiptAmountWithVat(double p, double v, double q, bool inLire);

// The line an import appends first, naming the source: "Rif. Preventivo n° 7 del 28/11/2003".
docframe::NewLine referenceLine(const SourceKind& source, const SourceChoice& choice, bool withVat);
// The source's lines as an import copies them, every field unchanged.
docframe::CopiedLines copiedLines(const SourceKind& source, const SourceChoice& choice);

// What an import appends: the reference line naming the source, then every line of the source in
// its order of entry, its fields unchanged (Null stays Null); lines for a receipt add the values
// with VAT by the receipt's currency, a Null price, rate or quantity counting as 0 there.
QList<docframe::NewLine> importedLines(db::Database& db, const SourceKind& source, const SourceChoice& choice,
                                       bool withVat, bool targetInLire);

enum class Outcome { Refused, Declined, Inserted };

// The insert command of a dialog for one target: the refusals in order (no source document, no
// lines, already inserted during this opening, other currency, a target that takes no lines), the
// question, then the lines appended to the target in one transaction. `choice` is empty when the
// list holds no document; `inserted` holds the keys of this opening and gains the key once the
// lines are stored. A failure writes nothing and is reported.
Outcome insertInto(db::Database& db, const SourceKind& source, const TargetKind& target,
                   const std::optional<SourceChoice>& choice, QStringList& inserted,
                   docframe::LineTarget& document);

} // namespace imports
