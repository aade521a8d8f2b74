#include "Screen.h"

#include "Bench.h"
#include "platform/db/Database.h"
#include "platform/db/ReadAside.h"
#include "platform/report/ReportDefinition.h"
#include "platform/ui/ListReadAside.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace bench {

void settle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 1000; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
}

bool installReportFile(const QString& fileName) {
    if (!report::ReportDefinition::resolve(fileName).isEmpty()) return true;
    const QString source = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../../resources/reports/") + fileName);
    QDir().mkpath(QStringLiteral("reports"));
    return QFile::copy(source, QDir(QStringLiteral("reports")).filePath(fileName));
}

ScreenMain::ScreenMain() {
    ui::Messages::startScript();
    auto* area = new QMdiArea(&m_main);
    m_main.setCentralWidget(area);
    m_main.resize(1024, 768);
    ui::Windows::setMainWindow(&m_main);
    ui::Windows::setMdiArea(area);
    m_main.show();
    settle();
}

ScreenMain::~ScreenMain() {
    ui::Windows::setMdiArea(nullptr);
    ui::Windows::setMainWindow(nullptr);
    ui::Messages::stopScript();
}

std::pair<double, double> residentMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    double rss = 0, peak = 0;
    if (!status.open(QIODevice::ReadOnly)) return {0, 0};
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "VmRSS:") rss = parts[1].toDouble() / 1024;
        if (parts[0] == "VmHWM:") peak = parts[1].toDouble() / 1024;
    }
    return {rss, peak};
}

// Drops the database file and its journal from the system's page cache, as they are at the first report
// of a day, and nothing else of the cache: the program's connection first lets go of its memory map
// and of the pages it keeps, which would hold them (a page mapped into a process stays in the cache).
void dropFromPageCache(db::Database& d) {
    // The reading connections kept open between reads hold pages of the file in their caches: they
    // close, so the next read opens the file afresh, as the first read of a session does.
    db::ReadAside::waitForAll();
    sqlite3* handle = d.handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_int64 mapped = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA mmap_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mapped = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_exec(handle, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    sqlite3_db_release_memory(handle);
    for (const QString& path : {d.path(), d.path() + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // Pages not yet written to the disk stay in the cache: they are written first.
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    const QByteArray restore = "PRAGMA mmap_size=" + QByteArray::number(mapped);
    sqlite3_exec(handle, restore.constData(), nullptr, nullptr, nullptr);
}

void compareCold(Bench& b, const QString& name, int runs, const std::function<void()>& ours,
                 const std::function<void()>& plain) {
    if (!b.wanted(name)) return;
    recordCold(
        b, name, runs,
        [&] {
            QElapsedTimer clock;
            clock.start();
            ours();
            return clock.nsecsElapsed() / 1e6;
        },
        plain);
}

void recordCold(Bench& b, const QString& name, int runs, const std::function<double()>& ours,
                const std::function<void()>& plain) {
    std::vector<double> oursMs, plainMs;
    const auto timePlain = [&] {
        dropFromPageCache(b.d());
        QElapsedTimer clock;
        clock.start();
        plain();
        plainMs.push_back(clock.nsecsElapsed() / 1e6);
    };
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 1) timePlain();
        dropFromPageCache(b.d());
        oursMs.push_back(ours());
        if (run % 2 == 0) timePlain();
    }
    if (b.wanted(name)) b.record(name, oursMs, plainMs);
}

bool listsRead(const QObject* window) {
    for (const ui::ListReadAside* list : window->findChildren<ui::ListReadAside*>())
        if (list->reading()) return false;
    return true;
}

bool firstScreensShown(const QObject* window) {
    for (const ui::ListReadAside* list : window->findChildren<ui::ListReadAside*>())
        if (list->reading() && !static_cast<const db::Recordset*>(list->parent())->isOpen()) return false;
    return true;
}

} // namespace bench
