#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace ui {

// What a long write tells the user as it goes, called from the thread that writes: the step it is
// at and how far it is (`done` of `total` steps).
using LongWriteStep = std::function<void(const QString& text, int done, int total)>;

// The write itself, given a connection of its own to the file and where to tell its steps. It opens
// its own transaction on that connection, so that it is all or nothing; a failure is a db::DbError.
using LongWork = std::function<void(db::Database& aside, const LongWriteStep& step)>;

// Runs a write that takes a while (a purge, a repricing) off the user-interface thread, on a thread
// and a connection of its own to the file of `database`, and returns when it has ended: its failure
// (the transaction rolled back, nothing written), or nothing when it committed. A thread the system
// cannot make is a failure said at once, nothing written.
//
// Meanwhile a dialog titled "Operazione in corso" over the active window shows `caption` (what the
// work is), then the step the work is at, its bar moving while a step lasts. It is modal over the whole
// program, so no window takes a key or a click and no command starts until the work ends; every
// window goes on being drawn and the program's timers run. It has no minimise, maximise or close
// button, and a window of the program minimised meanwhile comes back at once: nothing hides the
// program while it writes. The program's connection refuses any
// write meanwhile (a timer's included), so the file has one writer; afterwards its record sets and
// kept counts read the file as the work left it.
std::optional<db::DbError> runLongWrite(db::Database& database, const QString& caption, const LongWork& work);

} // namespace ui
