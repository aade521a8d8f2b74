/*
 * Provides the SQL function held_step(), which blocks its thread so that a test can act in the
 * middle of a write. The writing thread and the test share the flags below under one mutex. Watch
 * polls from a timer, and once a call is held it notes the window shown, runs the test's work and
 * releases the call.
 */
#include "HeldStep.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>

namespace HeldStep {

namespace {

std::mutex mutex;
std::condition_variable released;
bool holding = true; // the next call holds
bool freed = false;  // release() came
bool endedByRelease = false;
int callCount = 0; // since reset()
// Atomic so that waiting() can poll it without the mutex.
std::atomic<bool> held{false};

void heldStep(sqlite3_context* context, int, sqlite3_value**) {
    std::unique_lock lock(mutex);
    ++callCount;
    if (holding) {
        // Cleared before the wait, which gives up the mutex: calls from other threads then pass
        // straight through.
        holding = false;
        held = true;
        // False when the ten seconds ran out. A release() that came before the call ends the wait
        // at once.
        endedByRelease = released.wait_for(lock, std::chrono::seconds(10), [] { return freed; });
        held = false;
    }
    sqlite3_result_int(context, 1);
}

int registerOn(sqlite3* handle, const char**, const sqlite3_api_routines*) {
    // Not marked deterministic, so SQLite does not merge repeated calls into one and callCount
    // stays true.
    return sqlite3_create_function_v2(handle, "held_step", 0, SQLITE_UTF8, nullptr, heldStep, nullptr,
                                      nullptr, nullptr);
}

} // namespace

void install() {
    // SQLite runs registerOn for each connection opened later; those already open do not get the
    // function.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerOn));
}

void reset() {
    std::lock_guard lock(mutex);
    holding = true;
    freed = false;
    endedByRelease = false;
    callCount = 0;
}

bool waiting() {
    return held;
}

void release() {
    {
        std::lock_guard lock(mutex);
        freed = true;
    }
    released.notify_all();
}

int calls() {
    std::lock_guard lock(mutex);
    return callCount;
}

bool wasReleased() {
    std::lock_guard lock(mutex);
    return endedByRelease;
}

Watch::Watch(std::function<void()> meanwhile) {
    reset();
    m_tick.setInterval(5);
    QObject::connect(&m_tick, &QTimer::timeout, [this, meanwhile] {
        if (m_seen || !waiting()) return;
        // Set first, because the events sent below or the test's work may let the timer fire
        // again.
        m_seen = true;
        // The steps told before the held one.
        QCoreApplication::sendPostedEvents();
        QWidget* window = QApplication::activeModalWidget();
        m_modal = window && window->objectName() == QLatin1String("LongWrite");
        if (const QLabel* step = window ? window->findChild<QLabel*>(QStringLiteral("passo")) : nullptr)
            m_step = step->text();
        if (meanwhile) meanwhile();
        // Comes last so that the write stays held while the test works; work longer than ten
        // seconds makes answered() false.
        release();
    });
    m_tick.start();
}

} // namespace HeldStep
