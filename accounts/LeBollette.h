#pragma once

#include "accounts/TaskWindow.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace accounts {

// The utility bills of a year, by type, with their sums in Lire.
class LeBollette : public TaskWindow {
    Q_OBJECT
public:
    explicit LeBollette(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;

    QRadioButton* opti(int index) const { return m_opti[index]; }
    QRadioButton* option1(int index) const { return m_option1[index]; }
    QCheckBox* check1() const { return m_check1; }
    QComboBox* combo1() const { return m_combo1; }
    QPushButton* somma(int index) const { return m_somma[index]; }
    // Re-reads the list with its current statement.
    void reread();

    static const QStringList& types(); // "Telefono", "Enel", "Varie"

private:
    void listType(int option);
    void listYear();
    void sum(int index);
    void newBill();
    void modify();
    void deleteRow();
    void printReport(bool preview);

    QList<QRadioButton*> m_opti;
    QList<QRadioButton*> m_option1;
    QList<QPushButton*> m_somma;
    QCheckBox* m_check1 = nullptr;
    QComboBox* m_combo1 = nullptr;
};

} // namespace accounts
