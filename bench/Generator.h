#pragma once

#include "platform/db/Database.h"

namespace bench {

// The sizes of a big firm's data.
struct Sizes {
    int customers = 50000;
    int articles = 100000;
    int invoices = 20000;
    int linesPerInvoice = 50; // 1,000,000 lines
};

// Fills the database in the working folder with what is missing of a big firm's data: customers,
// articles, invoices and their lines, with Italian descriptions in mixed case and with accents.
// Tables that later parts of the program own are created here in a provisional shape when the
// schema does not have them yet.
void generate(db::Database& d, const Sizes& sizes);

} // namespace bench
