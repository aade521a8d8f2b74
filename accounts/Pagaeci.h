#pragma once

#include "accounts/TaskWindow.h"

class QRadioButton;

namespace accounts {

// The customer payments register: one open item per closed invoice, credit note and receipt.
class Pagaeci : public TaskWindow {
    Q_OBJECT
public:
    explicit Pagaeci(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;
    QRadioButton* opti(int index) const { return m_opti[index]; }

private:
    void choose(int option);
    void openDueDates();
    void customerTotals();
    void deleteRow();
    void sortByCustomer();
    void totals();
    void printReport(bool preview);

    QRadioButton* m_opti[2] = {};
    QString m_source;
};

} // namespace accounts
