/*
 * Opens an edit on construction and settles it by commit or destruction.
 */
#include "RowEdit.h"

namespace db {

RowEdit::RowEdit(Recordset& recordset, Kind kind) : m_recordset(&recordset) {
    if (kind == Kind::AddNew)
        recordset.addNew();
    else
        recordset.edit();
}

RowEdit::~RowEdit() {
    if (!m_done && m_recordset && m_recordset->editMode() != Recordset::EditMode::None)
        m_recordset->cancelUpdate();
}

void RowEdit::commit() {
    if (m_done || !m_recordset) return;
    // If update() throws, m_done stays false and the destructor cancels the edit.
    m_recordset->update();
    m_done = true;
}

} // namespace db
