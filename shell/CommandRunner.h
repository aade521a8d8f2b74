#pragma once

#include "Commands.h"

#include <QPointer>
#include <QWidget>

namespace db {
class Recordset;
}

namespace shell {

// Runs the commands of the main window's menus, toolbar and status bar.
//
// Windows are opened by class name through the window registry, with the main window's pointer an
// hourglass while they open (and, for a modal one, until it closes); a class that is not registered
// opens nothing.
class CommandRunner {
public:
    // `data` is the main window's data control; the editor command re-points it at `configura`.
    CommandRunner(QWidget* mainWindow, db::Recordset& data);

    void run(const Command& command);
    // A click on a status-bar panel, by its key: "ladata", "iltime", "euroval"; others do nothing.
    void runPanel(const QString& key);

    // The message shown when the calculator cannot be found.
    static QString calculatorMissingMessage();

private:
    void open(const QString& className);
    void openCalendar(const QString& mode);
    void startCalculator();
    void startEditor();
    void choosePrinter();
    void showHelp();

    QPointer<QWidget> m_main;
    db::Recordset& m_data;
};

} // namespace shell
