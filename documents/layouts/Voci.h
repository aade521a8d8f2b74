#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTableView;

namespace db {
class Recordset;
}
namespace ui {
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace layouts {

struct LayoutDocument;

// The voice picker "Voci nella tabella": lists the catalog of the editor's document and appends the
// accepted voice to the editor's layout, unplaced, in "Times New Roman" size "10". A voice the layout
// already holds (letter case aside) is refused and becomes the layout's current row. The picker
// stays open for further voices until Uscita.
class Voci : public QDialog {
    Q_OBJECT
public:
    enum class Button { Accept = 10, Exit = 21 };

    // `layout` is the editor's record set on the document's layout; `countChanged` receives the
    // layout's number of rows after each addition.
    Voci(const LayoutDocument& document, db::Recordset* layout, std::function<void(int)> countChanged,
         QWidget* parent = nullptr);

    int exec() override;
    void acceptVoice();

private:
    const LayoutDocument& m_document;
    db::Recordset* m_layout;
    std::function<void(int)> m_countChanged;

    ui::ToolBar* m_ordinati = nullptr;
    QLabel* m_label1 = nullptr;
    QTableView* m_grid = nullptr;
    db::Recordset* m_data1 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
};

} // namespace layouts
