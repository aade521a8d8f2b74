#pragma once

#include "documents/frame/LineTarget.h"
#include "documents/import/ImportKinds.h"
#include "documents/import/ImportWriter.h"
#include "platform/db/Database.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;

namespace db {
class Recordset;
}
namespace ui {
class ToolBar;
}

namespace imports {

// The dialog that copies the lines of one of the customer's quotes, orders or delivery notes into
// the document that opened it: the customer's documents of the kind, the lines of the one chosen,
// and the documents inserted since the dialog opened. One design, configured by its source kind.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // The toolbar's buttons (`ordinati`).
    enum Command { Insert = 0, Exit = 4 };

    explicit ImportDialog(const SourceKind& source, QWidget* parent = nullptr);

    // The document the lines go into: its customer fills the list, its kind text says which
    // target the Insert command writes for.
    void setTarget(docframe::LineTarget& target);
    void run(int command);

    const SourceKind& source() const { return m_source; }
    db::Recordset* documents() const { return Data1; }
    db::Recordset* lines() const { return Data2; }

    QLabel* Label3 = nullptr;   // the customer's id
    QLineEdit* Text1 = nullptr; // the target's kind text
    QTableView* grid = nullptr;
    QTableView* grid1 = nullptr;
    QListWidget* List1 = nullptr;
    ui::ToolBar* ordinati = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void fillList();
    void followCurrent();
    std::optional<SourceChoice> choice() const;
    void insert();

    const SourceKind& m_source;
    db::DatabasePtr m_db;
    docframe::LineTarget* m_target = nullptr;
    db::Recordset* Data1 = nullptr;
    db::Recordset* Data2 = nullptr;
    bool m_shown = false;
};

} // namespace imports
