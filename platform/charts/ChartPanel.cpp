#include "platform/charts/ChartPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace charts {

ChartLibrary loadChartLibrary(const QString& folder) {
    ChartLibrary found{.file = QDir(folder).filePath(QStringLiteral("libambrevocharts.so"))};
    const QString named = QDir::toNativeSeparators(found.file);
    // The loader would go on to other names and tell why the last of them failed.
    if (!QFileInfo(found.file).isFile()) {
        found.error = QStringLiteral("%1: file non trovato").arg(named);
        return found;
    }
    // Kept loaded until the process ends: the charts made by it live as long as their windows.
    auto* library = new QLibrary(found.file);
    found.make = reinterpret_cast<MakeChartPanel>(library->resolve(kMakeChartPanel));
    if (!found.make) {
        found.error = QStringLiteral("%1: %2").arg(named, library->errorString());
        delete library;
    }
    return found;
}

std::unique_ptr<ChartPanel> makeChartPanel(QWidget* parent, int minimumWidth, int minimumHeight) {
    // The library beside the program, where the build and the run command put it.
    static const MakeChartPanel make = [] {
        const ChartLibrary library = loadChartLibrary(QCoreApplication::applicationDirPath());
        if (!library.make)
            std::fprintf(stderr, "ambrevocharts: %s\n", library.error.toLocal8Bit().constData());
        return library.make;
    }();
    if (!make) return nullptr;
    return std::unique_ptr<ChartPanel>(make(parent, minimumWidth, minimumHeight));
}

} // namespace charts
