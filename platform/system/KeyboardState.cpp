/*
 * Tells whether Caps Lock or Num Lock is on by reading the keyboard lights' brightness files under
 * /sys/class/leds, afresh on each call.
 */
#include "KeyboardState.h"

#include <QDir>
#include <QFile>

namespace sys {

namespace {

// True when any keyboard light whose name ends with `suffix` is lit.
bool lightOn(const QString& suffix) {
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names =
        leds.entryList({QStringLiteral("*") + suffix}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        // An unreadable light is passed over; with no readable match the answer is false, the same
        // as for an unlit key.
        if (!brightness.open(QIODevice::ReadOnly)) continue;
        if (brightness.readAll().trimmed().toInt() > 0) return true;
    }
    return false;
}

} // namespace

bool KeyboardState::capsLock() {
    return lightOn(QStringLiteral("::capslock"));
}

bool KeyboardState::numLock() {
    return lightOn(QStringLiteral("::numlock"));
}

} // namespace sys
