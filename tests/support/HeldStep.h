#pragma once

#include <QString>
#include <QTimer>
#include <functional>

// A step of a long write that a test holds until the user-interface thread has answered. The SQL
// function held_step(), registered on every connection the process opens after install(), stops the
// thread that runs it, the first time it is called after reset(), until release() (or ten seconds
// pass); a fixture calls it from a trigger. A window that ran the write on the user-interface
// thread could never release it meanwhile: its timers would not run.
namespace HeldStep {

void install(); // once per test program, before the connections are opened
void reset();   // the next call holds again
bool waiting(); // a thread is held in held_step() now
void release();
bool wasReleased(); // the held call ended by release(), not by the ten seconds
int calls();        // the calls of held_step() since reset(), on any thread

// From the user-interface thread: a timer that, the first time it runs while a step is held, reads
// what the long write's window shows, runs `meanwhile` (what the test does while the write is held)
// and releases the step. Resets the hold when made.
class Watch {
public:
    explicit Watch(std::function<void()> meanwhile = {});
    // The timer ran while the step was held and released it.
    bool answered() const { return m_seen && wasReleased(); }
    // The long write's window was the modal window then, and the step it showed.
    bool modal() const { return m_modal; }
    QString step() const { return m_step; }

private:
    QTimer m_tick;
    bool m_seen = false;
    bool m_modal = false;
    QString m_step;
};

} // namespace HeldStep
