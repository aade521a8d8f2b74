#pragma once

#include "platform/db/Database.h"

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

// A year's sales as the totals boxes show them, in Lire and in Euro ("0" for a currency without
// sales); credit notes left out.
struct CustomerYearTotals {
    QString lire, euro;
};
// The year's customers as the window lists them; the year (text) is the parameter.
QString customerYearSource();
// Adds the current year's list of the window to the main window's warm-up.
void warmUpCustomerYear();
CustomerYearTotals customerYearTotals(db::Database& database, const QString& yearText);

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
    // Lists the year's rows of `source` with the year's totals, read aside.
    void read(const QString& source);
    void showShare();
    QString yearText() const;

    QComboBox* m_combo1 = nullptr;
    QTableView* m_grid = nullptr;
    QList<QLineEdit*> m_text1;
    db::DatabasePtr m_db;
    db::Recordset* m_data1 = nullptr;
    ui::AmountsModel* m_model = nullptr;
    report::ReportControl* m_cri = nullptr;
    QString m_source; // what the list shows, of the chosen year
};

} // namespace reports
