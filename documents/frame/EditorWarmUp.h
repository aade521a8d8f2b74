#pragma once

#include <QString>

namespace docframe {

struct DocumentKind;

// The source of the headers of one year, in the order of their numbers: what an editor browses.
QString headersOfYear(const DocumentKind& kind);

// Adds to the program's warm-up (ui::addWarmUpMaking) what the first opening of the editor of `kind`
// would otherwise make for itself once per process: the frame's own pictures (once, whatever the
// kind) and the plan of its headers' source on the data file. Called where the editor is registered.
void warmUpEditor(const DocumentKind& kind);

} // namespace docframe
