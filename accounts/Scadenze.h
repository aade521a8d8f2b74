#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}

namespace accounts {

class DueDatesPanel;

// The due dates of one row of the customer payments register: four dates with their amounts and
// collected ticks, and the amount still to collect. Conferma writes them into the register's
// current row.
class Scadenze : public QDialog {
    Q_OBJECT
public:
    explicit Scadenze(QWidget* parent = nullptr);

    // The register's current row into the dialog; Conferma writes back into it.
    void fillFrom(db::Recordset* register_);
    QLineEdit* text1(int index) const { return m_text1[index]; }
    DueDatesPanel* dueDates() const { return m_panel; }
    QCheckBox* check2() const { return m_check2; }

    void confirm();

private:
    QList<QLineEdit*> m_text1;
    QCheckBox* m_check2 = nullptr;
    DueDatesPanel* m_panel = nullptr;
    db::Recordset* m_register = nullptr;
};

} // namespace accounts
