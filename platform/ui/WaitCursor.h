#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

// The hourglass pointer for the lifetime of the object: shown while a window opens or a long
// operation runs, and restored however the scope is left. While no window of the program is on
// screen yet (the tip of the day opening at start) there is nothing to show it over, and it is not
// set: loading the pointer's pictures from the desktop's theme would only delay the first window.
class WaitCursor {
public:
    WaitCursor() : m_set(anyWindowOnScreen()) {
        if (m_set) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_set) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    static bool anyWindowOnScreen() {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](const QWindow* w) { return w->isVisible() && w->isExposed(); });
    }
    bool m_set;
};

// The hourglass over one window only, for the lifetime of the object: the main window shows it while a
// command opens a window, and a modal dialog opened meanwhile keeps its ordinary pointer.
class BusyPointer {
public:
    explicit BusyPointer(QWidget* window) : m_window(window) {
        if (m_window) m_window->setCursor(Qt::WaitCursor);
    }
    ~BusyPointer() {
        if (m_window) m_window->unsetCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace ui
