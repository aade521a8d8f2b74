#include "platform/ui/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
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
            if (!now || !m_frame->isAncestorOf(now)) return;
            m_last = now;
            m_handedOver = false;
        });
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active == m_frame) giveBack();
        });
    }

    void replace(QWidget* was, QWidget* instead) {
        if (m_last != was || !m_frame->isAncestorOf(instead)) return;
        m_last = instead;
        m_handedOver = true;
    }

private:
    void giveBack() {
        const QPointer<QWidget> last = m_last;
        // Where the user was before a command took the keys through its button: the page it is on
        // comes forward again (a print showed the totals meanwhile), and the keys go back there even
        // to a widget the user does not reach by Tab or a click (a page with no box of its own).
        const bool handedOver = std::exchange(m_handedOver, false);
        if (last && handedOver) showPageOf(last, m_frame->widget());
        if (last && !last->hasFocus() && last->isVisible() && last->isEnabled() &&
            m_frame->isAncestorOf(last) && (last->focusPolicy() != Qt::NoFocus || handedOver))
            last->setFocus(Qt::ActiveWindowFocusReason);
        // A window with no box that takes the keys now (every field disabled: an empty archive) keeps
        // them on its frame, where its access keys still work, never on another window's buttons. (The
        // main window's focus widget is the one it gives the keys to, also while it is not active.)
        if (QWidget* now = m_frame->window()->focusWidget();
            !now || (now != m_frame && !m_frame->isAncestorOf(now)))
            m_frame->setFocus(Qt::ActiveWindowFocusReason);
    }

    QMdiSubWindow* m_frame;
    QPointer<QWidget> m_last;
    bool m_handedOver = false; // m_last is the widget giveBackInstead named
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

std::pair<QTabWidget*, QWidget*> tabPageOf(QWidget* widget, QWidget* window) {
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) return {tabs, w};
    }
    return {nullptr, nullptr};
}

bool showPageOf(QWidget* widget, QWidget* window) {
    if (!widget) return false;
    if (auto [tabs, page] = tabPageOf(widget, window);
        !widget->isVisible() && tabs && tabs->isVisible() && tabs->currentWidget() != page &&
        widget->isVisibleTo(page) && tabs->isTabEnabled(tabs->indexOf(page)))
        tabs->setCurrentWidget(page);
    return widget->isVisible();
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
