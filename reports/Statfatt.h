#pragma once

#include <QList>
#include <QWidget>

class QBarSet;
class QChart;
class QComboBox;
class QLineEdit;

namespace reports {

// The customer turnover of one year month by month, in Lire or in Euro, with its bar chart.
class Statfatt : public QWidget {
    Q_OBJECT
public:
    explicit Statfatt(QWidget* parent = nullptr);

    void compute(bool lire); // bottone(0) "In Lire", bottone(1) "In Euro"
    QChart* chart() const { return m_chart; }

private:
    void yearChosen();
    void drawChart(); // graficofatturato

    QComboBox* m_combo1 = nullptr;
    QList<QLineEdit*> m_text1;
    QLineEdit* m_text2 = nullptr;
    QChart* m_chart = nullptr;
};

} // namespace reports
