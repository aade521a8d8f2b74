#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}

namespace reports {

// Quantity and amount sold of every article in one year: from the invoices above, from the fiscal
// receipts below, both in code order.
class StatArticolo : public QWidget {
    Q_OBJECT
public:
    explicit StatArticolo(QWidget* parent = nullptr);

    void command(int index); // ordinati(index)

private:
    void loadYear();
    void find();
    void runReport(bool preview);

    QComboBox* m_combo1 = nullptr;
    QCheckBox* m_ilcheck = nullptr;
    db::Recordset* m_data1 = nullptr;
    db::Recordset* m_data2 = nullptr;
    report::ReportControl* m_cri = nullptr;
};

} // namespace reports
