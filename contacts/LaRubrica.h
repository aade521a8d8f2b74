#pragma once

#include "platform/db/Database.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace db {
class Recordset;
}
namespace report {
class ReportControl;
}
namespace ui {
class ListReadAside;
class RecordsetModel;
class ToolBar;
} // namespace ui

namespace contacts {

// The address book "Rubrica Telefonica": the names and telephone data of the customers, the
// suppliers or the other names, one list at a time by name either way, with the entry dialog to
// add other names and correct addresses.
class LaRubrica : public QWidget {
    Q_OBJECT
public:
    enum class List { Customers = 0, Suppliers = 1, Others = 2 };
    enum Command { New = 0, Modify, Delete, Find, Previous, Following, Preview, Print, Exit };

    explicit LaRubrica(QWidget* parent = nullptr);

    db::Recordset& records() const { return *m_data1; }
    List list() const { return m_list; }
    void choose(List list, bool descending = false);
    void command(int index);
    // As wide as the main window allows for the names to show whole beside the other columns.
    QSize sizeHint() const override;

    QTableView* grid = nullptr;
    std::array<QLineEdit*, 5> Text1{};
    std::array<QRadioButton*, 3> Option1{};
    std::array<QPushButton*, 2> ordina{};

private:
    void showDetails();
    void clearDetails();
    QString column(int index) const;

    db::DatabasePtr m_db;
    db::Recordset* m_data1 = nullptr;
    ui::ListReadAside* m_reader = nullptr;
    ui::RecordsetModel* m_model = nullptr;
    report::ReportControl* m_cri = nullptr;
    ui::ToolBar* m_toolbar = nullptr;
    List m_list = List::Customers;
};

} // namespace contacts
