#pragma once
// The start-up report the benchmark reads from the program and from its yardstick, a trivial Qt
// Widgets program: once the window is painted and idle, "shown <CPU ms> <largest resident KiB>" on
// standard output, then the process ends at once, its files untouched. Header only, so that the
// yardstick links nothing of the program's.
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace sys {

// The environment variable that asks the program for the report.
inline constexpr const char* kReportStart = "AMBREVO_REPORT_START";

[[noreturn]] inline void reportStartAndExit() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                       double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
    // The largest resident size of this program: ru_maxrss would count the parent's from before exec.
    long peakKiB = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld", &peakKiB) == 1) break;
        std::fclose(status);
    }
    std::printf("shown %.2f %ld\n", cpu, peakKiB);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace sys
