#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace db {
class Recordset;
}

namespace accounts {

class DueDatesPanel;

// Enters a supplier document into the supplier payments register or changes the current one:
// supplier, type, number, date, amounts, currency and four due dates with their paid ticks.
class Scadenzefor : public QDialog {
    Q_OBJECT
public:
    explicit Scadenzefor(QWidget* parent = nullptr);

    // Mode "nuovo": an invoice in Lire dated today, with zero amounts.
    void prepareNew(db::Recordset* register_);
    // Mode "vecchio": the register's current row.
    void prepareChange(db::Recordset* register_);

    QComboBox* combo() const { return m_combo; }
    QLineEdit* text1(int index) const { return m_text1[index]; } // 0 to 6
    QPlainTextEdit* note() const { return m_note; }
    QRadioButton* opti(int index) const { return m_opti[index]; }
    QCheckBox* check2() const { return m_check2; }
    DueDatesPanel* dueDates() const { return m_panel; }
    // Picks the supplier of the list's row as the drop-down's closing does.
    void pickSupplier(int row);

    void confirm();

private:
    void chooseType(int option);

    QComboBox* m_combo = nullptr;
    QList<QLineEdit*> m_text1;
    QPlainTextEdit* m_note = nullptr;
    QList<QRadioButton*> m_opti;
    QCheckBox* m_check2 = nullptr;
    DueDatesPanel* m_panel = nullptr;
    QLineEdit* m_text3 = nullptr;
    db::Recordset* m_register = nullptr;
};

} // namespace accounts
