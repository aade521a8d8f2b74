#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;

namespace accounts {

// Totals of a payments register per currency, as the register computed them: the caller writes the
// six texts and shows the dialog.
class Totali : public QDialog {
    Q_OBJECT
public:
    explicit Totali(QWidget* parent = nullptr);
    QLineEdit* text1(int index) const { return m_text1[index]; }
    // The six values: invoices and receipts, credit notes, and their difference, per currency.
    void fill(double lire, double lireNc, double euro, double euroNc);

private:
    QList<QLineEdit*> m_text1;
};

} // namespace accounts
