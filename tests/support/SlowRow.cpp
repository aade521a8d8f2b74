/*
 * Registers an SQL function whose one armed call can stop on a condition variable; arm, reached
 * and release steer that call through the flags shared here.
 */
#include "SlowRow.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>

namespace SlowRow {

namespace {

std::mutex mutex;
std::condition_variable released;
bool freed = false;
std::atomic<bool> armed{false};
std::atomic<int> armedAt{0};
std::atomic<bool> wasReached{false};

void slowRow(sqlite3_context* context, int, sqlite3_value** values) {
    // The exchange lets a single call take the arming, so a later row with the same value passes
    // straight through.
    if (armed && sqlite3_value_int(values[0]) == armedAt && armed.exchange(false)) {
        std::unique_lock lock(mutex);
        wasReached = true;
        // wait_for gives up the mutex while it waits, so release() can take it; the predicate also
        // covers a release that came before the wait.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            released.wait_for(lock, std::chrono::seconds(10), [] { return freed; });
    }
    sqlite3_result_int(context, 1);
}

int registerOn(sqlite3* handle, const char**, const sqlite3_api_routines*) {
    // Not deterministic: called again for each row.
    return sqlite3_create_function_v2(handle, "slow_row", 1, SQLITE_UTF8, nullptr, slowRow, nullptr, nullptr,
                                      nullptr);
}

} // namespace

void install() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerOn));
}

void arm(int at) {
    std::lock_guard lock(mutex);
    freed = false;
    wasReached = false;
    armedAt = at;
    armed = true;
}

bool reached() {
    return wasReached;
}

void release() {
    {
        std::lock_guard lock(mutex);
        freed = true;
    }
    released.notify_all();
}

} // namespace SlowRow
