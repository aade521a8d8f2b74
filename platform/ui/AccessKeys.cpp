#include "platform/ui/AccessKeys.h"
#include "platform/ui/Activation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace ui {

namespace {

constexpr const char* accessKeysProperty = "ambrevoAccessKeys";

int combinedKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return QKeyCombination(modifiers, Qt::Key(key.key())).toCombined();
}

bool hasAccessKeys(const QWidget* w) {
    return w && w->property(accessKeysProperty).toBool();
}

// The nearest enclosing window that has its access keys installed. The frame of a child window of
// the main window stands for the window it holds: it has the focus when a tab change hid the widget
// that had it.
QWidget* accessWindowOf(QObject* receiver) {
    if (!receiver->isWidgetType()) return nullptr;
    for (auto* w = static_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
        if (hasAccessKeys(w)) return w;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return hasAccessKeys(frame->widget()) ? frame->widget() : nullptr;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// What an Alt key does in a window: press a command, bring a tab forward, or nothing at all when the
// command it names is disabled.
struct Target {
    QAbstractButton* button = nullptr;
    QTabBar* tabBar = nullptr;
    int tab = -1;
    bool claimed = false;
};

// A button of the window that the key presses, as the window offers it: shown, or on a tab page not
// shown, whose tab can be brought forward.
bool offered(QAbstractButton* button, QWidget* window) {
    if (button->isVisibleTo(window) && button->isVisible()) return true;
    const auto [tabs, page] = tabPageOf(button, window);
    return tabs && tabs->isVisible() && button->isVisibleTo(page) && tabs->isTabEnabled(tabs->indexOf(page));
}

// In order: a command shown and enabled, a tab whose caption names the key (a tab caption takes its
// letter from the main menu while the window is active), an enabled command on a page not shown,
// and last a disabled command, which takes the key and does nothing.
Target targetFor(QWidget* window, int key) {
    Target hidden;
    Target disabled;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->shortcut().isEmpty() || button->shortcut()[0].toCombined() != key) continue;
        if (accessWindowOf(button) != window || !offered(button, window)) continue;
        if (!button->isEnabled()) {
            disabled.claimed = true;
            continue;
        }
        if (button->isVisible()) return {.button = button, .claimed = true};
        if (!hidden.button) hidden = {.button = button, .claimed = true};
    }
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (accessWindowOf(bar) != window || !bar->isVisible() || !bar->isEnabled()) continue;
        for (int i = 0; i < bar->count(); ++i) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(bar->tabText(i));
            if (bar->isTabEnabled(i) && bar->isTabVisible(i) && !mnemonic.isEmpty() &&
                mnemonic[0].toCombined() == key)
                return {.tabBar = bar, .tab = i, .claimed = true};
        }
    }
    return hidden.claimed ? hidden : disabled;
}

// The widget that has the focus in the window of `w`, or will have it when that window is active
// again: a message box just closed leaves the window inactive until the window system activates it.
QWidget* focusIn(const QWidget* w) {
    return w->window()->focusWidget();
}

// Moves the focus from where the user is typing to the command, as a click on it does, so that the
// box's leave rules run before the command sees its text. Returns the box left, or nullptr when none
// was; `refused` is set when a leave rule kept the focus in its box (it refused the text): the
// command does not run.
QWidget* leaveFocusedBox(QWidget* window, QAbstractButton* command, bool* refused) {
    *refused = false;
    QWidget* box = QApplication::focusWidget();
    if (!box || box == command || !window->isAncestorOf(box)) return nullptr;
    command->setFocus(Qt::ShortcutFocusReason);
    *refused = focusIn(box) == box;
    return box;
}

// Where the keys go back to once a command is done: the box the user left, or for the editor of a
// list's cell (which leaving it closed) the list, where the cursor stays on that cell.
QWidget* placeOf(QWidget* box) {
    QWidget* viewport = box ? box->parentWidget() : nullptr;
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport ? view : box;
}

