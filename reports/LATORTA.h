#pragma once

#include "platform/charts/ChartPanel.h"

#include <QDialog>
#include <QList>
#include <memory>

class QLineEdit;

namespace reports {

// The share of one customer in a total, as a pie of two slices: the rest and the customer's,
// detached. The caller fills the four fields before it shows the dialog.
class LATORTA : public QDialog {
    Q_OBJECT
public:
    explicit LATORTA(QWidget* parent = nullptr);

    QLineEdit* text1(int index) const { return m_text1.value(index); }
    // The chart drawn (a QChart); null when the charts cannot be drawn.
    QObject* chart() const { return m_chart ? m_chart->chart() : nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void draw();

    QList<QLineEdit*> m_text1;
    std::unique_ptr<charts::ChartPanel> m_chart;
};

} // namespace reports
