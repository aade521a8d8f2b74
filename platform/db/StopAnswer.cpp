#include "StopAnswer.h"

#include "Database.h"

#include <sqlite3.h>

namespace db {

namespace {

// How many steps of the engine's machine go by between two looks at the stop flag: a few
// microseconds of work.
constexpr int StepsBetweenLooks = 100;

int answerStopFlag(void* flag) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

void StopAnswer::answer(const std::atomic<bool>* flag) {
    m_flag = flag;
    sqlite3* handle = m_connection.handle();
    if (!handle) return;
    if (flag)
        sqlite3_progress_handler(handle, StepsBetweenLooks, answerStopFlag,
                                 const_cast<std::atomic<bool>*>(flag));
    else
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
}

void StopAnswer::check() const {
    if (asked()) m_connection.raise(SQLITE_INTERRUPT);
}

} // namespace db
