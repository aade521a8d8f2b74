#pragma once

// What the bench's timings of windows and previews share: the event loop run until idle, the main
// window with its area for child windows, and the report files installed as the run command does.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <utility>

namespace db {
class Database;
}

namespace bench {

class Bench;

// Drops the database file and its journal from the system's page cache, as they are at the first list
// or report of a day, and nothing else of the cache.
void dropFromPageCache(db::Database& d);

// An operation on the file dropped from the page cache before each run of either side, as at the first
// list of a day: `runs` pairs, the side that goes first alternating, both timed on the clock, printed
// and kept as `name` by Bench::record.
void compareCold(Bench& b, const QString& name, int runs, const std::function<void()>& ours,
                 const std::function<void()>& plain);
// The same for a side that times itself (`ours` returns the time it took), run even when `name` is not
// wanted, for what `ours` keeps beside its time.
void recordCold(Bench& b, const QString& name, int runs, const std::function<double()>& ours,
                const std::function<void()>& plain);

// Whether every list of `window` read aside (ui::ListReadAside) has its rows.
bool listsRead(const QObject* window);
// Whether every list of `window` read aside shows its rows: read, or its first screen shown while the
// rest of its ids is read.
bool firstScreensShown(const QObject* window);

// Runs the event loop until nothing is left to do: posted events, painting, timers already due.
void settle();

// The report definition `fileName` installed in the data folder's "reports", as the run command does;
// false where the source tree has no such file.
bool installReportFile(const QString& fileName);

// The process's resident memory and its peak since the last reset, in MB (Linux).
std::pair<double, double> residentMemory();

// The main window with its area for child windows, shown while it lives; whatever the windows would
// ask in a box gets the box's default answer.
class ScreenMain {
public:
    ScreenMain();
    ~ScreenMain();
    ScreenMain(const ScreenMain&) = delete;
    ScreenMain& operator=(const ScreenMain&) = delete;
    QMainWindow* widget() { return &m_main; }

private:
    QMainWindow m_main;
};

} // namespace bench
