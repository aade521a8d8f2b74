#include "ShortcutRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace shell {

namespace {

int combinedKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return QKeyCombination(modifiers, Qt::Key(key.key())).toCombined();
}

} // namespace

ShortcutRouter::ShortcutRouter(QWidget* mainWindow) : QObject(mainWindow), m_main(mainWindow) {
    qApp->installEventFilter(this);
}

ShortcutRouter::~ShortcutRouter() {
    if (qApp) qApp->removeEventFilter(this);
}

void ShortcutRouter::add(QAction* action) {
    for (const QKeySequence& sequence : action->shortcuts()) {
        if (sequence.count() == 1) m_actions.insert(sequence[0].toCombined(), action);
    }
}

QAction* ShortcutRouter::actionFor(const QKeyEvent& key) const {
    return m_actions.value(combinedKey(key)).data();
}

bool ShortcutRouter::insideMainWindow(QObject* receiver) const {
    if (!m_main || !m_main->isVisible()) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window() == m_main;
    if (receiver->isWindowType()) return receiver == m_main->windowHandle();
    return false;
}

bool ShortcutRouter::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        QAction* action = actionFor(*key);
        if (!action || !action->isEnabled() || !insideMainWindow(receiver)) return false;
        // Accepted and consumed: neither the focused widget nor any other shortcut sees the key.
        key->accept();
        m_swallow = combinedKey(*key);
        m_pending = action;
        return true;
    }
    case QEvent::KeyPress: {
        if (!m_swallow) return false;
        const bool routed = combinedKey(*static_cast<QKeyEvent*>(event)) == m_swallow;
        m_swallow = 0;
        const QPointer<QAction> action = std::exchange(m_pending, nullptr);
        if (!routed) return false;
        // The key press is consumed before the command runs: a question the command asks cannot
        // hand the key on to the field (a field would take Ctrl+U to empty itself).
        if (action) action->trigger();
        return true;
    }
    default:
        return false;
    }
}

} // namespace shell
