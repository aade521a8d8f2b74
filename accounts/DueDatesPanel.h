#pragma once

#include <QGroupBox>
#include <QList>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace accounts {

// What differs between the customer and the supplier due-dates dialogs.
struct DueDatesConfig {
    QString title;                 // the frame's caption
    QLineEdit* documentDate;       // the reference of the date order check
    QLineEdit* total;              // the limit of the sum check
    QLineEdit* remaining;          // moved by the ticks
    QCheckBox* inLire;             // whole Lire (no comma in the amounts) or Euro
    QString totalMessage;          // the total is not a number
    QString remainingMessage;      // the remaining amount is not a number
    bool zeroEmptyTotals = false;  // an empty total or remaining box becomes "0" before the sum check
    bool tickNeedsTotal = false;   // a tick refuses a total that is not a number
    bool dateFirstOnEntry = false; // entering a box asks for a valid document date first
};

// The four due dates of a payment: a date, an amount and a tick each (`Text2(0)` to `Text2(7)`,
// `Check1(0)` to `Check1(3)`). Leaving a date box checks it and the order of the dates against the
// document date; leaving an amount box checks it and the sum against the total; a tick the user
// changes takes its amount off the remaining amount or puts it back. Every refusal keeps the focus
// in the box to correct.
class DueDatesPanel : public QGroupBox {
    Q_OBJECT
public:
    DueDatesPanel(DueDatesConfig config, QWidget* parent = nullptr);

    QLineEdit* dateBox(int n) const { return m_text2[2 * n]; }
    QLineEdit* amountBox(int n) const { return m_text2[2 * n + 1]; }
    QCheckBox* tick(int n) const { return m_check1[n]; }
    // Due date n as the caller fills it; no tick logic runs.
    void fill(int n, const QString& date, const QString& amount, bool ticked);
    // The amount boxes accept a comma only for Euro.
    void applyCurrency();
    // Every empty amount box becomes "0".
    void zeroEmptyAmounts();

    // The checks run when a box is left; false when the box was refused.
    bool leaveDate(int n);
    bool leaveAmount(int n);
    // Every check again, before the dialog stores: dates, their order, amounts, their sum.
    bool checkAll();
    // What a tick the user changed does.
    void tickChanged(int n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkOrder();
    std::optional<double> sumOfAmounts(int refuseAt);
    void refuse(QLineEdit* box, const QString& text);

    DueDatesConfig m_config;
    std::array<QLineEdit*, 8> m_text2{};
    std::array<QCheckBox*, 4> m_check1{};
    std::array<QLabel*, 4> m_label1{};
    bool m_checking = false;
};

} // namespace accounts
