#pragma once

#include <functional>

class QWidget;

namespace ui {

// Calls `handler` each time the window becomes the active one, the first time included, whether it
// is a sub-window of the main window's MDI area or a top-level window (as in tests).
void onActivated(QWidget* window, std::function<void()> handler);

} // namespace ui
