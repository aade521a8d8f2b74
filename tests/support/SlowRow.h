#pragma once

// A row that takes long to read, for the work the program does a slice at a time between the user's
// events. The SQL function slow_row(), registered on every connection the process opens after
// install(), gives 1; the first call after arm() lasts longer than the program may ever hold its
// window (100 ms), whatever the machine's speed: the slice that reads that row is over once the row is
// read, and what follows it is read in a later slice.
namespace SlowRow {

void install(); // once per test program, before the connections are opened
void arm();     // the next call is the slow one
bool passed();  // the slow call has ended since arm()

} // namespace SlowRow
