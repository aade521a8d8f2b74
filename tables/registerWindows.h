#pragma once

#include <QString>

namespace tables {

// The group the lookup-table windows are registered in: the main window opens and closes them together.
inline const QString windowGroup = QStringLiteral("tabelle");

// Registers the eleven lookup-table windows with ui::Windows, all modeless children of the main window.
void registerWindows();

} // namespace tables
