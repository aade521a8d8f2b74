#pragma once

#include "platform/ui/Windows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

// What a menu item or toolbar button does.
enum class CommandKind {
    Separator,     // a separator line of its menu
    Open,          // opens `window`
    CloseThenOpen, // closes the windows of `closeFirst`, in order, then opens `window`
    OpenGroup,     // opens the windows registered in the group `window`, in their order
    CloseGroup,    // closes them, each by itself
    Calendar,      // the date dialog in its plain mode ("nessuno")
    Calculator,    // starts the calculator
    Editor,        // starts the external text editor of the settings
    PrinterSetup,  // the printer dialog; the choice becomes the default of every later print
    Help,          // the on-line help
    Cascade,
    Tile,
    Exit // closes the main window; its closing question decides
};

struct Menu {
    QString name;    // objectName of the menu
    QString caption; // with the "&" of its access key
};

// One item of the menu bar, or one separator line.
struct Command {
    QString menu;     // objectName of the menu it belongs to
    QString name;     // objectName of its QAction
    QString caption;  // with the "&" of its access key
    QString shortcut; // portable text ("Ctrl+F4"), empty for none
    int toolbar = -1; // index of the `ordinati` button running it, -1 for none
    QString tooltip;  // of that toolbar button
    CommandKind kind = CommandKind::Open;
    QString window; // class name of the window it opens (the group's name for a group command)
    ui::Opening opening = ui::Opening::Modeless; // as the window is registered
    QStringList closeFirst;                      // windows closed before `window` opens
    QString icon;                                // freedesktop name of the toolbar picture
};

// The top menus, left to right.
const QList<Menu>& menus();
// Every menu item, menu by menu in menu order, with the separators where they stand.
const QList<Command>& commands();
// The item of that name, nullptr when there is none.
const Command* command(const QString& name);
// The item run by toolbar button `index`, nullptr for an index without a button.
const Command* toolbarCommand(int index);
// The toolbar buttons from the left, in groups (each inner list is one group).
const QList<QList<int>>& toolbarGroups();

} // namespace shell
