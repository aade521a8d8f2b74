#pragma once

class QWidget;

namespace ui {

// Makes the access keys of a window's buttons ("&Uscita", or a picture button's "Uscita (Alt-U)") and
// of its tab captions ("&Varie") act on that window whenever the focus is inside it: a child window of
// the main window takes its own Alt keys ahead of the main menu's titles, and a button on a tab page
// not shown brings its page forward before it is pressed; the key of the tab already showing acts as
// a click on it (`QTabBar::tabBarClicked`). A command run by its key first moves the
// focus off the box being typed in, as a click does, so that the box's leave rules run; the key of a
// disabled command does nothing. From the first call on, in every window: Enter on a push button
// that has the focus presses it, as Space does; an Alt chord that no command, tab or menu title
// claims does nothing at all (no letter typed, none found by); Tab or Shift+Tab in the open list of a
// box closes the list choosing nothing and moves on from the box. In a window it is called for,
// Return in a field presses only a button the window makes its default (QPushButton::setDefault),
// never the first one or the one last focused. The window registry calls it for every window it opens.
void installAccessKeys(QWidget* window);

} // namespace ui
