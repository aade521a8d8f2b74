#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace db {
class Recordset;
}

namespace ui {
class ListReadAside;
}

namespace reports {

// The documents of one kind issued in one year; from here the monthly report of that kind and year.
class eledocumenti : public QWidget {
    Q_OBJECT
public:
    explicit eledocumenti(QWidget* parent = nullptr);

    void command(int index); // ordinati(index): 0 to 4 the kinds, 5 print, 8 exit

private:
    void list(int kind, const QString& order);
    void print();

    QLabel* m_label2 = nullptr;
    QComboBox* m_combo1 = nullptr;
    db::Recordset* m_data1 = nullptr;
    ui::ListReadAside* m_reader = nullptr;
};

} // namespace reports
