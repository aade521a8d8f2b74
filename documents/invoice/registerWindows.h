#pragma once

namespace invoice {
// The invoice window, opened by the main window's "&Fattura" command.
void registerWindows();
} // namespace invoice
