#pragma once

#include "platform/db/Database.h"

#include <QList>

namespace bench {

// The sizes of a big firm's data.
struct Sizes {
    int customers = 50000;
    int articles = 100000;
    int invoices = 20000;        // a full year's
    int linesPerInvoice = 50;    // 1,000,000 lines a full year; each year's last invoice has 200
    int paymentsPerYear = 20000; // register and cash-book rows, five years up to the current one
    int suppliers = 2000;
    int documents = 20000;     // a full year's of each other kind: delivery notes, receipts, quotes, orders
    int linesPerDocument = 20; // 400,000 lines a full year; each year's last document has 200

    // Every count of rows multiplied by `factor` (at least one of each): documents keep their lines.
    static Sizes scaled(double factor);
};

// The current year by the system clock: the data's last year, the one the windows open on. Its
// documents run from the first of January to today.
int currentYear();
// The oldest year of the documents and of the register in Euro, the one the bench's purge removes.
int purgeYear();
// The years of the documents, from purgeYear() to currentYear(): the current year and the purged one
// hold a full year's documents, the years between a tenth of that.
QList<int> documentYears();
// The lines of the current year's last invoice, the one the invoice operations summarise and close.
inline constexpr int kBigInvoiceLines = 200;
// The lines of each other table's last document of each year.
inline constexpr int kBigDocumentLines = 200;
// The register's year in Lire, before the Euro.
inline constexpr int kLireYear = 2001;

// Fills the database in the working folder with what is missing of a big firm's data, in the tables
// of the program's schema: customers, suppliers, articles with the components of the composite ones,
// the invoices, delivery notes, receipts, quotes, customer and supplier orders of documentYears() with
// their lines (and the per-article totals the invoices' and receipts' lines keep), the payment
// registers and the cash book (five years in Euro up to the current one and one in Lire). Italian
// names and descriptions in mixed case with accents.
void generate(db::Database& d, const Sizes& sizes);

} // namespace bench
