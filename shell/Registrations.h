#pragma once

// Each group of windows registers its classes with ui::Windows under their class names, so the
// main window's command table opens them by name. The program calls every function at start.
namespace shell {
void registerMainWindows();     // main window's own commands and dialogs
void registerSettingsWindows(); // settings, company record, calendar, clock, input boxes
void registerInfoWindows();     // upgrade, tip of the day, information and about dialogs
} // namespace shell

namespace tables {
void registerWindows(); // the eleven lookup-table windows
} // namespace tables
