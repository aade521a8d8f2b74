#pragma once

#include <QString>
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

// The rows of one year of the per-article totals of the invoices ("totali_articolo_fattura") or of
// the receipts ("totali_articolo_ricevuta"), as the window lists them; the year is the parameter.
QString articleYearSource(const QString& totals);
// The search criterion of the find by code over such a list: the first row, in the list's order, of
// the year (first parameter) whose code is like the pattern (second parameter).
QString articleCodeCriterion(const QString& totals);
// Adds the current year's two lists of the window to the main window's warm-up.
void warmUpArticleYears();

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
