#pragma once

// A row that takes long to read, for the work the program reads a slice at a time between the user's
// events. The SQL function slow_row(), registered on every connection the process opens after
// install(), gives 1; the first call after arm() is slow, whatever the machine's speed. On the
// user-interface thread it lasts longer than the program may ever hold its window (100 ms): the slice
// that reads that row is over once the row is read, and what follows it is read in a later slice. On
// another thread it waits until release() (or ten seconds pass): the rows after it are read only then.
namespace SlowRow {

void install(); // once per test program, before the connections are opened
void arm();     // the next call is the slow one
// The slow call has been reached since arm(): the user-interface thread has come back from it, or
// another thread waits in it.
bool reached();
void release(); // lets a waiting call go on

} // namespace SlowRow
