#pragma once

#include "app/ProgramWindows.h"
#include "shell/registerWindows.h"

// As the program does at start: the shell's windows, then every subsystem's.
inline void registerProgramWindows() {
    shell::registerWindows();
    app::registerSubsystemWindows();
}
