/*
 * Frames, widens and closes task windows, whether held by an MDI sub-window or standing alone; the
 * window's parent tells which. makeFixedChild() sets the window's own flags at once and leaves the
 * sub-window's to a one-time event filter, which acts at the next Show event. It is therefore
 * called before the window is shown.
 */
#include "platform/ui/ChildFrame.h"

#include "platform/ui/Windows.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

constexpr Qt::WindowFlags FrameFlags =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// On the window's first showing: the sub-window's frame loses its size buttons; then the cascade.
class FirstShow : public QObject {
public:
    explicit FirstShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* window = static_cast<QWidget*>(watched);
        window->removeEventFilter(this);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            sub->setWindowFlags(Qt::SubWindow | FrameFlags);
            // Changing the flags of a widget hides it, so the frame is shown again, once the
            // current Show event has been handled.
            QTimer::singleShot(0, sub, [sub] { sub->show(); });
        }
        QTimer::singleShot(0, window, [] { Windows::cascade(); });
        // Deletion waits for the event loop because this object's own eventFilter() is still
        // running.
        deleteLater();
        return false;
    }
};

} // namespace

void makeFixedChild(QWidget* window) {
    window->setWindowFlags(window->windowFlags() | FrameFlags);
    new FirstShow(window);
}

void toggleWidened(QWidget* window, int normalWidth) {
    constexpr int Margin = 13;
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    const int margins = frame->width() - window->width();
    if (window->width() != normalWidth) {
        frame->resize(normalWidth + margins, frame->height());
        return;
    }
    QRect area;
    if (QMdiArea* mdi = sub ? sub->mdiArea() : nullptr)
        area = mdi->viewport()->rect();
    else if (QScreen* screen = window->screen())
        area = screen->availableGeometry();
    if (area.isEmpty()) return;
    // In an area 1000 wide starting at 0, with normalWidth 600 and margins 8, the width is
    // max(608, 987) = 987, and a frame at 200 moves left to 13.
    const int width = std::max(normalWidth + margins, area.width() - Margin);
    const QRect now = frame->geometry();
    // Moved left as far as the new width needs, never past the area's left edge.
    const int left = std::max(area.left(), std::min(now.left(), area.right() + 1 - width));
    frame->setGeometry(left, now.top(), width, now.height());
}

void closeWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace ui
