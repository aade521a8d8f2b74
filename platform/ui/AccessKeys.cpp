#include "platform/ui/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

namespace ui {

namespace {

constexpr const char* accessKeysProperty = "ambrevoAccessKeys";

int combinedKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return QKeyCombination(modifiers, Qt::Key(key.key())).toCombined();
}

// The nearest enclosing window that has its access keys installed.
QWidget* accessWindowOf(QObject* receiver) {
    if (!receiver->isWidgetType()) return nullptr;
    for (auto* w = static_cast<QWidget*>(receiver); w; w = w->parentWidget()) {
        if (w->property(accessKeysProperty).toBool()) return w;
        if (w->isWindow()) return nullptr;
    }
    return nullptr;
}

// The tab page that holds the widget inside the window, with its tab widget; none when it is on no page.
std::pair<QTabWidget*, QWidget*> tabPageOf(QWidget* widget, QWidget* window) {
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) return {tabs, w};
    }
    return {nullptr, nullptr};
}

// The button of the window that the key presses: a visible one first, else one on a hidden tab page.
QAbstractButton* buttonFor(QWidget* window, int key) {
    QAbstractButton* hidden = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->shortcut().isEmpty() || button->shortcut()[0].toCombined() != key) continue;
        if (accessWindowOf(button) != window || !button->isEnabled()) continue;
        if (button->isVisibleTo(window) && button->isVisible()) return button;
        if (!hidden && tabPageOf(button, window).first) hidden = button;
    }
    return hidden;
}

class AccessKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!(key->modifiers() & Qt::AltModifier) || QApplication::activePopupWidget()) return false;
            QWidget* window = accessWindowOf(receiver);
            if (!window) return false;
            QAbstractButton* button = buttonFor(window, combinedKey(*key));
            if (!button) return false;
            // Taken here, so that no menu title or other shortcut sees the key; pressed once the key
            // has been delivered, so that a message it shows does not run inside the key's delivery.
            key->accept();
            m_swallow = combinedKey(*key);
            QPointer<QAbstractButton> target(button);
            QTimer::singleShot(0, button, [target, window = QPointer<QWidget>(window)] {
                if (!target || !window || !target->isEnabled()) return;
                if (auto [tabs, page] = tabPageOf(target, window); tabs && tabs->currentWidget() != page)
                    tabs->setCurrentWidget(page);
                target->click();
            });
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
}

} // namespace ui
