/*
 * Changes the system clock one half at a time, date or time of day, filling in the other half from
 * the current clock. An invalid value is refused first; then an active recorder takes the change
 * and gives its preset answer, and only otherwise is the system asked. The recorder is one static
 * object, so its state spans all callers until it is replaced or reset.
 */
#include "platform/system/SystemClock.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

#include <ctime>

namespace sys {

namespace {

struct Recorder {
    bool active = false;
    bool accepts = true;
    QList<SystemClock::Change> changes;
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

bool setWithTimedatectl(const QString& program, const QString& value) {
    QProcess process;
    process.start(program, {QStringLiteral("set-time"), value});
    if (!process.waitForStarted(5000)) return false;
    // A command still running after 15 seconds is killed and counts as a refusal; the second wait
    // lets the killed process be reaped.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool setWithClockSettime(const QDateTime& moment) {
    timespec value{};
    value.tv_sec = static_cast<time_t>(moment.toSecsSinceEpoch());
    value.tv_nsec = 0;
    return clock_settime(CLOCK_REALTIME, &value) == 0;
}

// The local date and time the system clock is to show from now on.
bool setSystemClock(const QDateTime& moment) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("timedatectl"));
    // The tool's answer is final: when it is present but refuses, clock_settime is not tried. The
    // text carries whole seconds, as the other route does with tv_nsec at 0.
    if (!program.isEmpty())
        return setWithTimedatectl(program, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return setWithClockSettime(moment);
}

} // namespace

bool SystemClock::setDate(const QDate& date) {
    if (!date.isValid()) return false;
    if (recorder().active) {
        recorder().changes.append(Change{date, std::nullopt});
        return recorder().accepts;
    }
    return setSystemClock(QDateTime(date, QTime::currentTime()));
}

bool SystemClock::setTime(const QTime& time) {
    if (!time.isValid()) return false;
    if (recorder().active) {
        recorder().changes.append(Change{std::nullopt, time});
        return recorder().accepts;
    }
    return setSystemClock(QDateTime(QDate::currentDate(), time));
}

void SystemClock::useRecorder(bool systemAccepts) {
    recorder() = Recorder{true, systemAccepts, {}};
}

void SystemClock::stopRecorder() {
    // Drops the recorded changes too, and later calls reach the real clock again.
    recorder() = Recorder{};
}

bool SystemClock::recording() {
    return recorder().active;
}

QList<SystemClock::Change> SystemClock::recorded() {
    return recorder().changes;
}

} // namespace sys
