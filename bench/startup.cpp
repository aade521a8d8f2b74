// The program's start-up as the user meets it: Ambrevo4LT started on the bench's folder (no splash,
// settings of a fresh user, so the tip of the day shows), until its main window is shown, painted and
// idle, against a Qt Widgets program that shows text as the program's first screen does (a main window
// with six menus and a status text, a dialog with a bold heading, a text and a button), both on the X
// display (xcb) whatever platform the bench's own windows use: text is drawn there as the user sees it.
// Both report the CPU time they used and their largest resident size (AMBREVO_REPORT_START); the
// wall time is taken from outside. Each pair is started back to back, the one that goes first
// alternating; the medians and the median of the pairs' ratios are printed.
#include "Bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

struct Start {
    double cpuMs = -1, wallMs = 0, residentMiB = 0;
};

Start startOnce(const QString& program, const QString& home) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AMBREVO_REPORT_START"), QStringLiteral("1"));
    env.insert(QStringLiteral("AMBREVO_NO_SPLASH"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.remove(QStringLiteral("AMBREVO_BENCH_FIRST_OPENING"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QDir::currentPath());
    QElapsedTimer wall;
    wall.start();
    child.start(program, {});
    Start s;
    QByteArray out;
    while (child.waitForReadyRead(60'000)) {
        out += child.readAllStandardOutput();
        if (out.contains('\n')) break;
    }
    s.wallMs = wall.nsecsElapsed() / 1e6;
    child.waitForFinished(10'000);
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith("shown ")) continue;
        const QList<QByteArray> parts = line.split(' ');
        s.cpuMs = parts.value(1).toDouble();
        s.residentMiB = parts.value(2).toDouble() / 1024;
    }
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

void startupOperation(Bench& b) {
    const QString name = QStringLiteral("start-up: main window shown");
    if (!b.wanted(name)) return;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString program = dir + QStringLiteral("/Ambrevo4LT");
    const QString trivial = dir + QStringLiteral("/ambrevo_trivial_window");
    if (!QFile::exists(program) || !QFile::exists(trivial)) {
        std::printf("%s | not built\n", qPrintable(name));
        return;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("%s | no X display to start on\n", qPrintable(name));
        return;
    }
    QTemporaryDir home;
    // The first start makes what a later one finds (the settings file, the format database).
    startOnce(program, home.path());
    startOnce(trivial, home.path());
    std::vector<double> ours, plain, ratios, oursWall, plainWall, oursMiB, plainMiB;
    for (int i = 0; i < 11; ++i) {
        Start a, t;
        if (i % 2 == 0) {
            a = startOnce(program, home.path());
            t = startOnce(trivial, home.path());
        } else {
            t = startOnce(trivial, home.path());
            a = startOnce(program, home.path());
        }
        if (a.cpuMs < 0 || t.cpuMs < 0) continue;
        ours.push_back(a.cpuMs);
        plain.push_back(t.cpuMs);
        ratios.push_back(a.cpuMs / std::max(t.cpuMs, 0.001));
        oursWall.push_back(a.wallMs);
        plainWall.push_back(t.wallMs);
        oursMiB.push_back(a.residentMiB);
        plainMiB.push_back(t.residentMiB);
    }
    if (ours.empty()) {
        std::printf("%s | no result\n", qPrintable(name));
        return;
    }
    std::printf("start-up on the X display, against a window showing text: CPU ms of the process, wall ms "
                "%.1f against %.1f, resident %.1f MiB against %.1f MiB\n",
                median(oursWall), median(plainWall), median(oursMiB), median(plainMiB));
    b.addResult(name, median(ours), median(plain), median(ratios));
}

} // namespace bench
