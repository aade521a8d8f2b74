#pragma once

#include "platform/ui/WaitCursor.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QMdiArea;

namespace ui {

// How a window opens: as a child of the main window, or as a modal dialog run to its end. The window
// registry and the main window's command table both speak in these terms.
enum class Opening { Modeless, Modal };

// How a registered window class opens, and the group of windows it belongs to (windows of one group
// open and close together, in the order they were registered; "" for none).
struct WindowOptions {
    Opening opening = Opening::Modeless;
    QString group;
    // A task window long to build is built ahead of its opening (see Windows::buildingAhead).
    bool builtAhead = false;
};

// The registry of the application's windows: one global instance per window class, created on first
// use and destroyed when it closes.
//
// A window's slot is keyed by its class name, which also becomes its objectName. Task windows open as
// sub-windows of the main window's MDI area (as top-level windows when there is none, as in tests);
// modal dialogs run with exec() and are destroyed as soon as they close, so every opening starts from
// their design values. The hourglass pointer shows while a window is being built.
//
// A task window registered with `builtAhead` is built before the user asks for it, hidden, while the
// program waits anyway: in the warm-up of the main window (ui::warmUpWhenShown), and again once the
// open one has closed and the user has left the program alone a moment. Its opening then takes the
// window built and only gives it its data and shows it. While it is being built ahead,
// buildingAhead() is true: its constructor leaves out reading its data and hands what reads it to
// openWhenTaken(). That runs when an opening takes the window and tells whether the window is still
// good for the data in use; when it is not, the window is dropped and a new one built as usual.
class Windows {
public:
    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();
    static void setMainWindow(QWidget* window);
    static QWidget* mainWindow();

    // The registry key of a window class: its class name without namespace.
    template <class T> static QString className();

    // Brings the open instance to the front without reloading it, or creates, shows and returns a new one.
    template <class T> static T* open();
    // The open instance, or nullptr.
    template <class T> static T* instance();
    // Closes the instance through its own close event. False when the window refused to close.
    template <class T> static bool close();
    // Creates the dialog, runs it modally and destroys it; returns exec()'s result.
    template <class T> static int exec();
    // As exec(), with the caller setting the dialog's controls before it shows.
    template <class T> static int execWith(const std::function<void(T&)>& setup);
    // Makes a class known by name to openByName() and the command table:
    //     Windows::registerWindow<Confi>({.opening = Opening::Modal});
    template <class T> static void registerWindow(const WindowOptions& options = {});

    // Registering a name again replaces its factory and options; the name keeps its place in order.
    static void registerFactory(const QString& className, std::function<QWidget*()> factory,
                                const WindowOptions& options = {});
    static bool isRegistered(const QString& className);
    // Builds the window of a class registered with `builtAhead`, unless one is built or open.
    static void buildAhead(const QString& className);
    static bool buildingAhead();
    static void openWhenTaken(std::function<bool()> open);
    // How a registered window opens; none for a name never registered.
    static std::optional<Opening> opening(const QString& className);
    // The class names registered with that group, in the order they were registered.
    static QStringList group(const QString& name);
    // Opens a registered window; a modal one runs to its end and nullptr is returned.
    static QWidget* openByName(const QString& className);
    static bool closeByName(const QString& className);
    static QWidget* instanceByName(const QString& className);
    // The task window the user is in: the active sub-window's window, or the active top-level window
    // when there is no MDI area; nullptr when none is.
    static QWidget* activeWindow();
    // Closes every open window; false, with the rest left open, as soon as one refuses.
    static bool closeAll();

    // Gives an open window most of the main window's free area (nine tenths of each side, centred),
    // for windows that are read rather than filled in: the print preview, the help.
    static void fitToArea(QWidget* window);

    static void cascade();
    // One sub-window above the other, each as wide as the frame.
    static void tile();

private:
    static QWidget* find(const QString& className);
    static void bringToFront(QWidget* window);
    static void adopt(QWidget* window, const QString& className);
    // The window built ahead for the class, given its data; nullptr when there is none, or none good.
    static QWidget* takeBuiltAhead(const QString& className);
    static int execDialog(QDialog* dialog, const QString& className);
    static QDialog* createDialog(const std::function<QWidget*()>& factory, const QString& className);
};

template <class T> QString Windows::className() {
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    return name.section(QStringLiteral("::"), -1);
}

template <class T> T* Windows::open() {
    const QString name = className<T>();
    if (QWidget* existing = find(name)) {
        bringToFront(existing);
        return qobject_cast<T*>(existing);
    }
    WaitCursor hourglass;
    QWidget* ahead = takeBuiltAhead(name);
    T* window = qobject_cast<T*>(ahead);
    if (!window) {
        delete ahead;
        window = new T;
    }
    adopt(window, name);
    return window;
}

template <class T> T* Windows::instance() {
    return qobject_cast<T*>(find(className<T>()));
}

template <class T> bool Windows::close() {
    return closeByName(className<T>());
}

template <class T> int Windows::exec() {
    return execWith<T>([](T&) {});
}

template <class T> int Windows::execWith(const std::function<void(T&)>& setup) {
    const QString name = className<T>();
    QDialog* dialog = createDialog([] { return new T; }, name);
    setup(*static_cast<T*>(dialog));
    return execDialog(dialog, name);
}

template <class T> void Windows::registerWindow(const WindowOptions& options) {
    registerFactory(
        className<T>(), [] { return new T; }, options);
}

} // namespace ui
