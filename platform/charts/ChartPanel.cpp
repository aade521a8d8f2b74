#include "platform/charts/ChartPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>

namespace charts {

namespace {

// The library beside the program (where the build and the run command put it), else where the build
// made it (the tests run from a folder of their own).
MakeChartPanel loadLibrary() {
    const QStringList places = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ambrevocharts")),
        QStringLiteral(AMBREVO_CHARTS_LIBRARY)};
    QString why;
    for (const QString& place : places) {
        // Kept loaded until the process ends: the charts made by it live as long as their windows.
        auto* library = new QLibrary(place);
        if (auto make = reinterpret_cast<MakeChartPanel>(library->resolve(kMakeChartPanel))) return make;
        why = library->errorString();
        delete library;
    }
    std::fprintf(stderr, "ambrevocharts: %s\n", why.toLocal8Bit().constData());
    return nullptr;
}

} // namespace

std::unique_ptr<ChartPanel> makeChartPanel(QWidget* parent, int minimumWidth, int minimumHeight) {
    static const MakeChartPanel make = loadLibrary();
    if (!make) return nullptr;
    return std::unique_ptr<ChartPanel>(make(parent, minimumWidth, minimumHeight));
}

} // namespace charts
