#include "Startup.h"

#include "Form1.h"
#include "Lamain.h"
#include "platform/db/Database.h"
#include "platform/money/Money.h"
#include "platform/system/AppSettings.h"
#include "platform/system/FreedMemory.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/StartReport.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/DataErrors.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/ProgramStyle.h"
#include "platform/ui/Translations.h"
#include "platform/ui/WarmUp.h"
#include "platform/ui/Windows.h"
#include "registerWindows.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace shell {

namespace {

constexpr int kSplashPause = 1200; // ms

void refuseSecondCopy() {
    ui::Messages::show(QStringLiteral("Ambrevo LINDRO 2 è già in esecuzione !"), ui::Buttons::Ok,
                       ui::Icon::Critical, QStringLiteral("ATTENZIONE"));
}

void reportDatabaseFailure(const QString& fileName, const QString& detail) {
    ui::Messages::show(
        QStringLiteral("Impossibile aprire il file di dati \"%1\".\n%2\n\nIl programma verrà chiuso.")
            .arg(fileName, detail),
        ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Attenzione"));
}

// Every journal is folded back into its file, so that the file alone holds every row (users back up
// by copying it). One that cannot be folded (a full disk) keeps the rows beside the file: the user is
// told where they are, with a box at a normal end and on the error output when the system ends the
// program, whose ending no box may hold up.
void foldJournalsAtEnd(bool endedBySystem) {
    for (const db::DbError& e : db::Database::foldAllJournals()) {
        if (endedBySystem)
            std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        else
            ui::Messages::show(e.text(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Attenzione"));
    }
}

// Asked by the benchmark (bench/startup.cpp) through sys::kReportStart: once the main window is shown
// and painted and the event loop has nothing left to do, the program gives the start-up report
// (sys::reportStartAndExit) and ends at once, its files untouched since the start.
void reportWhenShown(const Startup& startup) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, qApp, [&startup, poll] {
        Lamain* main = startup.mainWindow();
        if (!main || !main->isVisible() || !main->windowHandle() || !main->windowHandle()->isExposed())
            return;
        poll->stop();
        // A zero timer runs once the events already waiting, the painting among them, are done.
        QTimer::singleShot(0, qApp, [] { sys::reportStartAndExit(); });
    });
    poll->start();
}

} // namespace

void applyProgramLook(QApplication& app) {
    ui::installItalianTranslations(app);
    // Numbers and dates are formatted through money::italian(), passed explicitly; the default locale
    // is set as well so that Qt's own widgets (date editors, spin boxes) read the Italian way.
    QLocale::setDefault(money::italian());
    ui::chooseIconTheme();
    ui::installProgramStyle();
    QApplication::setWindowIcon(ui::programIcon());
    // The painting splits every fill taller than a few dozen lines (a tab page's frame, a group box's
    // sides) into pieces for the threads of the global pool, waking each in turn and waiting for them:
    // for the windows of this program the waking costs more than the filling saves. One thread of the
    // pool, kept once started, takes the pieces; nothing else of the program uses that pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    sys::keepFreedMemoryForReuse();
}

int runApplication(int argc, char** argv, const std::function<void()>& registerSubsystemWindows) {
    ui::Application app(argc, argv);
    // The program ends only through its own closing; the splash closing must not end it.
    app.setQuitOnLastWindowClosed(false);
    applyProgramLook(app);

    registerWindows();
    registerSubsystemWindows();

    sys::SingleInstance copy;
    Startup startup(copy);
    // Ended by the system (logout, shutdown, kill, Ctrl+C): the program closes as Uscita does, without
    // questions, so that the journals are folded back into the database files and the lock goes.
    // Typing not yet saved is not saved; nothing half-written is left, as every write is a transaction.
    sys::TerminationSignals ending;
    QObject::connect(&ending, &sys::TerminationSignals::endRequested, &app, [&startup] {
        if (Lamain* main = startup.mainWindow())
            main->endProgram(0);
        else
            QCoreApplication::exit(0);
    });
    if (qEnvironmentVariableIsSet(sys::kReportStart)) reportWhenShown(startup);
    if (!startup.run()) return startup.exitCode();
    // A signal that came during the start-up ended its waits but must still end the program.
    if (ending.requested()) {
        startup.mainWindow()->endProgram(0);
        foldJournalsAtEnd(true);
        return 0;
    }
    const int code = app.exec();
    foldJournalsAtEnd(ending.requested());
    return code;
}

Startup::Startup(sys::SingleInstance& copy) : m_copy(copy) {}

Startup::~Startup() = default;

bool Startup::run() {
    if (!m_copy.tryAcquire()) {
        refuseSecondCopy();
        m_exitCode = kEndedNormally;
        return false;
    }

    if (qEnvironmentVariableIsEmpty("AMBREVO_NO_SPLASH")) {
        m_splash = std::make_unique<Form1>();
        m_splash->show();
        for (int i = 0; i < 2; ++i) {
            m_splash->repaint();
            QCoreApplication::processEvents();
        }
    }

    if (!openDatabases()) return false;

    try {
        m_main = std::make_unique<Lamain>(db::Database::open(schema::kAmbrevoFile));
        if (!m_main->load()) {
            m_main.reset();
            m_splash.reset();
            m_exitCode = kEndedNormally;
            return false;
        }
    } catch (const db::DbError& e) {
        m_main.reset();
        m_splash.reset();
        reportDatabaseFailure(schema::kAmbrevoFile, e.text());
        m_exitCode = kDatabaseFailure;
        return false;
    }

    pauseOnSplash();
    m_splash.reset();
    // Without a window manager to maximise it, the window still covers the screen's free area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();

    if (sys::AppSettings::showTipsAtStartup() && ui::Windows::isRegistered(QStringLiteral("frmTip")))
        ui::Windows::openByName(QStringLiteral("frmTip"));
    return true;
}

bool Startup::openDatabases() {
    QString current = schema::kAmbrevoFile;
    try {
        schema::openAmbrevo();
        current = schema::kFormatiFile;
        schema::openFormati();
        return true;
    } catch (const db::DbError& e) {
        m_splash.reset();
        reportDatabaseFailure(current, e.text());
    } catch (const std::exception& e) {
        m_splash.reset();
        reportDatabaseFailure(current, QString::fromLocal8Bit(e.what()));
    }
    m_exitCode = kDatabaseFailure;
    return false;
}

void pauseWhileSplashShows() {
    ui::warmUpNow();
    QEventLoop pause;
    QTimer::singleShot(kSplashPause, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
}

void Startup::pauseOnSplash() {
    if (m_splash) pauseWhileSplashShows();
}

} // namespace shell
