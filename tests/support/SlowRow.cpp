#include "SlowRow.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace SlowRow {

namespace {

// Longer than any slice of the program's work may last: nothing holds the window over 100 ms.
constexpr auto Slow = std::chrono::milliseconds(150);

std::mutex mutex;
std::condition_variable released;
bool freed = false;
std::atomic<bool> armed{false};
std::atomic<bool> wasReached{false};

void slowRow(sqlite3_context* context, int, sqlite3_value**) {
    if (armed.exchange(false)) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            // sleep_for lasts at least as long as asked, on a loaded machine longer.
            std::this_thread::sleep_for(Slow);
            wasReached = true;
        } else {
            std::unique_lock lock(mutex);
            wasReached = true;
            released.wait_for(lock, std::chrono::seconds(10), [] { return freed; });
        }
    }
    sqlite3_result_int(context, 1);
}

int registerOn(sqlite3* handle, const char**, const sqlite3_api_routines*) {
    // Not deterministic: called again for each row.
    return sqlite3_create_function_v2(handle, "slow_row", 0, SQLITE_UTF8, nullptr, slowRow, nullptr, nullptr,
                                      nullptr);
}

} // namespace

void install() {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(registerOn));
}

void arm() {
    std::lock_guard lock(mutex);
    freed = false;
    wasReached = false;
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
