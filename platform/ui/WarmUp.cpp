#include "platform/ui/WarmUp.h"

#include "platform/ui/Icons.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace ui {

namespace {

// How long the main window stays on screen, untouched, before the first piece: its first painting
// and the start's last events are done by then, and a user has not yet chosen a window to open.
constexpr int kAfterShownMs = 200;
// How often a window not yet on screen is looked at again.
constexpr int kNotShownMs = 50;

bool onScreen(const QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

struct WarmUp {
    QPointer<QWidget> window;
    int next = 0;

    // One piece; false once there is nothing left.
    bool step() {
        static const QStringList names = standardPictureNames();
        if (next < names.size()) {
            icon(names[next++]);
            return true;
        }
        const bool ownPointer =
            window && window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() != Qt::ArrowCursor;
        if (next++ == names.size() && window && !ownPointer && !QApplication::overrideCursor()) {
            // The platform keeps each pointer it has loaded: shown on the window and taken back in the
            // same event, it is never seen. A window that has a pointer of its own (a command under
            // way) is left as it is.
            window->setCursor(Qt::WaitCursor);
            window->unsetCursor();
        }
        return false;
    }
};

void runSteps(const std::shared_ptr<WarmUp>& warm) {
    if (!warm->window) return;
    if (warm->step()) QTimer::singleShot(0, warm->window, [warm] { runSteps(warm); });
}

void waitUntilShown(const std::shared_ptr<WarmUp>& warm) {
    if (!warm->window) return;
    if (!onScreen(warm->window)) {
        QTimer::singleShot(kNotShownMs, warm->window, [warm] { waitUntilShown(warm); });
        return;
    }
    QTimer::singleShot(kAfterShownMs, warm->window, [warm] { runSteps(warm); });
}

} // namespace

void warmUpWhenShown(QWidget* window) {
    auto warm = std::make_shared<WarmUp>();
    warm->window = window;
    QTimer::singleShot(kNotShownMs, window, [warm] { waitUntilShown(warm); });
}

} // namespace ui