// Runs what the key names, once the key has been delivered, so that a message it shows does not run
// inside the key's delivery. A command that leaves the focus where the key put it (on itself: a
// refusal that names no box, a question answered No, a command that does not move the cursor) gives
// it back to the box the user was typing in, with its colour and caret, and that box's tab page when
// the command showed another, so that the next key goes there; one that opened another window (a
// preview) leaves that window in front with the keys, and the user's page and box come back when the
// user returns to the command's window.
void runLater(QWidget* window, const Target& target) {
    QTimer::singleShot(0, window,
                       [window, button = QPointer<QAbstractButton>(target.button),
                        bar = QPointer<QTabBar>(target.tabBar), tab = target.tab] {
                           if (bar) {
                               // The key of the tab already showing acts as a click on it: its window
                               // may take the user back into the page.
                               if (bar->currentIndex() == tab)
                                   emit bar->tabBarClicked(tab);
                               else if (bar->isTabEnabled(tab))
                                   bar->setCurrentIndex(tab);
                               return;
                           }
                           if (!button || !button->isEnabled()) return;
                           if (auto [tabs, page] = tabPageOf(button, window);
                               tabs && tabs->currentWidget() != page)
                               tabs->setCurrentWidget(page);
                           bool refused = false;
                           QWidget* box = leaveFocusedBox(window, button, &refused);
                           if (refused || !button || !button->isEnabled()) return;
                           const QPointer<QWidget> left = placeOf(box);
                           button->click();
                           if (!left || !button || !left->isEnabled() || left->window() != button->window())
                               return;
                           QWidget* now = focusIn(button);
                           if (now == button) {
                               // A command that showed another tab page meanwhile (a print shows the
                               // totals, then is answered No) brings the user's page forward again.
                               if (showPageOf(left, window)) left->setFocus(Qt::OtherFocusReason);
                           } else if (!now || !window->isAncestorOf(now)) {
                               // The command opened another window (a preview), in front with the
                               // keys until it closes: nothing here may take them back meanwhile.
                               giveBackInstead(button, left);
                           }
                       });
}

// Enter or Return on a push button that has the focus presses it, as Space does: the habit of the
// desktop, which Qt keeps for the default buttons of dialogs only. A check box, a toggle and a
// button that drops a menu keep their own keys.
bool pressedByEnter(QObject* receiver, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || !button->hasFocus() || !button->isEnabled() || button->isCheckable()) return false;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        if (push->menu()) return false;
    } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
        if (tool->menu() || tool->defaultAction()) return false;
    } else {
        return false;
    }
    button->click();
    return true;
}

// An Alt chord that reached a widget as a key press: no command, tab or menu title of its window took
// it as a shortcut. It is a command key all the same, never a letter to type or to find by.
bool unclaimedAltChord(QObject* receiver, const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (key.text().isEmpty() || !key.text().at(0).isPrint()) return false;
    // An open menu and the menu bar walked with the keys find their entries by these letters.
    return receiver->isWidgetType() && !qobject_cast<QMenu*>(receiver) && !qobject_cast<QMenuBar*>(receiver);
}

// The box whose open list holds the widget, or nullptr.
QComboBox* boxOfOpenList(QObject* receiver) {
    if (!receiver->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(receiver);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box) continue;
        QAbstractItemView* list = box->view();
        return list && list->isVisible() && (list == widget || list->isAncestorOf(widget)) ? box : nullptr;
    }
    return nullptr;
}

// Tab or Shift+Tab in the open list of a box closes the list choosing nothing, as Esc does, and then
// acts as on the closed box: the focus moves on to the next field (or the previous one).
bool tabLeavesOpenList(QObject* receiver, const QKeyEvent& key) {
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    QComboBox* box = boxOfOpenList(receiver);
    if (!box) return false;
    box->hidePopup();
    QWidget* from = box->window()->focusWidget();
    if (!from || !box->isAncestorOf(from)) from = box;
    QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
    QCoreApplication::sendEvent(from, &again);
    return true;
}

class AccessKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // A dialog makes its first push button, or the one with the focus, the default that
            // Return in a field presses: a button of the program's windows is the default only
            // where its window makes it so (QPushButton::setDefault).
            if (auto* push = qobject_cast<QPushButton*>(receiver); push && accessWindowOf(push))
                push->setAutoDefault(false);
            return false;
        }
        if (event->type() == QEvent::KeyPress && !m_swallow) {
            const auto& key = *static_cast<QKeyEvent*>(event);
            if (pressedByEnter(receiver, key) || tabLeavesOpenList(receiver, key) ||
                unclaimedAltChord(receiver, key))
                return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!(key->modifiers() & Qt::AltModifier) || QApplication::activePopupWidget()) return false;
            QWidget* window = accessWindowOf(receiver);
            if (!window) return false;
            const Target target = targetFor(window, combinedKey(*key));
            if (!target.claimed) return false;
            // Taken here, so that no menu title, other shortcut or text box sees the key.
            key->accept();
            m_swallow = combinedKey(*key);
            if (target.button || target.tabBar) runLater(window, target);
            return true;
        }
        if (event->type() == QEvent::KeyPress && m_swallow) {
            const bool routed = combinedKey(*static_cast<QKeyEvent*>(event)) == m_swallow;
            m_swallow = 0;
            return routed;
        }
        return false;
    }

private:
    int m_swallow = 0; // the key press that follows a routed access key
};

} // namespace

void installAccessKeys(QWidget* window) {
    static AccessKeyFilter* filter = [] {
        auto* f = new AccessKeyFilter(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filter)
    window->setProperty(accessKeysProperty, true);
    // Buttons already polished (a window laid out before it opens) are told here.
    for (QPushButton* push : window->findChildren<QPushButton*>())
        if (accessWindowOf(push) == window) push->setAutoDefault(false);
}

} // namespace ui
