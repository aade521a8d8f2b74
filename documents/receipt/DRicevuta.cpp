#include "documents/receipt/DRicevuta.h"

#include "documents/frame/FrameServices.h"
#include "documents/receipt/ReceiptKind.h"
#include "platform/db/Database.h"
#include "platform/money/Money.h"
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
    db::Database& db = database();
    const QString name = text(QStringLiteral("combo"));
    const QString number = text(QStringLiteral("Text1_0"));
    const QString date = money::isoDate(*money::parseDate(text(QStringLiteral("Text1_1"))));
    const int year = text(QStringLiteral("Combo1")).toInt();
    const int lire = inLire() ? 1 : 0;
    const double total = summary().total;

    db.execute(QStringLiteral("Insert into [PagamentiClienti] ([id ricevuta], [id_paziente], [nominativo], "
                              "[tipo_documento], [n_documento], [data_documento], [anno], [inlire], "
                              "[Importo], [da riscuotere]) values (?,?,?,?,?,?,?,?,?,?)"),
               {id, partyId(), name, ReceiptCode, number, date, year, lire, total, total});

    const QDate today = docframe::today();
    QVariantList cash{
        id,   1, ReceiptCode, number, date, money::isoDate(today), year, today.month(), lire, name.left(40),
        total};
    for (int k = 0; k < docframe::Summary::MaxRates; ++k) {
        const docframe::SummaryRow r = k < summary().rows.size() ? summary().rows[k] : docframe::SummaryRow{};
        cash << r.rate << r.taxable << r.vat;
    }
    db.execute(
        QStringLiteral(
            "Insert into [Primanota] ([id ricevuta], [cliente], [tipo], [N_movimento], [data doc], "
            "[data_reg], [anno], [mese], [inlire], [riferimento], [credito], "
            "[aliquota1], [impo1], [iva1], [aliquota2], [impo2], [iva2], [aliquota3], [impo3], [iva3], "
            "[aliquota4], [impo4], [iva4], [aliquota5], [impo5], [iva5]) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        cash);
}

// The summary is on show (the frame computed it before calling): the layout prints it as shown.
void DRicevuta::printHook(bool preview) {
    if (preview) return;
    report::printReceipt(ShownReceipt(*this), inLire());
}

} // namespace receipt
