#pragma once

#include "documents/frame/DocumentKind.h"

namespace receipt {

// The fiscal receipt as a kind of document: tables, counter, tabs, header map, customer copy, lines
// typed with prices with VAT, summary and messages.
const docframe::DocumentKind& receiptKind();

} // namespace receipt
