/*
 * Forwards the look, the main window's creation and the splash pause to the shell, and looks up
 * shortcuts in its command table.
 */
#include "ProgramMainWindow.h"

#include "shell/Commands.h"
#include "shell/Lamain.h"
#include "shell/Startup.h"

namespace app {

void applyProgramLook(QApplication& application) {
    shell::applyProgramLook(application);
}

std::unique_ptr<QMainWindow> makeProgramMainWindow(db::DatabasePtr database) {
    auto main = std::make_unique<shell::Lamain>(std::move(database));
    main->load();
    return main;
}

void pauseAsAtStart() {
    shell::pauseWhileSplashShows();
}

// Commands without a shortcut are skipped, so a later one opening the same window can still supply
// it.
QKeySequence commandKeyOf(const QString& className) {
    for (const shell::Command& c : shell::commands())
        if (c.window == className && !c.shortcut.isEmpty()) return QKeySequence(c.shortcut);
    return {};
}

} // namespace app
