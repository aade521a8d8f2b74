#pragma once

#include "accounts/TaskWindow.h"

#include <QList>

class QComboBox;
class QLineEdit;

namespace accounts {

// The movements of one bank account in one year, with the year's totals and the account's balance.
class Vedicontocorrente : public TaskWindow {
    Q_OBJECT
public:
    explicit Vedicontocorrente(QWidget* parent = nullptr);
    void activated() override;
    void command(int index) override;

    // The account the picker chose: number, bank and key.
    void setAccount(const QString& number, const QString& bank, const QString& id);
    // Reloads the list (unsorted) and the four totals for the account and the year.
    void AggiornaConto();

    QComboBox* combo1() const { return m_combo1; }
    QLineEdit* text1(int index) const { return m_text1[index]; }
    QLineEdit* text2(int index) const { return m_text2[index]; }
    QString year() const;
    qint64 accountId() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString listSource() const;
    void sort(bool ascending);
    void newMovement();
    void modify();
    void deleteRow();
    void printReport(bool preview);

    QComboBox* m_combo1 = nullptr;
    QList<QLineEdit*> m_text1;
    QList<QLineEdit*> m_text2;
};

} // namespace accounts
