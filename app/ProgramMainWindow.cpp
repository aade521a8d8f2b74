#include "ProgramMainWindow.h"

#include "shell/Lamain.h"

namespace app {

std::unique_ptr<QMainWindow> makeProgramMainWindow(db::DatabasePtr database) {
    auto main = std::make_unique<shell::Lamain>(std::move(database));
    main->load();
    return main;
}

} // namespace app
