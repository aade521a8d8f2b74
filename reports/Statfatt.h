#pragma once

#include "platform/charts/ChartPanel.h"

#include <QList>
#include <QVariantList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;

namespace reports {

// The customer turnover of one year month by month, in Lire or in Euro, with its bar chart.
class Statfatt : public QWidget {
    Q_OBJECT
public:
    explicit Statfatt(QWidget* parent = nullptr);

    void compute(bool lire); // bottone(0) "In Lire", bottone(1) "In Euro"
    // The chart drawn (a QChart); null when the charts cannot be drawn.
    QObject* chart() const { return m_chart ? m_chart->chart() : nullptr; }

private:
    void showFigures(const QVariantList& figures, bool lire); // what compute() read
    void yearChosen();
    void drawChart(); // graficofatturato

    QComboBox* m_combo1 = nullptr;
    QList<QLineEdit*> m_text1;
    QLineEdit* m_text2 = nullptr;
    std::unique_ptr<charts::ChartPanel> m_chart;
};

} // namespace reports
