#pragma once

#include <functional>
#include <memory>

class QApplication;

namespace sys {
class SingleInstance;
}

namespace shell {

class Form1;
class Lamain;

// The program's entry: the application object, Italian texts, the window registrations (the shell's
// own and those the program hands over for the other subsystems), the start-up and the event loop.
// Returns the program's exit code.
int runApplication(int argc, char** argv, const std::function<void()>& registerSubsystemWindows);

// What every window of the program looks like, set once on the application object: Qt's own texts
// in Italian, the Italian locale, the icon theme, the program's window icon.
void applyProgramLook(QApplication& app);

// The time the splash stays on screen once the main window is made and loaded, the event loop running
// without the user's input: the main window's warm-up (ui::warmUpNow) runs meanwhile, so that the
// first window opened finds it done.
void pauseWhileSplashShows();

// The start-up, once the application object exists and the windows are registered:
// 1. a second copy of the program is refused before anything else (the database is not touched);
// 2. the splash shows (not when the environment variable AMBREVO_NO_SPLASH is set);
// 3. the database files are opened, created when missing (made whole beside their names, then moved
//    there); a file that cannot be opened or is not the program's database (an empty file, one that
//    holds none of its tables) stops the program with a message naming it, and is left as it is;
// 4. the main window loads (settings, counters, company, version check and upgrade);
// 5. after a short pause the splash closes and the main window shows maximised;
// 6. the tip of the day, when the setting asks for it.
class Startup {
public:
    // Exit codes of a start-up that ends the program.
    static constexpr int kEndedNormally = 0;   // a second copy, or a database left at an old version
    static constexpr int kDatabaseFailure = 2; // a database file that cannot be used

    explicit Startup(sys::SingleInstance& copy);
    ~Startup();

    // True when the main window is up and the event loop should run; false when the program ends
    // here, with exitCode().
    bool run();
    int exitCode() const { return m_exitCode; }
    Lamain* mainWindow() const { return m_main.get(); }

private:
    bool openDatabases();
    void pauseOnSplash();

    sys::SingleInstance& m_copy;
    std::unique_ptr<Form1> m_splash;
    std::unique_ptr<Lamain> m_main;
    int m_exitCode = kEndedNormally;
};

} // namespace shell
