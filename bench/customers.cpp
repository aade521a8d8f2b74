// The customer list: opened on every customer by name, narrowed to one letter, opened on the last row.
#include "Bench.h"
#include "platform/db/Recordset.h"

namespace bench {

// Times three reads of the customer table through a freshly opened Recordset, each against a plain
// query for the matching rows; everything here only reads, so the runs need no transaction.
void customerOperations(Bench& b) {
    const db::DatabasePtr d = b.database();
    b.compare(
        "customer list: open by name, first screen", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Select * from clienti order by [nominativo]"));
            readRows(rs, 0, 40);
        },
        [&] { rawScreenful(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo")); });
    b.compare(
        "customer list: letter M, count and first screen", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("Select * from CLienti where [Nominativo] like ?"),
                             {QStringLiteral("M*")});
            readRows(rs, 0, 40);
        },
        [&] {
            // The half-open range stands in for the pattern "M*": "Mario" sorts from 'M' up and
            // before 'N', so it is included, while "N" itself is not.
            rawScreenful(*d, QStringLiteral("SELECT * FROM clienti WHERE nominativo >= 'M' AND nominativo < 'N'"));
        });
    b.compare(
        "customers by name: open on the last row", 9,
        [&] {
            db::Recordset rs(d, QStringLiteral("select * from clienti order by [nominativo]"));
            // The set is sorted ascending and moved to its end; the plain side reverses the order
            // and takes one row.
            rs.moveLast();
            (void)rs.field(QStringLiteral("nominativo"));
        },
        [&] { rawRows(*d, QStringLiteral("SELECT * FROM clienti ORDER BY nominativo DESC LIMIT 1")); });
}

} // namespace bench
