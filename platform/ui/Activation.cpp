#include "platform/ui/Activation.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Watches the window and, once it sits in one, its MDI sub-window frame for activation.
class ActivationWatcher : public QObject {
public:
    ActivationWatcher(QWidget* window, std::function<void()> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::ParentChange) watchFrame();
        if (watched == m_window && event->type() == QEvent::Show) watchFrame();
        const bool frame = m_frame && watched == m_frame;
        if (event->type() == QEvent::WindowActivate && (frame || (watched == m_window && m_window->isWindow())))
            m_handler();
        return false;
    }

private:
    void watchFrame() {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        if (sub == m_frame) return;
        if (m_frame) m_frame->removeEventFilter(this);
        m_frame = sub;
        if (sub) sub->installEventFilter(this);
    }

    QWidget* m_window;
    QPointer<QMdiSubWindow> m_frame;
    std::function<void()> m_handler;
};

} // namespace

void onActivated(QWidget* window, std::function<void()> handler) {
    new ActivationWatcher(window, std::move(handler));
}

} // namespace ui
