#pragma once
// The windows of every subsystem, registered as the program registers them at start: the one list
// of them, for the program and for the tests that open every window as the user does.

namespace app {

// Registers the windows of every subsystem but the shell's (the shell registers its own).
void registerSubsystemWindows();

} // namespace app
