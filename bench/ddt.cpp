// The delivery note: the window on a year of notes, one note's lines, a line added by code and the
// closing of the year's 200-line note, which unloads the stock.
#include "Bench.h"
#include "Generator.h"
#include "documents/ddt/DeliveryNoteKind.h"

namespace bench {

void deliveryNoteOperations(Bench& b) {
    editorOperations(b, ddt::deliveryNoteKind(), QStringLiteral("delivery note"), currentYear(),
                     {.addByCode = true, .closing = true});
}

} // namespace bench
