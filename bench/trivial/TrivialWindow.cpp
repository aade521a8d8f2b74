// The yardstick of the program's start-up: a trivial Qt Widgets program that shows one empty main
// window, maximised like the program's, and reports as the program does when asked by
// AMBREVO_REPORT_START: "shown <CPU ms> <largest resident KiB>" once the window is painted and idle.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Finestra"));
    // As the program does: without a window manager to maximise it, the window still covers the
    // screen's free area, so both paint the same surface.
    if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
        poll.stop();
        QTimer::singleShot(0, &app, [] {
            rusage use{};
            getrusage(RUSAGE_SELF, &use);
            const double cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                               (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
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
        });
    });
    poll.start();
    return app.exec();
}
