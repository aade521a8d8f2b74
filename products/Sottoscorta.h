#pragma once

#include <QWidget>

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

// The articles below their minimum stock, for every supplier or for one, with their report.
class Sottoscorta : public QWidget {
    Q_OBJECT
public:
    enum class Command { AllSuppliers = 0, Preview = 6, Print = 7, Exit = 8 };

    explicit Sottoscorta(QWidget* parent = nullptr);

    // As wide as its list's columns ask, within the main window.

    QSize sizeHint() const override;

    db::Recordset* recordset() const { return Data1; }

    ui::ToolBar* ordinati = nullptr;
    ListCombo* combo = nullptr;
    QTableView* grid = nullptr;

    void run(Command command);
    // The list for the supplier the combo shows ("Tutti": every supplier).
    void chooseSupplier();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void reread();

    db::Recordset* Data1 = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    report::ReportControl* m_cri = nullptr;
};

} // namespace products
