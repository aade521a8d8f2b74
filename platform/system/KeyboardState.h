#pragma once

namespace sys {

// The caps-lock and num-lock states shown in the main window's status bar, read from the keyboard
// lights the system publishes (/sys/class/leds). False where the system does not publish them.
class KeyboardState {
public:
    static bool capsLock();
    static bool numLock();
};

} // namespace sys
