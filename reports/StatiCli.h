#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class AmountsModel;
}

namespace reports {

// The turnover of every customer in one year, Lire and Euro apart, with the year's totals.
class StatiCli : public QWidget {
    Q_OBJECT
public:
    explicit StatiCli(QWidget* parent = nullptr);

    void command(int index); // ordinati(index)
    void order(int index);   // trovate(index): the list by amount

private:
    void loadYear();
    void refreshAll();
    void showTotals();
    void showShare();
    QString yearText() const;

    QComboBox* m_combo1 = nullptr;
    QTableView* m_grid = nullptr;
    QList<QLineEdit*> m_text1;
    db::Recordset* m_data1 = nullptr;
    db::Recordset* m_data2 = nullptr;
    db::Recordset* m_data3 = nullptr;
    ui::AmountsModel* m_model = nullptr;
    report::ReportControl* m_cri = nullptr;
};

} // namespace reports
