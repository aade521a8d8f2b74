#pragma once

#include "documents/layouts/ReceiptKeys.h"
#include "platform/report/ReceiptPrint.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace report {
class PageSurface;
}

namespace layouts {

// One row of the receipt layout `ricevuta_fmt`, as stored.
struct LayoutVoice {
    QString voce;
    QString key;             // `corrispondenza`
    QVariant xs, xd, ys, yd; // the box in cm; Null where empty
    QString font;
    QString misura;          // the size as typed; its leading number is the size in points
    bool detailRows = false; // `righe` is "S"
};

// What one print reads from the two database files.
struct ReceiptData {
    QList<LayoutVoice> voices; // in the layout's order
    double offsetTop = 0;      // first row's `scarto_stampante`
    double offsetLeft = 0;     // first row's `scarto_left`
    QList<ReceiptLine> lines;  // the receipt's stored lines in `id voce` order
};

// Reads the layout from formati.mdb and the receipt's lines from ambrevo4.mdb. Throws db::DbError.
ReceiptData loadReceiptData(qint64 receiptId);

// One text placed on a page.
struct PlacedText {
    int page = 1;
    double x = 0;
    double y = 0;
    QString font;
    double points = 0;
    QString text;
};

// The whole receipt laid out before anything is printed; `refusal` says why it cannot be printed.
struct ReceiptPlan {
    int pages = 1;
    QList<PlacedText> texts; // page by page, in the order they print
    QString refusal;
};

// Checks the layout against the receipt: the first failure, in Italian and naming the voice, or "".
QString checkLayout(const ReceiptData& data, bool inLire);

// Lays the receipt out on the surface's measures: the texts of every key, the detail lines over
// the pages, texts shortened to their boxes (numbers and dates shrink their font instead).
ReceiptPlan planReceipt(const ReceiptData& data, const report::ReceiptPrintSource& source, bool inLire,
                        report::PageSurface& surface);

// Prints the receipt on the surface: Refused, with the message shown and nothing printed, when the
// layout cannot print it.
report::ReceiptPrintResult printReceiptOn(const report::ReceiptPrintSource& source, bool inLire,
                                          report::PageSurface& surface);

// Print the receipt on the report printer (or the PDF file of report::setPrintToFile), in Lire or
// in Euro, without asking anything.
report::ReceiptPrintResult StampaRicevutaLire(const report::ReceiptPrintSource& source);
report::ReceiptPrintResult StampaRicevutaEuro(const report::ReceiptPrintSource& source);

} // namespace layouts
