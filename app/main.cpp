/*
 * Starts the shell with a callback that registers the subsystem windows and makes boxinputta and
 * Calendario the text prompt and date picker.
 */
#include "app/ProgramWindows.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/TextPrompt.h"
#include "shell/Calendario.h"
#include "shell/Startup.h"
#include "shell/boxinputta.h"

int main(int argc, char** argv) {
    return shell::runApplication(argc, argv, [] {
        app::registerSubsystemWindows();
        ui::TextPrompt::setProvider(&boxinputta::ask);
        ui::DatePicker::setProvider(&Calendario::show);
    });
}
