#pragma once

namespace layouts {

// The layout editor `Modulibis` (modal, opened by name from the utilities menu) and the receipt
// printer that prints a fiscal receipt by its layout.
void registerWindows();

} // namespace layouts
