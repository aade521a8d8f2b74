#pragma once

#include <QApplication>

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

} // namespace ui
