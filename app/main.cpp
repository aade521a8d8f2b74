#include "accounts/registerWindows.h"
#include "documents/layouts/registerWindows.h"
#include "products/registerWindows.h"
#include "shell/Startup.h"
#include "tables/registerWindows.h"

int main(int argc, char** argv) {
    return shell::runApplication(argc, argv, [] {
        tables::registerWindows();
        products::registerWindows();
        layouts::registerWindows();
        accounts::registerWindows();
    });
}
