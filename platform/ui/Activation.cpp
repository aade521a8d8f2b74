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

// Where the window went when it stopped being the active one.
enum class Away {
    Nowhere,          // not left since it last became active (or never active yet)
    OtherApplication, // no window of the program is active
    Modal,            // a message box or a dialog over the program
    OtherWindow,      // another window of the program
};

// Read when a window is deactivated: the window taking over is already the active one.
Away awayFrom(const QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window) return Away::Modal;
    return QApplication::activeWindow() ? Away::OtherWindow : Away::OtherApplication;
}

// Runs a window's activation step when the user comes to the window: the first time it is active,
// and each time from another child window of the main window or another window of the program. A
// message box or a dialog closing is no coming to the window: the user answered it without leaving
// the window. Nor is a return from another application.
//
// A top-level window (as in tests) is followed through its own activation; a child window through
// its MDI sub-window becoming the area's active one, and the main window's deactivations, which say
// where the user went meanwhile.
class ActivationWatcher : public QObject {
public:
    ActivationWatcher(QWidget* window, std::function<void()> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
            watchFrame();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        if (event->type() == QEvent::WindowDeactivate) {
            m_away = awayFrom(widget);
        } else if (event->type() == QEvent::WindowActivate && widget == m_window) {
            const bool coming = m_away == Away::Nowhere || m_away == Away::OtherWindow;
            m_away = Away::Nowhere;
            if (coming) m_handler();
        }
        return false;
    }

private:
    // Follows the window into its sub-window and area; the sub-window active now is reported at once.
    void watchFrame() {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        m_frame = sub;
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        if (!area || area == m_area) return;
        m_area = area;
        area->window()->installEventFilter(this);
        connect(area, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* active) { subWindowActivated(active); });
        subWindowActivated(area->activeSubWindow());
    }

    // The area reports the main window's deactivation as no active sub-window, and its activation
    // again as the sub-window active before.
    void subWindowActivated(QMdiSubWindow* active) {
        if (!active) return;
        const bool mine = active == m_frame;
        const bool coming = mine && (!m_wasActive || m_away == Away::OtherWindow);
        m_wasActive = mine;
        m_away = Away::Nowhere;
        if (coming) m_handler();
    }

    QWidget* m_window;
    std::function<void()> m_handler;
    QPointer<QMdiSubWindow> m_frame;
    QPointer<QMdiArea> m_area;
    bool m_wasActive = false;
    Away m_away = Away::Nowhere;
};

// Follows the focus inside a frame and gives it back when the frame is active again.
class FocusKeeper : public QObject {
public:
    FocusKeeper(QMdiSubWindow* frame, QMdiArea* area) : QObject(frame), m_frame(frame) {
        setObjectName(QStringLiteral("focusKeeper"));
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_frame->isAncestorOf(now)) m_last = now;
        });
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active == m_frame) giveBack();
        });
    }

    void replace(QWidget* was, QWidget* instead) {
        if (m_last == was && m_frame->isAncestorOf(instead)) m_last = instead;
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

void giveBackInstead(QWidget* was, QWidget* instead) {
    for (QWidget* w = was ? was->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
            if (auto* keeper =
                    frame->findChild<FocusKeeper*>(QStringLiteral("focusKeeper"), Qt::FindDirectChildrenOnly))
                keeper->replace(was, instead);
            return;
        }
    }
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

void onActivated(QWidget* window, std::function<void()> handler) {
    new ActivationWatcher(window, std::move(handler));
}

} // namespace ui
