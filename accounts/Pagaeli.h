#pragma once

#include "accounts/TaskWindow.h"

class QRadioButton;

namespace accounts {

// The supplier payments register: the documents the firm has to pay, with their due dates.
class Pagaeli : public TaskWindow {
    Q_OBJECT
public:
    explicit Pagaeli(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;
    QRadioButton* opti(int index) const { return m_opti[index]; }

private:
    void choose(int option);
    void newDocument();
    void modify();
    void deleteRow();
    void sortBySupplier();
    void totals();
    void supplierTotals();
    void printReport(bool preview);

    QRadioButton* m_opti[2] = {};
};

} // namespace accounts
