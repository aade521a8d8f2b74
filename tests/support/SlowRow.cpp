#include "SlowRow.h"

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace SlowRow {

namespace {

// Longer than any slice of the program's work may last: nothing holds the window over 100 ms.
constexpr auto Slow = std::chrono::milliseconds(150);

std::atomic<bool> armed{false};
std::atomic<bool> ended{false};

void slowRow(sqlite3_context* context, int, sqlite3_value**) {
    if (armed.exchange(false)) {
        // sleep_for lasts at least as long as asked, on a loaded machine longer.
        std::this_thread::sleep_for(Slow);
        ended = true;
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
    ended = false;
    armed = true;
}

bool passed() {
    return ended;
}

} // namespace SlowRow
