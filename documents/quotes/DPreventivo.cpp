/*
 * Hands quoteKind() to the frame, then runs initialise() once the base is constructed.
 */
#include "documents/quotes/DPreventivo.h"

#include "documents/quotes/QuoteKind.h"

namespace quotes {

DPreventivo::DPreventivo(QWidget* parent) : DocumentEditor(quoteKind(), parent) {
    initialise();
}

} // namespace quotes
