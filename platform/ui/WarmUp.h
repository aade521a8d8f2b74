#pragma once

class QWidget;

namespace ui {

// Makes, once the main window `window` has been shown and a moment has passed, what the first opening
// of every window would otherwise make for itself once per process: the standard pictures of the
// toolbars (the style decodes every size of each) and the hourglass pointer (read from the pointer
// theme on disk). Each piece runs in an event of its own, so a key pressed meanwhile waits one piece
// at most; nothing is made before the window is on screen, so the start does not wait for it.
void warmUpWhenShown(QWidget* window);

} // namespace ui
