#pragma once
// The program's main window as the program starts it, for the tools that show windows as the user
// sees them (the benchmark): they get it here, from the program's own assembly, without knowing the
// shell that builds it.
#include "platform/db/Database.h"

#include <QMainWindow>
#include <memory>

class QApplication;

namespace app {

// The program's look on the application object, as the program sets it at start: Qt's own texts in
// Italian, the Italian locale, the icon theme, the window icon.
void applyProgramLook(QApplication& application);

// The main window (menus, toolbar, status bar, the area for child windows) on `database`, loaded as
// at start with its settings, counters and company rows; not yet shown.
std::unique_ptr<QMainWindow> makeProgramMainWindow(db::DatabasePtr database);

} // namespace app
