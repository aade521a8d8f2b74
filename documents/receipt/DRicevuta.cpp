#include "documents/receipt/DRicevuta.h"

#include "documents/receipt/ReceiptKind.h"
#include "platform/report/ReceiptPrint.h"

namespace receipt {

namespace {

const QString ReceiptCode = QStringLiteral("RF");

// The receipt on screen as the print layout reads it: every text as the window shows it.
class ShownReceipt : public report::ReceiptPrintSource {
public:
    explicit ShownReceipt(const docframe::DocumentEditor& window) : m_window(window) {}
    qint64 receiptId() const override { return m_window.documentId(); }
    QString headerText(int index) const override { return shown(QStringLiteral("Text1_%1").arg(index)); }
    QString customerName() const override { return shown(QStringLiteral("combo")); }
    QString summaryText(int element) const override { return shown(QStringLiteral("Text4_%1").arg(element)); }
    QString totalText(int index) const override { return shown(QStringLiteral("Text5_%1").arg(index)); }

private:
    QString shown(const QString& name) const {
        return m_window.control(name) ? m_window.text(name) : QString();
    }
    const docframe::DocumentEditor& m_window;
};

} // namespace

DRicevuta::DRicevuta(QWidget* parent) : DocumentEditor(receiptKind(), parent) {
    initialise();
}

bool DRicevuta::stockOnClose() const {
    return numbersFlag(QStringLiteral("scarico"));
}

// One open item without due dates and one cash-book row, both keyed by the receipt's id.
void DRicevuta::postings(qint64 id) {
    store().postCustomerEntries(id, ReceiptCode, false);
}

// The summary is on show (the frame computed it before calling): the layout prints it as shown.
void DRicevuta::printHook(bool preview) {
    if (preview) return;
    report::printReceipt(ShownReceipt(*this), inLire());
}

} // namespace receipt
