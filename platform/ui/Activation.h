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

// When `window` closes, `opener` becomes the active window again if it is still open: a window opened
// on behalf of another (the print preview) returns the user to the window that asked for it, whatever
// was used in between. A later call replaces the opener; none is kept when `opener` is the window
// itself or nullptr.
void returnToOpenerOnClose(QWidget* window, QWidget* opener);

} // namespace ui
