#pragma once

class QWidget;

namespace ui {

// Makes the access keys of a window's buttons ("&Uscita", or a picture button's "Uscita (Alt-U)")
// act on that window whenever the focus is inside it: a child window of the main window takes its own
// Alt keys ahead of the main menu's titles, and a button on a tab page not shown brings its page
// forward before it is pressed. The window registry calls it for every window it opens.
void installAccessKeys(QWidget* window);

} // namespace ui
