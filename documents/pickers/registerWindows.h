#pragma once

namespace pickers {
// Makes the two line pickers known to the document editors' line buttons.
void registerWindows();
} // namespace pickers
