#include "platform/ui/ChildFrame.h"

#include "platform/ui/Windows.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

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
            QTimer::singleShot(0, sub, [sub] { sub->show(); });
        }
        QTimer::singleShot(0, window, [] { Windows::cascade(); });
        deleteLater();
        return false;
    }
};

} // namespace

void makeFixedChild(QWidget* window) {
    window->setWindowFlags(window->windowFlags() | FrameFlags);
    new FirstShow(window);
}

void closeWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace ui
