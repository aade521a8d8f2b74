#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace db {
class Recordset;
}

namespace accounts {

// Adds a cash-book row or changes the current one, with up to five VAT rows whose VAT is proposed
// from the rate and the taxable amount.
class immiprimanota : public QDialog {
    Q_OBJECT
public:
    explicit immiprimanota(QWidget* parent = nullptr);

    // Mode "new": today's date, zero amounts, in Lire.
    void prepareNew(db::Recordset* cashBook);
    // Mode "old": the current row of the cash book.
    void prepareChange(db::Recordset* cashBook);

    QLineEdit* text1(int index) const { return m_text1[index]; }
    QLineEdit* text3(int index) const { return m_text3[index]; }
    QCheckBox* check1(int index) const { return m_check1[index]; }
    QLineEdit* text2() const { return m_text2; }

    // What leaving VAT-row field i does; false when its text was refused.
    bool leaveVatField(int i);
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ripristinacolori();
    bool refuse(QLineEdit* field, const QString& text, bool applicationTitle = false);

    QList<QLineEdit*> m_text1;
    QList<QLineEdit*> m_text3;
    QList<QCheckBox*> m_check1;
    QLineEdit* m_text2 = nullptr;
    db::Recordset* m_cashBook = nullptr;
};

} // namespace accounts
