#pragma once

#include "platform/db/Database.h"

namespace bench {

// The sizes of a big firm's data.
struct Sizes {
    int customers = 50000;
    int articles = 100000;
    int invoices = 20000;        // one year's
    int linesPerInvoice = 50;    // 1,000,000 lines; the year's last invoice has 200
    int paymentsPerYear = 20000; // register and cash-book rows, five years up to the current one
    int suppliers = 2000;
    int documents = 20000;     // one year's of each other document: delivery notes, receipts, quotes, orders
    int linesPerDocument = 20; // 400,000 lines a table; each table's last document of the year has 200

    // Every count of rows multiplied by `factor` (at least one of each): documents keep their lines.
    static Sizes scaled(double factor);
};

// The year the invoices are dated in.
inline constexpr int kInvoiceYear = 2004;
// The lines of the year's last invoice, the one the invoice operations summarise and close.
inline constexpr int kBigInvoiceLines = 200;
// The year the other documents are dated in, and the lines of each table's last document of that year.
inline constexpr int kDocumentYear = kInvoiceYear;
inline constexpr int kBigDocumentLines = 200;
// The register's year in Lire, before the Euro.
inline constexpr int kLireYear = 2001;

// Fills the database in the working folder with what is missing of a big firm's data, in the tables
// of the program's schema: customers, suppliers, articles with the components of the composite ones,
// a year's invoices and their lines, the payment registers and the cash book (five years in Euro and
// one in Lire), and a year of delivery notes, receipts, quotes, customer and supplier orders with
// their lines. Italian names and descriptions in mixed case with accents.
void generate(db::Database& d, const Sizes& sizes);

} // namespace bench
