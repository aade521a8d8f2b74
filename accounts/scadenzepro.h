#pragma once

#include "accounts/TaskWindow.h"

#include <QList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace accounts {

// The open due dates of customers or of suppliers, one payment at a time.
class scadenzepro : public TaskWindow {
    Q_OBJECT
public:
    enum class Mode { Customers, Suppliers };

    explicit scadenzepro(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;
    Mode mode() const { return m_mode; }
    QLineEdit* text1(int index) const { return m_text1[index]; }
    QCheckBox* check1(int index) const { return m_check1[index]; }
    QCheckBox* check2() const { return m_check2; }
    db::Recordset* data2() const { return m_data2; }

private:
    struct Columns; // the field names of one mode
    static const Columns& columnsOf(Mode mode);
    db::Recordset* recordsetOf(Mode mode) const { return mode == Mode::Customers ? m_data1 : m_data2; }
    void pulisciscadenza();
    void mostrascadenza(Mode mode);
    // Reads the due dates of `mode` off the program's thread (ui::ListReadAside), then runs `then`.
    void read(Mode mode, std::function<void()> then);
    void choose(Mode mode);
    void move(bool forward);
    void printReport(bool preview);

    Mode m_mode = Mode::Customers;
    db::Recordset* m_data2 = nullptr;
    QList<QLineEdit*> m_text1;
    QList<QCheckBox*> m_check1;
    QCheckBox* m_check2 = nullptr;
    QLabel* m_label3 = nullptr;
};

// Reads ahead, in the program's warm-up, what the window's first opening counts: the customers' open
// due dates.
void warmUpDueDates();

} // namespace accounts
