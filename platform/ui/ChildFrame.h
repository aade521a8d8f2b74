#pragma once

class QWidget;

namespace ui {

// Gives a task window the frame of a fixed child window of the main window: a caption and a close
// button, no minimise or maximise button. The first time it shows, the main window arranges its
// children in cascade, this one included.
void makeFixedChild(QWidget* window);

// Widens a task window to the main window's work area less a small margin, its frame moved left as
// far as needed to stay whole on it; a window of any other width than `normalWidth` goes back to
// it. Without a main window the screen's work area takes its place.
void toggleWidened(QWidget* window, int normalWidth);

// Closes a task window through its frame: the MDI sub-window when it has one, else itself.
void closeWindow(QWidget* window);

} // namespace ui
