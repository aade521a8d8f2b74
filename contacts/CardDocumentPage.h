#pragma once

#include "contacts/CardDocuments.h"
#include "platform/db/Database.h"

#include <QWidget>

class QPushButton;
class QTableView;

namespace db {
class Recordset;
}

namespace ui {
class ListReadAside;
}

namespace contacts {

// The page of one document tab of a card: its title, the read-only list under its caption bar and,
// where the kind has an editor, the "Vedi" button that opens the chosen document there.
class CardDocumentPage : public QWidget {
    Q_OBJECT
public:
    CardDocumentPage(db::DatabasePtr database, CardDocumentList list, QWidget* parent = nullptr);

    const CardDocumentList& list() const { return m_list; }
    db::Recordset& records() const { return *m_data; }
    // Reads the party's documents: all of them, or those dated on or after `from`; the first row
    // becomes the current one.
    void select(qint64 partyId, const QDate& from = {});
    // "Vedi": the document of the current row in its editor, its year loaded. Nothing on an empty
    // list; a document deleted meanwhile is refused and the list read again.
    void showChosen();

    QTableView* grid = nullptr;  // "DBGrid5" for the record set "Data5"
    QPushButton* vedi = nullptr; // absent where the kind has no editor

private:
    db::DatabasePtr m_db;
    CardDocumentList m_list;
    db::Recordset* m_data = nullptr;
    ui::ListReadAside* m_reader = nullptr;
};

} // namespace contacts
