#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QRadioButton;

namespace db {
class Recordset;
}

namespace accounts {

// Adds a utility bill or changes the current one: its Euro amount is computed from the Lire at the
// rate of the settings when it is saved.
class immibollette : public QDialog {
    Q_OBJECT
public:
    explicit immibollette(QWidget* parent = nullptr);

    void prepareNew(db::Recordset* bills);
    void prepareChange(db::Recordset* bills);

    QLineEdit* text1(int index) const { return m_text1[index]; }
    QRadioButton* option1(int index) const { return m_option1[index]; }
    void save();

private:
    QList<QLineEdit*> m_text1;
    QList<QRadioButton*> m_option1;
    QLineEdit* m_text2 = nullptr;
    db::Recordset* m_bills = nullptr;
};

} // namespace accounts
