#pragma once

namespace imports {
// Registers the three import dialogs as the line dialogs the editors' import buttons open.
void registerWindows();
} // namespace imports
