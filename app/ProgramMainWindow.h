#pragma once
// The program's main window as the program starts it, for the tools that show windows as the user
// sees them (the benchmark): they get it here, from the program's own assembly, without knowing the
// shell that builds it.
#include "platform/db/Database.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <memory>

class QApplication;

namespace app {

// The program's look on the application object, as the program sets it at start: Qt's own texts in
// Italian, the Italian locale, the icon theme, the window icon.
void applyProgramLook(QApplication& application);

// The main window (menus, toolbar, status bar, the area for child windows) on `database`, loaded as
// at start with its settings, counters and company rows; not yet shown.
std::unique_ptr<QMainWindow> makeProgramMainWindow(db::DatabasePtr database);

// What the program does between making its main window and showing it: the splash's pause, the main
// window's warm-up running meanwhile.
void pauseAsAtStart();

// The shortcut of the menu command that opens the window of class `className`; empty when no command
// with a shortcut opens it.
QKeySequence commandKeyOf(const QString& className);

} // namespace app
