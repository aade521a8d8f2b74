#pragma once

// A step of a long write that a test holds until the user-interface thread has answered. The SQL
// function held_step(), registered on every connection the process opens after install(), stops the
// thread that runs it, the first time it is called after reset(), until release() (or ten seconds
// pass); a fixture calls it from a trigger. A window that ran the write on the user-interface
// thread could never release it meanwhile: its timers would not run.
namespace HeldStep {

void install(); // once per test program, before the connections are opened
void reset();   // the next call holds again
bool waiting(); // a thread is held in held_step() now
void release();
bool wasReleased(); // the held call ended by release(), not by the ten seconds

} // namespace HeldStep
