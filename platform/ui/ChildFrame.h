#pragma once

class QWidget;

namespace ui {

// Gives a task window the frame of a fixed child window of the main window: a caption and a close
// button, no minimise or maximise button. The first time it shows, the main window arranges its
// children in cascade, this one included.
void makeFixedChild(QWidget* window);

// Closes a task window through its frame: the MDI sub-window when it has one, else itself.
void closeWindow(QWidget* window);

} // namespace ui
