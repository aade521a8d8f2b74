#pragma once

#include <functional>

class QWidget;

namespace ui {

// Calls `handler` each time the window becomes the active one, the first time included, whether it
// is a sub-window of the main window's MDI area or a top-level window (as in tests).
void onActivated(QWidget* window, std::function<void()> handler);

// Calls `handler` each time the window becomes the active one after another window of the program
// was, the first time included: coming back from a dialog or a message box does not count, so a
// window that re-reads its rows when the user returns to it keeps its current row across its own
// dialogs.
void onReturnedTo(QWidget* window, std::function<void()> handler);

} // namespace ui
