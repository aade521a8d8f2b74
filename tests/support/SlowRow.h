#pragma once

// A row that holds the reading of a list where the test says, for the work the program reads aside
// while the user goes on. The SQL function slow_row(v), registered on every connection the process
// opens after install(), gives 1; after arm(at), the call whose v is `at` waits on a thread other than
// the user interface's until release() (or ten seconds pass): the rows after it are read only then,
// whatever the machine's speed. On the user-interface thread it does not wait (the window would
// wait with it); it is only marked as reached.
namespace SlowRow {

void install();     // once per test program, before the connections are opened
void arm(int at);   // the call given `at` is the one that waits
// The call given `at` has been reached since arm(): another thread waits in it, or the user-interface
// thread has gone past it.
bool reached();
void release(); // lets a waiting call go on

} // namespace SlowRow
