// The receipt printing: the year's 200-line receipt laid out by its print layout, against the two
// plain queries that read the same layout and lines.
#include "Bench.h"
#include "documents/layouts/ReceiptPrinter.h"
#include "platform/db/Statement.h"
#include "platform/report/PageSurface.h"
#include "schema/Schema.h"

namespace bench {

namespace {

class BenchSource : public report::ReceiptPrintSource {
public:
    explicit BenchSource(qint64 id) : m_id(id) {}
    qint64 receiptId() const override { return m_id; }
    QString headerText(int i) const override { return QStringLiteral("Testata %1").arg(i); }
    QString customerName() const override { return QStringLiteral("Cliente di prova"); }
    QString summaryText(int) const override { return QStringLiteral("1.234.567"); }
    QString totalText(int) const override { return QStringLiteral("12.345.678"); }

private:
    qint64 m_id;
};

// The receipt layout of a real firm: the header, the detail columns and the totals.
void prepare(db::Database& formati) {
    formati.execute(QStringLiteral("delete from ricevuta_fmt"));
    db::Statement voice(
        formati, QStringLiteral("insert into ricevuta_fmt (voce, corrispondenza, ascissaxs, ascissaxd, "
                                "ordinatays, ordinatayd, font, misura, righe) values (?, ?, ?, ?, ?, ?, "
                                "'Times New Roman', '10', ?)"));
    db::Statement catalog(formati, QStringLiteral("select voce, corrispondenza, lerighe from Ricevuta"));
    int row = 0;
    while (catalog.next()) {
        const bool detail = catalog.value(2).toString() == u"S";
        const double x = detail ? 1 + 2.2 * (row % 8) : 1 + 5 * (row % 4);
        const double y = detail ? 8 : 1 + 0.6 * (row / 4);
        voice.reset();
        voice.bindAll({catalog.value(0), catalog.value(1), x, x + 2, y, detail ? 24.0 : y + 0.5,
                       detail ? QStringLiteral("S") : QStringLiteral("N")});
        voice.exec();
        ++row;
    }
}

} // namespace

void receiptLayout(Bench& b, qint64 id) {
    db::DatabasePtr formati = schema::openFormati();
    db::Database& ambrevo = b.d();
    prepare(*formati);
    const BenchSource source(id);
    b.compare(
        "receipt: lay out a 200-line receipt by its print layout", 15,
        [&] {
            const layouts::ReceiptData data = layouts::loadReceiptData(id);
            report::RecordingSurface surface;
            (void)layouts::planReceipt(data, source, true, surface);
        },
        [&] {
            rawRows(*formati, QStringLiteral("SELECT * FROM ricevuta_fmt ORDER BY id"));
            // The print needs every value of the lines as text: numbers with their decimals.
            db::Statement lines(
                ambrevo,
                QStringLiteral("SELECT * FROM ricevuta_voci WHERE [id fattura] = ? ORDER BY [id voce]"));
            lines.bind(0, id);
            while (lines.next()) {
                for (int c = 0; c < lines.columnCount(); ++c) {
                    const QVariant v = lines.value(c);
                    (void)(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                           : v.toString());
                }
            }
        });
    // The print also places every text of the 200 lines on its page, measured in its font, which
    // the queries do not: held to a window's aim.
    b.holdToOwnAim(QStringLiteral("receipt: lay out a 200-line receipt by its print layout"), kWindowMs,
                   QStringLiteral("it also places every text of the lines on the page, measured in its font, "
                                  "which no query does"));
}

} // namespace bench
