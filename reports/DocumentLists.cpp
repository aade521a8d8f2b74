/*
 * Holds the fixed catalogue of document kinds and builds the text that narrows a kind's report to
 * one month. An entry is found by its caption with documentListKind() and handed to
 * monthFormula(). The spelling of table and field names differs between the pieces, so the formula
 * is put together from the entry and not from its table name.
 */
#include "reports/DocumentLists.h"

namespace reports {

const QList<DocumentListKind>& documentListKinds() {
    // Built once and kept for the whole run, so the pointers documentListKind() returns into it
    // stay valid.
    static const QList<DocumentListKind> kinds = {
        {.caption = QStringLiteral("Documenti di Trasporto"),
         .table = QStringLiteral("ddt"),
         .reportFile = QStringLiteral("k4aab.rpt"),
         .yearPiece = QStringLiteral("{DdT.anno_fattura}="),
         .monthPiece = QStringLiteral(" and Month ({DdT.Data_fattura})=")},
        {.caption = QStringLiteral("Fatture"),
         .table = QStringLiteral("fattura"),
         .reportFile = QStringLiteral("k4aaa.rpt"),
         .yearPiece = QStringLiteral("{fattura.anno_fattura}="),
         .monthPiece = QStringLiteral(" and Month ({Fattura.Data_fattura})=")},
        {.caption = QStringLiteral("Ricevute Fiscali"),
         .table = QStringLiteral("ricevuta"),
         .reportFile = QStringLiteral("k4aac.rpt"),
         .yearPiece = QStringLiteral("{ricevuta.anno_fattura}="),
         .monthPiece = QStringLiteral(" and Month ({ricevuta.Data_fattura})=")},
        {.caption = QStringLiteral("Preventivi"),
         .table = QStringLiteral("preventivi"),
         .reportFile = QStringLiteral("k4aad.rpt"),
         .yearPiece = QStringLiteral("{Preventivi.anno_fattura}="),
         .monthPiece = QStringLiteral(" and Month ({Preventivi.Data_fattura})=")},
        {.caption = QStringLiteral("Ordini da Cliente"),
         .table = QStringLiteral("ordcli"),
         .reportFile = QStringLiteral("k4aae.rpt"),
         .yearPiece = QStringLiteral("{OrdCli.anno_fattura}="),
         .monthPiece = QStringLiteral(" and Month ({OrdCli.Data_fattura})=")}};
    return kinds;
}

const DocumentListKind* documentListKind(const QString& caption) {
    for (const DocumentListKind& kind : documentListKinds())
        if (kind.caption == caption) return &kind;
    return nullptr;
}

// The pieces already carry their spaces and equals signs, so they are joined as they are, with the
// month unpadded: quotes for March 2003 give {Preventivi.anno_fattura}=2003 and Month
// ({Preventivi.Data_fattura})=3.
QString monthFormula(const DocumentListKind& kind, int year, int month) {
    return kind.yearPiece + QString::number(year) + kind.monthPiece + QString::number(month);
}

} // namespace reports
