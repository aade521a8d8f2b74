#pragma once

#include <QDate>
#include <QList>
#include <QTime>
#include <optional>

namespace sys {

// Sets the computer's date or time of day, as the calendar and the clock dialogs do.
//
// A change goes through "timedatectl set-time", started directly (no shell) with the value as its
// argument; where timedatectl is missing the clock is set with clock_settime. Either needs the
// rights to change the system clock: without them, or when the system keeps its time
// synchronised automatically, the change is refused and false is returned. Nothing here asks for
// or keeps a password.
//
// Tests install a recorder: changes are then only recorded, never made, and the recorder answers
// whether the "system" accepted them.
class SystemClock {
public:
    // Sets the date and keeps the time of day.
    static bool setDate(const QDate& date);
    // Sets the time of day and keeps the date.
    static bool setTime(const QTime& time);

    struct Change {
        std::optional<QDate> date;
        std::optional<QTime> time;
    };
    static void useRecorder(bool systemAccepts = true);
    static void stopRecorder();
    static bool recording();
    static QList<Change> recorded();
};

} // namespace sys
