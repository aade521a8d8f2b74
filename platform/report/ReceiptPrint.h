#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace report {

// What the receipt window shows, as the receipt printing reads it: each text exactly as it stands
// on the screen when Print is chosen.
class ReceiptPrintSource {
public:
    virtual ~ReceiptPrintSource() = default;
    // The id of the receipt shown (`id fattura`); its stored lines are printed.
    virtual qint64 receiptId() const = 0;
    // Header box `Text1(index)`: 0 to 8 and 10 to 17.
    virtual QString headerText(int index) const = 0;
    // The customer combo `combo`.
    virtual QString customerName() const = 0;
    // VAT summary box `Text4(element)`: for row i the elements 5i, 5i+3 and 5i+4.
    virtual QString summaryText(int element) const = 0;
    // Totals box `Text5(index)`, 0 to 4.
    virtual QString totalText(int index) const = 0;
};

enum class ReceiptPrintResult {
    Printed,      // the receipt went to the printer
    Refused,      // a message said why; nothing was printed
    NotAvailable, // no receipt printer is registered; nothing was shown or printed
};

// The receipt printer: prints the receipt in Lire (inLire) or in Euro by its print layout.
using ReceiptPrinter = std::function<ReceiptPrintResult(const ReceiptPrintSource& source, bool inLire)>;

// Registered once at start-up by the subsystem that owns the print layouts; an empty function
// unregisters it.
void setReceiptPrinter(ReceiptPrinter printer);
// Prints through the registered printer; NotAvailable, doing nothing, while none is registered.
ReceiptPrintResult printReceipt(const ReceiptPrintSource& source, bool inLire);

// The nine company texts of the main window (`Label5(0)` to `Label5(8)`: name, second name line,
// address, postcode, town, province, VAT number, tax code, country), published when the main window
// loads and read by the receipt printing. An index without a text reads "".
void setCompanyLabels(const QStringList& labels);
QString companyLabel(int index);

} // namespace report
