#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ListReadAside;
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace products {

// The stock register: every article with its quantities; the eleven boxes show the current article's
// stock, costs and values and are the working copy that loads and unloads start from.
class CaricoScarico : public QWidget {
    Q_OBJECT
public:
    enum class Command {
        FindCode = 0,
        FindDescription = 1,
        Reset = 2,
        Load = 3,
        Unload = 4,
        SortCode = 5,
        Preview = 6,
        Print = 7,
        Exit = 8,
        SortDescription = 9,
    };

    explicit CaricoScarico(QWidget* parent = nullptr);

    // As wide as its list's columns ask, within the main window.

    QSize sizeHint() const override;

    db::Recordset* recordset() const { return Data1; }

    ui::ToolBar* ordinati = nullptr;
    QCheckBox* Check = nullptr;
    std::array<QGroupBox*, 3> SSFrame1{};
    std::array<QLineEdit*, 11> Text1{};
    QTableView* grid = nullptr;

    void run(Command command);
    // Fills the boxes from the current article.
    void MostraGiacenza();

private:
    void buildControls();
    void reread(const QString& source, const QVariantList& params = {}, std::function<void()> then = {});
    void searchByCode();
    void searchByDescription();
    void reset();
    void movement(bool load);

    db::Recordset* Data1 = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    report::ReportControl* m_cri = nullptr;
};

} // namespace products
