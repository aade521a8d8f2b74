#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace ui {

// The hourglass pointer for the lifetime of the object: shown while a window opens or a long
// operation runs, and restored however the scope is left.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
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
