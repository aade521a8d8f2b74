/*
 * Turns a row of the command table, or the key of a status-bar panel, into an action. run()
 * switches on the kind of the command; the cases that open windows go through open() or
 * openCalendar(), and the others call a helper or the window registry. The main window is held by
 * a guarded pointer, while the data control is a plain reference that must outlive the runner.
 * Problems met while starting a program or finding the help file are told to the user here, and
 * run() returns nothing to its caller.
 */
#include "CommandRunner.h"

#include "GuidaInLinea.h"
#include "platform/db/Recordset.h"
#include "platform/report/Printer.h"
#include "platform/system/Programs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/FieldPreset.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Windows.h"

namespace shell {

CommandRunner::CommandRunner(QWidget* mainWindow, db::Recordset& data) : m_main(mainWindow), m_data(data) {}

QString CommandRunner::calculatorMissingMessage() {
    return QStringLiteral("Il file relativo alla Calcolatrice - sia essa quella standard di Windows \r\n"
                          "o una qualsiasi altra a discrezione dell'utente - deve assolutamente chiamarsi "
                          "'CALC.EXE'\r\n"
                          "ed essere localizzato nella Cartella C:\\Windows\r\n"
                          " \r\n"
                          "Assicurarsi che detto file sia presente e riprovare a\r\n"
                          "lanciare l'applicazione.\r\n");
}

// There is no default case, so a compiler that checks switches over enumerations can point out a
// kind that is not handled here.
void CommandRunner::run(const Command& command) {
    switch (command.kind) {
    case CommandKind::Separator:
        return;
    case CommandKind::Open:
        open(command.window);
        return;
    case CommandKind::CloseThenOpen: {
        // Set here as well as in open(), so that the hourglass also covers the closing of the
        // windows.
        ui::BusyPointer hourglass(m_main);
        for (const QString& name : command.closeFirst)
            ui::Windows::closeByName(name);
        // Runs whatever came of the closings: nothing here makes the opening depend on them.
        open(command.window);
        return;
    }
    case CommandKind::OpenGroup: {
        ui::BusyPointer hourglass(m_main);
        for (const QString& name : ui::Windows::group(command.window))
            ui::Windows::openByName(name);
        return;
    }
    case CommandKind::CloseGroup: {
        ui::BusyPointer hourglass(m_main);
        // Each by itself: a window that refuses to close stays open and the others still close.
        for (const QString& name : ui::Windows::group(command.window))
            ui::Windows::closeByName(name);
        return;
    }
    case CommandKind::Calendar:
        openCalendar(QStringLiteral("nessuno"));
        return;
    case CommandKind::Calculator:
        startCalculator();
        return;
    case CommandKind::Editor:
        startEditor();
        return;
    case CommandKind::PrinterSetup:
        choosePrinter();
        return;
    case CommandKind::Help:
        showHelp();
        return;
    case CommandKind::Cascade:
        ui::Windows::cascade();
        return;
    case CommandKind::Tile:
        ui::Windows::tile();
        return;
    case CommandKind::Exit:
        // The pointer becomes null when the main window is destroyed, hence the test.
        if (m_main) m_main->close();
        return;
    }
}

void CommandRunner::runPanel(const QString& key) {
    if (key == QLatin1String("ladata")) {
        // Same dialog as the menu's calendar, but in the mode whose OK sets the computer's date.
        openCalendar(QStringLiteral("barra"));
    } else if (key == QLatin1String("iltime")) {
        open(QStringLiteral("loriolo"));
    } else if (key == QLatin1String("euroval")) {
        // Unlike the menu item, this way leaves the products and price-list windows open.
        open(QStringLiteral("Confi"));
    }
}

void CommandRunner::open(const QString& className) {
    ui::BusyPointer hourglass(m_main);
    ui::Windows::openByName(className);
}

void CommandRunner::openCalendar(const QString& mode) {
    ui::BusyPointer hourglass(m_main);
    // The preset carries the mode word for the hidden box `Text2`. It is a named object so that it
    // still exists while the next line opens the dialog; a temporary would be gone by then.
    ui::FieldPreset preset(QStringLiteral("Calendario"), QStringLiteral("Text2"), mode);
    ui::Windows::openByName(QStringLiteral("Calendario"));
}

void CommandRunner::startCalculator() {
    ui::BusyPointer hourglass(m_main);
    // Only a missing file brings up the message; the other results of start() pass in silence.
    if (sys::Programs::start(sys::Programs::calculator()) == sys::Programs::FileNotFound)
        ui::Messages::refuse(calculatorMissingMessage());
}

void CommandRunner::startEditor() {
    ui::BusyPointer hourglass(m_main);
    QString commandLine;
    try {
        // The row is read again at each use, so a path just saved in the settings window counts at
        // once. The data control stays on `configura` afterwards.
        m_data.setRecordSource(QStringLiteral("configura"));
        m_data.refresh();
        // No row, and a path made of blanks, both leave the command line empty and end in the
        // message below.
        if (m_data.hasCurrent()) commandLine = m_data.text(QStringLiteral("percorso")).trimmed();
    } catch (const db::DbError&) {
        return;
    }
    // The path is asked for where it is used: the settings are stored without it.
    if (commandLine.isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Inserire percorso per l'Editor di testo !"));
        return;
    }
    switch (sys::Programs::start(commandLine)) {
    case sys::Programs::FileNotFound:
        ui::Messages::refuse(QStringLiteral("File non trovato !"));
        break;
    case sys::Programs::AccessDenied:
    case sys::Programs::PathNotFound:
        ui::Messages::refuse(QStringLiteral("Percorso non valido !"));
        break;
    // A successful start ends here, as do the results that have no message of their own.
    default:
        break;
    }
}

void CommandRunner::choosePrinter() {
    const QString chosen = ui::CommonDialogs::choosePrinter(m_main, report::defaultPrinter());
    // An empty name means that no printer was chosen, and the default printer stays as it was.
    if (!chosen.isEmpty()) report::setDefaultPrinter(chosen);
}

void CommandRunner::showHelp() {
    // Checked before the window is opened, so a missing help file gives the message and no empty
    // window.
    if (GuidaInLinea::helpFile().isEmpty()) {
        ui::Messages::refuse(QStringLiteral("Impossibile trovare il file della guida in linea \"%1\" !")
                                 .arg(GuidaInLinea::kFileName));
        return;
    }
    // Must be read before the opening, after which an instance exists in either case and the two
    // could not be told apart.
    const bool wasOpen = ui::Windows::instance<GuidaInLinea>() != nullptr;
    GuidaInLinea* help = ui::Windows::open<GuidaInLinea>();
    // Opened over most of the main window, to be read; an open one keeps the size the user gave it.
    if (!wasOpen) ui::Windows::fitToArea(help);
}

} // namespace shell
