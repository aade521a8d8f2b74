#pragma once

#include "accounts/TaskWindow.h"

namespace accounts {

// The bank-account picker: lists the accounts, tells one's balance, opens its movements.
class Selezioneconti : public TaskWindow {
    Q_OBJECT
public:
    explicit Selezioneconti(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;

private:
    void confirm();
    void balance();
};

} // namespace accounts
