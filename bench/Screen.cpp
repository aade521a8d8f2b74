#include "Screen.h"

#include "platform/report/ReportDefinition.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>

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

} // namespace bench
