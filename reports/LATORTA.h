#pragma once

#include <QDialog>
#include <QList>

class QChart;
class QLineEdit;

namespace reports {

// The share of one customer in a total, as a pie of two slices: the rest and the customer's,
// detached. The caller fills the four fields before it shows the dialog.
class LATORTA : public QDialog {
    Q_OBJECT
public:
    explicit LATORTA(QWidget* parent = nullptr);

    QLineEdit* text1(int index) const { return m_text1.value(index); }
    QChart* chart() const { return m_chart; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void draw();

    QList<QLineEdit*> m_text1;
    QChart* m_chart = nullptr;
};

} // namespace reports
