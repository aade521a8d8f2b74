// The yardstick of the program's start-up: a trivial Qt Widgets program that shows one empty main
// window, maximised like the program's, and reports as the program does when asked by
// AMBREVO_REPORT_START: "shown <CPU ms> <largest resident KiB>" once the window is painted and idle.
#include "platform/system/StartReport.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>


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
            sys::reportStartAndExit();
        });
    });
    poll.start();
    return app.exec();
}
