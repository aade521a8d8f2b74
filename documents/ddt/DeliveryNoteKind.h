#pragma once

#include "documents/frame/DocumentKind.h"

namespace ddt {

// The delivery note on the document frame: `ddt` and `ddt_voci`, counter `BO`, three tabs
// (header with the place of delivery, lines, transport), no summary, no postings.
const docframe::DocumentKind& deliveryNoteKind();

// The report of a note: with the firm's heading (`ci`) or for pre-printed paper.
QString deliveryNoteReport(bool letterhead);

} // namespace ddt
