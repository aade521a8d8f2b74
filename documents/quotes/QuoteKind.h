#pragma once

#include "documents/frame/DocumentKind.h"

namespace quotes {

// The quote as a kind of document: `preventivi` and `preventi_voci`, counter `PR`, customers.
const docframe::DocumentKind& quoteKind();

} // namespace quotes
