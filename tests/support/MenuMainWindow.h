#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>

// A main window with the given menu titles ("&Tabelle") and an area for child windows: the windows
// the registry opens while it lives are its children, as in the program.
class MenuMainWindow {
public:
    explicit MenuMainWindow(const QStringList& titles);
    ~MenuMainWindow();
    MenuMainWindow(const MenuMainWindow&) = delete;
    MenuMainWindow& operator=(const MenuMainWindow&) = delete;

    // Opens a registered window and waits until the focus is inside its frame; nullptr when it never is.
    QWidget* open(const QString& className);
    // The menu whose title's letter is the key; nullptr for none.
    QMenu* menu(int key) const { return m_menus.value(key); }

private:
    QMainWindow m_window;
    QHash<int, QMenu*> m_menus;
};
