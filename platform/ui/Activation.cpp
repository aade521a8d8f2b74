#include "platform/ui/Activation.h"

#include <QEvent>
#include <QMdiArea>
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
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) watchFrame();
        if (event->type() == QEvent::WindowActivate && m_window->isWindow()) m_handler();
        return false;
    }

private:
    // In the MDI area the sub-window's activation is the window's.
    void watchFrame() {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        m_frame = sub;
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (!area || area == m_area) return;
        m_area = area;
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active && active == m_frame) m_handler();
        });
        if (area->activeSubWindow() == sub) m_handler();
    }

    QWidget* m_window;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QMdiArea> m_area;
    std::function<void()> m_handler;
};

} // namespace

void onActivated(QWidget* window, std::function<void()> handler) {
    new ActivationWatcher(window, std::move(handler));
}

} // namespace ui
