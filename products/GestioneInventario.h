#pragma once

#include "products/StockLists.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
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

class ListCombo;

// The inventory: the articles with their category, supplier, VAT, costs and stock, listed by one
// criterion at a time (a bound on stock, cost or VAT, a supplier or a category), sorted and searched;
// the value of the stock in Euro and the inventory report. It only reads.
class GestioneInventario : public QWidget {
    Q_OBJECT
public:
    // The toolbar: `ordinati(i)` at i, `Opzioni(i)` at OptionsBase + i.
    static constexpr int OptionsBase = 100;
    enum class Command {
        Widen = 0,
        Value = 1,
        Preview = 6,
        Print = 7,
        Exit = 8,
        SortCode = OptionsBase + 0,
        SortDescription = OptionsBase + 1,
        FindCode = OptionsBase + 6,
        FindDescription = OptionsBase + 7,
    };

    explicit GestioneInventario(QWidget* parent = nullptr);

    // As wide as its list's columns ask, within the main window.

    QSize sizeHint() const override;

    db::Recordset* recordset() const { return Data2; }
    QString gridCaption() const;

    ui::ToolBar* ordinati = nullptr;
    QCheckBox* Check = nullptr;
    std::array<QRadioButton*, 6> Option1{};
    QLineEdit* Text1 = nullptr;
    std::array<ListCombo*, 2> combo{}; // (0) suppliers, (1) categories
    std::array<QPushButton*, 2> bottone{};
    QTableView* grid = nullptr;

    void run(Command command);
    // Choosing an option button.
    void chooseOption(InventoryBound bound);
    void confirmSelection();
    void cancelSelection();
    // The drop-down list of suppliers (0) or categories (1) closed on a choice.
    void chooseFromList(int which);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildCriteria();
    void list(const InventorySelection& selection);
    void setGridCaption(const QString& caption);
    void reread();
    void searchDescription();
    void resetNumberBox();
    void searchByCode();
    void searchByDescription();
    void showValue();
    void widen();

    db::Recordset* Data2 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    report::ReportControl* m_cri = nullptr;
    QGroupBox* m_gridFrame = nullptr;
    InventoryBound m_bound = InventoryBound::All;
    int m_normalWidth = 0; // the width the window opened with, to which widening returns
};

} // namespace products
