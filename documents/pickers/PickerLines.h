#pragma once

#include "documents/frame/DocumentStore.h"
#include "documents/frame/LineTarget.h"

#include <optional>

namespace db {
class Database;
}

namespace pickers {

// What a picker's confirm hands the line builders: the texts the caller gave the picker, read
// afresh at each confirm, the document's exemption and the number of articles to add.
struct PickRequest {
    QString kind;      // the caller's window name: "DFattura", "DDdT", "DRicevuta", "DPreventivo", ...
    QString priceList; // "1" to "5" selects a list; any other text, no price
    QString currency;  // exactly "Lire" selects the Lire prices, any other text the Euro prices
    bool exempt = false;
    int quantity = 1;
    bool composite = false; // the composite picker: its Euro amount is rounded to cents
};

// How the lines of a pick are built for that kind of document; none for a kind the pickers do not
// write into.
std::optional<docframe::ArticleLineOptions> lineOptions(const PickRequest& request);

// The lines of the article (with its components) for the request: none for an unknown kind;
// `refused` holds the message when the article cannot give a line (a receipt line without a rate).
struct PickedLines {
    QList<docframe::NewLine> lines;
    QString refused;
};
PickedLines pickedLines(db::Database& db, qint64 articleId, const PickRequest& request);

// Builds the lines and appends them to the target in one transaction. "" when done (or when the
// kind writes nothing), else the message; nothing is written then.
QString addPicked(db::Database& db, docframe::LineTarget& target, qint64 articleId,
                  const PickRequest& request);

// The quantity box's text as a number of composites: an empty box counts as 1.
int quantityOf(const QString& text);

} // namespace pickers
