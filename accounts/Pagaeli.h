#pragma once

#include "accounts/RegisterWindow.h"

namespace accounts {

// The supplier payments register: the documents the firm has to pay, with their due dates.
class Pagaeli : public RegisterWindow {
    Q_OBJECT
public:
    explicit Pagaeli(QWidget* parent = nullptr);
    void command(int index) override;

private:
    void newDocument();
    void modify();
};

} // namespace accounts
