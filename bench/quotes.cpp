// The quotes: the window on a year of quotes, one quote's lines and the VAT summary of the year's
// 200-line quote.
#include "Bench.h"
#include "Generator.h"
#include "documents/quotes/QuoteKind.h"

namespace bench {

void quoteOperations(Bench& b) {
    editorOperations(b, quotes::quoteKind(), QStringLiteral("quote"), currentYear(), {.summary = true});
}

} // namespace bench
