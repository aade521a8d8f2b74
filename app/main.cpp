#include "documents/invoice/registerWindows.h"
#include "shell/Registrations.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    return shell::runApplication(argc, argv, [] {
        tables::registerWindows();
        invoice::registerWindows();
    });
}
