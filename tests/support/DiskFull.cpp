/*
 * Puts a thin layer between SQLite and the system's file layer that can refuse writes on demand.
 * install() registers it as the default; from then on open() pairs each file SQLite opens with the
 * system's own file, and the method table sends calls on to that file. write() alone consults the
 * shared mode, at each call, so setMode() also acts on files that are already open.
 */
#include "DiskFull.h"

#include <atomic>
#include <sqlite3.h>

namespace diskfull {

namespace {

// The system's file, in the memory SQLite gives for ours, right after it.
struct File {
    // Must stay the first member: SQLite knows only a sqlite3_file pointer, and own() casts it
    // back to File.
    sqlite3_file base;
    // Set by open() from the flags; write() needs it to tell a database from its journals.
    bool databaseFile;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Atomic because a test may change the mode while another thread is writing.
std::atomic<Mode> g_mode{Mode::Off};
sqlite3_vfs* g_system = nullptr;
sqlite3_vfs g_layer;
sqlite3_io_methods g_methods;

File* own(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return own(f)->real(); }

// With DatabaseFile in write-ahead mode, a commit still reaches the journal and succeeds, while a
// checkpoint that copies pages into the database gets SQLITE_FULL.
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const Mode mode = g_mode.load();
    if (mode == Mode::Everything || (mode == Mode::DatabaseFile && own(f)->databaseFile)) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}

int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = own(file);
    f->databaseFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // SQLite calls xClose after an open, even a failed one, whenever pMethods is set. It therefore
    // stays null until the system's file has methods of its own to forward to.
    f->base.pMethods = nullptr;
    const int rc = g_system->xOpen(g_system, name, f->real(), flags, outFlags);
    if (f->real()->pMethods) f->base.pMethods = &g_methods;
    return rc;
}

// Every other call goes to the system's file as it is.
void forwardMethods() {
    g_methods = {};
    // Version 3 tells SQLite that the shared-memory methods and the xFetch pair are present.
    g_methods.iVersion = 3;
    g_methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    g_methods.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), d, n, o);
    };
    g_methods.xWrite = write;
    g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
    g_methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
    g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
    g_methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    g_methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    g_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return real(f)->pMethods->xCheckReservedLock(real(f), r);
    };
    g_methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
        return real(f)->pMethods->xFileControl(real(f), op, a);
    };
    g_methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    g_methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
        return real(f)->pMethods->xShmMap(real(f), p, s, e, m);
    };
    g_methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
        return real(f)->pMethods->xShmLock(real(f), o, n, fl);
    };
    g_methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    g_methods.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
    // Reads through a memory map are left to plain reads: the layer sees every page.
    g_methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        // A null page with SQLITE_OK is no error: SQLite then reads the page through xRead.
        return SQLITE_OK;
    };
    g_methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
}

} // namespace

void install() {
    // A second pass would find this layer as the default and make it forward to itself without
    // end.
    if (g_system) return;
    sqlite3_initialize();
    g_system = sqlite3_vfs_find(nullptr);
    forwardMethods();
    // The copy keeps the system's other functions and its limits; only the name, file size and
    // xOpen differ.
    g_layer = *g_system;
    g_layer.zName = "ambrevo-diskfull";
    // SQLite allocates this many bytes per file. If File takes 16 and the system's file 120, it
    // gives 136, and real() points at byte 16.
    g_layer.szOsFile = int(sizeof(File)) + g_system->szOsFile;
    g_layer.xOpen = open;
    sqlite3_vfs_register(&g_layer, 1);
}

void setMode(Mode mode) { g_mode = mode; }

} // namespace diskfull
