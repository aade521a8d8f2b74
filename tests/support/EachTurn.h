#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>

// Runs `look` each time the event loop of the user-interface thread is about to deliver a timer event,
// while it lives. Work that the program does a slice at a time from its timers is so looked at between
// every two of its slices (the next slice cannot start without a timer event, which `look` sees
// first), whatever the order of its timers and the test's own, and never from inside a slice.
class EachTurn : public QObject {
public:
    explicit EachTurn(std::function<void()> look) : m_look(std::move(look)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EachTurn() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Timer || m_inside) return false;
        m_inside = true;
        m_look();
        m_inside = false;
        return false;
    }

private:
    std::function<void()> m_look;
    bool m_inside = false;
};
