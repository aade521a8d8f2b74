#include "ProgramMainWindow.h"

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

} // namespace app
