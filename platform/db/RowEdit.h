#pragma once

#include "Recordset.h"

#include <QPointer>

namespace db {

// Guard for one row edit of a record set: starts Edit (or AddNew) and cancels it when the guard
// goes out of scope without commit(), so that an early return or an exception between the field
// assignments and the update never leaves a pending edit that a later update would write.
//
//     db::RowEdit row(rs);            // Edit of the current row
//     row->setField("descrizione", text);
//     row.commit();                   // Update
class RowEdit {
public:
    enum class Kind { Edit, AddNew };

    explicit RowEdit(Recordset& recordset, Kind kind = Kind::Edit);
    ~RowEdit();
    RowEdit(const RowEdit&) = delete;
    RowEdit& operator=(const RowEdit&) = delete;

    Recordset* operator->() const { return m_recordset; }
    Recordset& recordset() const { return *m_recordset; }

    // Writes the row (Update). Errors of the update (3022, 3167, ...) come through; the edit is then
    // cancelled when the guard goes.
    void commit();

private:
    QPointer<Recordset> m_recordset;
    bool m_done = false;
};

} // namespace db
