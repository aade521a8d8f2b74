#pragma once

namespace ui {

// What the accessibility interface (a screen reader, AT-SPI) is told about focus is where the keys
// are. A tab bar's page tab is reported focused only while its bar has the keys (the current tab is
// reported selected whatever has them), and a lines grid (ui::LinesGrid) lists the editor of the cell
// being typed as its last child, so that the editor holding the keys is found under the grid with
// the focus. Every tab bar and every lines grid of the program gets these interfaces once this has
// been called; later calls do nothing. The window registry calls it as each window is registered, before any
// is built.
void installAccessibleInterfaces();

} // namespace ui
