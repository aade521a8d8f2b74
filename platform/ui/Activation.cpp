#include "platform/ui/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Watches the window and, once it sits in one, its MDI sub-window frame: the area's change of
// active sub-window is handed to subWindowActivated().
class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget* window, std::function<void()> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler)) {
        window->installEventFilter(this);
    }

protected:
    virtual void subWindowActivated(QMdiSubWindow* active) = 0;

    // Follows the window into its sub-window and area; the sub-window active now is reported at once.
    void watchFrame() {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        m_frame = sub;
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (!area || area == m_area) return;
        m_area = area;
        connect(area, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* active) { subWindowActivated(active); });
        subWindowActivated(area->activeSubWindow());
    }

    QWidget* m_window;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QMdiArea> m_area;
    std::function<void()> m_handler;
};

// Every activation of the window or of its sub-window.
class ActivationWatcher : public FrameWatcher {
public:
    using FrameWatcher::FrameWatcher;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) watchFrame();
        if (event->type() == QEvent::WindowActivate && m_window->isWindow()) m_handler();
        return false;
    }

private:
    void subWindowActivated(QMdiSubWindow* active) override {
        if (active && active == m_frame) m_handler();
    }
};

// As ActivationWatcher, but only for a change of the active window: an MDI area reports the
// deactivation of the whole frame (a dialog opening) as no active sub-window, which is ignored; a
// top-level window ignores the activation that ends a modal dialog.
class ReturnWatcher : public FrameWatcher {
public:
    using FrameWatcher::FrameWatcher;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) watchFrame();
        if (!m_window->isWindow()) return false;
        if (event->type() == QEvent::WindowDeactivate) {
            QWidget* modal = QApplication::activeModalWidget();
            m_toDialog = modal && modal != m_window;
        } else if (event->type() == QEvent::WindowActivate) {
            if (!m_toDialog) m_handler();
            m_toDialog = false;
        }
        return false;
    }

private:
    void subWindowActivated(QMdiSubWindow* active) override {
        if (!active) return;
        const bool mine = active == m_frame;
        if (mine && !m_wasActive) m_handler();
        m_wasActive = mine;
    }

    bool m_wasActive = false;
    bool m_toDialog = false;
};

// Follows the focus inside a frame and gives it back when the frame is active again.
class FocusKeeper : public QObject {
public:
    FocusKeeper(QMdiSubWindow* frame, QMdiArea* area) : QObject(frame), m_frame(frame) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_frame->isAncestorOf(now)) m_last = now;
        });
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active == m_frame) giveBack();
        });
    }

private:
    void giveBack() {
        QWidget* last = m_last;
        if (!last || last->hasFocus() || !last->isVisible() || !last->isEnabled() ||
            !m_frame->isAncestorOf(last) || last->focusPolicy() == Qt::NoFocus)
            return;
        last->setFocus(Qt::ActiveWindowFocusReason);
    }

    QMdiSubWindow* m_frame;
    QPointer<QWidget> m_last;
};

} // namespace

void keepFocusOnReturn(QMdiSubWindow* frame) {
    if (QMdiArea* area = frame ? frame->mdiArea() : nullptr) new FocusKeeper(frame, area);
}

void returnToOpenerOnClose(QWidget* window, QWidget* opener) {
    if (!window || !opener || opener == window) return;
    static QHash<QObject*, QPointer<QWidget>> openers;
    const bool watched = openers.contains(window);
    openers.insert(window, opener);
    if (watched) return;
    // The window's frame has already given way (the MDI area activated the next window in its
    // history) when the window itself is destroyed: the opener is activated over that choice.
    QObject::connect(window, &QObject::destroyed, [](QObject* gone) {
        const QPointer<QWidget> back = openers.take(gone);
        if (!back) return;
        auto* sub = qobject_cast<QMdiSubWindow*>(back->parentWidget());
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (area) {
            if (sub->isVisible()) area->setActiveSubWindow(sub);
        } else if (back->isVisible()) {
            back->activateWindow();
        }
    });
}

void onReturnedTo(QWidget* window, std::function<void()> handler) {
    new ReturnWatcher(window, std::move(handler));
}

void onActivated(QWidget* window, std::function<void()> handler) {
    new ActivationWatcher(window, std::move(handler));
}

} // namespace ui
