#pragma once

#include "accounts/RegisterWindow.h"

namespace accounts {

// The customer payments register: one open item per closed invoice, credit note and receipt.
class Pagaeci : public RegisterWindow {
    Q_OBJECT
public:
    explicit Pagaeci(QWidget* parent = nullptr);
    void command(int index) override;

private:
    void openDueDates();
};

// Reads ahead, in the program's warm-up, what the register's first opening counts: every payment.
void warmUpCustomerPayments();

} // namespace accounts
