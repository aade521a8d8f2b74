#pragma once

#include <functional>
#include <utility>

class QMdiSubWindow;
class QTabWidget;
class QWidget;

namespace ui {

// Calls `handler` each time the user comes to the window: the first time it is active, and each time
// it becomes the active one after another window of the program was, whether it is a sub-window of
// the main window's MDI area or a top-level window (as in tests). A message box or a dialog closing
// is no coming to the window (the user answered it without leaving the window), nor is a return
// from another application: a window's step that reads its rows again keeps its current row across
// its own messages and dialogs.
void onActivated(QWidget* window, std::function<void()> handler);

// When `window` closes, `opener` becomes the active window again if it is still open: a window opened
// on behalf of another (the print preview) returns the user to the window that asked for it, whatever
// was used in between. A later call replaces the opener; none is kept when `opener` is the window
// itself or nullptr.
void returnToOpenerOnClose(QWidget* window, QWidget* opener);

// When the frame of a child window of the main window becomes the active one again, the focus goes
// back to the widget of the window that had it last (a grid's open cell editor included), whatever
// window was used in between; the area's own choice (often the first button) is overridden. The
// window registry calls it for every child window it opens.
void keepFocusOnReturn(QMdiSubWindow* frame);

// When the frame of `was` becomes the active one again and the focus would go back to `was`, it goes
// to `instead`: a command run by its key passed the focus through its own button (`was`) and opened
// another window, and the user comes back to where they were (`instead`), not to the button. The tab
// page that holds `instead` comes forward first when the command showed another one meanwhile.
void giveBackInstead(QWidget* was, QWidget* instead);

// The tab page that holds the widget inside the window, with its tab widget; none when it is on no page.
std::pair<QTabWidget*, QWidget*> tabPageOf(QWidget* widget, QWidget* window);

// Brings forward the tab page of the window that holds the widget, when another page shows and the
// widget's tab can be chosen. True when the widget shows afterwards.
bool showPageOf(QWidget* widget, QWidget* window);

} // namespace ui
