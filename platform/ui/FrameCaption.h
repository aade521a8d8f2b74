#pragma once

class QGroupBox;

namespace ui {

// Gives a frame's caption the program's rounded hand ("Comic Sans MS") at the given size, where the
// machine has that font; the controls inside keep the ordinary font of the window.
void setFrameCaptionFont(QGroupBox* frame, double pointSize);

} // namespace ui
