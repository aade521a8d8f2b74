#include "contacts/registerWindows.h"
#include "platform/ui/TextPrompt.h"
#include "shell/Registrations.h"
#include "shell/Startup.h"
#include "shell/boxinputta.h"

int main(int argc, char** argv) {
    return shell::runApplication(argc, argv, [] {
        tables::registerWindows();
        contacts::registerWindows();
        ui::TextPrompt::setProvider(&boxinputta::ask);
    });
}
