#pragma once

#include "documents/frame/DocumentKind.h"

namespace invoice {

// The invoice as a kind of document: tables, counter, tabs, header map, customer copy, lines,
// summary and messages.
const docframe::DocumentKind& invoiceKind();

// The four invoice types, in list order, and the one that carries transport data and unloads stock.
QStringList invoiceTypes();
inline const QString ImmediateInvoice = QStringLiteral("Fattura Immediata");
inline const QString CreditNote = QStringLiteral("Nota di Credito");

// The report file of an invoice, by its type, currency and the letterhead flag.
QString invoiceReport(const QString& type, bool inLire, bool letterhead);

} // namespace invoice
