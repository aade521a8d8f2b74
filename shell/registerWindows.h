#pragma once

namespace shell {

// Registers the shell's own windows with ui::Windows under their class names: the main window's
// help, the settings, company record, calendar, clock and input boxes, the upgrade, tip of the day,
// information and about dialogs. The program calls it at start, before the subsystems' own.
void registerWindows();

} // namespace shell
