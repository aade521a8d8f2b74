#pragma once

// A full disk for tests, without a file system to fill: installed as SQLite's default file layer,
// it passes every call to the system's own layer, except that a write is refused with SQLITE_FULL,
// as a disk without room refuses it, while the disk is "full".
namespace diskfull {

enum class Mode {
    Off,
    Everything,  // no file takes more data
    DatabaseFile // the database files themselves take no more data; their journals still do
};

// Installs the layer (once per process); files opened from now on go through it.
void install();
void setMode(Mode mode);

// Sets the mode while it lives, and back to Off when it goes.
class Scope {
public:
    explicit Scope(Mode mode) { setMode(mode); }
    ~Scope() { setMode(Mode::Off); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace diskfull
