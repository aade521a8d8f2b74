#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;

namespace shell {

// Makes the main window's menu shortcuts act from anywhere in the frame, even where the focused
// widget would take the key for itself: a text field takes Ctrl+A, Ctrl+E, Ctrl+K, Ctrl+U, Ctrl+D
// and Ctrl+W, and a child window's frame takes Ctrl+F4 and Ctrl+W to close itself.
//
// It watches every key of the application. When a key is one of the menu's shortcuts and the main
// window or one of its children has the focus (no modal dialog, no open popup), the key goes no
// further and the menu item runs once its key press has been consumed.
class ShortcutRouter : public QObject {
    Q_OBJECT
public:
    explicit ShortcutRouter(QWidget* mainWindow);
    ~ShortcutRouter() override;

    // Routes the action's shortcut to it.
    void add(QAction* action);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QAction* actionFor(const QKeyEvent& key) const;
    bool insideMainWindow(QObject* receiver) const;

    QPointer<QWidget> m_main;
    QHash<int, QPointer<QAction>> m_actions; // combined key code -> action
    int m_swallow = 0;                       // the key press that follows a routed shortcut
    QPointer<QAction> m_pending;             // its action, run when that key press arrives
};

} // namespace shell
