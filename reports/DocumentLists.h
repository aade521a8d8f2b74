#pragma once

#include <QList>
#include <QString>

namespace reports {

// One kind of document the document lists offer: the caption the windows show, its header table,
// its monthly report and the two pieces of that report's selection formula.
struct DocumentListKind {
    QString caption;
    QString table;
    QString reportFile;
    QString yearPiece;
    QString monthPiece;
};

// Delivery notes, invoices, fiscal receipts, quotes and customer orders, in the order of their buttons.
const QList<DocumentListKind>& documentListKinds();
// The kind shown by that caption (exact comparison); nullptr for none.
const DocumentListKind* documentListKind(const QString& caption);

// The monthly report's selection formula: {DdT.anno_fattura}=2003 and Month ({DdT.Data_fattura})=3.
QString monthFormula(const DocumentListKind& kind, int year, int month);

} // namespace reports
