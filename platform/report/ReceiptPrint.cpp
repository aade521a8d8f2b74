/*
 * Keeps the registered receipt printer and the company texts in one process-wide record, so the
 * window that prints needs no knowledge of the print layouts.
 */
#include "platform/report/ReceiptPrint.h"

namespace report {

namespace {

struct ReceiptPrinting {
    ReceiptPrinter printer;
    QStringList companyLabels;
};

ReceiptPrinting& state() {
    static ReceiptPrinting s;
    return s;
}

} // namespace

void setReceiptPrinter(ReceiptPrinter printer) {
    state().printer = std::move(printer);
}

ReceiptPrintResult printReceipt(const ReceiptPrintSource& source, bool inLire) {
    if (!state().printer) return ReceiptPrintResult::NotAvailable;
    return state().printer(source, inLire);
}

void setCompanyLabels(const QStringList& labels) {
    state().companyLabels = labels;
}

QString companyLabel(int index) {
    // QStringList::value() gives an empty text for an index out of range, negative ones included.
    return state().companyLabels.value(index);
}

} // namespace report
