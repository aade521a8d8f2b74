#pragma once

#include "accounts/TaskWindow.h"

class QComboBox;

namespace accounts {

// The cash book: the movements of a month, of a year or of every year, newest registration first.
class LaPrimanota : public TaskWindow {
    Q_OBJECT
public:
    explicit LaPrimanota(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;
    QComboBox* combo1() const { return m_combo1; }
    QComboBox* combo2() const { return m_combo2; }
    // Points the list at the month (or "Tutti") and year of the two boxes.
    void filtraprimanota();

    static const QStringList& months();

private:
    void seleziona(std::function<void()> then = {});
    void newRow();
    void modify();
    void deleteRow();
    void widen();
    void printChosen(bool preview);
    void printCurrentYear(bool preview);
    int monthNumber() const;

    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    int m_baseWidth = 0;
};

} // namespace accounts
